#pragma once

// The composer of a project's progress: a new entry of "pjId", or a reply
// to "progressData" (an entry or a reply). The entry, its request (820) and
// the upload of its attachments and voice note go to the outbox under the
// project (kind 10) and the composer closes at once; the progress tab
// follows the outbox. Text or a voice note is needed: attachments or a
// place alone are not an entry.

#include "Profession/Task/Progress/WorkBaseReplyViewController.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <memory>

class ContactData;
class ProjectData;
class ProjectProgressData;

class ProjectReplyProgressViewController : public WorkBaseReplyViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant project READ projectValue WRITE setProjectValue)
    Q_PROPERTY(QVariant progressData READ progressDataValue WRITE setProgressDataValue)
    Q_PROPERTY(QString pjId MEMBER m_pjId)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectReplyProgressViewController");
    static constexpr qint64 kUploadRequest = 711;
    static constexpr quint64 kUploadSource = 6;

    explicit ProjectReplyProgressViewController(QWidget *parent = nullptr);
    ~ProjectReplyProgressViewController() override;

    QVariant projectValue() const;
    void setProjectValue(const QVariant &value);
    QVariant progressDataValue() const;
    void setProgressDataValue(const QVariant &value);
    std::shared_ptr<ProjectData> project() const { return m_project; }
    std::shared_ptr<ProjectProgressData> progressData() const { return m_progressData; }
    QString pjId() const { return m_pjId; }
    QList<std::shared_ptr<ContactData>> manDatas() const { return m_manDatas; }

    // Hooks of the other project kinds.
    virtual qint64 getReplyTag() const { return 820; }
    // The outbox kind of a project's progress note.
    static constexpr qint64 kNoteMsgType = 10;
    virtual qint64 getMsgType() const { return kNoteMsgType; }

    std::shared_ptr<PelmoBaseStorageKeyModel> storageKey() const override;
    void publicAction() override;

    // The project's members as the contact store knows them, then its
    // principal when he is not among them; the member himself when nobody
    // is known. `mans` is a JSON array of member records or of ids.
    static QList<std::shared_ptr<ContactData>> mentionPeople(const QString &mans, const QString &prinId,
                                                             const QString &coId, const QString &me);

protected:
    void viewDidLoad() override;
    // Tells the module of the project kind that the entry is on the server;
    // runs after the composer has closed.
    using Published = std::function<void(const std::shared_ptr<ProjectProgressData> &)>;
    virtual Published publishedHandler() const;

private:
    std::shared_ptr<ProjectData> m_project;
    std::shared_ptr<ProjectProgressData> m_progressData;
    QString m_pjId;
    QList<std::shared_ptr<ContactData>> m_manDatas;
};

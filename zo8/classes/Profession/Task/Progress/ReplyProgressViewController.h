#pragma once

// The composer of a task's progress: a new entry of "tkData", or a reply to
// "progressData" (a root entry or a reply). The entry, its request (706) and
// the upload of its attachments and voice note go to the outbox and the
// composer closes at once; the progress tab follows the outbox. Drafts are
// kept per task for a new entry and per answered entry for a reply.

#include "WorkBaseReplyViewController.h"

#include <QList>
#include <QVariant>
#include <memory>

class ContactData;
class FileUploadRequest;
class ServiceParam;
class TaskData;
class TaskProgressData;

class ReplyProgressViewController : public WorkBaseReplyViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant tkData READ tkDataValue WRITE setTkDataValue)
    Q_PROPERTY(QVariant progressData READ progressDataValue WRITE setProgressDataValue)
public:
    static inline const QString kIdentifier = QStringLiteral("ReplyProgressViewController");
    static inline const QString kPublishedNotification = QStringLiteral("TaskDetailPorgressActionNotification");
    static constexpr qint64 kPublishRequest = 706;
    static constexpr qint64 kUploadRequest = 711;
    static constexpr quint64 kUploadSource = 4;
    static constexpr qint64 kOutboxType = 6;

    explicit ReplyProgressViewController(QWidget *parent = nullptr);
    ~ReplyProgressViewController() override;

    QVariant tkDataValue() const;
    void setTkDataValue(const QVariant &value);
    QVariant progressDataValue() const;
    void setProgressDataValue(const QVariant &value);
    std::shared_ptr<TaskData> tkData() const { return m_tkData; }
    std::shared_ptr<TaskProgressData> progressData() const { return m_progressData; }
    // The people the mention picker offers.
    QList<std::shared_ptr<ContactData>> manDatas() const { return m_manDatas; }

    std::shared_ptr<PelmoBaseStorageKeyModel> storageKey() const override;
    void publicAction() override;

    // The members of a task as the contact store knows them, in the task's
    // order; the member himself when none is known. `tMans` is a JSON array
    // of member records or of ids, or ids joined with ",".
    static QList<std::shared_ptr<ContactData>> mentionPeople(const QString &tMans, const QString &coId,
                                                             const QString &me);

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<TaskData> m_tkData;
    std::shared_ptr<TaskProgressData> m_progressData;
    QList<std::shared_ptr<ContactData>> m_manDatas;
};

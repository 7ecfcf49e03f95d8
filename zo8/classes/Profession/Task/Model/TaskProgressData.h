#pragma once

// One entry of a task's progress feed, or a reply hanging under a root
// entry. Key: owner "+" entry id (rpId). A root entry arrives with its
// replies in childReplys; storing it stores them as rows of their own.

#include "Profession/Share/Feed/WorkProgressEntryData.h"
#include "Core/Storage/PelmoBaseStorageKeyModel.h"

#include <QList>
#include <QVariantList>
#include <memory>
#include <optional>

class TaskProgressData : public WorkProgressEntryData {
    Q_GADGET
    QVR_MODEL(TaskProgressData)
    Q_PROPERTY(QString up_mid MEMBER up_mid)
    Q_PROPERTY(QString tkId MEMBER tkId)
    Q_PROPERTY(QString childReplys MEMBER childReplys)
    Q_PROPERTY(QVariantList images MEMBER images)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(int starLevel MEMBER starLevel)
    Q_PROPERTY(bool root MEMBER root)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString bt MEMBER bt)
    Q_PROPERTY(QString bId MEMBER bId)
    Q_PROPERTY(bool willDisplay MEMBER willDisplay)
    Q_PROPERTY(bool isOpen READ isOpen WRITE setIsOpen)
    Q_PROPERTY(bool uploadFailed READ uploadFailed WRITE setUploadFailed)
    Q_PROPERTY(bool linesLimit MEMBER linesLimit)
public:
    // The item kind of an urge that points at a task.
    static constexpr qint64 kUrgeTask = 25;

    TaskProgressData();
    ~TaskProgressData() override;

    QString up_mid;       // author of the entry replied to
    QString tkId;
    QString childReplys;  // JSON array of the replies of a root entry
    QVariantList images;  // never stored
    QString source;
    int starLevel = 0;
    bool root = false;
    QString title;        // the task's title (urges)
    QString bt;           // kind of the item an urge refers to
    QString bId;          // its id
    bool willDisplay = false;
    bool linesLimit = false;

    static QStringList jsonKeys();

    // Always open, whatever was set.
    bool isOpen() const { return true; }
    void setIsOpen(bool) {}

    // The replies of a root entry as records, once stored or set.
    std::optional<QList<std::shared_ptr<TaskProgressData>>> replys;

    QString createPrimaryKey() const override;
    bool couldInsertToDb(const QString &name) const override;
    bool isRootEntry() const override { return root; }
    QString displayMainKey() const override { return tkId; }
    QString displayChildKey() const override { return rpId; }
    QString upMid() const override { return up_mid; }

    // A root entry with its replies, or one reply; answers true.
    bool inserToStorage() override;
    // Stores a root entry and the replies of its childReplys (each given the
    // entry's task and root id); the replies end up in `replys`.
    static bool insertRootProgressToDb(const std::shared_ptr<TaskProgressData> &entry);
    // Stores one reply for the login member; with a father it takes the
    // father's task id and hangs under it.
    static bool insertChildToDb(const std::shared_ptr<TaskProgressData> &reply,
                                const std::shared_ptr<TaskProgressData> &father);

    // The one-line text of the entry: its text, else the kind of its first
    // attachment ("[图片]" ...), named after the member replied to when the
    // contact store knows him; null otherwise.
    QString contentDescription() const;
    QList<std::shared_ptr<WorkProgressData>> childEntries() const override;
};

using TaskProgressDataPtr = std::shared_ptr<TaskProgressData>;

// The key of the unsent text of a progress reply.
class TaskProgressStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    TaskProgressStorageKeyModel();
    TaskProgressStorageKeyModel(const QString &tkId, const QString &rpId);

    QString tkId;
    QString rpId;

    // The base key, "+", the task id, "+", the entry id.
    QString formatKey() const override;
};

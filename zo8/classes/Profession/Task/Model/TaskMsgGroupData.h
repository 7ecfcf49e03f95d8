#pragma once

// One row of the task notification list: the task record itself with the
// row's latest event, time and unread count. Key: the task's (owner, task
// id, temp). A row counts the login member's unread alerting task and
// progress messages (categories 3 and 4) that belong to its task.

#include "TaskData.h"

#include "Database/datastorage/db/QVRDBWhere.h"
#include "Profession/Message/Model/PelmoMessageGroupDisplayProtocol.h"

class TaskMsgGroupData : public TaskData, public PelmoMessageGroupDisplayProtocol {
    Q_GADGET
    QVR_MODEL(TaskMsgGroupData)
    Q_PROPERTY(QString lastMessage MEMBER lastMessage)
    Q_PROPERTY(QString currentTime MEMBER currentTime)
    Q_PROPERTY(int unReadCount MEMBER unReadCount)
    Q_PROPERTY(bool fixed READ fixedValue WRITE setFixedValue)
    Q_PROPERTY(qint64 sortIndex MEMBER sortIndex)
    Q_PROPERTY(bool shouldCalculateAgain MEMBER shouldCalculateAgain)
public:
    static inline const QString kAddNotification = QStringLiteral("PelmoAddTaskMsgGroupNotification");
    static inline const QString kDeleteNotification = QStringLiteral("PelmoDeleteTaskMsgGroupNotification");
    static inline const QString kAlertUpdateNotification =
        QStringLiteral("PelmoTaskMsgGroupMessageAlertUpdateNotification");

    TaskMsgGroupData();
    ~TaskMsgGroupData() override;

    QString lastMessage;
    QString currentTime;  // milliseconds since 1970
    int unReadCount = 0;
    qint64 sortIndex = 0;
    bool shouldCalculateAgain = false;

    // The unread alerting task messages of the login member for a task.
    static QVRDBWhere unreadWhere(const QString &tkId);
    // All of them, read or not.
    static QVRDBWhere messagesWhere(const QString &tkId);
    // The login member's row of a task, the live one when in use; null when none.
    static std::shared_ptr<TaskMsgGroupData> rowOf(const QString &tkId);

    // Storing flags the count stale; an insert posts the add notification
    // on the main thread (before the synchronous insert, after starting the
    // asynchronous one).
    bool inserToStorage() override;
    void inserToStorageAsync(Completion complete) override;
    bool updateToStorage() override;
    void updateToStorageAsync(Completion complete) override;

    // PelmoMessageGroupDisplayProtocol.
    QString displayTitle() const override { return title; }
    quint64 badgeType() const override { return 0; }
    PelmoImageStruct displayImage() const override;
    void calculateUnReadCount() override;
    void calculateNotReadCount() override {}
    void markReadedAlready() override;
    void deleteMessages() override;
    QStringList rightButtons() const override;
    QString lastMessageValue() const override { return lastMessage; }
    void setLastMessageValue(const QString &value) override { lastMessage = value; }
    QString currentTimeValue() const override { return currentTime; }
    void setCurrentTimeValue(const QString &value) override { currentTime = value; }
    int unReadCountValue() const override { return unReadCount; }
    // Task rows are never pinned.
    bool fixedValue() const override { return false; }
    void setFixedValue(bool) override {}
    qint64 sortIndexValue() const override { return sortIndex; }
    void setSortIndexValue(qint64 value) override { sortIndex = value; }
    bool shouldCalculateAgainValue() const override { return shouldCalculateAgain; }
    void setShouldCalculateAgainValue(bool value) override { shouldCalculateAgain = value; }

private:
    void postAdded();
};

using TaskMsgGroupDataPtr = std::shared_ptr<TaskMsgGroupData>;

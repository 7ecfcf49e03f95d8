#pragma once

// The task module (the hub's taskModule): keeps the conversation list in
// step with what happens to tasks (the "任务" entry and one row per task in
// the task notification list), deletes tasks and fetches a task's newest
// progress entry.
//
// Operations run on the caller's thread: the main thread for screens, the
// receive queue for the task message handler. Request callbacks run on the
// main thread; the delete notification is posted there (the caller waits
// when it runs elsewhere).

#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QString>
#include <atomic>
#include <functional>
#include <memory>

class PelmoMsgGroupData;
class TaskData;
class TaskMsgGroupData;
class TaskProgressData;

class TaskModule {
public:
    static constexpr qint64 kProgressRequest = 703;
    static constexpr qint64 kDeleteRequest = 707;
    static constexpr qint64 kFetchRequest = 729;
    static constexpr quint64 kListType = 2;  // the "任务" entry of the conversation list
    static inline const QString kPublishedText = QStringLiteral("启动了任务");
    static inline const QString kEditedText = QStringLiteral("编辑了任务");

    using Deleted = std::function<void(bool ok, const QVRResponsePtr &answer)>;
    using LastProgress = std::function<void(const std::shared_ptr<TaskProgressData> &entry)>;
    // Cancels the local reminders of a task; unset until reminders are
    // scheduled by the client.
    using CancelAlert = std::function<void(const std::shared_ptr<TaskData> &task)>;
    // Asks the server for all the member's reminders again.
    using ReloadAlerts = std::function<void()>;

    TaskModule();
    ~TaskModule();

    // The "任务" entry shows the row's last message and time (made when missing).
    void updatePelmoMsgGroup(const std::shared_ptr<TaskMsgGroupData> &row);
    // A published task gets a row ("启动了任务") unless it has one.
    void taskHavePublish(const std::shared_ptr<TaskData> &task);
    // The task is written into its row with "编辑了任务".
    void taskHaveEdit(const std::shared_ptr<TaskData> &task);
    // The entry's one-line text goes into its task's row (made when
    // missing, the task fetched with request 729 when nothing is stored).
    void taskProgressHavePublish(const std::shared_ptr<TaskProgressData> &entry, const QString &tmRemind);
    void taskProgressHavePublish(const std::shared_ptr<TaskProgressData> &entry, const std::shared_ptr<TaskData> &task,
                                 const QString &tmRemind);
    // Deletes the task on the server (707, in the task's company) and then
    // locally: its row, its stored copies and its reminders.
    void deleteTask(const std::shared_ptr<TaskData> &task, Deleted callback);
    // Removes the task from the conversation list and marks its messages read.
    void deleteTaskForTalkList(const QString &tkId);
    // The task's newest progress entry (703); the callback is not called on failure.
    void loadLastTaskProgressFromServer(const QString &tkId, LastProgress complete);

    // The login member's stored copies of a task go (list and single-task rows).
    static void deleteStoredTask(const QString &tkId);
    void cancelAlertForTask(const std::shared_ptr<TaskData> &task);
    void setCancelAlert(CancelAlert cancel) { m_cancelAlert = std::move(cancel); }
    // A deleted task came back: its reminders were cancelled here with it,
    // while the server kept them. Any thread; one load however many ask.
    void restoredTaskArrived();
    void setReloadAlerts(ReloadAlerts reload) { m_reloadAlerts = std::move(reload); }

    // The login member's "任务" entry, live when in use; null when none.
    static std::shared_ptr<PelmoMsgGroupData> talkListEntry();

private:
    void insertFetchedRow(const std::shared_ptr<TaskProgressData> &entry, const std::shared_ptr<TaskData> &task);

    CancelAlert m_cancelAlert;
    ReloadAlerts m_reloadAlerts;
    std::shared_ptr<std::atomic_bool> m_reloadAsked = std::make_shared<std::atomic_bool>(false);
};

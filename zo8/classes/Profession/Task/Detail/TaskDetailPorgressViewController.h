#pragma once

// The progress tab of the task detail: the task's entries, newest first,
// each with its replies, and above them a banner with the task messages of
// this task not yet read. Stored entries show at once, the server's first
// page (703, 10 entries) replaces them, the foot control pages on by
// nextId; entries of this member still in the outbox come first. Entries
// and replies are deleted with 708, failed ones resent through the outbox.
// The container sets "task" and itself as fatherController.

#include "Profession/Share/Feed/WorkProgressFeedViewController.h"

#include <QList>
#include <QSet>
#include <QVariant>
#include <memory>
#include <optional>

class TaskData;
class TaskProgressData;

class TaskDetailPorgressViewController : public WorkProgressFeedViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant task READ taskValue WRITE setTaskValue)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskDetailPorgressViewController");
    static inline const QString kActionNotification = QStringLiteral("TaskDetailPorgressActionNotification");
    static constexpr qint64 kListRequest = 703;
    static constexpr qint64 kDeleteRequest = 708;
    static constexpr int kPage = 10;
    static constexpr qint64 kMsgType = 6;
    static inline const QString kReplyComposer = QStringLiteral("ReplyProgressViewController");

    using Entry = std::shared_ptr<TaskProgressData>;
    using Entries = QList<Entry>;

    explicit TaskDetailPorgressViewController(QWidget *parent = nullptr);
    ~TaskDetailPorgressViewController() override;

    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);
    std::shared_ptr<TaskData> task() const { return m_task; }
    QString tkId;

    // Null until the first load.
    const std::optional<Entries> &progressDatas() const { return m_progressDatas; }
    QString coId() const;

    // The paging contract.
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    int pageSize() const override { return kPage; }

    void forgetEntries() override;
    bool shouldUpdateForPushData(qint64 kinds) override;

    // Entries: a pending root drops its outbox record; the rest ask 708.
    void deleteProgress(WorkEntry entry) override;
    void resend(const WorkEntry &entry) override;
    void reply(const WorkEntry &answered) override;
    // A new entry of the task.
    void compose();
    QString composerIdentifier() const override { return kReplyComposer; }

    QString itemId() const override;
    QVRDBWhere unreadWhere() const override;

    // Pending roots of this member and task, from the outbox; null when the
    // outbox has none of this kind.
    std::optional<Entries> localDatas() const;
    // This member's replies of the task on their way or failed, from the
    // outbox, oldest first.
    Entries ownReplies() const;
    // Pending first, then by rpId, newest first.
    static void sortEntries(Entries &entries);
    // What the store holds of a task for a member: at most `limit` roots,
    // newest first, each with its replies (then his replies being sent),
    // and his pending roots from the outbox, in display order.
    static Entries storedEntries(const QString &tkId, const QString &me, const QString &coId, int limit);

    // After the refresh controls, the container's header follows the list.
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;
    QList<WorkEntry> shownEntries() const override;

private:
    // A send of the task's entries or replies changed state: a reply hangs
    // under its root, failed too, and is asked of the server when its
    // answer was lost.
    void followOutbox(const Notification &notification);
    void setEntries(Entries entries);
    void showEmpty();
    // Brings the root entry of that id into view above the bottom bar, its
    // newest reply included; an empty id means the top of the list.
    void reveal(const QString &rootId);

    std::shared_ptr<TaskData> m_task;
    std::optional<Entries> m_progressDatas;
    // What the composer opened for: the root answered, or empty for a new
    // entry; the reload after its publication shows it.
    std::optional<QString> m_reveal;
    // Transports shown failed on this screen.
    QSet<quint64> m_failedShown;
};

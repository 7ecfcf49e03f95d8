#pragma once

// The task notification list: one row per task with message-list activity,
// of every company of the login member, newest first. Rows come and go with
// the task rows' add and delete notifications; a tap marks the task's
// messages read and opens its detail (on its progress tab when there were
// unread messages).

#include "Profession/Message/MsgGroup/BaseNewMsgGroupViewController.h"

#include "foundation/NotificationCenter.h"

#include <QList>

class TaskNewMsgGroupViewController : public BaseNewMsgGroupViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TaskNewMsgGroupViewController");
    static inline const QString kGoneText = QStringLiteral("任务不存在或已被删除");

    explicit TaskNewMsgGroupViewController(QWidget *parent = nullptr);
    ~TaskNewMsgGroupViewController() override;

    const QVRRecordClass *classForMsgGroup() const override;
    void backAction() override;
    bool shouldUpdateForPushData(qint64 kinds) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    // Notification handlers.
    void addMsgGroupData(const Notification &notification);
    void deleteMsgGroupData(const Notification &notification);
    void updateMsgGroupData();

protected:
    void viewDidLoad() override;

private:
    void removeObservers();

    QList<NotificationCenter::Token> m_tokens;
};

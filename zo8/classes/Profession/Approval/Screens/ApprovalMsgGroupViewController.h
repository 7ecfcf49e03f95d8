#pragma once

// The approval notification list: one row per approval with news for the
// member, of every company, newest first. New rows come with the rows' add
// notification; a tap marks the approval's messages read and opens its
// detail.

#include "Profession/Message/MsgGroup/BaseNewMsgGroupViewController.h"

#include "foundation/NotificationCenter.h"

#include <QList>

class ApprovalMsgGroupViewController : public BaseNewMsgGroupViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalMsgGroupViewController");
    static inline const QString kGoneText = QStringLiteral("审批不存在或已被删除");

    explicit ApprovalMsgGroupViewController(QWidget *parent = nullptr);
    ~ApprovalMsgGroupViewController() override;

    const QVRRecordClass *classForMsgGroup() const override;
    void backAction() override;
    bool shouldUpdateForPushData(qint64 kinds) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    // Notification handlers.
    void addMsgGroupData(const Notification &notification);
    void deleteMsgGroupData(const Notification &notification);

protected:
    void viewDidLoad() override;

private:
    void removeObservers();

    QList<NotificationCenter::Token> m_tokens;
};

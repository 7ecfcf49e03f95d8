#pragma once

// "CostProjectNewMsgGroupViewController": the "咨询项目" list, one row per
// cost-consulting project with news, newest first, each with its last event
// and unread count. Rows come and go with the rows' add and delete
// notifications; a tap opens the project (on its progress tab when there
// were unread messages).

#include "Profession/Message/MsgGroup/BaseNewMsgGroupViewController.h"

#include "foundation/NotificationCenter.h"

#include <QList>

class CostProjectNewMsgGroupViewController : public BaseNewMsgGroupViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CostProjectNewMsgGroupViewController");
    static inline const QString kDetailIdentifier = QStringLiteral("CostConsultProjectDetailViewController");

    explicit CostProjectNewMsgGroupViewController(QWidget *parent = nullptr);
    ~CostProjectNewMsgGroupViewController() override;

    const QVRRecordClass *classForMsgGroup() const override;
    void backAction() override;
    bool shouldUpdateForPushData(qint64 kinds) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    void addMsgGroupData(const Notification &notification);
    void deleteMsgGroupData(const Notification &notification);

protected:
    void viewDidLoad() override;

private:
    void removeObservers();

    QList<NotificationCenter::Token> m_tokens;
};

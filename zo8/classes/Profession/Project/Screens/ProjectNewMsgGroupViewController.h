#pragma once

// The project notices list: one row per project with activity, newest
// first, each with the project's last event and unread count. Rows come and
// go with the project rows' add and delete notifications; a tap opens the
// project's detail (on its progress tab when there were unread messages).

#include "Profession/Message/MsgGroup/BaseNewMsgGroupViewController.h"

#include "foundation/NotificationCenter.h"

#include <QList>

class ProjectNewMsgGroupViewController : public BaseNewMsgGroupViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectNewMsgGroupViewController");
    static inline const QString kDetailIdentifier = QStringLiteral("ProjectDetailViewController");

    explicit ProjectNewMsgGroupViewController(QWidget *parent = nullptr);
    ~ProjectNewMsgGroupViewController() override;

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

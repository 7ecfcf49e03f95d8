#pragma once

// One work-circle post on its own screen, fetched from the server each time
// (request 1415 by "msgId"): the post, its praise line and replies, and an
// empty footer. The member praises or withdraws, answers the post or a
// reply through the reply bar (a draft per post and reply), copies or
// deletes his own replies, deletes his post, opens its link or place.

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Share/WeiboToolBar.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QPointer>
#include <memory>

class TableView;
class WorkCycleData;
class WorkCycleReplyData;
class WorkCycleReplyToolBar;

class WorkCycleDetailViewController : public BaseViewController,
                                      public PelmoTableViewCellDelegate,
                                      public WeiboToolBarDelegate,
                                      public TableViewDataSource,
                                      public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString msgId READ msgId WRITE setMsgId)
public:
    static inline const QString kIdentifier = QStringLiteral("WorkCycleDetailViewController");
    static constexpr qint64 kRefreshBit = 512;

    explicit WorkCycleDetailViewController(QWidget *parent = nullptr);
    ~WorkCycleDetailViewController() override;

    QString msgId() const { return m_msgId; }
    void setMsgId(const QString &msgId) { m_msgId = msgId; }
    std::shared_ptr<WorkCycleData> data() const { return m_data; }
    std::shared_ptr<WorkCycleReplyData> replyData() const { return m_replyData; }
    WorkCycleReplyToolBar *toolBar() const { return m_toolBar; }
    TableView *tableView() const { return m_tableView; }

    void loadDataFromServer();
    void update() override { loadDataFromServer(); }
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & kRefreshBit) != 0; }
    void replyAction();
    void replyAction(const std::shared_ptr<WorkCycleReplyData> &entry);
    void deleteReplyAction(const std::shared_ptr<WorkCycleReplyData> &entry);
    void favourAction();
    // The sheet of a reply row ("删除" for the author's own, "回复", "复制").
    void replySheet(const std::shared_ptr<WorkCycleReplyData> &entry);
    void chose(const std::shared_ptr<WorkCycleReplyData> &entry, const QString &title);

    void tableViewCell(TableViewCell *cell, const QString &operation, const QVariant &object) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;

private:
    void sendReply(const QString &replyId, const QString &content);
    void toast(const QString &text);

    TableView *m_tableView = nullptr;
    QString m_msgId;
    std::shared_ptr<WorkCycleData> m_data;
    std::shared_ptr<WorkCycleReplyData> m_replyData;
    QPointer<WorkCycleReplyToolBar> m_toolBar;
};

#pragma once

// One visit or communication record on its own screen, fetched from the
// server each time (request 1510 by "msgId", in the record's company): the
// record, its likes row and replies, and an empty footer. The member likes
// or takes the like back, answers the record or a reply through the reply
// bar (a draft per record and reply), copies or deletes his own replies,
// deletes his record, opens its place or the client's timeline. A CRM
// message (refresh bit 1) loads the record again.

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Share/WeiboToolBar.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QPointer>
#include <memory>

class TableView;
class CRMVisitData;
class CRMVisitReplyData;
class WorkCycleReplyToolBar;

class CRMVisitDetailViewController : public BaseViewController,
                                      public PelmoTableViewCellDelegate,
                                      public WeiboToolBarDelegate,
                                      public TableViewDataSource,
                                      public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString msgId READ msgId WRITE setMsgId)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMVisitDetailViewController");
    static constexpr qint64 kRefreshBit = 1;
    static constexpr qint64 kRecordRequest = 1510;

    explicit CRMVisitDetailViewController(QWidget *parent = nullptr);
    ~CRMVisitDetailViewController() override;

    QString msgId() const { return m_msgId; }
    // The record's company, handed on by the opener.
    QString companyId() const;
    void setMsgId(const QString &msgId) { m_msgId = msgId; }
    std::shared_ptr<CRMVisitData> data() const { return m_data; }
    std::shared_ptr<CRMVisitReplyData> replyData() const { return m_replyData; }
    WorkCycleReplyToolBar *toolBar() const;
    TableView *tableView() const { return m_tableView; }

    void loadDataFromServer();
    void update() override { loadDataFromServer(); }
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & kRefreshBit) != 0; }
    void replyAction();
    void replyAction(const std::shared_ptr<CRMVisitReplyData> &entry);
    void deleteReplyAction(const std::shared_ptr<CRMVisitReplyData> &entry);
    void favourAction();
    // The sheet of a reply row ("删除" for the author's own, "回复", "复制").
    void replySheet(const std::shared_ptr<CRMVisitReplyData> &entry);
    void chose(const std::shared_ptr<CRMVisitReplyData> &entry, const QString &title);

    void tableViewCell(TableViewCell *cell, const QString &operation, const QVariant &object) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void sendReply(const QString &replyId, const QString &content);
    void toast(const QString &text);

    TableView *m_tableView = nullptr;
    QString m_msgId;
    std::shared_ptr<CRMVisitData> m_data;
    std::shared_ptr<CRMVisitReplyData> m_replyData;
    QPointer<WorkCycleReplyToolBar> m_toolBar;
};

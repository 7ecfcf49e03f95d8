#pragma once

// What the visit feed and a client's follow timeline share: the records as
// feed posts (pending outbox entries on top, then the stored and server
// pages, newest first), the member's drafts above them, the outbox's status
// changes, and the row actions with the one reply bar
// (CRMRecordFeedRowActions.cpp). The two screens give their header rows
// and settings through the hooks below.
//
// One list load runs at a time: a new first page drops the one running,
// and answers of superseded loads are ignored.

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Share/Feed/PelmoShareCellDelegate.h"
#include "Profession/Share/WeiboToolBar.h"
#include "foundation/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <memory>

class CRMDraftData;
class PelmoRecordChangeFollower;
class CRMVisitData;
class CRMVisitReplyData;
class PelmoMsgSenderModel;
class QVRDBMapper;
class QVRDBWhere;
class QVRHttpRequest;
class ServiceParam;
class WorkCycleReplyToolBar;

class CRMRecordFeedViewController : public QVRRefreshBaseViewController,
                                    public PelmoShareCellDelegate,
                                    public PelmoTableViewCellDelegate,
                                    public WeiboToolBarDelegate {
    Q_OBJECT
public:
    using Record = std::shared_ptr<CRMVisitData>;
    using Draft = std::shared_ptr<CRMDraftData>;

    static constexpr qint64 kPageRequest = 1509;
    static constexpr qint64 kReplyRequest = 1511;
    static constexpr qint64 kDeleteReplyRequest = 1512;
    static constexpr qint64 kLikeRequest = 1513;
    static constexpr qint64 kUnlikeRequest = 1514;
    static constexpr qint64 kDeleteRequest = 1515;
    static constexpr int kServerPage = 14;
    static constexpr qint64 kRecordOutbox = 19;
    static inline const char *kEditorScreen = "CRMNewVisitAndFollowRegisterViewController";

    explicit CRMRecordFeedViewController(QWidget *parent = nullptr);
    ~CRMRecordFeedViewController() override;

    QList<Record> datas() const { return m_datas; }
    QList<Draft> draftData() const { return m_draftData; }
    Record currentData() const { return m_currentData; }
    WorkCycleReplyToolBar *toolBar() const;
    QString customerId() const { return m_customerId; }
    QString customerName() const { return m_customerName; }
    // The company of the screen (handed on by its opener), else the current one.
    QString companyId() const;

    // Paging.
    int pageSize() const override { return kServerPage; }
    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    void update() override;
    void clear() override;
    void addLocalDatas();
    void draftUpdate();
    void append(const std::shared_ptr<PelmoMsgSenderModel> &entry);
    void uploadStatusChanged(const Notification &notification) override;
    // The first stored page, then the first server page.
    void reloadRecords();

    // Row actions.
    void shareCellReplyForShare(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellReplyForReply(PelmoBaseShareTableViewCell *cell, const Reply &reply, const Post &post) override;
    void shareCellDeleteShare(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellDeleteReply(PelmoBaseShareTableViewCell *cell, const Reply &reply, const Post &post) override;
    void shareCellFailedToResend(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellHideTool(PelmoBaseShareTableViewCell *cell) override;
    void shareCellFavour(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellTapEmptyAction(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void tableViewCell(TableViewCell *cell, const QString &operation, const QVariant &object) override;
    // Hides the reply bar and every open like-and-reply panel.
    void hideTools();

    // Table.
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

    // The login member's unsent CRM records of a company, rebuilt from their
    // outbox entries (pending records).
    static QList<Record> pendingRecords(QVRDBMapper *db, const QString &mid, const QString &coId);
    // Pending records first (the latest entry first), then by record date,
    // newest first.
    static void sortRecords(QList<Record> &records);
    // Newest record date first, then the newest draft.
    static void sortDrafts(QList<Draft> &drafts);

    int draftSection() const { return headerSections(); }
    int recordSection() const { return headerSections() + 1; }

protected:
    // --- what each screen says
    virtual int headerSections() const = 0;
    virtual int headerRows(int section) const = 0;
    virtual TableViewCell *headerCell(TableView *table, const IndexPath &indexPath) = 0;
    virtual int headerHeight(const IndexPath &indexPath) const = 0;
    virtual void headerSelected(const IndexPath &) {}
    virtual int recordMargin() const = 0;
    virtual QString cellKind() const = 0;
    virtual QString replyType() const = 0;
    virtual int localPageSize() const = 0;
    // The screen's member or client filter of 1509.
    virtual void addPageFilter(ServiceParam &param) const = 0;
    // Extra condition of the stored pages, beyond owner, company and temp.
    virtual void addLocalFilter(QString &clause, QVariantList &values, bool first) const = 0;
    // The drafts shown, before sorting.
    virtual QList<Draft> readDrafts() const = 0;
    // Whether an outbox entry of this kind concerns the screen.
    virtual bool watches(qint64 msgType) const { return msgType == kRecordOutbox; }
    // A pending record shown on this screen.
    virtual bool showsPending(const CRMVisitData &record) const = 0;
    // An entry of a watched kind reached status 3.
    virtual void entrySent(const std::shared_ptr<PelmoMsgSenderModel> &entry) = 0;
    // Called after every server page failure with its message.
    virtual void pageFailed(const QString &) {}
    // Called when a server page came (first page or not).
    virtual void pageArrived(bool) {}

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    void setCustomer(const QString &customerId, const QString &customerName);
    void setCustomerIdOnly(const QString &customerId) { m_customerId = customerId; }
    void toast(const QString &text);
    void push(ViewController *next);
    // The record editor, presented in its own navigation; false (logged and
    // said) when it is not part of the client.
    bool presentEditor(bool newRecord, bool visit, const QVariantMap &values);

private:
    void mergeStorePage(const QList<Record> &page, bool first, Completion complete, quint64 generation);
    void sortDatas();
    int rowOf(const Record &record) const;
    void reply(const Record &record, const std::shared_ptr<CRMVisitReplyData> &answered, const QString &content);
    void deleteData(const Record &record);
    void deleteOnServer(const QString &msgId, const Record &record);
    std::shared_ptr<PelmoMsgSenderModel> outboxEntry(qint64 transportId) const;

    QList<Record> m_datas;
    QList<Draft> m_draftData;
    Record m_currentData;
    QPointer<WorkCycleReplyToolBar> m_toolBar;
    QString m_customerId;
    QString m_customerName;
    NotificationCenter::Token m_outboxToken = 0;
    std::shared_ptr<QVRHttpRequest> m_listRequest;
    quint64 m_generation = 0;
    bool m_ready = false;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;  // another member's record or reply
};

/*
 * Shows the colleague-circle feed from three sources: unsent posts from the outbox, stored posts,
 * and server pages that refresh the store. They meet in m_datas, which backs section 1 of the
 * table; code that changes it reloads the table afterwards. Row actions change the shared post
 * records and send requests, whose callbacks hold a QPointer so that an answer arriving after the
 * screen is gone does not touch it. Search runs beside this with its own list, table and
 * generation counter, and leaves m_datas alone.
 */
#include "WeiboViewControlle.h"

#include "WeiboMainTableViewCell.h"
#include "WeiboDetailViewController.h"

#include "Profession/Weibo/Cells/WeiboSearchMainTableViewCell.h"

#include "Profession/Weibo/Model/WeiboData.h"
#include "Profession/Weibo/Model/WeiboReplyData.h"
#include "Profession/Weibo/Model/WeiboReplyStorageKeyModel.h"
#include "Profession/Weibo/Model/WeiboTypeData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "Profession/Contact/Picker/AtContactTool.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "foundation/NotificationCenter.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Share/Feed/CellUnreadMsg.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRTextView.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "component/text/UIExpandingTextView.h"

#include "Database/datastorage/db/QVRDatabase.h"
#include "Network/NetworkUtil.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QtMath>
#include <algorithm>

namespace {

// Serves the feed and the search alike; the search adds a keyword to the same request.
constexpr qint64 kFeedRequest = 503;
constexpr qint64 kReplyRequest = 505;
constexpr qint64 kDeleteRequest = 506;
constexpr qint64 kDeleteReplyRequest = 507;
constexpr qint64 kPraiseRequest = 522;
constexpr qint64 kWithdrawRequest = 523;

// An error that is not a PelmoResponseModel gives an empty text, for which toast() shows nothing.
QString failureText(const QVRResponsePtr &error)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
    return answer ? answer->msg : QString();
}

QString me()
{
    return PelmoMainModuleProtocol::currentMid();
}

// Zero stands for "first page", so callers test the result as a condition. An absent, null or
// non-numeric value gives 0.
qint64 idOf(const QVariant &nextId)
{
    return nextId.isValid() && !nextId.isNull() ? nextId.toLongLong() : 0;
}

std::shared_ptr<PelmoNetModule> network()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->networkModule() : nullptr;
}

// Newest first: the posts still in the outbox on top (by transport id), then
// by post id. A post of one's own the server took keeps its transport id, but
// it is a post like any other now: ranked by it, a colleague's newer post sank
// below it until a pull.
void sortPosts(QList<std::shared_ptr<WeiboData>> &posts)
{
    // A post counts as unsent while it is marked local or has no server number yet.
    const auto pending = [](const WeiboData &post) { return post.local || post.msgNumber() == 0; };
    // Unsent posts with transport ids 5 and 7 and server posts 118 and 120 come out as 7, 5, 120,
    // 118. Posts that compare equal keep their order, because the sort is stable.
    std::stable_sort(posts.begin(), posts.end(), [&pending](const auto &a, const auto &b) {
        const bool aPending = pending(*a), bPending = pending(*b);
        if (aPending != bPending)
            return aPending;
        if (aPending && a->relateTransportId != b->relateTransportId)
            return a->relateTransportId > b->relateTransportId;
        return a->msgNumber() > b->msgNumber();
    });
}

}  // namespace

// The search display's table: its own rows, so that its scrolling never
// reaches the feed's refresh controls.
class WeiboSearchResults : public TableViewDataSource, public TableViewDelegate {
public:
    explicit WeiboSearchResults(WeiboViewControlle *screen) : m_screen(screen) {}

    // Results live in section 1 with section 0 left empty, the same numbering as the feed; the row
    // methods below check for it.
    int numberOfSections(TableView *) override { return 2; }
    int numberOfRowsInSection(TableView *, int section) override
    {
        return section == 1 && m_screen ? int(m_screen->m_searchData.size()) : 0;
    }
    int heightForRow(TableView *, const IndexPath &indexPath) override
    {
        // A path outside the list gets height 0, since at() must not be called with an index past
        // the end.
        if (!m_screen || indexPath.section != 1 || indexPath.row >= m_screen->m_searchData.size())
            return 0;
        return qCeil(WeiboSearchMainTableViewCell::calculate(*m_screen->m_searchData.at(indexPath.row)));
    }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override
    {
        auto *cell = static_cast<WeiboSearchMainTableViewCell *>(
            tableView->dequeueReusableCell(WeiboSearchMainTableViewCell::kIdentifier));
        if (!cell)
            cell = new WeiboSearchMainTableViewCell();
        if (!m_screen || indexPath.row >= m_screen->m_searchData.size())
            return cell;
        cell->setKeyword(m_screen->m_searchBar ? m_screen->m_searchBar->text() : QString());
        cell->setContainerViewController(m_screen);
        cell->configuration(m_screen->m_searchData.at(indexPath.row));
        return cell;
    }
    // The last post's number becomes the nextId of the following page. m_searchLoading stops a
    // second request for that page while one is on its way, and m_searchMore ends the paging after
    // a short page.
    void willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath) override
    {
        // The last result shown asks for the next page.
        if (m_screen && indexPath.section == 1 && indexPath.row == m_screen->m_searchData.size() - 1
            && m_screen->m_searchMore && !m_screen->m_searchLoading)
            m_screen->loadSearchPage(QVariant(m_screen->m_searchData.last()->msgNumber()));
    }
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override
    {
        tableView->deselectRow(indexPath, true);
        if (m_screen && indexPath.section == 1)
            m_screen->openSearchResult(indexPath.row);
    }

private:
    // Turns null when the screen is destroyed, after which the methods above report no rows
    // instead of following a dead pointer.
    QPointer<WeiboViewControlle> m_screen;
};

WeiboViewControlle::WeiboViewControlle(QWidget *parent) : QVRRefreshBaseViewController(parent) {}

// Members are destroyed before the child widgets, so the results table and the tool bar are
// detached first. Otherwise they could still call m_searchResults or this screen while they are
// torn down.
WeiboViewControlle::~WeiboViewControlle()
{
    if (TableView *results = searchResultsTable()) {
        results->setDataSource(nullptr);
        results->setDelegate(nullptr);
    }
    if (m_outboxToken)
        NotificationCenter::defaultCenter().removeObserver(m_outboxToken);
    if (m_toolBar)
        m_toolBar->setDelegate(nullptr);
}

QVariant WeiboViewControlle::typeValue() const
{
    return m_type ? QVariant::fromValue(QVRJsonModelPtr(m_type)) : QVariant();
}

// Takes the category either as a JSON model, the form typeValue() gives out, or as a TypeData
// pointer. A value of neither form keeps the current category; a TypeData that is no WeiboTypeData
// clears it, which makes the feed unfiltered.
void WeiboViewControlle::setTypeValue(const QVariant &value)
{
    if (auto model = std::dynamic_pointer_cast<WeiboTypeData>(value.value<QVRJsonModelPtr>()))
        m_type = model;
    else if (auto typed = value.value<std::shared_ptr<TypeData>>())
        m_type = std::dynamic_pointer_cast<WeiboTypeData>(typed);
}

// The company set on the screen wins over the hub's current one. Requests, store queries and
// outbox queries all go through here, so they agree on whose feed this is.
QString WeiboViewControlle::company() const
{
    const QString own = UIViewControllerPelmo::coId(this);
    if (!own.isEmpty())
        return own;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? hub->coId() : QString();
}

void WeiboViewControlle::toast(const QString &text)
{
    if (!text.isEmpty())
        ProgressHUD::showToast(this, text);
}

void WeiboViewControlle::viewDidLoad()
{
    m_atContactTool = std::make_shared<AtContactTool>();
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    // Pins the hub's company to the screen. From then on company() finds it there, and a later
    // switch in the hub does not mix two companies in one list.
    if (UIViewControllerPelmo::coId(this).isEmpty())
        UIViewControllerPelmo::setCoId(this, company());
    QPointer<WeiboViewControlle> self(this);
    m_searchBar = new CustomSearchBar(this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholder(QStringLiteral("搜索"));
    m_searchBar->setGeometry(0, 0, width(), SearchBar::kHeight);
    m_displayViewController = new CustomSearchDisplayController(m_searchBar, this);
    m_searchBar->setDisplayController(m_displayViewController);
    m_searchResults = std::make_unique<WeiboSearchResults>(this);
    if (TableView *results = m_displayViewController->searchResultsTableView()) {
        results->setObjectName(QStringLiteral("searchResults"));
        results->registerCell(WeiboSearchMainTableViewCell::kIdentifier, [] { return new WeiboSearchMainTableViewCell(); });
        results->setSeparatorColor(QColor(0xE1, 0xE1, 0xE1));
        results->setDataSource(m_searchResults.get());
        results->setDelegate(m_searchResults.get());
    }
    m_searchBar->setTextChangedHandler([self](const QString &text) {
        if (self)
            self->searchBarTextDidChange(text);
    });
    connect(m_displayViewController, &CustomSearchDisplayController::activeChanged, this, [this](bool active) {
        if (!active)
            endSearch();
    });
    // Stays hidden until search() shows it; endSearch() hides it again.
    m_searchBar->hide();
    setRightButton();
    m_toolBar = WeiboToolBar::newToolBar();
    m_toolBar->setParent(this);
    m_toolBar->setDelegate(this);
    setTitle(m_type ? m_type->name : QStringLiteral("同事圈"));
    tableView()->setSeparatorColor(QColor(0xE1, 0xE1, 0xE1));
    tableView()->registerCell(WeiboMainTableViewCell::kIdentifier, [] { return new WeiboMainTableViewCell(); });
    tableView()->registerCell(QStringLiteral("unreadMsg"), [] { return new CellUnreadMsg(); });
    // Status changes of the outbox arrive here. Entries of msgType 0 are the ones localDatas()
    // reads as posts, so other types are ignored. The token is kept because the destructor needs
    // it to unsubscribe.
    m_outboxToken = NotificationCenter::defaultCenter().addObserver(
        PelmoViewControllerUpdate::transportStatusNotificationName(), [self](const Notification &n) {
            const auto entry = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(n.object));
            if (self && entry && entry->msgType == 0)
                self->append(entry);
        });
    // The stored feed is shown first, and the server is asked only from its completion. By then
    // m_datas is filled, and loadDataFromService() takes its first page size from that count.
    loadDataFromDB(QVariant(), [self](const QVariant &) {
        if (self && NetworkUtil::getNetworkStatue())
            self->loadDataFromService(QVariant(), nullptr);
    });
}

void WeiboViewControlle::viewDidAppear(bool animated)
{
    QVRRefreshBaseViewController::viewDidAppear(animated);
    if (m_toolBar)
        m_toolBar->superViewDidAppear();
}

void WeiboViewControlle::backAction()
{
    if (m_toolBar)
        m_toolBar->hideWithAnimation(false);
    QVRRefreshBaseViewController::backAction();
}

std::shared_ptr<PelmoMsgReceivedModel> WeiboViewControlle::lastMessage()
{
    QVRDBMapper *db = PelmoRecordStore::db();
    if (!db)
        return nullptr;
    // Adding 0 makes the database order by number even where the column holds text; as text, "9"
    // would rank above "10". The newest unread post or reply notice therefore comes first, and
    // that is the one the banner shows.
    return db->searchSingle<PelmoMsgReceivedModel>(
        QVRDBWhere(QStringLiteral("readed=0 and userMid=? and coId=? and (msgType=? or msgType=?)"),
                   {me(), company(), WeiboData::kPostCategory, WeiboData::kReplyCategory}),
        QStringLiteral("gmtCreate+0 desc"));
}

QVariantList WeiboViewControlle::asRecords(const QList<std::shared_ptr<WeiboData>> &posts) const
{
    QVariantList out;
    for (const auto &post : posts)
        out.append(QVariant::fromValue(QVRJsonModelPtr(post)));
    return out;
}

// Reads a page from the store. With a nextId it appends older posts; without one it rebuilds the
// whole list. The completion receives all of m_datas here, whereas loadDataFromService() hands
// over just the new page.
void WeiboViewControlle::loadDataFromDB(const QVariant &nextId, Completion complete)
{
    const qint64 before = idOf(nextId);
    // A rebuild reads at least as many rows as are listed, so update() does not shorten a list the
    // member has paged through. If kStorePage were 20, 60 listed rows would read 60 and 5 would
    // read 20.
    const int size = before ? kStorePage : qMax<int>(kStorePage, m_datas.size());
    QString clause = QStringLiteral("coId=? and userMid=? and temp=0");
    QVariantList values{company(), me()};
    if (m_type) {
        clause += QStringLiteral(" and clId=?");
        values.append(m_type->clId);
    }
    // Strictly smaller, so the post whose number is passed in is not listed twice. The added 0
    // makes the comparison numeric.
    if (before) {
        clause += QStringLiteral(" and msgId+0<?");
        values.append(before);
    }
    QList<std::shared_ptr<WeiboData>> page;
    if (QVRDBMapper *db = PelmoRecordStore::db())
        page = db->search<WeiboData>(QVRDBWhere(clause, values), QStringLiteral("msgId+0 desc"), 0, size);
    for (const auto &post : std::as_const(page)) {
        post->setCoId(company());
        post->setupFromDb();
    }
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceLocal);
    // A rebuild starts from the unsent posts, which the store query does not return; a later page
    // keeps what is listed. sortPosts() below then puts both kinds in order.
    if (!before)
        m_datas = localDatas();
    m_datas.append(page);
    sortPosts(m_datas);
    tableView()->reloadData();
    if (complete)
        complete(asRecords(m_datas));
}

// Writes a server page to the store as one unit. For a first page the stored feed is deleted in
// the same transaction, so a failure brings the old rows back. For a later page the rows are added
// to those already there.
void WeiboViewControlle::storePage(const QList<std::shared_ptr<WeiboData>> &page, bool firstPage)
{
    QVRDBMapper *db = PelmoRecordStore::db();
    if (!db)
        return;
    QVRDBMapper::Records rows;
    // Member, company and temp must match the clause loadDataFromDB() reads with, or the stored
    // rows would not be found again. The records are changed in place, and callers list these same
    // objects afterwards.
    for (const auto &post : page) {
        post->setUserMid(me());
        post->setCoId(company());
        post->temp = false;
        post->setPrimaryKey(QString());
        post->decodeFromService();
        post->willStorage();
        rows.append(post);
    }
    QString clause = QStringLiteral("userMid=? and coId=? and temp=0");
    QVariantList values{me(), company()};
    // With a category open, the delete covers that category alone; the page holds no other posts,
    // and those of other categories would be lost from the store.
    if (m_type) {
        clause += QStringLiteral(" and clId=?");
        values.append(m_type->clId);
    }
    QString sql = QStringLiteral("delete from %1").arg(QVRRecordClass::of<WeiboData>().tableName());
    values = QVRDBMapper::extractQuery(sql, QVRDBWhere(clause, values));
    // The page in one transaction: a commit per post held the screen for
    // seconds on a slow disk.
    db->inTransaction(
        [&](QVRDatabase *connection, bool *rollback) {
            // Once ok is false the remaining steps are short-circuited. The delete runs for a
            // first page only and comes before the inserts, which it would otherwise wipe out.
            bool ok = connection && (!firstPage || connection->executeUpdate(sql, values));
            for (const auto &post : page)
                ok = ok && post->storeRepliesOn(db, connection);
            // The insert reports a result per row, and one refused row rolls back the page
            // together with its replies and the delete.
            ok = ok && !db->insertEachOn(connection, rows).contains(false);
            *rollback = !ok;
        },
        QVRRecordClass::of<WeiboData>().tableName());
}

// Puts a stored page into the list. A first page replaces the list, older pages included, and sets
// the unsent posts on top; a later page is added at the end. The page itself keeps the server's
// order.
void WeiboViewControlle::takePage(const QList<std::shared_ptr<WeiboData>> &page, bool firstPage)
{
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceServer);
    if (firstPage) {
        m_datas = localDatas();
        sortPosts(m_datas);
    }
    m_datas.append(page);
    tableView()->reloadData();
}

// Asks the server for a page, stores it and then lists it. A failure shows the server's text and
// leaves both the list and the store as they were.
void WeiboViewControlle::loadDataFromService(const QVariant &nextId, Completion complete)
{
    const auto net = network();
    if (!net)
        return;
    const qint64 before = idOf(nextId);
    // A refresh asks for as many posts as are listed, held between the two limits. With limits of
    // 20 and 100, for instance, an empty list would ask for 20, 45 rows for 45 and 300 rows for
    // 100.
    const int size = before ? kStorePage : std::clamp<int>(m_datas.size(), kStorePage, kLargestFirstPage);
    auto param = ServiceParam::param(kFeedRequest, company());
    if (before)
        param->put(QStringLiteral("nextId"), QString::number(before));
    param->put(QStringLiteral("forReply"), QStringLiteral("1"));
    param->setSize(size);
    if (m_type)
        param->put(QStringLiteral("clId"), m_type->clId);
    QPointer<WeiboViewControlle> self(this);
    const auto request = net->baseNetworkTask(
        param,
        [self, before, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto page = answer ? RecordJson::decodeList<WeiboData>(answer->list) : QList<WeiboDataPtr>();
            // Only an accepted page replaces the stored feed.
            self->storePage(page, !before);
            // Comes after storePage(), which fills in the very records that are listed here.
            self->takePage(page, !before);
            if (complete)
                complete(self->asRecords(page));
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            self->toast(failureText(error));
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// Walks up from the end to the last post with a server number, since unsent posts have 0 and
// cannot serve as a paging mark. Numbers 0, 120, 118 give 118. A list of unsent posts alone gives
// an invalid value, which means the first page.
QVariant WeiboViewControlle::nextId()
{
    for (auto it = m_datas.crbegin(); it != m_datas.crend(); ++it)
        if ((*it)->msgNumber())
            return QVariant((*it)->msgNumber());
    return QVariant();
}

void WeiboViewControlle::update()
{
    // A member reading further down keeps his place when posts come in above:
    // the first post in sight stays where it was on the screen.
    TableView *table = tableView();
    // At offset 0 no anchor is taken, so a member at the top sees new posts appear there.
    const int offset = table->contentOffsetY();
    QString anchor;
    int anchorTop = 0;
    if (offset > 0) {
        for (const IndexPath &path : table->indexPathsForVisibleRows()) {
            if (path.section == 1 && path.row >= 0 && path.row < m_datas.size()) {
                anchor = m_datas.at(path.row)->msgId;
                // Distance of the anchor row from the top edge of the view. A row at 900 with
                // offset 880 gives 20; if two new posts of 150 each push it to 1200, the offset
                // becomes 1180 and the row is again 20 below the edge.
                anchorTop = table->rectForRow(path).top() - offset;
                break;
            }
        }
    }
    // Runs to its end before returning, so m_datas and the row positions used below are already
    // the new ones.
    loadDataFromDB(QVariant(), nullptr);
    if (anchor.isEmpty())
        return;
    // The anchor is searched by id because the reload builds new record objects. If the post is
    // gone, the offset is left as the reload set it.
    for (int row = 0; row < m_datas.size(); ++row) {
        if (m_datas.at(row)->msgId == anchor) {
            table->setContentOffsetY(table->rectForRow(IndexPath{1, row}).top() - anchorTop);
            return;
        }
    }
}

bool WeiboViewControlle::shouldUpdateForPushData(qint64 kinds)
{
    return kinds & qint64(PelmoViewControllerUpdate::ColleagueCircle);
}

// Opens the message centre with the unread notices. They are fetched before readMessagesForWhere()
// gets the same clause, because that clause selects by readed=0 and would no longer find them once
// they count as read.
void WeiboViewControlle::msgCenterAction()
{
    QVRDBMapper *db = PelmoRecordStore::db();
    if (!db)
        return;
    const QVRDBWhere where(QStringLiteral("readed=0 and userMid=? and coId=? and (msgType=? or msgType=?)"),
                           {me(), company(), WeiboData::kPostCategory, WeiboData::kReplyCategory});
    const auto unread = db->search<PelmoMsgReceivedModel>(where, QStringLiteral("gmtCreate+0 desc"), 0, 1000);
    auto *centre = qobject_cast<PelmoMessageViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PelmoMessageViewController")));
    // Without a navigation controller nothing would take over the new screen, so it is deleted
    // here; deleting a null pointer does nothing.
    if (!centre || !navigationController()) {
        delete centre;
        return;
    }
    centre->setDatas(unread);
    navigationController()->pushViewController(centre, true);
    tableView()->reloadData();
    if (auto *receive = dynamic_cast<PelmoMsgReceiveModule *>(PelmoMainModule::mainModule()->msgReceiveModule().get()))
        receive->readMessagesForWhere(where);
}

void WeiboViewControlle::tapAction()
{
    if (m_toolBar)
        m_toolBar->hideWithAnimation(true);
    // The cast passes over the unread banner, which is a visible cell too but no post row.
    for (TableViewCell *cell : tableView()->visibleCells())
        if (auto *row = qobject_cast<WeiboMainTableViewCell *>(cell))
            row->hideReply();
}

// ---- table ----

int WeiboViewControlle::numberOfRowsInSection(TableView *, int section)
{
    // Section 0 holds the unread banner as a single row, or no row when nothing is unread. Posts
    // are in section 1, hence the IndexPath{1, row} used elsewhere.
    if (section == 0)
        return unReadCount() >= 1 ? 1 : 0;
    return int(m_datas.size());
}

int WeiboViewControlle::heightForRow(TableView *table, const IndexPath &indexPath)
{
    // Asked again whenever the table's width changes.
    if (indexPath.section == 0)
        return kBannerHeight;
    if (indexPath.row < 0 || indexPath.row >= m_datas.size())
        return 0;
    // Rounded up so that a fraction of a pixel does not cut off the last line: 120.2 becomes 121.
    return qCeil(WeiboMainTableViewCell::calculate(*m_datas.at(indexPath.row), table->viewport()->width()));
}

TableViewCell *WeiboViewControlle::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        // Asked for while the base lays the list out, before the cells are registered.
        auto *banner = static_cast<CellUnreadMsg *>(tableView->dequeueReusableCell(QStringLiteral("unreadMsg")));
        if (!banner)
            banner = new CellUnreadMsg();
        banner->setContainerViewController(this);
        banner->msgCount()->setText(QStringLiteral("%1条新消息").arg(unReadCount()));
        banner->configuration(lastMessage());
        QPointer<WeiboViewControlle> self(this);
        banner->button()->setAction([self] {
            if (self)
                self->msgCenterAction();
        });
        return banner;
    }
    // The dequeue can come back empty, as with the banner, so a fresh cell stands in. The table
    // and delegate are set again on each use because a cell moves from row to row.
    auto *cell = static_cast<WeiboMainTableViewCell *>(tableView->dequeueReusableCell(WeiboMainTableViewCell::kIdentifier));
    if (!cell)
        cell = new WeiboMainTableViewCell();
    cell->setContainerViewController(this);
    cell->setTableView(tableView);
    cell->setDelegate(this);
    if (indexPath.row < m_datas.size())
        cell->configuration(m_datas.at(indexPath.row));
    return cell;
}

void WeiboViewControlle::willDisplayCell(TableView *, TableViewCell *, const IndexPath &indexPath)
{
    // The mark sits on the record rather than the cell, so it survives the reuse of the cell for
    // another row.
    if (indexPath.section == 1 && indexPath.row < m_datas.size())
        m_datas.at(indexPath.row)->willDisplay = true;
}

// ---- rows ----

void WeiboViewControlle::openBar(const QString &place, const std::shared_ptr<WeiboData> &post,
                                 const std::shared_ptr<WeiboReplyData> &reply)
{
    if (!m_toolBar || !post)
        return;
    // Set before the bar is shown: weiboToolBarWillShow() uses it to find the row that must stay
    // in sight.
    m_currentData = post;
    // The draft is kept per post and answered reply, with an empty reply id for a comment on the
    // post itself. _reply() builds the same key to drop the draft after sending.
    auto key = std::make_shared<WeiboReplyStorageKeyModel>(post->msgId, reply ? reply->replyId : QString());
    QPointer<WeiboViewControlle> self(this);
    m_toolBar->showInView(this, place, key, [self, post, reply] {
        if (self)
            self->_reply(post, reply);
    });
}

void WeiboViewControlle::shareCellReplyForShare(PelmoBaseShareTableViewCell *, const Post &post)
{
    openBar(QStringLiteral("评论:"), std::dynamic_pointer_cast<WeiboData>(post), nullptr);
}

void WeiboViewControlle::shareCellReplyForReply(PelmoBaseShareTableViewCell *, const Reply &reply, const Post &post)
{
    const auto answered = std::dynamic_pointer_cast<WeiboReplyData>(reply);
    const auto owner = std::dynamic_pointer_cast<WeiboData>(post);
    if (!answered || !owner)
        return;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // An author the hub does not know leaves the name out, so the prompt reads "回复:".
    const auto author = hub ? hub->contact(answered->mid, company()) : std::nullopt;
    openBar(QStringLiteral("回复%1:").arg(author ? author->displayName : QString()), owner, answered);
}

// Sends the text of the bar as a comment, or as an answer when a reply is given. The text is read
// here, at the moment of sending, and not when the bar was opened.
void WeiboViewControlle::_reply(const std::shared_ptr<WeiboData> &post, const std::shared_ptr<WeiboReplyData> &reply)
{
    const auto net = network();
    if (!net || !post || !m_toolBar)
        return;
    const QString content = m_atContactTool ? m_atContactTool->getAtStringWithTextView(m_toolBar->internalTextView())
                                            : m_toolBar->text();
    auto param = ServiceParam::param(kReplyRequest, company());
    param->put(QStringLiteral("content"), content);
    // An answer names the post through the reply's own msgId and the reply through upId; a plain
    // comment sends msId alone.
    if (reply) {
        param->put(QStringLiteral("msId"), reply->msgId);
        param->put(QStringLiteral("upId"), reply->replyId);
    } else {
        param->put(QStringLiteral("msId"), post->msgId);
    }
    const QString msgId = post->msgId;
    const QString replyId = reply ? reply->replyId : QString();
    QPointer<WeiboViewControlle> self(this);
    net->baseNetworkTask(
        param,
        [self, post, msgId, replyId](const QVRResponsePtr &response) {
            // The draft is dropped as soon as the server accepts, before the answer is decoded and
            // whether or not the screen still exists.
            WeiboReplyStorageKeyModel sent(msgId, replyId);
            WeiboToolBar::draftSent(sent);
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            auto added = answer ? RecordJson::decode<WeiboReplyData>(answer->object) : nullptr;
            if (!added)
                return;
            // The post is held by the callback, so it gets the reply even after the screen has
            // closed. The bar's text is cleared here and not on failure, which lets the member try
            // again without retyping.
            post->addReply(added);
            if (self) {
                self->m_toolBar->textView()->clearText();
                self->tableView()->reloadData();
            }
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->toast(failureText(error));
        },
        this);
}

void WeiboViewControlle::_deleteData(const std::shared_ptr<WeiboData> &post)
{
    // Compares the record objects, not their ids. A record that is not in the list changes
    // nothing.
    const auto found = std::find(m_datas.begin(), m_datas.end(), post);
    if (found == m_datas.end())
        return;
    m_datas.erase(found);
    tableView()->reloadData();
    // An emptied list asks for a first page, which brings up older posts the list had not reached.
    if (m_datas.isEmpty())
        loadDataFromService(QVariant(), nullptr);
}

// Deletes a post in one of two ways. An unsent one leaves the list at once while its outbox entry
// is cancelled; a published one leaves the list only after the server has confirmed.
void WeiboViewControlle::shareCellDeleteShare(PelmoBaseShareTableViewCell *, const Post &post)
{
    const auto record = std::dynamic_pointer_cast<WeiboData>(post);
    if (!record)
        return;
    if (record->local) {
        // Only in the outbox: the entry is withdrawn so a send still under
        // way never publishes it; one the server took already is deleted there.
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        const auto outbox = hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
        QVRDBMapper *db = PelmoRecordStore::db();
        // Checks that the entry belongs to this member and company before it is cancelled, since
        // the transport id alone does not say so.
        const bool mine = db && db->searchSingle<PelmoMsgSenderModel>(
            QVRDBWhere(QStringLiteral("userMid=? and coId=? and transportId=? and msgType=?"),
                       {me(), company(), qint64(record->relateTransportId), 0}));
        if (outbox && mine) {
            const QString coId = company();
            // If the answer carries a post with an id, the server had taken it before the cancel,
            // and a record made from that answer is deleted there. The callback captures the
            // company by value and not the screen, so it still works once the screen is closed.
            outbox->cancelMsg(qint64(record->relateTransportId), [coId](const QVRResponsePtr &answer) {
                const auto answered = std::dynamic_pointer_cast<WeiboData>(
                    answer ? answer->getSingleObject(&WeiboData::staticMetaObject) : nullptr);
                if (!answered || answered->id.isEmpty())
                    return;
                auto taken = std::make_shared<WeiboData>();
                taken->uploadFinish(*answered);
                deleteOnServer(coId, taken, nullptr);
            });
        }
        _deleteData(record);
        return;
    }
    QPointer<WeiboViewControlle> self(this);
    // The row is removed from the callback, so a refused delete leaves the post in view.
    deleteOnServer(company(), record, [self, record] {
        if (self)
            self->_deleteData(record);
    });
}

// Needs no screen: company, post and follow-up come in as arguments, which is what lets the outbox
// callback use it. On a refusal the stored copies stay and done is not called.
void WeiboViewControlle::deleteOnServer(const QString &coId, const std::shared_ptr<WeiboData> &post,
                                        std::function<void()> done)
{
    const auto net = network();
    if (!net)
        return;
    auto param = ServiceParam::param(kDeleteRequest, coId);
    param->put(QStringLiteral("msId"), post->msgId);
    net->baseNetworkTask(
        param,
        [post, done](const QVRResponsePtr &) {
            // The stored copies go too: they would come back offline.
            if (QVRDBMapper *db = PelmoRecordStore::db())
                db->deleteWithClass(QVRRecordClass::of<WeiboData>(),
                                    QVRDBWhere(QStringLiteral("userMid=? and msgId=?"), {me(), post->msgId}));
            // Runs after the stored copies are gone, so a follow-up that reads the store does not
            // meet the post again.
            if (done)
                done();
        },
        nullptr, nullptr);
}

void WeiboViewControlle::shareCellDeleteReply(PelmoBaseShareTableViewCell *, const Reply &reply, const Post &post)
{
    const auto answered = std::dynamic_pointer_cast<WeiboReplyData>(reply);
    const auto owner = std::dynamic_pointer_cast<WeiboData>(post);
    const auto net = network();
    if (!answered || !owner || !net)
        return;
    auto param = ServiceParam::param(kDeleteReplyRequest, company());
    param->put(QStringLiteral("reId"), answered->replyId);
    QPointer<WeiboViewControlle> self(this);
    net->baseNetworkTask(
        param,
        [self, answered, owner](const QVRResponsePtr &) {
            // The reply leaves the shared post record even if the screen has closed; only the
            // redraw depends on the screen.
            owner->deleteReply(answered);
            if (self)
                self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &error) {
            if (self)
                self->toast(failureText(error));
        },
        this);
}

void WeiboViewControlle::shareCellFavour(PelmoBaseShareTableViewCell *, const Post &post)
{
    const auto record = std::dynamic_pointer_cast<WeiboData>(post);
    const auto net = network();
    if (!record || !net)
        return;
    // Read before the record is changed, because favour() and cancelFavour() alter the state it
    // reports. The saved value then picks both the request and the way back on failure.
    const bool withdraw = record->isFavourAlready();
    if (withdraw)
        record->cancelFavour();
    else
        record->favour();
    tableView()->reloadData();
    auto param = ServiceParam::param(withdraw ? kWithdrawRequest : kPraiseRequest, company());
    param->put(QStringLiteral("msId"), record->msgId);
    QPointer<WeiboViewControlle> self(this);
    // Success needs no handler, as the list already shows the new state.
    net->baseNetworkTask(param, nullptr, [self, record, withdraw](const QVRResponsePtr &error) {
        // Shown before the answer; a refusal puts it back.
        if (withdraw)
            record->favour();
        else
            record->cancelFavour();
        if (!self)
            return;
        self->toast(failureText(error));
        self->tableView()->reloadData();
    });
}

void WeiboViewControlle::shareCellHideTool(PelmoBaseShareTableViewCell *)
{
    if (m_toolBar)
        m_toolBar->hideWithAnimation(true);
}

void WeiboViewControlle::shareCellTapEmptyAction(PelmoBaseShareTableViewCell *, const Post &)
{
    tapAction();
}

void WeiboViewControlle::shareCellLookURLAction(PelmoBaseShareTableViewCell *, const std::shared_ptr<PelmoURLModel> &link)
{
    if (!link || !navigationController())
        return;
    ViewController *browser = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController"));
    if (!browser)
        return;
    browser->setProperty("url", link->url);
    navigationController()->pushViewController(browser, true);
}

void WeiboViewControlle::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    // Of the operations a cell may report, the tap on the place is the one handled here. A post
    // without an address opens no map.
    if (operationType != QLatin1String("placeClickAction") || !navigationController())
        return;
    const auto post = std::dynamic_pointer_cast<WeiboData>(object.value<PelmoShareDisplayPtr>());
    const auto place = post ? post->address() : nullptr;
    if (!place)
        return;
    ViewController *map = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ShowPlaceMapViewController"));
    if (!map)
        return;
    map->setProperty("address", QVariant::fromValue(place));
    navigationController()->pushViewController(map, true);
}

// ---- reply bar ----

void WeiboViewControlle::weiboToolBarAtButtonClickBlock(WeiboToolBar *bar)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // The member function is reached through this-> because the local variable of the same name
    // hides it, even in its own initializer.
    const auto company = hub ? hub->getCoInfoByCoId(this->company()) : nullptr;
    if (!bar || !m_atContactTool || !company)
        return;
    m_atContactTool->atContact(this, bar->internalTextView(), {}, 3, company);
}

void WeiboViewControlle::weiboToolBarTextDidChange(WeiboToolBar *bar, const QString &)
{
    if (bar && m_atContactTool)
        m_atContactTool->textViewDidChange(bar->internalTextView());
}

void WeiboViewControlle::weiboToolBarWillShow(WeiboToolBar *, float height)
{
    if (!m_currentData)
        return;
    // The row is matched by server number, since a reload may have replaced the record object the
    // bar was opened with. An unsent post has number 0, matches no row, and the list stays where
    // it is.
    const qint64 id = m_currentData->msgNumber();
    for (int row = 0; row < m_datas.size(); ++row) {
        if (!id || m_datas.at(row)->msgNumber() != id)
            continue;
        const QRect rect = tableView()->rectForRow(IndexPath{1, row});
        const int visible = tableView()->height() - int(height);
        // QRect::bottom() is one less than top plus height, hence the + 1. With a table 600 high
        // and a bar of 260, 340 stays visible; a row ending at 500 under offset 100 ends at 400 on
        // screen, so the list scrolls by 60.
        int bottom = rect.bottom() + 1 - tableView()->contentOffsetY();
        if (bottom > visible)
            tableView()->setContentOffsetY(tableView()->contentOffsetY() + bottom - visible);
        // At the end of the list the content cannot scroll further: the list
        // itself is lifted so that the row sits on the bar.
        bottom = rect.bottom() + 1 - tableView()->contentOffsetY();
        // If in that example the list could scroll by just 30, the row would end at 370 and the
        // lift would be 30.
        const int lift = qMax(0, bottom - visible);
        if (lift != m_lift) {
            // The earlier lift is taken back before the new one is applied, so repeated calls do
            // not add up: going from 30 to 50 moves the table up by 20.
            tableView()->move(tableView()->x(), tableView()->y() + m_lift - lift);
            m_lift = lift;
        }
        return;
    }
}

// Moves the table down by exactly the recorded lift and resets it, so a second hide without a show
// in between moves nothing.
void WeiboViewControlle::weiboToolBarWillHide(WeiboToolBar *)
{
    if (!m_lift)
        return;
    tableView()->move(tableView()->x(), tableView()->y() + m_lift);
    m_lift = 0;
}

// ---- publishing and the outbox ----

void WeiboViewControlle::setRightButton()
{
    QPointer<WeiboViewControlle> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发表"), [self] {
        if (self)
            self->publicWeiboAction();
    });
    // Feeds that return false from searchable() keep the publish button alone.
    if (!searchable())
        return;
    // The publish button stays outermost.
    auto *find = new BarButtonItem(QIcon(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("search.png")))), [self] {
        if (self)
            self->search();
    }, this);
    find->setObjectName(QStringLiteral("searchItem"));
    QList<BarButtonItem *> items;
    // The list set below takes the place of the single item, so the publish button has to be
    // carried over into it.
    if (BarButtonItem *publish = navigationItem()->rightBarButtonItem())
        items.append(publish);
    items.append(find);
    navigationItem()->setRightBarButtonItems(items);
}

// ---- search ----

TableView *WeiboViewControlle::searchResultsTable() const
{
    return m_displayViewController ? m_displayViewController->searchResultsTableView() : nullptr;
}

void WeiboViewControlle::search()
{
    if (!m_searchBar)
        return;
    if (m_toolBar)
        m_toolBar->hideWithAnimation(false);
    // The geometry is set again because the width may have changed since viewDidLoad(), and the
    // bar is raised so that it lies above the table.
    m_searchBar->setGeometry(0, 0, width(), SearchBar::kHeight);
    m_searchBar->show();
    m_searchBar->raise();
    m_displayViewController->setActive(true, true);
    m_searchBar->becomeFirstResponder();
}

void WeiboViewControlle::searchBarTextDidChange(const QString &text)
{
    // An emptied text asks for nothing; the last results stay until the search ends.
    if (text.trimmed().isEmpty())
        return;
    loadSearchPage(QVariant());
}

// Fetches one page of results for the text now in the bar. An invalid nextId starts a new search;
// a post number continues the current one under the same generation.
void WeiboViewControlle::loadSearchPage(const QVariant &nextId)
{
    const auto net = network();
    const QString keyword = m_searchBar ? m_searchBar->text() : QString();
    if (!net || keyword.trimmed().isEmpty())
        return;
    const qint64 before = idOf(nextId);
    const int size = before ? kStorePage : (QVRScreen::width() == 414 ? 20 : 14);
    auto param = ServiceParam::param(kFeedRequest, company());
    if (before)
        param->put(QStringLiteral("nextId"), QString::number(before));
    param->put(QStringLiteral("forReply"), QStringLiteral("1"));
    param->put(QStringLiteral("keyword"), keyword);
    param->setSize(size);
    if (m_type)
        param->put(QStringLiteral("clId"), m_type->clId);
    // A new text makes every answer still on its way stale.
    if (!before)
        ++m_searchGeneration;
    // The number travels with the request. If one text starts generation 5 and the next starts 6
    // before the answer comes, the late answer still carries 5 and is dropped, so old results
    // cannot overwrite new ones.
    const quint64 generation = m_searchGeneration;
    m_searchLoading = true;
    QPointer<WeiboViewControlle> self(this);
    net->baseNetworkTask(
        param,
        [self, before, generation, size](const QVRResponsePtr &response) {
            // Counted before the stale check, so dropped answers are included.
            if (self)
                ++self->m_searchAnswers;
            if (!self || generation != self->m_searchGeneration)
                return;
            self->m_searchLoading = false;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto page = answer ? RecordJson::decodeList<WeiboData>(answer->list) : QList<WeiboDataPtr>();
            // Results are held in memory only and do not pass through storePage(), so the company
            // has to be set on them here.
            for (const auto &post : page)
                post->setCoId(self->company());
            // The previous results stay on screen until the first page of the new search has
            // arrived.
            if (!before)
                self->m_searchData.clear();
            self->m_searchData.append(page);
            // A full page suggests more to come, a shorter one ends the paging: with size 14, 14
            // posts allow another request and 9 do not. If the total is an exact multiple, one
            // further request returns an empty page and ends it.
            self->m_searchMore = page.size() >= size;
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            if (TableView *results = self->searchResultsTable())
                results->reloadData();
        },
        [self, generation](const QVRResponsePtr &error) {
            if (self)
                ++self->m_searchAnswers;
            if (!self || generation != self->m_searchGeneration)
                return;
            // Frees the paging again. m_searchMore keeps its value, so a later page that failed
            // can be asked for once more when the last row is shown again.
            self->m_searchLoading = false;
            self->toast(failureText(error));
        });
}

void WeiboViewControlle::endSearch()
{
    // Makes the answers still under way stale, so they cannot fill the list that is cleared below.
    ++m_searchGeneration;
    // Has to be reset by hand, because a stale answer returns before it would do so and the next
    // search could then not page on.
    m_searchLoading = false;
    m_searchMore = false;
    if (m_searchBar)
        m_searchBar->hide();
    m_searchData.clear();
    if (TableView *results = searchResultsTable())
        results->reloadData();
    tableView()->reloadData();
}

// Adds a reply to the listed post with this id and redraws the table. A post that is not listed is
// passed over.
void WeiboViewControlle::replyAdded(const QString &msgId, const std::shared_ptr<WeiboReplyData> &reply)
{
    if (!reply)
        return;
    for (const auto &post : std::as_const(m_datas)) {
        if (post->msgId != msgId)
            continue;
        // A reply the post already holds is not added again, so handing in the same one twice is
        // harmless.
        for (const auto &known : post->normalReplys())
            if (known->replyId == reply->replyId)
                return;
        post->addReply(reply);
        tableView()->reloadData();
        return;
    }
}

void WeiboViewControlle::openSearchResult(int row)
{
    if (row < 0 || row >= m_searchData.size() || !navigationController())
        return;
    ViewController *detail = ControllerManager::instantiateViewControllerWithIdentifier(WeiboDetailViewController::kIdentifier);
    if (!detail)
        return;
    detail->setProperty("msgId", m_searchData.at(row)->msgId);
    navigationController()->pushViewController(detail, true);
}

void WeiboViewControlle::publicWeiboAction()
{
    if (m_toolBar)
        m_toolBar->hideWithAnimation(true);
    ViewController *form = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("WeiboPublishViewController"));
    if (!form)
        return;
    // Category and company are set before the form is presented, so it starts out with the ones of
    // this feed.
    if (m_type)
        form->setProperty("type", typeValue());
    UIViewControllerPelmo::setCoId(form, company());
    presentViewController(new BaseNavViewController(form), true);
}

// Builds the unsent posts from the outbox, in no particular order; loadDataFromDB() and takePage()
// sort them afterwards. Status 3 is left out because append() stores such a post as a feed copy,
// and it would otherwise be listed twice.
QList<std::shared_ptr<WeiboData>> WeiboViewControlle::localDatas() const
{
    QList<std::shared_ptr<WeiboData>> out;
    QVRDBMapper *db = PelmoRecordStore::db();
    if (!db)
        return out;
    const auto entries = db->search<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=? and msgType=? and transportStatus!=?"), {me(), company(), 0, 3}),
        QString(), 0, 10000, true);
    const auto upload = FileTransferRegistration::uploadModule();
    for (const auto &entry : entries) {
        const auto post = std::dynamic_pointer_cast<WeiboData>(entry->entityObject());
        if (!post)
            continue;
        if (upload) {
            // The upload module's list replaces the one in the entry only when it has something to
            // say, so an empty answer does not wipe the post's own files.
            const QString files = upload->files(qint32(entry->transportId()));
            if (!files.isEmpty())
                post->files = files;
        }
        // Compared as numbers, so differing spellings of one id still match and an empty id equals
        // 0.
        if (m_type && post->clId.toLongLong() != m_type->clId.toLongLong())
            continue;
        out.append(post);
    }
    return out;
}

// Brings a changed outbox entry into the list, either by updating the row it already has or as a
// new row on top.
void WeiboViewControlle::append(const std::shared_ptr<PelmoMsgSenderModel> &entry)
{
    const auto post = std::dynamic_pointer_cast<WeiboData>(entry->entityObject());
    if (!post)
        return;
    if (const auto upload = FileTransferRegistration::uploadModule()) {
        const QString files = upload->files(qint32(entry->transportId()));
        if (!files.isEmpty())
            post->files = files;
    }
    // The post is now a normal one: with temp false the store query of loadDataFromDB() finds it.
    // This happens before the category check, so a post of another category is stored even though
    // this feed does not list it.
    if (entry->transportStatus() == 3) {
        post->setUserMid(me());
        post->temp = false;
        post->setPrimaryKey(QString());
        post->inserToStorage();
    }
    if (m_type && post->clId.toLongLong() != m_type->clId.toLongLong())
        return;
    for (const auto &listed : std::as_const(m_datas)) {
        // Matched by transport id, since the entity object may be a different one from the listed
        // record. Zero means no transport id and must not match, or unrelated posts would be
        // merged.
        if (listed->relateTransportId == post->relateTransportId && post->relateTransportId != 0) {
            // Copying into the listed record keeps both its place in the list and the pointers
            // that row callbacks hold to it.
            listed->copyData(*post);
            tableView()->reloadData();
            return;
        }
    }
    m_datas.prepend(post);
    tableView()->reloadData();
}

void WeiboViewControlle::shareCellFailedToResend(PelmoBaseShareTableViewCell *, const Post &post)
{
    const auto record = std::dynamic_pointer_cast<WeiboData>(post);
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto outbox = hub ? std::dynamic_pointer_cast<PelmoMsgSenderModule>(hub->msgSenderMoudle()) : nullptr;
    // The entry is retried by its transport id; the status notices that follow reach the row
    // through append().
    if (record && outbox)
        outbox->sendMsgRetry(qint64(record->relateTransportId), nullptr);
}

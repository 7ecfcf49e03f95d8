/*
 * Shows the discussions of one status at a time and swaps in a separate data source for the
 * applications to review. Opening the screen or choosing a status reads the local rows first and
 * then asks the server; both results pass through mergeRows(), which works on a background queue
 * and sets m_datas on the main thread. m_mergeSerial numbers the results and m_shownSerial holds
 * the newest one shown, so late ones are dropped. m_mergesRunning and m_heldReads make local reads
 * wait for a running merge, and m_removed keeps rows the user took out from coming back.
 */
#include "DiscussViewController.h"

#include "DiscussApplyListSource.h"
#include "DiscussCell.h"
#include "DiscussGroupViewController.h"
#include "DiscussListRequests.h"
#include "DiscussListStore.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "Core/Model/Account/LoginUserData.h"
#include "component/control/QVRNavBarTitleSubViewController.h"
#include "component/control/QVRTopPupopTableViewController.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPixmap>

#include <utility>

namespace {

struct FilterItem {
    const char *title;
    int tag;
};

// Feeds both the menu in setNavTitileView() and the title lookup in finishSelectItem(); a tag
// missing here can't be selected. The titles are plain char arrays, so they are read with
// fromUtf8.
constexpr FilterItem kFilters[] = {{"进行中", DiscussViewController::kStatusInProgress},
                                   {"已完成", DiscussViewController::kStatusCompleted},
                                   {"待审核", DiscussViewController::kStatusPending}};

QIcon toggleIcon(bool on)
{
    return QIcon(QPixmap::fromImage(PelmoImage::imageNamed(on ? QStringLiteral("icon_whylbs") : QStringLiteral("icon_whylb"))));
}

}  // namespace

DiscussViewController::DiscussViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

// Members are destroyed after this body ends, while the table belongs to the base class. Pointing
// it back at this object here keeps it from holding the address of a destroyed handle.
DiscussViewController::~DiscussViewController()
{
    // The handle may still be the table's data source.
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
}

QVRNavBarTitleSubViewController *DiscussViewController::titleView() const
{
    return m_titleView;
}

DiscussGroupViewController *DiscussViewController::subController() const
{
    return m_subController;
}

// The company attached to this screen. When it is empty, the store reads and replaces the member's
// rows of every company.
QString DiscussViewController::listCoId() const
{
    return UIViewControllerPelmo::coId(this);
}

QString DiscussViewController::me() const
{
    return PelmoMainModuleProtocol::currentMid();
}

void DiscussViewController::toast(const QString &text)
{
    DialogUtil::sharedInstance()->showDlgTextOnly(this, text);
}

void DiscussViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        // As a child of the viewport the picture lies in the same area as the rows, which is why
        // showNoData() has to raise it.
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    UIViewControllerPelmo::setBackButton(this);
    setNavTitileView();
    m_applyViewHandle = DiscussApplyListSource::make();
    if (m_applyViewHandle) {
        m_applyViewHandle->setTableView(tableView());
        // While the handle is the table's delegate, scrolling reaches it first; this link lets it
        // pass the scrolling on to the screen.
        m_applyViewHandle->setScrollDelegate(this);
    }
    tableView()->registerCell(DiscussCell::kIdentifier, [] { return new DiscussCell(); });

    // The handlers below are kept by other objects and may run after this screen is gone, so they
    // hold a guarded pointer and test it before use.
    QPointer<DiscussViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->createNewDiscuss();
    });
    // The last choice made in groupView() is stored per member. It is read early because the
    // toggle's first icon depends on it.
    m_subViewShouldShow = UserDefaults::standardUserDefaults().boolForKey(UserDefaultsKeyManager::getDiscussSelectKey(me()));

    m_searchBar = new CustomSearchBar();
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholder(QStringLiteral("搜索"));
    m_searchBar->resize(QVRScreen::width(), 44);
    // The bar only opens the search screen, and only when clicked: focus
    // handed on by a closing menu or a reload must not open it.
    m_searchBar->textField()->setFocusPolicy(Qt::ClickFocus);
    m_searchBar->setBeginEditingHandler([self] {
        if (!self)
            return;
        self->m_searchBar->resignFirstResponder();
        ViewController *search = ControllerManager::instantiateViewControllerWithIdentifier(
            QStringLiteral("DiscussSearchViewController"));
        // Until it is pushed, the new screen belongs to this handler, so it is deleted when there
        // is no navigation controller to take it.
        if (!search || !self->navigationController()) {
            delete search;
            return;
        }
        UIViewControllerPelmo::setCoId(search, self->listCoId());
        self->navigationController()->pushViewController(search, true);
    });
    tableView()->setTableHeaderView(m_searchBar);

    m_groupToggle = new BarButtonItem(toggleIcon(m_subViewShouldShow), [self] {
        if (self)
            self->groupView();
    }, this);
    m_groupToggle->setObjectName(QStringLiteral("groupToggle"));
    QList<BarButtonItem *> items;
    // The create button was set by setRightBtnImage() above. setRightBarButtonItems() takes the
    // complete list, so the button has to be picked up again here or the toggle would replace it.
    if (BarButtonItem *create = navigationItem()->rightBarButtonItem())
        items.append(create);
    items.append(m_groupToggle);
    navigationItem()->setRightBarButtonItems(items);

    loadFirstPages();
    // Calls showSubController() directly, because groupView() would also write the stored choice,
    // which is already true at this point.
    if (m_subViewShouldShow) {
        m_subViewShouldShow = false;
        m_groupToggle->setIcon(toggleIcon(true));
        showSubController();
    }
}

// The server is asked from the local read's callback, so stored rows can appear before the answer
// does. The local read has the lower serial, so its rows can't replace a server page that lands
// first.
void DiscussViewController::loadFirstPages()
{
    QPointer<DiscussViewController> self(this);
    loadDataFromDb([self](const Records &) {
        if (self)
            self->loadDataFromService(std::nullopt, nullptr);
    });
}

void DiscussViewController::setNavTitileView()
{
    QPointer<DiscussViewController> self(this);
    if (!m_topPupopView) {
        m_topPupopView = new QVRTopPupopTableViewController(this);
        auto section = std::make_shared<QVRTopPupopSection>();
        for (const FilterItem &f : kFilters) {
            // Without the applications list there is nothing to review here.
            if (f.tag == kStatusPending && !m_applyViewHandle && !DiscussApplyListSource::make())
                continue;
            const int tag = f.tag;
            section->items.append(std::make_shared<QVRTopPupopItem>(QString::fromUtf8(f.title), QImage(),
                                                                     [self, tag] {
                                                                         if (!self)
                                                                             return;
                                                                         self->m_topPupopView->hide();
                                                                         self->finishSelectItem(tag);
                                                                     },
                                                                     tag));
        }
        // The first item matches the title text set below, so menu and title agree before any
        // choice is made.
        section->selectItem = section->items.value(0);
        m_topPupopView->setSections({section});
    }
    m_titleView = new QVRNavBarTitleSubViewController(this);
    QPointer<QVRNavBarTitleSubViewController> title(m_titleView);
    // The block has to be in place before loadViewIfNeeded() below, which loads the view and so
    // triggers it.
    m_titleView->setViewDidLoadBlock([title] {
        if (title)
            title->titleLabel()->setText(QStringLiteral("进行中"));
    });
    m_titleView->setTapAction([self] {
        if (!self)
            return;
        // show() without arguments is used as a question here: it tells whether the menu is open,
        // and a second tap then closes it.
        if (self->m_topPupopView->show())
            self->m_topPupopView->hide();
        else
            self->m_topPupopView->showInView(self, QPoint(QVRScreen::width() / 2, 0));
    });
    m_titleView->loadViewIfNeeded();
    // The bar sizes a title view by its size hint, which a layout gives.
    auto *holder = new QWidget();
    holder->setObjectName(QStringLiteral("titleHolder"));
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    m_titleView->setMinimumSize(120, QVRNavBarTitleSubViewController::kHeight);
    m_titleView->setStyleSheet(QStringLiteral("QVRNavBarTitleSubViewController{background:transparent;}"));
    layout->addWidget(m_titleView);
    navigationItem()->setTitleView(holder);
}

// Switches the list to another status. The order matters: m_tag and the serials change before any
// load starts, because the loads copy m_tag when they begin and the merges compare serials when
// they land.
void DiscussViewController::finishSelectItem(int tag)
{
    QString title;
    for (const FilterItem &f : kFilters)
        if (f.tag == tag)
            title = QString::fromUtf8(f.title);
    // An unknown tag leaves the current filter, title and rows as they are.
    if (title.isEmpty())
        return;
    if (const auto section = m_topPupopView->sections().value(0)) {
        for (const auto &item : section->items)
            if (item->tag == tag)
                section->selectItem = item;
    }
    if (m_titleView) {
        m_titleView->titleLabel()->setText(title);
        m_titleView->viewDidLayoutSubviews();
    }
    m_tag = tag;
    // A merge begun for the previous filter must not land in this one, nor a
    // read held for it start in this one: the filter starts its own.
    m_shownSerial = ++m_mergeSerial;
    m_heldReads.clear();
    // The previous filter may have reached its last page and switched the footer off.
    if (footView())
        footView()->setHasMore(true);
    if (tag == kStatusPending) {
        if (!m_applyViewHandle)
            return;
        useApplyHandle(true);
        QPointer<DiscussViewController> self(this);
        // The empty cursor asks for the first page, as the pull-down refresh does.
        m_applyViewHandle->loadApplysDatasFromService(QVariant(), [self](std::optional<int> count) {
            if (self)
                self->applyPageLoaded(count, nullptr);
        });
        return;
    }
    useApplyHandle(false);
    if (m_subController)
        m_subController->setDiscussDtatus(QString::number(tag));
    // Old rows are cleared before the load, so they are not on screen under the new title and
    // don't raise the number of rows requested.
    m_datas.clear();
    tableView()->reloadData();
    loadFirstPages();
}

// Data source and delegate are switched together, since row counts, cells and taps must all refer
// to the same list. Without a handle the table falls back to this screen's own rows.
void DiscussViewController::useApplyHandle(bool on)
{
    if (on && m_applyViewHandle) {
        tableView()->setDataSource(m_applyViewHandle.get());
        tableView()->setDelegate(m_applyViewHandle.get());
    } else {
        tableView()->setDataSource(this);
        tableView()->setDelegate(this);
    }
    tableView()->reloadData();
}

void DiscussViewController::applyPageLoaded(std::optional<int> count, std::function<void()> finish)
{
    tableView()->reloadData();
    // An empty count is taken as 0, which turns the footer off. Otherwise a page of at least
    // kPageSize rows suggests that more may follow.
    if (footView())
        footView()->setHasMore(count.value_or(0) >= DiscussApplyListSource::kPageSize);
    // The row count method of this screen isn't asked while the handle is the data source, so the
    // empty picture has to be set here.
    showNoData(m_applyViewHandle && m_applyViewHandle->applyCount() == 0);
    setLoading(false);
    if (finish)
        finish();
}

void DiscussViewController::showNoData(bool show)
{
    ImageView *empty = UIViewControllerPelmo::noDataView(this);
    if (!empty)
        return;
    empty->setVisible(show);
    if (show)
        empty->raise();
}

// ---------------------------------------------------------------- loading

void DiscussViewController::update()
{
    if (m_tag == kStatusPending)
        return;
    loadDataFromDb(nullptr);
}

bool DiscussViewController::shouldUpdateForPushData(qint64 kinds)
{
    return (kinds & PelmoViewControllerUpdate::Discussion) != 0;
}

void DiscussViewController::loadDataFromDb(std::function<void(const Records &)> block)
{
    // While a merge is under way the list is about to change: a read now would
    // count the rows of the old list and then replace the new one with as many.
    if (m_mergesRunning > 0) {
        // The callback is kept even when it is null, since the entry also records that a read is
        // wanted.
        m_heldReads.append(block);
        return;
    }
    // Reading as many rows as are shown keeps a list that was paged further from shrinking: with
    // 30 rows on screen up to 30 are read, not just the minimum.
    const int count = int(m_datas.size());
    // Marks the rows as local, so numberOfRowsInSection() doesn't show the empty picture before
    // the server has answered.
    UIViewControllerPelmo::setDataSource(this, UIViewControllerPelmo::kDataSourceLocal);
    const QString mid = me();
    const QString coId = listCoId();
    const int status = m_tag;
    // Numbered as it starts: a server page that lands while this read runs is
    // newer than the rows it reads.
    const quint64 serial = ++m_mergeSerial;
    QPointer<DiscussViewController> self(this);
    // The worker gets copies of all values it needs and doesn't touch the screen. The guarded
    // pointer is tested back on the main thread, where the screen lives.
    DispatchQueue::globalQueue()->async([self, mid, coId, status, count, serial, block] {
        const Records rows = DiscussListStore::readLocal(mid, coId, status, count);
        dispatchMainAsync([self, rows, serial, block] {
            if (!self)
                return;
            self->mergeRows(rows, true, serial);
            // Runs once the merge has been started, not once it has landed, so the callback gets
            // the rows read from the database while m_datas may still hold the old ones.
            if (block)
                block(rows);
        });
    });
}

// Without a cursor this is a refresh that replaces the stored rows of the status; with one it
// fetches a further page. complete gets the records on success and nullopt on failure, so callers
// can end their loading display in both cases.
void DiscussViewController::loadDataFromService(std::optional<qint64> cursor, PageDone complete)
{
    const int page = DiscussListStore::pageSize();
    // A refresh asks for at least as many rows as are shown. With a page of 14, 40 rows on screen
    // ask for 40 and 5 ask for 14; a further page asks for 14.
    const int size = cursor ? page : qMax(page, int(m_datas.size()));
    const QString coId = listCoId();
    auto param = ServiceParam::param(DiscussListRequests::kListCode, coId);
    param->put(QStringLiteral("dstatus"), QString::number(m_tag));
    param->setSize(size);
    if (cursor)
        param->setNextId(*cursor);
    // Cleared when the request starts, not when it is answered, so a row removed while the request
    // runs is still filtered out of its result.
    if (!cursor)
        m_removed.clear();
    const int status = m_tag;
    const QString mid = me();
    QPointer<DiscussViewController> self(this);
    auto request = DiscussListRequests::send(
        param,
        [self, cursor, complete, size, status, coId, mid](const QVRResponsePtr &answer) {
            if (!self)
                return;
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            const Records records = DiscussListRequests::discussions(answer);
            // A page of a filter left meanwhile is not this list's.
            const bool current = status == self->m_tag;
            if (!cursor)
                DiscussListStore::replaceStatus(mid, coId, status, records);
            else
                DiscussListStore::storePage(mid, coId, records);
            if (current)
                self->loadComplete(records, !cursor);
            // Called for an abandoned filter as well, otherwise the refresh control that began the
            // load would keep spinning.
            if (complete)
                complete(records);
            // A full answer suggests more rows: 14 of 14 keeps the footer on, 9 of 14 turns it
            // off.
            if (current && self->footView())
                self->footView()->setHasMore(records.size() >= size);
        },
        [self, cursor, complete](const QVRResponsePtr &) {
            if (!self)
                return;
            // A failed page changes nothing shown.
            if (complete)
                complete(std::nullopt);
        });
    UIViewControllerPelmo::setRequest(this, request);
}

// The serial is taken on arrival, which makes a server page newer than any local read started
// before it.
void DiscussViewController::loadComplete(const std::optional<Records> &records, bool first)
{
    mergeRows(records, first, ++m_mergeSerial);
}

// Merges records into the rows shown, off the main thread. The counter and the serials change on
// the main thread alone, so they need no lock; the worker sees only its captured copies.
void DiscussViewController::mergeRows(const std::optional<Records> &records, bool first, quint64 serial)
{
    ++m_mergesRunning;
    const Records shown = m_datas;  // the snapshot, taken here on the main thread
    const Records given = records.value_or(Records());
    const QString mid = me();
    const QString coId = listCoId();
    const int status = m_tag;
    QPointer<DiscussViewController> self(this);
    auto work = [self, serial, shown, given, first, mid, coId, status] {
        // Outbox entries go in with a first page only, because a further page starts from the
        // shown rows, which already contain them.
        const Records outbox = first ? DiscussListStore::outboxEntries(mid, coId, status) : Records();
        const Records merged = DiscussListStore::merge(shown, given, first, outbox);
        dispatchMainAsync([self, serial, merged] {
            if (!self)
                return;
            // Counted down even when the result is then dropped. A missed step would leave
            // loadDataFromDb() holding back its reads for good.
            --self->m_mergesRunning;
            // If a local read with serial 1 lands after a server page with serial 2, the test 1 >=
            // 2 fails and the newer rows stay.
            if (serial >= self->m_shownSerial) {
                self->m_shownSerial = serial;
                Records rows;
                // Checked at landing time, because the snapshot was taken earlier and may still
                // contain a row the user has removed since.
                for (const auto &r : merged)
                    if (!self->m_removed.contains(r->dId))
                        rows.append(r);
                self->m_datas = rows;
                self->tableView()->reloadData();
            }
            self->startHeldReads();
        });
    };
    DispatchQueue::globalQueue()->async(work);
}

// Runs after each merge has landed and does nothing until the last one is finished.
void DiscussViewController::startHeldReads()
{
    if (m_mergesRunning > 0 || m_heldReads.isEmpty())
        return;
    // One read serves every caller that waited.
    const QList<std::function<void(const Records &)>> blocks = std::exchange(m_heldReads, {});
    loadDataFromDb([blocks](const Records &rows) {
        for (const auto &block : blocks)
            if (block)
                block(rows);
    });
}

// Handles both the pull-down header and the footer. Each path ends in finish(), directly or
// through a callback, so that the control stops and the loading flag is cleared.
void DiscussViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<DiscussViewController> self(this);
    // The views are cast to the protocol type first, so that both sides compare the same base
    // address.
    const bool head = control && control == static_cast<QVRRefreshControlProtocol *>(headView());
    const bool foot = control && footView() && control == static_cast<QVRRefreshControlProtocol *>(footView());
    if (!head && !foot)
        return;
    auto finish = [self, head] {
        if (!self)
            return;
        if (head)
            self->headView()->loadFinish();
        else if (self->footView())
            self->footView()->loadFinish();
        self->setLoading(false);
    };
    if (m_tag == kStatusPending) {
        if (!m_applyViewHandle) {
            finish();
            return;
        }
        QVariant cursor;
        if (foot) {
            cursor = m_applyViewHandle->nextCursor();
            // Without a valid cursor the handle would load its first page again, so the footer
            // ends here when there are no rows or no next page.
            if (m_applyViewHandle->applyCount() == 0 || !cursor.isValid()) {
                finish();
                return;
            }
        }
        m_applyViewHandle->loadApplysDatasFromService(cursor, [self, finish](std::optional<int> count) {
            if (self)
                self->applyPageLoaded(count, finish);
        });
        return;
    }
    setLoading(true);
    std::optional<qint64> cursor;
    // Pages continue from the smallest server id shown: rows 9, 7 and 5 give 5. Rows still being
    // sent don't count.
    if (foot)
        cursor = DiscussListStore::cursor(m_datas);
    // The records are ignored because loadDataFromService() has already shown them; the callback
    // only ends the loading display.
    loadDataFromService(cursor, [finish](const std::optional<Records> &) { finish(); });
}

// Adds a row for a discussion whose outbox entry has just been reported. Only the in-progress list
// takes such rows, and entries of another kind or without a discussion record are ignored.
void DiscussViewController::uploadStatusChanged(const Notification &notification)
{
    if (m_tag != kStatusInProgress)
        return;
    const auto entry = std::dynamic_pointer_cast<PelmoMsgSenderModel>(notification.object.value<QVRJsonModelPtr>());
    if (!entry || entry->msgType != DiscussListStore::kOutboxKind)
        return;
    auto discussion = std::dynamic_pointer_cast<DiscussData>(entry->entityObject());
    if (!discussion)
        return;
    const quint64 transfer = quint64(entry->transportId());
    // Several notifications may come for one transfer; the row added by the first one is
    // recognised by its transfer id.
    for (const auto &row : std::as_const(m_datas))
        if (row->relateTransportId == transfer)
            return;
    discussion->local = true;
    discussion->relateTransportId = transfer;
    // An empty list gets no row here. The next first-page merge can still bring the entry in
    // through outboxEntries().
    if (m_datas.isEmpty())
        return;
    m_datas.prepend(discussion);
    tableView()->reloadData();
}

// ---------------------------------------------------------------- table

int DiscussViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    Q_UNUSED(tableView) Q_UNUSED(section)
    showNoData(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
               && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *DiscussViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The cast relies on viewDidLoad() having registered DiscussCell under this identifier.
    auto *cell = static_cast<DiscussCell *>(tableView->dequeueReusableCell(DiscussCell::kIdentifier));
    cell->setController(this);
    cell->setDelegate(this);
    // value() gives a null record for a row past the end instead of reading outside the list.
    cell->configuration(m_datas.value(indexPath.row));
    return cell;
}

int DiscussViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    Q_UNUSED(tableView) Q_UNUSED(indexPath)
    return DiscussCell::height();
}

void DiscussViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const auto discussion = m_datas.value(indexPath.row);
    // A local row is still being sent, so it can't be opened.
    if (!discussion || discussion->local)
        return;
    openDiscuss(discussion);
}

void DiscussViewController::scrollViewDidScroll(TableView *tableView)
{
    if (m_topPupopView && m_topPupopView->show())
        m_topPupopView->hide();
    QVRRefreshBaseViewController::scrollViewDidScroll(tableView);
}

// ---------------------------------------------------------------- screens

void DiscussViewController::openDiscuss(const std::shared_ptr<DiscussData> &discussion)
{
    NavigationController *nav = navigationController();
    ViewController *chat = ControllerManager::instantiateViewControllerWithIdentifier(
        QStringLiteral("DiscussProgressViewController"));
    // deleting a null pointer does nothing, so one branch covers both a missing screen and a
    // missing navigation controller.
    if (!chat || !nav) {
        delete chat;
        return;
    }
    // The chat screen gets the same record object, not a copy, so what it changes in the record is
    // also seen by this list.
    chat->setProperty("tkData", QVariant::fromValue(discussion));
    UIViewControllerPelmo::setCoId(chat, discussion->coId());
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(chat)) {
        QPointer<DiscussViewController> self(this);
        QPointer<NavigationController> stack(nav);
        // The stack is guarded separately because it may outlive this screen. The chat is popped
        // first, then the list re-reads its rows, and last the callback of whoever opened this
        // screen runs.
        comm->setBackActionCallback([self, stack](const QVariant &) {
            if (stack)
                stack->popViewController(true);
            if (!self)
                return;
            self->update();
            if (const auto back = self->backActionCallback())
                back(QVariant());
        });
        comm->setViewDidAppearCallback(viewDidAppearCallback());
    }
    nav->pushViewController(chat, true);
}

// Lets the user pick members and then creates the discussion. Cancelling closes the picker, while
// a successful creation closes it and re-reads the local rows.
void DiscussViewController::createNewDiscuss()
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    const QString coId = listCoId();
    const QString mid = me();
    QPointer<DiscussViewController> self(this);
    tool->operate(
        this,
        [coId, mid](SelectMutiContactsInitObject &options) {
            options.title = QStringLiteral("发起会议");
            // The user's own contact is set as one that can't be deselected; if no contact is
            // found, the picker opens without it.
            if (auto meContact = ContactData::getContact(mid, coId))
                options.unDeSelectContacts = {meContact};
            options.type = NavContactViewController::kMultipleChoice;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            if (!picker)
                return;
            if (!result || !result->contacts) {
                picker->dismissViewController(true);
                return;
            }
            const auto module = DiscussRegistration::discussModule();
            const auto *hub = PelmoMainModule::mainModule();
            if (!module || !hub)
                return;
            // The new discussion gets the company of the logged-in account, not the company of
            // this list, and an empty one when there is no login user.
            const QString current = hub->loginUser() ? hub->loginUser()->coId() : QString();
            QPointer<NavContactViewController> pickerNav(picker);
            // The picker and this screen can close independently, so each has its own guard.
            module->createDiscuss(*result->contacts, current, picker, [self, pickerNav] {
                if (pickerNav)
                    pickerNav->dismissViewController(true);
                if (self)
                    self->update();
            });
        });
}

// Switches the grouped view on or off and stores the choice, which viewDidLoad() reads the next
// time the screen opens.
void DiscussViewController::groupView()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = UserDefaultsKeyManager::getDiscussSelectKey(me());
    if (m_subController && m_subController->showing()) {
        defaults.setBool(key, false);
        defaults.synchronize();
        m_groupToggle->setIcon(toggleIcon(false));
        m_subController->hide(nullptr);
        // deleteLater() lets a call in progress on the grouped view finish first. Clearing the
        // pointer makes the next showSubController() build a new one with the current filter.
        m_subController->deleteLater();
        m_subController = nullptr;
        // The refresh header was covered by the grouped view and is brought back to the front.
        if (headView() && headView()->view())
            headView()->view()->raise();
        return;
    }
    defaults.setBool(key, true);
    defaults.synchronize();
    m_groupToggle->setIcon(toggleIcon(true));
    showSubController();
}

void DiscussViewController::showSubController()
{
    if (!m_subController) {
        m_subController = qobject_cast<DiscussGroupViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(DiscussGroupViewController::kIdentifier));
        if (!m_subController)
            return;
        // Company, status and navigation controller are set before the view is shown. Later filter
        // changes reach it through setDiscussDtatus().
        UIViewControllerPelmo::setCoId(m_subController, listCoId());
        m_subController->setProperty("dstatus", QString::number(m_tag));
        m_subController->setNav(navigationController());
        QPointer<DiscussViewController> self(this);
        m_subController->setFinishActionCallback([self](const QVariant &object) {
            const auto discussion = object.value<std::shared_ptr<DiscussData>>();
            if (self && discussion)
                self->openDiscuss(discussion);
        });
    }
    m_subController->showInView(this, QRect(0, 0, width(), tableView()->height()), nullptr);
}

void DiscussViewController::viewWillDisappear(bool animated)
{
    QVRRefreshBaseViewController::viewWillDisappear(animated);
    if (m_topPupopView && m_topPupopView->show())
        m_topPupopView->hide();
}

// Adds the grouped view while it is showing, so that it takes part in appearance changes. The
// contains() test keeps it from being listed twice.
QList<ViewController *> DiscussViewController::childViewControllersForAppearance() const
{
    QList<ViewController *> children = QVRRefreshBaseViewController::childViewControllersForAppearance();
    if (m_subController && m_subController->showing() && !children.contains(m_subController.data()))
        children.append(m_subController.data());
    return children;
}

void DiscussViewController::resizeEvent(QResizeEvent *event)
{
    // The base class goes first so that the table has its new height before the grouped view takes
    // it over, with the same rectangle as in showSubController().
    QVRRefreshBaseViewController::resizeEvent(event);
    if (m_subController && m_subController->showing())
        m_subController->setGeometry(0, 0, width(), tableView()->height());
}

void DiscussViewController::backAction()
{
    QVRRefreshBaseViewController::backAction();
    if (m_subController)
        m_subController->hide(nullptr);
}

// ---------------------------------------------------------------- operations

void DiscussViewController::tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object)
{
    Q_UNUSED(cell)
    const auto discussion = object.value<std::shared_ptr<DiscussData>>();
    if (!discussion)
        return;
    if (operationType == DiscussCell::kOperationComplete) {
        completeAction(discussion);
    } else if (operationType == DiscussCell::kOperationRestart) {
        restartAction(discussion);
    } else if (operationType == DiscussCell::kOperationDelete) {
        // Kept in a member because the answer to the question comes later, through the alert's
        // handler.
        m_deleteDiscuss = discussion;
        sureDelete();
    } else if (operationType == DiscussCell::kOperationLabel) {
        ViewController *labels =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DiscussLabelViewController"));
        if (!labels || !navigationController()) {
            delete labels;
            return;
        }
        labels->setProperty("dId", discussion->dId);
        navigationController()->pushViewController(labels, true);
    }
}

void DiscussViewController::completeAction(const std::shared_ptr<DiscussData> &discussion)
{
    changeStatus(discussion, kStatusCompleted);
}

void DiscussViewController::restartAction(const std::shared_ptr<DiscussData> &discussion)
{
    changeStatus(discussion, kStatusInProgress);
}

// The list holds a single status, so a discussion that changes status leaves it. This happens
// after the server agrees; on failure the row stays and the message is shown.
void DiscussViewController::changeStatus(const std::shared_ptr<DiscussData> &discussion, int status)
{
    QPointer<DiscussViewController> self(this);
    DiscussListRequests::changeStatus(discussion, status, [self, discussion](bool ok, const QVRResponsePtr &answer) {
        if (!self)
            return;
        if (ok)
            self->removeRow(discussion);
        else
            self->toast(DiscussListRequests::failureMessage(answer));
    });
}

void DiscussViewController::removeRow(const std::shared_ptr<DiscussData> &discussion)
{
    // The id is remembered so that neither a running merge nor a local read can bring the row
    // back. The set lasts until loadDataFromService() starts the next refresh.
    m_removed.insert(discussion->dId);
    m_datas.removeIf([&](const auto &row) { return row == discussion || row->dId == discussion->dId; });
    tableView()->reloadData();
}

// The member named in prinId is asked about deleting the discussion; anyone else is told that they
// will leave it and get no more of its messages.
QString DiscussViewController::deleteQuestion(const DiscussData &discussion)
{
    return discussion.prinId == PelmoMainModuleProtocol::currentMid() ? QStringLiteral("你确定删除此会议吗？")
                                                                      : QStringLiteral("退出当前会议后，将不再接收此会议信息");
}

AlertView *DiscussViewController::sureDelete()
{
    if (!m_deleteDiscuss)
        return nullptr;
    QPointer<DiscussViewController> self(this);
    auto *alert = new AlertView(deleteQuestion(*m_deleteDiscuss), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int index, const QString &) {
                                    // Index 1 is the confirm button, the first one after cancel.
                                    // The record is read at the moment of the tap.
                                    if (self && index == 1 && self->m_deleteDiscuss)
                                        self->deleteAction(self->m_deleteDiscuss);
                                });
    alert->show();
    return alert;
}

void DiscussViewController::deleteAction(const std::shared_ptr<DiscussData> &discussion)
{
    const auto module = DiscussRegistration::discussModule();
    if (!module || !discussion)
        return;
    QPointer<DiscussViewController> self(this);
    module->deleteDiscuss(discussion, [self, discussion](bool ok, const std::shared_ptr<PelmoResponseModel> &) {
        // Stored and shown rows are removed after the module reports success, so a failed delete
        // leaves both in place.
        if (!ok || !self)
            return;
        DiscussListStore::deleteStored(discussion);
        self->removeRow(discussion);
    });
}

void DiscussViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    // Records are shared with the screens opened from here and may have changed meanwhile, so the
    // cells are drawn again without a new read.
    tableView()->reloadData();
}

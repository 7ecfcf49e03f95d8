/*
 * Shows three tabs of approvals in one table; each tab keeps its own holder of loaded rows, and
 * m_approvals points to the holder on show. Choosing a tab shows its kept holder or loads a first
 * page, whose answer passes through tookFirstPage(). Pulls, record changes, a regained connection
 * and a return to the screen refresh the shown holder in place. m_dataSource is 0 while
 * loadFirstPage() waits and 2 after an answer, which decides whether the no-data picture may show.
 * The red dot is counted from the local database, apart from the holders, so it is recounted after
 * loads.
 */
#include "ApprovalListViewController.h"

#include "Profession/Approval/Form/AddApprovalViewController.h"
#include "Profession/Message/Sender/OutboxFailedSendsView.h"
#include "utils/ChosenFontScale.h"
#include "ui/UIStyle.h"

#include "ApprovalDetailOpening.h"
#include "ApprovalListCell.h"
#include "ApprovalListWithImageCell.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Profession/Approval/ApprovalMessageHandle.h"
#include "Profession/Approval/Model/ApprovalArray.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Model/ApprovalStore.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ConnectionWatch.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "foundation/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"

#include <QPainter>
#include <QPointer>

namespace {

constexpr int kTabHeight = 44;
constexpr int kTabSide = 8;       // a tab title's side room
constexpr int kTabLeastSide = 2;  // what it keeps at the least
const QColor kSelected(0x33, 0x9E, 0xE2);
const QColor kOther(0x55, 0x55, 0x55);

QImage redDot()
{
    QImage dot(16, 16, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, so the corners outside the circle must be cleared first.
    dot.fill(Qt::transparent);
    QPainter painter(&dot);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xF0, 0x3C, 0x3C));
    painter.drawEllipse(QRectF(0, 0, 16, 16));
    return dot;
}

}  // namespace

ApprovalListViewController::ApprovalListViewController(QWidget *parent)
    : QVRRefreshBaseViewController(parent),
      m_faqiBtn(new Button(QStringLiteral("我发起的"))),
      m_shenpiBtn(new Button(QStringLiteral("待我审批"))),
      m_zhihuiBtn(new Button(QStringLiteral("知会我的"))),
      m_dot(new ImageView(redDot())),
      m_tabs(new QWidget(this))
{
    setObjectName(kIdentifier);
    m_tabs->setObjectName(QStringLiteral("tabs"));
    m_tabs->setAutoFillBackground(true);
    QPalette palette = m_tabs->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_tabs->setPalette(palette);
    const struct {
        Button *button;
        const char *name;
        void (ApprovalListViewController::*action)();
    } tabs[] = {{m_faqiBtn, "faqiBtn", &ApprovalListViewController::btnFaqiAction},
                {m_shenpiBtn, "shenpiBtn", &ApprovalListViewController::btnShenpiAction},
                {m_zhihuiBtn, "zhihuiBtn", &ApprovalListViewController::btnZhihuiAction}};
    // Turns null when the screen is deleted, so a callback that runs later does nothing. The
    // server and notification callbacks below rely on the same guard.
    QPointer<ApprovalListViewController> self(this);
    for (const auto &tab : tabs) {
        // The button was made without a parent; from here m_tabs owns it.
        tab.button->setParent(m_tabs);
        tab.button->setObjectName(QLatin1String(tab.name));
        tab.button->setTitleColor(kOther);
        tab.button->setTitleFont(ChosenFontScale::font(17));
        // Copied out because the lambda outlives the local tabs array.
        const auto action = tab.action;
        tab.button->setAction([self, action] {
            if (self)
                (self.data()->*action)();
        });
    }
    m_dot->setParent(m_tabs);
    m_dot->setObjectName(QStringLiteral("xiaohongdianView"));
    m_dot->resize(8, 8);
}

ApprovalListViewController::~ApprovalListViewController()
{
    // backAction() may have removed this observer already, and m_observing tells.
    if (m_observing)
        NotificationCenter::defaultCenter().removeObserver(m_updateToken);
    // Unlike the update observer, this one stays until the screen is destroyed.
    NotificationCenter::defaultCenter().removeObserver(m_regainedToken);
}

QString ApprovalListViewController::listCoId() const
{
    return UIViewControllerPelmo::coId(this);
}

// Gives the dot and the role check a company even when the screen was opened without one. Server
// loads use listCoId() instead and pass an empty id on as it is.
QString ApprovalListViewController::dotCoId() const
{
    const QString given = listCoId();
    if (!given.isEmpty())
        return given;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->coId() : QString();
}

void ApprovalListViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    // Stays hidden until calculationCount() finds a pending approval.
    m_dot->hide();
    QPointer<ApprovalListViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addApproval();
    });
    UIViewControllerPelmo::setRightBtnType(this, 1);
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // Without a hub the role is unknown and the button is left out.
    if (hub && hub->userRoleId(dotCoId()) >= 3) {
        auto *manage = new Button(QStringLiteral("管理"));
        manage->setObjectName(QStringLiteral("manageButton"));
        // The bar's text keys keep their size at every chosen size, under
        // the bar's title: the whole 40 points for the title.
        QFont font;
        font.setPixelSize(15);
        manage->setTitleFont(font);
        manage->setContentEdgeInsets(QMargins());
        // At least 40 wide: a title of 30 gets 40, one of 52 gets 52.
        manage->setFixedSize(qMax(40, UIStyle::textWidth(font, manage->titleForState(Button::Normal))), 40);
        // White like the other bar items on the dark bar.
        manage->setTitleColor(Qt::white);
        manage->setAction([self] {
            if (self)
                self->approvalManage();
        });
        QList<BarButtonItem *> items;
        // The add item set above is read back and put first, so that it stays in the bar beside
        // the manage button.
        if (BarButtonItem *add = navigationItem()->rightBarButtonItem())
            items.append(add);
        items.append(new BarButtonItem(manage, this));
        navigationItem()->setRightBarButtonItems(items);
    }
    UIViewControllerPelmo::setBackButton(this);
    // No tab may count as chosen yet, or btnFaqiAction() below would leave selectTab() at once and
    // load nothing.
    setOwnerType(kNoTab);
    m_activity = new QVRActivityIndicatorView();
    m_activity->setObjectName(QStringLiteral("activity"));
    m_activity->resize(32, 32);
    // The items already on the left are kept and the spinner is put after them.
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    left.append(new BarButtonItem(m_activity, this));
    navigationItem()->setLeftBarButtonItems(left);
    // Runs until tookFirstPage() gets the answer to tab 0's own load, failed or not.
    m_activity->startAnimating();
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        // Whether it shows is decided in numberOfRowsInSection().
        empty->hide();
    }
    btnFaqiAction();
    upDateShenpi();
    tableView()->registerCell(ApprovalListCell::kIdentifier, [] { return new ApprovalListCell(); });
    tableView()->registerCell(ApprovalListWithImageCell::kIdentifier, [] { return new ApprovalListWithImageCell(); });
    m_searchBar = new CustomSearchBar();
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholder(QStringLiteral("搜索"));
    m_searchBar->resize(QVRScreen::width(), 44);
    // The bar only opens the search screen, and only when clicked.
    m_searchBar->textField()->setFocusPolicy(Qt::ClickFocus);
    m_searchBar->setBeginEditingHandler([self] {
        if (!self)
            return;
        // The focus is given up at once, so that the next click begins editing again and reopens
        // the search.
        self->m_searchBar->resignFirstResponder();
        ViewController *search =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ApprovalSearchViewController"));
        // Without a navigation controller nobody would own the new screen, so it is deleted;
        // deleting null does nothing.
        if (search && self->navigationController())
            self->navigationController()->pushViewController(search, true);
        else
            delete search;
    });
    // Filings that failed to send, above the search bar.
    m_failedSends = new OutboxFailedSendsView(AddApprovalViewController::kFormOutboxKind, m_searchBar, tableView());
    // The same view is set again after a change so that the table takes its new size.
    m_failedSends->setChanged([self] {
        if (self)
            self->tableView()->setTableHeaderView(self->m_failedSends);
    });
    m_failedSends->reload();
    tableView()->setTableHeaderView(m_failedSends);
    // A list update recounts the dot through upDateShenpi(); the rows on show are not touched by
    // it.
    m_updateToken = NotificationCenter::defaultCenter().addObserver(ApprovalMessageHandle::kListUpdateNotification,
                                                                     [self](const Notification &) {
                                                                         if (self)
                                                                             self->upDateShenpi();
                                                                     });
    m_observing = true;
    // A list whose load failed while the server was away loads again.
    m_regainedToken = NotificationCenter::defaultCenter().addObserver(ConnectionWatch::kRegainedNotification,
                                                                       [self](const Notification &) {
                                                                           if (self)
                                                                               self->reloadFailedTab();
                                                                       });
    m_follower = std::make_unique<PelmoRecordChangeFollower>(this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Approval},
                                                             nullptr, [self] {
                                                                 if (self)
                                                                     self->followChange();
                                                             });
    setTitle(QStringLiteral("审批"));
}

void ApprovalListViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    if (m_failedSends)
        m_failedSends->reload();
    // Counted from the local database, so the dot is brought up to date without waiting for the
    // server.
    calculationCount();
    // Back from a detail: a decision, a withdrawal or a colleague's answer
    // meanwhile shows in the rows.
    if (m_appeared)
        update1();
    // Set after the test, so the first appearance does not refresh on top of the load that
    // viewDidLoad() began.
    m_appeared = true;
}

void ApprovalListViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    const int w = width();
    m_tabs->setGeometry(0, 0, w, kTabHeight);
    // The division drops the remainder and the last tab takes it: a width of 320 gives 106, 106
    // and 108.
    const int third = w / 3;
    // A title at a grown size takes the tab's side room before it would be
    // cut.
    m_faqiBtn->setGeometryFittingTitle(QRect(0, 0, third, kTabHeight), kTabSide, kTabLeastSide);
    m_shenpiBtn->setGeometryFittingTitle(QRect(third, 0, third, kTabHeight), kTabSide, kTabLeastSide);
    m_zhihuiBtn->setGeometryFittingTitle(QRect(2 * third, 0, w - 2 * third, kTabHeight), kTabSide, kTabLeastSide);
    // The dot sits past the title's end however wide the chosen size makes
    // it (at the standard size 22 points before the tab's edge), and never
    // over the next tab's title.
    const int titleEnd = third + (third + UIStyle::textWidth(m_shenpiBtn->font(), m_shenpiBtn->text())) / 2;
    const int nextTitle = 2 * third + (w - 2 * third - UIStyle::textWidth(m_zhihuiBtn->font(), m_zhihuiBtn->text())) / 2;
    // With a width of 375 and titles 68 wide, titleEnd is 221 and nextTitle 278, so the dot goes
    // to max(228, 227) = 228. With titles 110 wide they are 242 and 257, and the limit of 247 wins
    // over 248, which leaves 2 between the dot and the next title.
    m_dot->setGeometry(qMin(nextTitle - 10, qMax(2 * third - 22, titleEnd + 6)), 10, 8, 8);
    m_dot->raise();
    tableView()->setGeometry(0, kTabHeight, w, qMax(0, height() - kTabHeight));
    // Keeps the tab strip above the table.
    m_tabs->raise();
}

// Returns a reference so that callers can replace or reset a tab's holder. A type other than 0 and
// 1 lands in the third slot, so kNoTab must not be passed.
std::shared_ptr<ApprovalArray> &ApprovalListViewController::slot(qint64 type)
{
    if (type == 0)
        return m_myfaqiApprovals;
    if (type == 1)
        return m_myshenpiApprovals;
    return m_mynotiApprovals;
}

std::shared_ptr<ApprovalArray> ApprovalListViewController::holderOf(qint64 type) const
{
    // Casting const away changes nothing here, since the caller gets a copy of the pointer.
    return const_cast<ApprovalListViewController *>(this)->slot(type);
}

void ApprovalListViewController::setOwnerType(qint64 type)
{
    m_ownerType = type;
    // kNoTab is stored but leaves the colours as they are.
    if (type < 0 || type > 2)
        return;
    m_faqiBtn->setTitleColor(type == 0 ? kSelected : kOther);
    m_shenpiBtn->setTitleColor(type == 1 ? kSelected : kOther);
    m_zhihuiBtn->setTitleColor(type == 2 ? kSelected : kOther);
}

void ApprovalListViewController::btnFaqiAction()
{
    selectTab(0);
}

void ApprovalListViewController::btnShenpiAction()
{
    selectTab(1);
}

void ApprovalListViewController::btnZhihuiAction()
{
    selectTab(2);
}

void ApprovalListViewController::finishControls()
{
    // Either control may be absent, so both are tested.
    if (headView())
        headView()->loadFinish();
    if (footView())
        footView()->loadFinish();
}

void ApprovalListViewController::showList()
{
    tableView()->reloadData();
    // Newly shown rows start at the top. Refreshes in place call reloadData() alone and leave the
    // scroll position.
    tableView()->setContentOffsetY(0);
}

void ApprovalListViewController::selectTab(qint64 type)
{
    // A click on the tab already chosen does not reload it.
    if (type == m_ownerType)
        return;
    setOwnerType(type);
    // The tabs share one footer. True lets the new tab ask for more rows, and its next answer sets
    // the real value.
    if (footView())
        footView()->setHasMore(true);
    // A kept holder is shown without asking the server. followChange() empties the slots of the
    // other tabs so that they miss this branch and load again.
    if (const auto kept = slot(type)) {
        m_approvals = kept;
        if (type == 1)
            calculationCount();
        finishControls();
        showList();
        return;
    }
    loadFirstPage(type);
}

void ApprovalListViewController::loadFirstPage(qint64 type)
{
    // Keeps the no-data picture hidden until the answer is in.
    m_dataSource = 0;
    // Tab 0 gets no HUD; its first load runs under the spinner started in viewDidLoad().
    if (type != 0)
        ProgressHUD::showHUDAddedTo(this, true);
    const auto holder = ApprovalArray::newApprovalArrayWithownerType(quint64(type));
    QPointer<ApprovalListViewController> self(this);
    // The callback captures the holder, which keeps it alive until the answer even if the user has
    // moved to another tab.
    holder->loadRootApprovalsFromServer(
        [self, holder, type](bool more) {
            if (self)
                self->tookFirstPage(type, holder, more, true);
        },
        listCoId(), 0);
}

// Takes the answer to a first page for a tab that may no longer be the one chosen. ownLoad is true
// for loadFirstPage() and false for dealReload() and uploadStatusChanged(), whose answers must
// neither stop the first load's spinner nor recount the dot.
void ApprovalListViewController::tookFirstPage(qint64 type, const std::shared_ptr<ApprovalArray> &holder, bool more,
                                               bool ownLoad)
{
    m_dataSource = 2;
    ProgressHUD::hideAllHUDsForView(this, true);
    if (holder->lastLoadFailed) {
        // The rows shown before stay; a tab with none shows an empty list
        // without the no-data picture, and is asked again later.
        finishControls();
        // The failed holder is shown but not put into the slot. The slot stays empty, so
        // selectTab() and reloadFailedTab() load a new first page.
        if (type == m_ownerType && !slot(type)) {
            m_approvals = holder;
            showList();
        }
        if (ownLoad && type == 0 && m_activity)
            m_activity->stopAnimating();
        return;
    }
    // Kept even when another tab is on show; selectTab() finds it there later.
    slot(type) = holder;
    finishControls();
    if (footView())
        footView()->setHasMore(more);
    if (ownLoad && type == 1)
        calculationCount();
    if (type == m_ownerType) {
        m_approvals = holder;
        finishControls();
        showList();
    }
    if (ownLoad && type == 0 && m_activity)
        m_activity->stopAnimating();
}

// Counts in the local database, not in a holder, so the dot does not depend on the to-approve tab
// having been opened. Without a database the dot is hidden.
void ApprovalListViewController::calculationCount()
{
    QVRDBMapper *db = ApprovalStore::db();
    const int pending =
        db ? db->rowCount<ApprovalData>(QVRDBWhere(QStringLiteral("userMid=? and coId = ? and dStatus = '12' and aStatus = '1'"),
                                                  {ApprovalStore::me(), dotCoId()}))
           : 0;
    m_dot->setVisible(pending >= 1);
}

// Loads the to-approve list for the sake of the dot alone. The holder goes into no slot and lives
// just as long as the callback that captures it.
void ApprovalListViewController::upDateShenpi()
{
    const auto holder = ApprovalArray::newApprovalArrayWithownerType(ApprovalArray::kToApprove);
    QPointer<ApprovalListViewController> self(this);
    holder->loadRootApprovalsFromServer(
        [self, holder](bool) {
            if (self)
                self->calculationCount();
        },
        listCoId(), 0);
}

void ApprovalListViewController::addApproval()
{
    ViewController *menu =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("HairApprovalViewController"));
    if (!menu || !navigationController()) {
        delete menu;
        return;
    }
    // The new screen gets the list's company as given, which may be empty.
    UIViewControllerPelmo::setCoId(menu, listCoId());
    menu->setProperty("push", QStringLiteral("push"));
    navigationController()->pushViewController(menu, true);
}

void ApprovalListViewController::approvalManage()
{
    ViewController *manage =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CRMClientManageViewController"));
    if (!manage || !navigationController()) {
        delete manage;
        Log::info(QStringLiteral("the approval management menu is not part of this build; nothing opens"));
        return;
    }
    manage->setProperty("type", 1);
    navigationController()->pushViewController(manage, true);
}

void ApprovalListViewController::searchAction()
{
    ViewController *search =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ApprovalSearchViewController"));
    if (!search)
        return;
    // Presented inside a navigation controller of its own, while the search bar pushes the same
    // screen onto the current one.
    presentViewController(new BaseNavViewController(search), true);
}

void ApprovalListViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    // With no holder there is nothing to load into, so the controls are stopped at once instead of
    // spinning on.
    if (!m_approvals) {
        finishControls();
        return;
    }
    // The cast brings the head view to the protocol type that control has, so the pointers can be
    // compared. The test of control first keeps two nulls from matching.
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        update1();
        return;
    }
    QPointer<ApprovalListViewController> self(this);
    // The footer asks the holder in use, not a new one as loadFirstPage() does, and the table is
    // reloaded without jumping to the top.
    m_approvals->loadRootApprovalsFromServer(
        [self](bool more) {
            if (!self)
                return;
            if (self->footView()) {
                self->footView()->loadFinish();
                self->footView()->setHasMore(more);
            }
            self->tableView()->reloadData();
        },
        listCoId(), 0);
}

void ApprovalListViewController::update1()
{
    refreshShownTab(0, true);
}

// Refreshes the shown holder in place. The size is 0 from update1() and reloadFailedTab(), and
// larger from followChange(). endsPull is false for those two background refreshes, so that they
// do not end a pull the user has under way.
void ApprovalListViewController::refreshShownTab(qint64 size, bool endsPull)
{
    if (!m_approvals)
        return;
    QPointer<ApprovalListViewController> self(this);
    m_approvals->refreshRootApprovalsFromServer(
        [self, endsPull](bool more) {
            if (!self)
                return;
            if (endsPull && self->headView())
                self->headView()->loadFinish();
            self->calculationCount();
            if (self->footView())
                self->footView()->setHasMore(more);
            self->tableView()->reloadData();
        },
        listCoId(), size);
}

void ApprovalListViewController::reloadFailedTab()
{
    // A value of 0 means a first page is still on its way, and a second request would only double
    // it.
    if (!m_approvals || !m_approvals->lastLoadFailed || m_dataSource == 0)
        return;
    // When the slot holds the shown holder, the tab has a page kept from before and is refreshed
    // in place. Otherwise tookFirstPage() showed a failed holder without keeping it, and the tab
    // starts afresh.
    if (slot(m_ownerType) == m_approvals)
        refreshShownTab(0, false);
    else
        loadFirstPage(m_ownerType);
}

// Drops the holders of the other tabs, which load again when next chosen, and refreshes the shown
// one at once. The size keeps a scrolled list from shrinking to one page: with 35 rows held and a
// page of 20, it would be 55.
void ApprovalListViewController::followChange()
{
    for (const qint64 type : {qint64(0), qint64(1), qint64(2)}) {
        if (type != m_ownerType)
            slot(type).reset();
    }
    // The rows held and room for new ones above them.
    if (m_approvals)
        refreshShownTab(m_approvals->count() + ApprovalArray::defaultPageSize(), false);
}

void ApprovalListViewController::dealReload()
{
    QPointer<ApprovalListViewController> self(this);
    // Tabs 0 and 1 each get a new first page whichever tab is chosen; tookFirstPage() puts it in
    // the slot and shows it if its tab is on screen.
    for (const qint64 type : {qint64(0), qint64(1)}) {
        const auto holder = ApprovalArray::newApprovalArrayWithownerType(quint64(type));
        holder->loadRootApprovalsFromServer(
            [self, holder, type](bool more) {
                if (self)
                    self->tookFirstPage(type, holder, more, false);
            },
            listCoId(), 0);
    }
}

void ApprovalListViewController::uploadStatusChanged(const Notification &notification)
{
    // Null when the notification carries something other than a sender record; such notifications
    // are ignored.
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || record->msgType != 21 || record->transportStatus() != 3)
        return;
    // Builds a new first page of the member's own approvals. It appears at once if tab 0 is
    // chosen, otherwise on the next visit to that tab.
    const auto holder = ApprovalArray::newApprovalArrayWithownerType(ApprovalArray::kMine);
    QPointer<ApprovalListViewController> self(this);
    holder->loadRootApprovalsFromServer(
        [self, holder](bool more) {
            if (self)
                self->tookFirstPage(0, holder, more, false);
        },
        listCoId(), 0);
}

void ApprovalListViewController::backAction()
{
    QVRRefreshBaseViewController::backAction();
    if (m_observing) {
        NotificationCenter::defaultCenter().removeObserver(m_updateToken);
        // Tells the destructor that the observer is already gone.
        m_observing = false;
    }
}

int ApprovalListViewController::numberOfRowsInSection(TableView *, int)
{
    const int count = m_approvals ? m_approvals->approvalCount() : 0;
    // Set here because the table asks for the count on a reload. The picture needs an answered
    // load, no rows and no failure, so a failed load does not pass for an empty list.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_dataSource == 2 && count == 0 && !(m_approvals && m_approvals->lastLoadFailed));
    return count;
}

TableViewCell *ApprovalListViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    const auto approval = m_approvals ? m_approvals->approvalAtIndex(indexPath.row) : nullptr;
    // The cell class must match the one registered for the identifier in viewDidLoad(), because
    // static_cast does not check it.
    if (m_ownerType == 0) {
        auto *cell = static_cast<ApprovalListCell *>(table->dequeueReusableCell(ApprovalListCell::kIdentifier));
        cell->configuration(approval);
        return cell;
    }
    auto *cell = static_cast<ApprovalListWithImageCell *>(table->dequeueReusableCell(ApprovalListWithImageCell::kIdentifier));
    cell->configuration(approval, m_ownerType);
    return cell;
}

int ApprovalListViewController::heightForRow(TableView *, const IndexPath &)
{
    // Both kinds of cell share this height, so it does not depend on the tab.
    return ApprovalListCell::rowHeight();
}

void ApprovalListViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, false);
    const auto approval = m_approvals ? m_approvals->approvalAtIndex(indexPath.row) : nullptr;
    if (!approval)
        return;
    ViewController *detail = ApprovalDetailOpening::detailFor(approval);
    // A screen that cannot be pushed has no owner and is deleted here.
    if (!detail || !navigationController()) {
        delete detail;
        return;
    }
    QPointer<ApprovalListViewController> self(this);
    // The variant carries exactly std::function<void()>, the type the detail must ask for to get
    // the callback. Calling it after this list is gone does nothing.
    detail->setProperty("dealCallBack", QVariant::fromValue(std::function<void()>([self] {
                            if (self)
                                self->dealReload();
                        })));
    navigationController()->pushViewController(detail, true);
}

/*
 * Runs a client list: it loads clients page by page, narrows them by a slide-in filter panel or a
 * nearby switch, and either opens the tapped client or hands it back to a caller. Loads build
 * their request in listParam(), which reads the filter and position members, so handlers change
 * those first and then call UpDataAction() for page 1. Replies fill m_datas before the table
 * reloads, because the row methods read it directly. A zero m_type means picking: the chosen,
 * found or newly made client leaves through handOver(). Reply callbacks hold a QPointer, as the
 * screen may be gone by then.
 */
#include "CRMMyLientListcViewController.h"

#include "CRMBatchTransmitViewController.h"
#include "CRMCardScan.h"
#include "CRMClientRequests.h"
#include "CRMClientScreeningView.h"

#include "Profession/CRM/Cells/CRMDistanceMyClientListTableViewCell.h"
#include "Profession/CRM/Cells/CRMMyClientListTableViewCell.h"
#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Model/CRMClientInformationData.h"
#include "Profession/CRM/Model/CRMLinkData.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Profession/CRM/Admin/CRMAdminRequests.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRScreen.h"
#include "component/control/media/QVRSingleImageSelectTools.h"

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QTimer>

namespace {
// The panel host keeps this top both open and closed; only its x changes. Closing takes the 200 ms
// slide and then waits 50 ms more before the host is hidden.
constexpr int kListPanelTop = 44;
constexpr int kListSlideMs = 200;
constexpr int kListHideMs = 50;
}  // namespace

CRMMyLientListcViewController::CRMMyLientListcViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

CRMMyLientListcViewController::~CRMMyLientListcViewController() = default;

QVRShortcutsPupopViewController *CRMMyLientListcViewController::pupopView() const
{
    return m_pupopView;
}

// The order matters: the back button is set before the left items are read and extended, the add
// button before the management key is appended, and the panel host exists before makeFilterPanel()
// passes it on. The first load starts before the search header is made, which is why nearbyOn()
// tests that header for null.
void CRMMyLientListcViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    // Off until a reply brings a full page, so the foot does not offer page 2 before page 1 has
    // arrived.
    if (footView())
        footView()->setHasMore(false);
    m_activity = new QVRActivityIndicatorView();
    m_activity->setObjectName(QStringLiteral("activity"));
    m_activity->resize(32, 32);
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    m_activityItem = new BarButtonItem(m_activity, this);
    left.append(m_activityItem);
    navigationItem()->setLeftBarButtonItems(left);
    m_activity->startAnimating();
    // Moved into the table's viewport so that it lies over the row area. From here on
    // numberOfRowsInSection() decides whether it shows.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    m_datas.clear();
    QPointer<CRMMyLientListcViewController> self(this);
    loadDataFromServiceWithPage(1, [self](const auto &) {
        if (self && self->headView())
            self->headView()->loadFinish();
    });
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->rightBtnClickAction();
    });
    UIViewControllerPelmo::setRightBtnType(this, 1);
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::CRMClient}, nullptr, [self] {
            if (self)
                self->reloadShownPages();
        });
    // Another member may have changed the option lists the filter offers:
    // they are asked again, and the panel follows once they are stored.
    m_optionsFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::CRMOptions}, nullptr, [self] {
            if (self)
                self->makeFilterPanel();
        });
    CRMAdminRequests::postOptionListsChanged();
    // The key needs a role above 2: role 3 gets it, role 2 does not, and without a hub there is
    // none.
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // Shown once the management screen is part of the client, never a dead tap.
    if (hub && hub->userRoleId(CRMClientRequests::companyOf(this)) > 2
        && ControllerManager::contains(QStringLiteral("CRMClientManageViewController"))) {
        auto *manage = new Button(QStringLiteral("管理"));
        manage->setObjectName(QStringLiteral("purviewManage"));
        // The bar's text keys keep their size at every chosen size, under
        // the bar's title: the whole 40 points for the title.
        manage->setTitleFont(UIStyle::font(16));
        manage->setContentEdgeInsets(QMargins());
        // At least 40 wide so that a short title still leaves room for a finger; a title measuring
        // 52 makes the key 52 wide.
        manage->setFixedSize(qMax(40, UIStyle::textWidth(manage->font(), manage->titleForState(Button::Normal))), 40);
        manage->setTitleColor(Qt::white);
        manage->setAction([self] {
            if (self)
                self->purviewManage();
        });
        QList<BarButtonItem *> right = navigationItem()->rightBarButtonItems();
        right.append(new BarButtonItem(manage, this));
        navigationItem()->setRightBarButtonItems(right);
    }
    m_headSearchBarView = CRMHeadSearchBarView::newSearchBar(0);
    m_headSearchBarView->setDelegate(this);
    tableView()->setTableHeaderView(m_headSearchBarView);
    m_followSuperView = new QWidget(this);
    m_followSuperView->setObjectName(QStringLiteral("followSuperView"));
    // A plain child widget does not paint its own background in Qt. Without the fill and the white
    // palette the table's rows would show through the panel.
    m_followSuperView->setAutoFillBackground(true);
    QPalette palette = m_followSuperView->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_followSuperView->setPalette(palette);
    // Starts one screen width to the right, outside the visible area: on a 320 wide screen x is
    // 320, and openPanel() slides it to 0.
    m_followSuperView->setGeometry(QVRScreen::width(), kListPanelTop, QVRScreen::width(), QVRScreen::height());
    m_followSuperView->hide();
    makeFilterPanel();
    m_screeningWhether = false;
    CRMClientRequests::locate(this, [self](const QString &x, const QString &y) {
        if (self)
            self->setPosition(x, y);
    });
    CRMClientRequests::registerClientCells(tableView());
    setTitle(QStringLiteral("客户"));
    navigationItem()->setTitle(QStringLiteral("客户"));
}

// Asks for a new panel in the host view and swaps it in when the callback delivers it. Until then
// the old panel stays in use, so m_clientScreening can be null early on and its users test it. The
// new panel starts without the choices made in the old one, while the filter members of this
// screen keep their values.
void CRMMyLientListcViewController::makeFilterPanel()
{
    QPointer<CRMMyLientListcViewController> self(this);
    CRMClientRequests::makePanel(this, m_followSuperView, this, [self](CRMClientScreeningView *panel) {
        if (!self)
            return;
        // The old panel is deleted before the new one is stored, so the host does not keep two
        // panels on top of each other. The new one needs its own show() below, since Qt does not
        // show a child added to a parent that is already visible.
        delete self->m_clientScreening;
        self->m_clientScreening = panel;
        // Made again while the panel is open: the new one takes its place.
        if (self->m_followSuperView->isVisible())
            panel->show();
    });
}

void CRMMyLientListcViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    if (headView())
        headView()->loadFinish();
    if (footView())
        footView()->loadFinish();
}

// The base class lays the screen out again on a resize, so the panel host is lifted back above the
// table. Its own geometry is left alone.
void CRMMyLientListcViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    if (m_followSuperView)
        m_followSuperView->raise();
}

// Stores the position for later requests. It starts a nearby search only when the switch is on and
// no distance has been set; once one is set, a new position just replaces the coordinates and
// counts from the next load.
void CRMMyLientListcViewController::setPosition(const QString &pointx, const QString &pointy)
{
    m_clientKmDic.insert(QStringLiteral("pointx"), pointx);
    m_clientKmDic.insert(QStringLiteral("pointy"), pointy);
    // The switch turned on while the position was unknown: nearby now.
    if (m_headSearchBarView && m_headSearchBarView->kmBut()->isSelected() && !m_clientKmDic.contains(QStringLiteral("distance")))
        distanceClientButtonClicked(m_headSearchBarView);
}

// The switch alone is not enough: the dictionary must hold something too. It may hold only
// coordinates, so listParam() checks for the distance separately before sending the three position
// values.
bool CRMMyLientListcViewController::nearbyOn() const
{
    return m_headSearchBarView && m_headSearchBarView->kmBut()->isSelected() && !m_clientKmDic.isEmpty();
}

// ---------------------------------------------------------------- loading

std::shared_ptr<ServiceParam> CRMMyLientListcViewController::listParam(int page) const
{
    auto param = ServiceParam::param(CRMClientRequests::kListRequest, PelmoMainModuleProtocol::currentCoId());
    param->put(QStringLiteral("mid"), PelmoMainModuleProtocol::currentMid());
    param->put(QStringLiteral("busiStatuss"), m_busiStatus);
    param->put(QStringLiteral("info"), m_info);
    param->put(QStringLiteral("fMid"), m_fMid);
    if (nearbyOn()) {
        param->put(QStringLiteral("type"), m_clientKmDic.value(QStringLiteral("type")));
        if (m_clientKmDic.contains(QStringLiteral("distance"))) {
            for (const char *key : {"distance", "pointx", "pointy"})
                param->put(QLatin1String(key), m_clientKmDic.value(QLatin1String(key)));
        }
    }
    param->put(QStringLiteral("page"), QString::number(page));
    param->setSize(CRMClientRequests::pageSize());
    return param;
}

// Page 1 replaces the list and later pages are appended. The callback gets the records on success
// and nullopt on failure, and is not called when the screen has gone, so callers use it to end the
// head or foot control in both cases.
void CRMMyLientListcViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    const auto param = listParam(page);
    const int size = CRMClientRequests::pageSize();
    m_currentPage = page;
    QPointer<CRMMyLientListcViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, CRMClientRequests::send(
                  param,
                  [self, page, size, complete](const CRMClientRequests::Clients &records) {
                      if (!self)
                          return;
                      UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                      if (page == 1)
                          self->m_datas.clear();
                      self->m_datas.append(records);
                      ProgressHUD::hideAllHUDsForView(self, true);
                      if (self->m_datas.isEmpty() && self->nearbyOn())
                          CRMClientRequests::toast(self, QStringLiteral("附近没有客户"));
                      // A full page is taken as a sign that more may follow. With a size of 20, 20
                      // records keep the foot active and 13 end it; when the total is an exact
                      // multiple, one more load comes back empty and ends it then.
                      if (self->footView())
                          self->footView()->setHasMore(records.size() == size);
                      if (complete)
                          complete(records);
                      self->stopActivity();
                      self->tableView()->reloadData();
                  },
                  [self, complete](const QString &message) {
                      if (!self)
                          return;
                      // The clients shown stay: a failed page says so and
                      // leaves the list as it was.
                      ProgressHUD::hideAllHUDsForView(self, true);
                      CRMClientRequests::toast(self, message);
                      self->stopActivity();
                      self->tableView()->reloadData();
                      if (complete)
                          complete(std::nullopt);
                  }));
}

// Called after each reply, but only the first call changes the bar: removeAll() returns how many
// items it took out, which is 0 once the item is gone.
void CRMMyLientListcViewController::stopActivity()
{
    if (!m_activity)
        return;
    m_activity->stopAnimating();
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    if (left.removeAll(m_activityItem))
        navigationItem()->setLeftBarButtonItems(left);
}

// Compares the control with the head and the foot to tell which was pulled: the head reads page 1
// again, the foot reads the page after m_currentPage. The null test stops a null control from
// matching a head or foot that does not exist. Each callback ends the control that started the
// load, after a failure as well.
void CRMMyLientListcViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<CRMMyLientListcViewController> self(this);
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadDataFromServiceWithPage(1, [self](const auto &) {
            if (self && self->headView())
                self->headView()->loadFinish();
        });
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadDataFromServiceWithPage(m_currentPage + 1, [self](const auto &) {
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}

// Called on this type, it clears the search text and reads page 1 again, rather than scheduling a
// repaint as QWidget::update() would.
void CRMMyLientListcViewController::update()
{
    if (m_headSearchBarView)
        m_headSearchBarView->textField()->clear();
    UpDataAction();
}

void CRMMyLientListcViewController::UpDataAction()
{
    QPointer<CRMMyLientListcViewController> self(this);
    loadDataFromServiceWithPage(1, [self](const auto &) {
        if (self && self->headView())
            self->headView()->loadFinish();
    });
}

void CRMMyLientListcViewController::reloadShownPages()
{
    if (m_currentPage <= 1) {
        UpDataAction();
        return;
    }
    // Every page the user has scrolled through is read again before the rows
    // are replaced: reading page 1 alone would drop the later ones and throw
    // the list back up under his finger.
    const int pages = m_currentPage;
    const int size = CRMClientRequests::pageSize();
    // Pages are collected here and replace m_datas only when the last one is in, so a failure
    // halfway leaves the old list whole instead of a shortened one.
    auto gathered = std::make_shared<QList<Client>>();
    // The function calls itself for the next page and so needs a pointer to itself. It holds only
    // a weak one, because a strong one would form a cycle that is never freed; the strong pointer
    // in the reply callback keeps it alive between requests.
    auto readPage = std::make_shared<std::function<void(int)>>();
    QPointer<CRMMyLientListcViewController> self(this);
    *readPage = [self, pages, size, gathered, weak = std::weak_ptr<std::function<void(int)>>(readPage)](int page) {
        const auto again = weak.lock();
        if (!self || !again)
            return;
        UIViewControllerPelmo::setRequest(
            self, CRMClientRequests::send(
                      self->listParam(page),
                      [self, page, pages, size, gathered, again](const CRMClientRequests::Clients &records) {
                          if (!self)
                              return;
                          gathered->append(records);
                          // Stops at the last page shown or at the first short one. With three
                          // pages of 20 shown, replies of 20 and 7 end the reading after page 2,
                          // and the foot is turned off because the list ended there.
                          if (page < pages && records.size() == size) {
                              (*again)(page + 1);
                              return;
                          }
                          // Read before the rows are replaced and put back after the reload, so
                          // the user keeps his place.
                          const int offset = self->tableView()->contentOffsetY();
                          self->m_datas = *gathered;
                          if (self->footView())
                              self->footView()->setHasMore(page == pages && records.size() == size);
                          self->tableView()->reloadData();
                          self->tableView()->setContentOffsetY(offset);
                      },
                      // A failed read leaves the rows shown; the next change
                      // or a pull reads them again.
                      [](const QString &) {}));
    };
    (*readPage)(1);
}

// Reacts only to records of type 22 or 25 whose transport status is 3. A value that is no sender
// record turns into null in the cast and is ignored. The reload waits one second, and Qt drops the
// timer if the screen is destroyed first.
void CRMMyLientListcViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (!record || (record->msgType != 22 && record->msgType != 25) || record->transportStatus() != 3)
        return;
    QPointer<CRMMyLientListcViewController> self(this);
    QTimer::singleShot(1000, this, [self] {
        if (self)
            self->UpDataAction();
    });
}

// ---------------------------------------------------------------- search header and filter panel

void CRMMyLientListcViewController::openPanel()
{
    // Shown and raised before the slide starts, since a hidden host would have nothing to animate.
    m_followSuperView->show();
    m_followSuperView->raise();
    CRMClientRequests::slide(m_followSuperView, QPoint(0, kListPanelTop), kListSlideMs);
    m_screeningWhether = true;    // No message tells of a changed option: the lists are asked again each
    // time the panel opens, and it follows once they are stored.
    CRMAdminRequests::postOptionListsChanged();
}

void CRMMyLientListcViewController::closePanel()
{
    QPointer<CRMMyLientListcViewController> self(this);
    // m_screeningWhether stays true until the slide and the extra wait are over, about 250 ms in
    // all. A tap on the filter button during that time therefore runs closePanel() again instead
    // of opening the panel.
    CRMClientRequests::slide(m_followSuperView, QPoint(QVRScreen::width(), kListPanelTop), kListSlideMs, [self] {
        QTimer::singleShot(kListHideMs, self, [self] {
            if (!self)
                return;
            self->m_followSuperView->hide();
            self->m_screeningWhether = false;
        });
    });
}

void CRMMyLientListcViewController::filtrationClientButtonClicked(CRMHeadSearchBarView *bar)
{
    bar->resignFirstResponder();
    bar->textField()->clear();
    if (m_screeningWhether)
        closePanel();
    else
        openPanel();
}

// Runs when the switch is tapped, and again from setPosition() when a position arrives late.
// Turning it off only reloads: nearbyOn() is then false, so the stored distance is not sent, but
// the statuses cleared when it went on do not come back.
void CRMMyLientListcViewController::distanceClientButtonClicked(CRMHeadSearchBarView *bar)
{
    bar->resignFirstResponder();
    bar->textField()->clear();
    const bool on = bar->kmBut()->isSelected();
    // Without a position the switch stays on and nothing is loaded. No distance is stored either,
    // and that is what lets setPosition() pick the search up later.
    if (on && m_clientKmDic.value(QStringLiteral("pointx")).isEmpty()) {
        CRMClientRequests::toast(Window::keyWindow(), QStringLiteral("正在定位中，请稍等"));
        return;
    }
    if (on) {
        m_clientKmDic.insert(QStringLiteral("distance"), QStringLiteral("10"));
        m_clientKmDic.insert(QStringLiteral("type"), QStringLiteral("2"));
        m_busiStatus.clear();
        // The panel must not show a status filter that no longer applies.
        if (m_clientScreening)
            m_clientScreening->clearFollowChoice();
        // Taken down by the reply handlers of loadDataFromServiceWithPage(), on success and on
        // failure alike.
        ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true);
        hud->setLabelText(QStringLiteral("正在搜索附近的客户"));
    }
    UpDataAction();
}

// Receives the panel's choice and replaces all three filter members at once. Only a from of 1
// reloads the list and closes the panel; with any other value the filter is stored and waits for
// the next load.
void CRMMyLientListcViewController::MakeSureBut(const std::optional<QList<QVariantMap>> &choices,
                                                const std::optional<QStringList> &busiStatusData, const QString &fMid,
                                                int from)
{
    const CRMClientRequests::Filter filter = CRMClientRequests::filterFrom(choices, busiStatusData, fMid);
    m_busiStatus = filter.busiStatus;
    m_info = filter.info;
    m_fMid = filter.fMid;
    if (from != 1)
        return;
    UpDataAction();
    if (m_screeningWhether)
        closePanel();
}

void CRMMyLientListcViewController::tapSearch()
{
    if (m_screeningWhether)
        closePanel();
    ViewController *search = CRMClientRequests::make(QStringLiteral("CRMSearchViewController"));
    if (!search)
        return;
    // When picking, the search screen gets a callback that passes its client to handOver(), so a
    // client found there ends the pick just like a tapped row. With a nonzero m_type no callback
    // is set.
    if (!m_type) {
        search->setProperty("newClient", true);
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(search)) {
            QPointer<CRMMyLientListcViewController> self(this);
            comm->setFinishActionCallback([self](const QVariant &object) {
                if (self)
                    self->handOver(object.value<CRMClientDataPtr>());
            });
        }
    }
    presentViewController(new BaseNavViewController(search), true);
}

void CRMMyLientListcViewController::handOver(const Client &client)
{
    // Copied before the pop, because leaving the stack may be the end of this screen. The callback
    // runs after the pop, so the caller can open something of its own; a null client still closes
    // the screen but reports nothing.
    const Callback callback = finishActionCallback();
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
    if (callback && client)
        callback(QVariant::fromValue(client));
}

// ---------------------------------------------------------------- add menu

void CRMMyLientListcViewController::rightBtnClickAction()
{
    if (m_headSearchBarView)
        m_headSearchBarView->resignFirstResponder();
    // The menu is made once and kept, while its items are built anew on each tap. Each item
    // carries its position in titles, and addMenuChosen() switches on that number, so the two
    // orders must be changed together.
    if (!m_pupopView)
        m_pupopView = new QVRShortcutsPupopViewController(this);
    QPointer<CRMMyLientListcViewController> self(this);
    const QStringList titles{QStringLiteral("新建客户"), QStringLiteral("通讯录导入"), QStringLiteral("扫描名片"),
                             QStringLiteral("批量导入")};
    QList<QVRBasePupopItemPtr> items;
    for (int i = 0; i < titles.size(); ++i)
        items.append(std::make_shared<QVRBasePupopItem>(
            titles.at(i), QImage(),
            [self, i] {
                if (self)
                    self->addMenuChosen(i);
            },
            i));
    m_pupopView->setItems(items);
    if (m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    // The navigation controller is preferred, then the parent, then this screen, so the menu is
    // given a host even when the list stands alone.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

void CRMMyLientListcViewController::addMenuChosen(int index)
{
    QPointer<CRMMyLientListcViewController> self(this);
    switch (index) {
    case 0: {
        ViewController *form = CRMClientRequests::make(QStringLiteral("CRMClientNewOrEditTabelViewController"));
        if (!form)
            return;
        // Only when picking: the client made in the form is handed straight back to the caller.
        if (!m_type) {
            if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(form))
                comm->setFinishActionCallback([self](const QVariant &object) {
                    if (self)
                        self->handOver(object.value<CRMClientDataPtr>());
                });
        }
        presentViewController(new BaseNavViewController(form), true);
        return;
    }
    case 1:
        if (ViewController *phone = CRMClientRequests::make(QStringLiteral("CRMPhoneViewController"))) {
            phone->setProperty("type", 4);
            push(phone);
        }
        return;
    case 2: {
        auto tool = std::make_shared<QVRSingleImageSelectFromCameraTool>();
        setControlTool(tool);
        tool->operate(this, {}, [self](const QVariant &picked) {
            // A value of another type, a null result or an empty image ends the scan without a
            // message.
            const auto photo = picked.canConvert<QVRImageSelectResultPtr>() ? picked.value<QVRImageSelectResultPtr>() : nullptr;
            if (self && photo && !photo->image().isNull())
                self->parseVCardString(photo->image());
        });
        return;
    }
    case 3:
        if (ViewController *batch = CRMClientRequests::make(CRMBatchTransmitViewController::kIdentifier))
            push(batch);
        return;
    default:
        return;
    }
}

// The progress display stays up until recognition answers and is removed first in either case. A
// card that could not be read gives a message; otherwise the form opens already filled with the
// client and its one link, both set before it is pushed.
void CRMMyLientListcViewController::parseVCardString(const QImage &image)
{
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true);
    hud->setLabelText(QStringLiteral("正在识别中..."));
    QPointer<CRMMyLientListcViewController> self(this);
    CRMCardScan::recognize(image, [self](const std::optional<CRMCardScan::Card> &card) {
        if (!self)
            return;
        ProgressHUD::hideAllHUDsForView(self, true);
        if (!card) {
            CRMClientRequests::toast(self, QStringLiteral("名片识别失败！"));
            return;
        }
        ViewController *form = CRMClientRequests::make(QStringLiteral("CRMClientNewOrEditTabelViewController"));
        if (!form)
            return;
        form->setProperty("client", QVariant::fromValue(card->client));
        form->setProperty("links", QVariant::fromValue(QList<CRMLinkDataPtr>{card->link}));
        self->push(form);
    });
}

void CRMMyLientListcViewController::purviewManage()
{
    if (ViewController *manage = CRMClientRequests::make(QStringLiteral("CRMClientManageViewController"))) {
        manage->setProperty("type", 0);
        push(manage);
    }
}

// Takes over the screen it is given: without a navigation controller the screen is deleted here.
// Callers must set its properties before the call and not touch it afterwards.
void CRMMyLientListcViewController::push(ViewController *screen)
{
    if (NavigationController *nav = navigationController())
        nav->pushViewController(screen, true);
    else
        delete screen;
}

// ---------------------------------------------------------------- table

int CRMMyLientListcViewController::numberOfRowsInSection(TableView *, int)
{
    // Each reload asks for the row count, so the empty picture is updated here as well. An empty
    // list alone does not show it; the data must also be marked as coming from the server, which
    // happens when a page arrives.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *CRMMyLientListcViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // value() gives a null client for a row beyond the list instead of failing, here and in
    // heightForRow().
    return CRMClientRequests::clientCell(tableView, m_datas.value(indexPath.row), this);
}

int CRMMyLientListcViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return CRMClientRequests::clientRowHeight(m_datas.value(indexPath.row));
}

void CRMMyLientListcViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // A copy of its own, so the client stays valid even if m_datas is replaced while the next
    // screen opens or the caller's callback runs.
    const Client client = m_datas.value(indexPath.row);
    if (!client)
        return;
    if (m_type) {
        // Until the follow timeline is there, a row opens the client itself.
        if (!ControllerManager::contains(QStringLiteral("CRMFollowRecordViewController"))) {
            if (ViewController *form = CRMClientRequests::make(QStringLiteral("CRMClientNewOrEditTabelViewController"))) {
                form->setProperty("customerId", client->customerId);
                push(form);
            }
        } else if (ViewController *follow = CRMClientRequests::make(QStringLiteral("CRMFollowRecordViewController"))) {
            follow->setProperty("customerId", client->customerId);
            follow->setProperty("customerName", client->customerName);
            push(follow);
        }
    } else {
        handOver(client);
    }
    tableView->reloadData();
}

CRMClientScreeningView *CRMMyLientListcViewController::clientScreening() const
{
    return m_clientScreening;
}

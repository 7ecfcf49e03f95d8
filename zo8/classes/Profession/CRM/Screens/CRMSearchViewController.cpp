#include "CRMSearchViewController.h"

#include "CRMClientRequests.h"
#include "CRMClientScreeningView.h"
#include "CRMNavSearchBar.h"

#include "Profession/CRM/Cells/CRMDistanceMyClientListTableViewCell.h"
#include "Profession/CRM/Cells/CRMMyClientListTableViewCell.h"
#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Model/CRMClientInformationData.h"
#include "Profession/CRM/Model/CrmEnum.h"

#include "Core/Controls/QVRCustomSeparatorCell.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TextField.h"
#include "ui/Window.h"
#include "foundation/NotificationCenter.h"

#include "foundation/NotificationCenter.h"

#include <QMouseEvent>
#include <QTimer>

namespace {
const QColor kSearchActive(0x27, 0x84, 0xCD);
constexpr int kSearchSlideMs = 250;
constexpr int kSearchHideMs = 100;
constexpr int kSearchSortRow = 44;
const QString kNearbySort = QStringLiteral("3");

QString keywordType(const QString &condition)
{
    if (condition == QStringLiteral("客户"))
        return QStringLiteral("3");
    if (condition == QStringLiteral("跟进人"))
        return QStringLiteral("5");
    return QStringLiteral("4");
}
}  // namespace

CRMSearchViewController::CRMSearchViewController(QWidget *parent) : QVRRefreshBaseViewController(parent)
{
    setObjectName(kIdentifier);
}

CRMSearchViewController::~CRMSearchViewController()
{
    if (m_sortTableView) {
        m_sortTableView->setDataSource(nullptr);
        m_sortTableView->setDelegate(nullptr);
    }
}

void CRMSearchViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    if (footView())
        footView()->setHasMore(false);
    QPointer<CRMSearchViewController> self(this);
    CRMClientRequests::locate(this, [self](const QString &x, const QString &y) {
        if (self)
            self->setPosition(x, y);
    });
    // The band above the bar, where a phone shows its status bar.
    m_statusBand = new QWidget(this);
    m_statusBand->setObjectName(QStringLiteral("statusBand"));
    m_statusBand->setAutoFillBackground(true);
    QPalette palette = m_statusBand->palette();
    palette.setColor(QPalette::Window, QColor(0xF7, 0xF7, 0xF7));
    m_statusBand->setPalette(palette);

    m_navSearchBar = CRMNavSearchBar::newSearchBar(QStringLiteral("客户"));
    m_navSearchBar->setParent(this);
    m_navSearchBar->setDelegate(this);
    m_navSearchBar->show();

    // The sort and filter header.
    m_header = new QWidget(this);
    m_header->setObjectName(QStringLiteral("header"));
    m_header->setAutoFillBackground(true);
    palette = m_header->palette();
    palette.setColor(QPalette::Window, Qt::white);
    m_header->setPalette(palette);
    m_sortView = new QWidget(m_header);
    m_sortView->setObjectName(QStringLiteral("sortView"));
    m_sortLsb = new Label(m_sortView);
    m_sortLsb->setObjectName(QStringLiteral("sortLsb"));
    m_sortLsb->setTextAlignment(Qt::AlignCenter);
    m_sortBut = new ImageView(PelmoImage::imageNamed(QStringLiteral("icon_chose_arrow_nor.png")), m_sortView);
    m_screeningView = new QWidget(m_header);
    m_screeningView->setObjectName(QStringLiteral("screeningView"));
    m_screeningLab = new Label(m_screeningView);
    m_screeningLab->setObjectName(QStringLiteral("screeningLab"));
    m_screeningLab->setText(QStringLiteral("筛选"));
    m_screeningLab->setTextAlignment(Qt::AlignCenter);
    m_screeningBut = new ImageView(QImage(), m_screeningView);
    for (QWidget *w : {static_cast<QWidget *>(m_sortLsb), static_cast<QWidget *>(m_sortBut),
                       static_cast<QWidget *>(m_screeningLab), static_cast<QWidget *>(m_screeningBut)})
        w->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_sortView->installEventFilter(this);
    m_screeningView->installEventFilter(this);
    m_sortLsb->setTextColor(kSearchActive);
    setScreeningActive(false);

    m_currentPage = 0;
    m_nearby = QStringLiteral("1");
    m_searchClientDatas.clear();
    m_sortLsb->setText(CrmEnum::getCrmSortDataType(1));
    CRMClientRequests::registerClientCells(tableView());
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setParent(tableView()->viewport());
        empty->hide();
    }

    const int w = QVRScreen::width();
    const int h = QVRScreen::height();
    m_followSuperView = new QWidget(this);
    m_followSuperView->setObjectName(QStringLiteral("followSuperView"));
    m_followSuperView->setGeometry(w, kHeaderBottom, w, h);
    m_followSuperView->hide();
    CRMClientRequests::makePanel(this, m_followSuperView, this, [self](CRMClientScreeningView *panel) {
        if (!self)
            return;
        delete self->m_clientScreening;
        self->m_clientScreening = panel;
    });
    m_screeningWhether = false;
    m_sortData = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};

    m_sortTableBelowView = new QWidget(this);
    m_sortTableBelowView->setObjectName(QStringLiteral("sortTableBelowView"));
    m_sortTableBelowView->setGeometry(0, kHeaderBottom, w, h);
    m_sortTableBelowView->setAutoFillBackground(true);
    palette = m_sortTableBelowView->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 77));
    m_sortTableBelowView->setPalette(palette);
    m_sortTableBelowView->hide();
    auto *below = new Button(QString(), m_sortTableBelowView);
    below->setObjectName(QStringLiteral("sortCloseButton"));
    below->setGeometry(0, 3 * kSearchSortRow, w, h);
    below->setAction([self] {
        if (self)
            self->sortActiondo();
    });
    m_sortTableView = new TableView(TableView::Style::Plain, m_sortTableBelowView);
    m_sortTableView->setObjectName(QStringLiteral("sortTableView"));
    m_sortTableView->setGeometry(0, 0, w, 0);
    m_sortTableView->registerCell(QStringLiteral("sortCell"), [] {
        return new QVRCustomSeparatorCell(TableViewCell::CellStyle::Value1, QStringLiteral("sortCell"));
    });
    m_sortTableView->setDataSource(this);
    m_sortTableView->setDelegate(this);
    m_sortsWhether = false;
    m_navSearchBar->becomeFirstResponder();
    // Any client's change may rename a result or move a client in or out.
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::CRMClient}, nullptr, [self] {
            if (self)
                self->readShownPages();
        });
}

void CRMSearchViewController::viewWillAppear(bool animated)
{
    QVRRefreshBaseViewController::viewWillAppear(animated);
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(true, false);
}

void CRMSearchViewController::viewWillDisappear(bool animated)
{
    QVRRefreshBaseViewController::viewWillDisappear(animated);
    if (NavigationController *nav = navigationController())
        nav->setNavigationBarHidden(false, false);
}

void CRMSearchViewController::resizeEvent(QResizeEvent *event)
{
    QVRRefreshBaseViewController::resizeEvent(event);
    const int w = width();
    if (m_statusBand)
        m_statusBand->setGeometry(0, 0, w, 20);
    if (m_navSearchBar)
        m_navSearchBar->setGeometry(0, 20, w, CRMNavSearchBar::kHeight);
    if (m_header) {
        m_header->setGeometry(0, kHeaderTop, w, kHeaderBottom - kHeaderTop);
        const int half = w / 2;
        const int hh = kHeaderBottom - kHeaderTop;
        m_sortView->setGeometry(0, 0, half, hh);
        m_screeningView->setGeometry(half, 0, w - half, hh);
        m_sortLsb->setGeometry(0, 0, half - 16, hh);
        m_sortBut->setGeometry(half - 30, (hh - 6) / 2, 10, 6);
        m_screeningLab->setGeometry(0, 0, w - half - 16, hh);
        m_screeningBut->setGeometry(w - half - 30, (hh - 6) / 2, 10, 6);
    }
    tableView()->setGeometry(0, kHeaderBottom, w, qMax(0, height() - kHeaderBottom));
    if (m_sortTableBelowView)
        m_sortTableBelowView->raise();
    if (m_followSuperView)
        m_followSuperView->raise();
}

bool CRMSearchViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseButtonRelease && (watched == m_sortView || watched == m_screeningView)) {
        if (watched == m_sortView)
            sortActiondo();
        else
            screeningActiondo();
        return true;
    }
    return QVRRefreshBaseViewController::eventFilter(watched, event);
}

void CRMSearchViewController::setPosition(const QString &pointx, const QString &pointy)
{
    m_clientKmDic.insert(QStringLiteral("pointx"), pointx);
    m_clientKmDic.insert(QStringLiteral("pointy"), pointy);
    if (m_waitingForPosition) {
        m_waitingForPosition = false;
        if (m_nearby == kNearbySort)
            loadFirstPage();
    }
}

// ---------------------------------------------------------------- searching

void CRMSearchViewController::finishControls()
{
    if (headView())
        headView()->loadFinish();
    if (footView())
        footView()->loadFinish();
}

void CRMSearchViewController::loadFirstPage()
{
    QPointer<CRMSearchViewController> self(this);
    loadDataFromServiceWithPage(1, [self](const auto &) {
        if (self && self->headView())
            self->headView()->loadFinish();
    });
}

void CRMSearchViewController::loadDataFromServiceWithPage(int page, PageLoaded complete)
{
    // Whatever was asked before is no longer wanted.
    const quint64 generation = ++m_generation;
    const QString keyword = m_navSearchBar ? m_navSearchBar->textField()->text() : QString();
    if (keyword.isEmpty()) {
        m_waitingForPosition = false;
        m_keyword.clear();
        m_searchClientDatas.clear();
        finishControls();
        tableView()->reloadData();
        return;
    }
    if (m_nearby == kNearbySort && m_clientKmDic.isEmpty()) {
        // Searched once the position is known.
        m_waitingForPosition = true;
        showNoPositionToast();
        finishControls();
        return;
    }
    m_waitingForPosition = false;
    m_keyword = keyword;
    m_currentPage = page;
    const int size = CRMClientRequests::pageSize();
    QPointer<CRMSearchViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, CRMClientRequests::send(
                  searchParam(keyword, page),
                  [self, generation, page, size, complete](const CRMClientRequests::Clients &records) {
                      if (!self || generation != self->m_generation)
                          return;
                      UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
                      if (page == 1)
                          self->m_searchClientDatas.clear();
                      self->m_searchClientDatas.append(records);
                      self->tableView()->reloadData();
                      if (self->footView())
                          self->footView()->setHasMore(records.size() == size);
                      if (complete)
                          complete(records);
                  },
                  [self, generation, complete](const QString &message) {
                      if (!self || generation != self->m_generation)
                          return;
                      CRMClientRequests::toast(self, message);
                      if (complete)
                          complete(std::nullopt);
                  }));
}

std::shared_ptr<ServiceParam> CRMSearchViewController::searchParam(const QString &keyword, int page) const
{
    auto param = ServiceParam::param(CRMClientRequests::kListRequest, CRMClientRequests::companyOf(this));
    param->put(QStringLiteral("mCoId"), CRMClientRequests::companyOf(this));
    param->put(QStringLiteral("mid"), PelmoMainModuleProtocol::currentMid());
    param->put(QStringLiteral("keyword"), keyword);
    param->put(QStringLiteral("page"), QString::number(page));
    param->put(QStringLiteral("busiStatuss"), m_busiStatus);
    param->put(QStringLiteral("info"), m_info);
    param->put(QStringLiteral("fMid"), m_fMid);
    param->put(QStringLiteral("type"), keywordType(m_navSearchBar->searchCondition()));
    param->put(QStringLiteral("orderType"), m_nearby);
    if (m_nearby == kNearbySort) {
        param->put(QStringLiteral("distance"), QStringLiteral("10"));
        param->put(QStringLiteral("pointx"), m_clientKmDic.value(QStringLiteral("pointx")));
        param->put(QStringLiteral("pointy"), m_clientKmDic.value(QStringLiteral("pointy")));
    }
    param->setSize(CRMClientRequests::pageSize());
    return param;
}

void CRMSearchViewController::readShownPages()
{
    // Nothing searched yet, or a search still to come: that one reads the
    // change. The keyword is the one of the rows shown, not what is typed.
    if (m_keyword.isEmpty() || m_waitingForPosition || m_currentPage < 1)
        return;
    readShownPages(m_keyword, 1, m_currentPage, m_generation, std::make_shared<QList<Client>>());
}

void CRMSearchViewController::readShownPages(const QString &keyword, int page, int pages, quint64 generation,
                                             const std::shared_ptr<QList<Client>> &gathered)
{
    const int size = CRMClientRequests::pageSize();
    QPointer<CRMSearchViewController> self(this);
    // Not held as the screen's request: a load-more asked meanwhile goes on.
    CRMClientRequests::send(
        searchParam(keyword, page),
        [self, keyword, page, pages, generation, size, gathered](const CRMClientRequests::Clients &records) {
            // Another search (or load) since: its answer shows, not this one.
            if (!self || generation != self->m_generation)
                return;
            gathered->append(records);
            const bool full = records.size() == size;
            if (page < pages && full) {
                self->readShownPages(keyword, page + 1, pages, generation, gathered);
                return;
            }
            TableView *table = self->tableView();
            const int offset = table->contentOffsetY();
            self->m_searchClientDatas = *gathered;
            self->m_currentPage = page;
            table->reloadData();
            table->setContentOffsetY(offset);
            if (self->footView())
                self->footView()->setHasMore(full);
        },
        // A failed read leaves the rows shown; the next change reads again.
        [](const QString &) {});
}

void CRMSearchViewController::refreshControlBeginLoad(QVRRefreshControlProtocol *control)
{
    QPointer<CRMSearchViewController> self(this);
    if (control && control == static_cast<QVRRefreshControlProtocol *>(headView())) {
        loadFirstPage();
    } else if (control && control == static_cast<QVRRefreshControlProtocol *>(footView())) {
        loadDataFromServiceWithPage(m_currentPage + 1, [self](const auto &) {
            if (self && self->footView())
                self->footView()->loadFinish();
        });
    }
}

void CRMSearchViewController::update()
{
    loadDataFromServiceWithPage(1, nullptr);
}

void CRMSearchViewController::uploadStatusChanged(const Notification &notification)
{
    const auto record = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (record && record->msgType == 22 && record->transportStatus() == 3)
        loadDataFromServiceWithPage(1, nullptr);
}

void CRMSearchViewController::showNoPositionToast()
{
    CRMClientRequests::toast(Window::keyWindow(), QStringLiteral("正在定位中，请稍等"));
}

// ---------------------------------------------------------------- sort list and filter panel

void CRMSearchViewController::sortActiondo()
{
    m_navSearchBar->resignFirstResponder();
    m_followSuperView->hide();
    m_screeningWhether = false;
    if (!m_sortsWhether) {
        m_sortTableBelowView->show();
        m_sortTableBelowView->raise();
        m_sortsWhether = true;
        m_sortTableView->setGeometry(0, 0, width(), int(m_sortData.size()) * kSearchSortRow);
        m_sortTableView->reloadData();
        return;
    }
    m_sortTableView->setGeometry(0, 0, width(), 0);
    m_sortTableBelowView->hide();
    m_sortsWhether = false;
    loadFirstPage();
}

void CRMSearchViewController::screeningActiondo()
{
    m_navSearchBar->resignFirstResponder();
    m_sortTableBelowView->hide();
    m_sortsWhether = false;
    if (!m_screeningWhether) {
        m_followSuperView->show();
        m_followSuperView->raise();
        CRMClientRequests::slide(m_followSuperView, QPoint(0, kHeaderBottom), kSearchSlideMs);
        m_screeningWhether = true;
        return;
    }
    QPointer<CRMSearchViewController> self(this);
    CRMClientRequests::slide(m_followSuperView, QPoint(width(), kHeaderBottom), kSearchSlideMs, [self] {
        QTimer::singleShot(kSearchHideMs, self, [self] {
            if (!self)
                return;
            self->m_followSuperView->hide();
            self->m_screeningWhether = false;
        });
    });
}

void CRMSearchViewController::setScreeningActive(bool active)
{
    m_screeningLab->setTextColor(active ? kSearchActive : QColor(Qt::black));
    m_screeningBut->setImage(PelmoImage::imageNamed(active ? QStringLiteral("icon_chose_arrow_nor.png")
                                                           : QStringLiteral("icon_chose_arrow_h.png")));
}

void CRMSearchViewController::MakeSureBut(const std::optional<QList<QVariantMap>> &choices,
                                          const std::optional<QStringList> &busiStatusData, const QString &fMid, int from)
{
    const CRMClientRequests::Filter filter = CRMClientRequests::filterFrom(choices, busiStatusData, fMid);
    m_busiStatus = filter.busiStatus;
    m_info = filter.info;
    m_fMid = filter.fMid;
    setScreeningActive(filter.chosen);
    if (from != 1)
        return;
    loadFirstPage();
    screeningActiondo();
}

// ---------------------------------------------------------------- bar

QStringList CRMSearchViewController::searchBarDropTitles(CRMNavSearchBar *)
{
    return {QStringLiteral("客户/联系人"), QStringLiteral("地区"), QStringLiteral("跟进人")};
}

void CRMSearchViewController::searchBarSearchButtonClicked(CRMNavSearchBar *)
{
    m_sortsWhether = true;
    sortActiondo();
}

void CRMSearchViewController::searchBarCancelButtonClicked(CRMNavSearchBar *)
{
    ++m_generation;
    UIViewControllerPelmo::backAction(this);
}

// ---------------------------------------------------------------- tables

int CRMSearchViewController::numberOfRowsInSection(TableView *tableView, int)
{
    if (tableView == m_sortTableView)
        return int(m_sortData.size());
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer
                          && m_searchClientDatas.isEmpty());
    return int(m_searchClientDatas.size());
}

TableViewCell *CRMSearchViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (tableView == m_sortTableView) {
        TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("sortCell"));
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->textLabel()->setText(CrmEnum::getCrmSortDataType(CrmEnum::code(m_sortData.value(indexPath.row))));
        const bool chosen = indexPath.row == m_lastRow;
        cell->setAccessoryType(chosen ? TableViewCell::AccessoryType::Checkmark : TableViewCell::AccessoryType::None);
        cell->textLabel()->setTextColor(chosen ? kSearchActive : QColor(Qt::black));
        return cell;
    }
    return CRMClientRequests::clientCell(tableView, m_searchClientDatas.value(indexPath.row), this);
}

int CRMSearchViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    return tableView == m_sortTableView ? kSearchSortRow
                                        : CRMClientRequests::clientRowHeight(m_searchClientDatas.value(indexPath.row));
}

void CRMSearchViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (tableView == m_sortTableView) {
        if (indexPath.row != m_lastRow) {
            m_lastRow = indexPath.row;
            m_nearby = m_sortData.value(indexPath.row);
            m_sortTableView->reloadData();
        }
        const QString text = CrmEnum::getCrmSortDataType(CrmEnum::code(m_sortData.value(indexPath.row)));
        m_sortLsb->setText(text);
        if (m_nearby == kNearbySort && m_clientKmDic.isEmpty()) {
            showNoPositionToast();
            return;
        }
        m_sortsWhether = true;
        sortActiondo();
        return;
    }
    const Client client = m_searchClientDatas.value(indexPath.row);
    if (!client)
        return;
    if (m_newClient) {
        const Callback callback = finishActionCallback();
        ViewController *presented = navigationController() ? static_cast<ViewController *>(navigationController()) : this;
        presented->dismissViewController(true);
        if (callback)
            callback(QVariant::fromValue(client));
        return;
    }
    // Until the follow timeline is there, a row opens the client itself.
    const bool timeline = ControllerManager::contains(QStringLiteral("CRMFollowRecordViewController"));
    if (ViewController *follow = CRMClientRequests::make(
            timeline ? QStringLiteral("CRMFollowRecordViewController") : QStringLiteral("CRMClientNewOrEditTabelViewController"))) {
        follow->setProperty("customerId", client->customerId);
        follow->setProperty("customerName", client->customerName);
        if (NavigationController *nav = navigationController())
            nav->pushViewController(follow, true);
        else
            delete follow;
    }
    tableView->reloadData();
}

void CRMSearchViewController::scrollViewDidScroll(TableView *tableView)
{
    if (tableView == m_sortTableView)
        return;
    if (m_navSearchBar)
        m_navSearchBar->resignFirstResponder();
    QVRRefreshBaseViewController::scrollViewDidScroll(tableView);
}

CRMClientScreeningView *CRMSearchViewController::clientScreening() const
{
    return m_clientScreening;
}

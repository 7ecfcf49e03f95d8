#include "CRMMapOrientationViewController.h"

#include "Profession/CRM/Screens/CRMClientRequests.h"
#include "Profession/Public/Place/PlacePoiCell.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Label.h"
#include "ui/MapView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "utils/ChosenFontScale.h"

#include <QDateTime>

CRMMapOrientationViewController::CRMMapOrientationViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
    setHidesBottomBarWhenPushed(true);
}

CRMMapOrientationViewController::~CRMMapOrientationViewController()
{
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

QString CRMMapOrientationViewController::timeText(const QString &millis)
{
    const qint64 ms = millis.trimmed().toLongLong();
    if (ms <= 0)
        return QStringLiteral("00-00 00:00");
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(ms);
    return QString::asprintf("%02d-%02d %02d:%02d", t.date().month(), t.date().day(), t.time().hour(), t.time().minute());
}

void CRMMapOrientationViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("地图定位"));
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("返回"));

    m_mapView = new MapView(this);
    m_mapView->setZoomLevel(MapView::kDefaultZoomLevel);
    m_timeLab = new Label(this);
    m_timeLab->setObjectName(QStringLiteral("timeLab"));
    m_timeLab->setTextAlignment(Qt::AlignCenter);
    m_timeLab->setTextColor(QColor(0x33, 0x33, 0x33));
    m_timeLab->setStyleSheet(QStringLiteral("background:#F4F4F4;"));
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->registerCell(PlacePoiCell::identifier(), [] { return new PlacePoiCell(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    layoutViews();

    const bool handedIn = bool(m_address);
    if (!handedIn)
        m_address = std::make_shared<PelmoAddressModel>();
    m_timeLab->setText(timeText(m_address->time));
    QPointer<CRMMapOrientationViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("刷新"), [self] {
        if (self)
            self->refurbishAction();
    });
    const QGeoCoordinate at(m_address->pointx.toDouble(), m_address->pointy.toDouble());
    if (!m_address->pointx.isEmpty() && at.isValid()) {
        MapView::Pin pin;
        pin.coordinate = at;
        pin.title = m_address->addrDescription();
        m_mapView->addPin(pin);
        m_mapView->setCenterCoordinate(at);
    }
    if (handedIn) {
        // The handed-in list keeps its chosen place marked.
        for (int i = 0; i < m_pois.size(); ++i)
            if (m_pois.at(i).name == m_address->adName) {
                m_selectRow = i + 1;
                m_info = m_pois.at(i);
                m_hasInfo = true;
                break;
            }
        m_tableView->reloadData();
    } else {
        refurbishAction();
    }
}

void CRMMapOrientationViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutViews();
}

void CRMMapOrientationViewController::layoutViews()
{
    if (!m_tableView)
        return;
    if (m_mapView)
        m_mapView->setGeometry(0, 0, width(), kMapHeight);
    // The time's strip grows with its text.
    const int timeHeight = ChosenFontScale::grown(30, 17);
    m_timeLab->setGeometry(0, kMapHeight, width(), timeHeight);
    m_tableView->setGeometry(0, kMapHeight + timeHeight, width(), qMax(0, height() - kMapHeight - timeHeight));
}

void CRMMapOrientationViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    NavigationController *navigation = navigationController();
    // Only leaving for good takes the map down; a screen pushed on top keeps it.
    if (navigation && navigation->viewControllers().contains(this))
        return;
    // A region look-up still out no longer finishes a screen that was left.
    ++m_pick;
    if (m_mapView) {
        m_mapView->hide();
        m_mapView->deleteLater();
        m_mapView = nullptr;
    }
}

void CRMMapOrientationViewController::refurbishAction()
{
    const int generation = ++m_generation;
    QPointer<CRMMapOrientationViewController> self(this);
    NSMapUtil::getUserLocation([self, generation](ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix) {
        // A failed locate leaves map, time and list as they were; a late fix still counts.
        if (!self || generation != self->m_generation || !success || !result)
            return;
        if (self->m_mapView) {
            self->m_mapView->setCenterCoordinate(result->coordinate);
            self->m_mapView->setShowsUserLocation(false);
            self->m_mapView->setUserTrackingMode(1);
            self->m_mapView->setShowsUserLocation(true);
            if (fix)
                self->m_mapView->setUserLocation(fix->coordinate, fix->horizontalAccuracy);
        }
        self->m_location = fix;
        self->askTime(result);
    });
}

void CRMMapOrientationViewController::askTime(ReverseGeoCodeResultPtr result)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    const int generation = m_generation;
    QPointer<CRMMapOrientationViewController> self(this);
    const auto request = network->baseNetworkTask(
        ServiceParam::param(kServerTime, CRMClientRequests::companyOf(this)),
        [self, result, generation](const QVRResponsePtr &response) {
            if (!self || generation != self->m_generation)
                return;
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(response.get());
            const qint64 millis = answer ? answer->object.toLongLong() : 0;
            if (millis <= 0) {
                CRMClientRequests::toast(self, QStringLiteral("获取时间失败"));
                return;
            }
            self->m_address->time = QString::number(millis);
            self->m_timeLab->setText(timeText(self->m_address->time));
            self->search(result);
        },
        [self](const QVRResponsePtr &error) {
            if (!self)
                return;
            const auto *answer = dynamic_cast<const PelmoResponseModel *>(error.get());
            CRMClientRequests::toast(self, answer ? answer->msg : QString());
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void CRMMapOrientationViewController::search(ReverseGeoCodeResultPtr result)
{
    if (!result)
        return;
    m_result = result;
    m_addr = result->address;
    if (m_mapView)
        m_mapView->setUserLocationTitle(m_addr);
    m_pois = result->poiList;
    ++m_pick;
    m_selectRow = 0;
    m_info = placeOfRow(0);
    m_hasInfo = true;
    for (int i = 0; i < m_pois.size(); ++i) {
        if (m_pois.at(i).name == m_address->adName) {
            m_selectRow = i + 1;
            m_info = m_pois.at(i);
            break;
        }
    }
    m_tableView->reloadData();
}

PlacePoi CRMMapOrientationViewController::placeOfRow(int row) const
{
    if (row >= 1)
        return m_pois.value(row - 1);
    PlacePoi current;
    current.name = m_addr;
    current.address = m_addr;
    // Opened without a place, the current position is the latest fix's.
    const QGeoCoordinate own(m_address->pointx.toDouble(), m_address->pointy.toDouble());
    if (!m_address->pointx.isEmpty() && own.isValid())
        current.coordinate = own;
    else if (m_result)
        current.coordinate = m_result->coordinate;
    else if (m_location)
        current.coordinate = m_location->coordinate;
    return current;
}

int CRMMapOrientationViewController::numberOfRowsInSection(TableView *, int)
{
    return m_pois.isEmpty() ? 0 : int(m_pois.size()) + 1;
}

TableViewCell *CRMMapOrientationViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<PlacePoiCell *>(tableView->dequeueReusableCell(PlacePoiCell::identifier()));
    // Row 0 reads "[位置]" over the formatted address and is never marked.
    const bool first = indexPath.row == 0;
    cell->configure(placeOfRow(indexPath.row), first, !first && indexPath.row == m_selectRow);
    return cell;
}

int CRMMapOrientationViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void CRMMapOrientationViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const int row = indexPath.row;
    if (row < 0 || row > m_pois.size())
        return;
    // Row 0 is remembered without a mark: a tap on it chooses it.
    if (row != m_selectRow || row == 0) {
        m_selectRow = row;
        m_info = placeOfRow(row);
        m_hasInfo = true;
    } else {
        // Unticking leaves nothing chosen; the screen then stays open.
        m_selectRow = -1;
        m_hasInfo = false;
        m_info = PlacePoi();
        tableView->reloadData();
        return;
    }
    tableView->reloadData();
    if (m_address->time.trimmed().toLongLong() <= 0) {
        CRMClientRequests::toast(this, kNoTime);
        return;
    }
    if (m_hasInfo && m_selectRow >= 1 && m_info.coordinate.isValid()) {
        // A nearby place may lie in another street, district or city than
        // the fix: its own region is looked up before the screen finishes.
        const int pick = ++m_pick;
        QPointer<CRMMapOrientationViewController> self(this);
        NSMapUtil::search(
            [self, pick](const QList<PlacePoi> &, ReverseGeoCodeResultPtr region) {
                if (!self || pick != self->m_pick || !self->m_hasInfo)
                    return;
                self->finishAction(region, true);
                self->backAction();
            },
            m_info.coordinate);
        return;
    }
    ++m_pick;
    finishAction(m_result, false);
    backAction();
}

void CRMMapOrientationViewController::finishAction(const ReverseGeoCodeResultPtr &region, bool nearbyPlace)
{
    if (!m_hasInfo)
        return;
    m_address->adName = m_info.name;
    m_address->addr = m_info.address;
    // Coordinates keep every digit the double holds to six places.
    m_address->pointx = QString::asprintf("%f", m_info.coordinate.latitude());
    m_address->pointy = QString::asprintf("%f", m_info.coordinate.longitude());
    if (region) {
        m_address->city = region->addressDetail.city;
        m_address->street = region->addressDetail.streetName;
        m_address->stNum = region->addressDetail.streetNumber;
        m_address->prov = region->addressDetail.province;
        m_address->dist = region->addressDetail.district;
    } else if (nearbyPlace) {
        // Its region could not be looked up: the fix's district and street
        // would be wrong for it. A place this near shares the fix's province.
        if (m_result)
            m_address->prov = m_result->addressDetail.province;
        m_address->city = m_info.city.isEmpty() && m_result ? m_result->addressDetail.city : m_info.city;
        m_address->dist.clear();
        m_address->street.clear();
        m_address->stNum.clear();
    }
    if (const Callback callback = finishActionCallback())
        callback(QVariantMap{{QStringLiteral("address"), QVariant::fromValue(m_address)},
                             {QStringLiteral("addr"), m_addr},
                             {QStringLiteral("pois"), QVariant::fromValue(m_pois)}});
}

/*
 * Runs the basic place picker: it asks for the position when it loads, lists the address found
 * there with the places around it, and hands the marked one to the callback. A fix goes through
 * handleLocation() to the virtual search(), which rebuilds the list with fillPois() and may mark a
 * row. Row 0 of m_pois is the address itself, and m_info is a copy of the marked row, which
 * finishAction() reports. The map is dropped when the screen leaves sight while the table stays,
 * so m_mapView can be null in later calls.
 */
#include "GetPlaceMapViewController.h"

#include "PlaceImages.h"
#include "PlacePoiCell.h"
#include "utils/ChosenFontScale.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "ui/Label.h"
#include "ui/MapView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

namespace {
// "精确到…米" over the map's foot.
constexpr int kAccuracyPixels = 11;
}  // namespace

GetPlaceMapViewController::GetPlaceMapViewController(QWidget *parent) : BaseViewController(parent) {}

// Defined here because QPointer needs the complete MapView type to hand out its pointer, and the
// header only declares the class.
MapView *GetPlaceMapViewController::mapView() const
{
    return m_mapView;
}

GetPlaceMapViewController::~GetPlaceMapViewController()
{
    // Child widgets are deleted after this body has run, so the table must stop pointing at this
    // object now.
    if (m_tableView) {
        m_tableView->setDataSource(nullptr);
        m_tableView->setDelegate(nullptr);
    }
}

void GetPlaceMapViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("地图定位"));
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));

    m_mapView = new MapView(this);
    m_mapView->setZoomLevel(MapView::kDefaultZoomLevel);
    // The lambda calls the virtual method, so a subclass's override gets the signal. Naming this
    // object as the receiver lets viewWillDisappear() cut the connection with one disconnect().
    connect(m_mapView, &MapView::regionDidChange, this, [this](bool animated) { mapRegionDidChange(animated); });
    m_labelAccuracy = new Label(m_mapView);
    m_labelAccuracy->setTextFont(ChosenFontScale::font(kAccuracyPixels));
    m_labelAccuracy->setTextColor(QColor(0x66, 0x66, 0x66));
    m_labelAccuracy->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setRowHeight(PlacePoiCell::rowHeight());
    m_tableView->registerCell(PlacePoiCell::identifier(), [] { return new PlacePoiCell(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    if (m_address)
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("删除"), [this] { deleteAction(); });

    // The handler can run more than once, a time-out first and a late fix after it, and possibly
    // when the screen is gone. With positions refused it even runs before getUserLocation()
    // returns.
    QPointer<GetPlaceMapViewController> self(this);
    NSMapUtil::getUserLocation([self](ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix) {
        if (self)
            self->handleLocation(result, success, fix);
    });
    layoutViews();
}

void GetPlaceMapViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutViews();
}

void GetPlaceMapViewController::layoutViews()
{
    // A resize can come before viewDidLoad(). The table is created after the map and the label, so
    // once it exists they have been created too.
    if (!m_tableView)
        return;
    if (m_mapView) {
        m_mapView->setGeometry(0, 0, width(), kMapHeight);
        // 18 high, 4 above the map's foot; it grows upwards with its line.
        const int accuracyHeight = ChosenFontScale::grown(18, double(kAccuracyPixels));
        // At the unscaled height of 18 on a screen 320 wide, the label starts at x 150 and y 218 -
        // 4 - 18 = 196, and ends 10 short of the right edge.
        m_labelAccuracy->setGeometry(width() - 170, kMapHeight - 4 - accuracyHeight, 160, accuracyHeight);
    }
    m_tableView->setGeometry(0, kMapHeight, width(), qMax(0, height() - kMapHeight));
}

void GetPlaceMapViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
}

void GetPlaceMapViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    // The map is taken down whenever the screen leaves sight.
    if (m_mapView) {
        // deleteLater() frees the map only once control is back in the event loop, so its signals
        // are cut first. The pointer is cleared by hand because QPointer would still show the map
        // until then.
        m_mapView->disconnect(this);
        m_mapView->hide();
        m_mapView->deleteLater();
        m_mapView = nullptr;
    }
}

void GetPlaceMapViewController::handleLocation(ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix)
{
    // A report is dropped unless this screen is on top, so a late fix cannot change a picker that
    // is covered or already left.
    NavigationController *navigation = navigationController();
    if (!navigation || navigation->topViewController() != this)
        return;
    if (!success || !result)
        return;  // a later report may still come
    if (m_mapView) {
        m_mapView->setCenterCoordinate(result->coordinate, false);
        m_mapView->setShowsUserLocation(false);
        m_mapView->setUserTrackingMode(2);
        m_mapView->setShowsUserLocation(true);
        if (fix)
            m_mapView->setUserLocation(fix->coordinate, fix->horizontalAccuracy);
    }
    // Must be set before search(), because fillPois() writes the address into its title.
    m_location = fix;
    // The conversion cuts off decimals: an accuracy of 65.8 shows as 65.
    if (fix)
        m_labelAccuracy->setText(QStringLiteral("精确到%1米").arg(int(fix->horizontalAccuracy)));
    search(result);
}

// The result must not be null; callers check it first.
void GetPlaceMapViewController::fillPois(ReverseGeoCodeResultPtr result)
{
    if (m_location) {
        m_location->title = result->address;
        if (m_mapView)
            m_mapView->setUserLocationTitle(result->address);
    }
    PlacePoi current;
    current.name = result->address;
    current.address = result->address;
    current.coordinate = result->coordinate;
    current.city = result->addressDetail.city;
    // Three nearby places give four rows: the address in row 0, then the places in rows 1 to 3.
    m_pois = {current};
    m_pois.append(result->poiList);
    // The old index would point into the replaced list. m_info is not cleared here and keeps its
    // last value until markRow() runs.
    m_selectIndex = -1;
    m_tableView->reloadData();
}

int GetPlaceMapViewController::attachedRow() const
{
    if (m_address) {
        for (int i = 0; i < m_pois.size(); ++i)
            if (m_pois[i].name == m_address->adName)
                return i;
    }
    return 0;
}

void GetPlaceMapViewController::markRow(int row)
{
    // A row outside the list leaves the earlier mark and m_info unchanged.
    if (row < 0 || row >= m_pois.size())
        return;
    m_selectIndex = row;
    m_info = m_pois[row];
    m_tableView->reloadData();
}

void GetPlaceMapViewController::placeItem(bool onMap)
{
    // m_itemPin is the map's id for the drawn marker, -1 for none. Code that calls removeAllPins()
    // resets it too, so that no outdated id is used here.
    if (m_mapView && m_itemPin >= 0)
        m_mapView->removePin(m_itemPin);
    m_itemPin = -1;
    // Set even when nothing is drawn: a place can be chosen without a marker on the map.
    m_hasItem = true;
    if (!onMap || !m_mapView)
        return;
    MapView::Pin pin;
    pin.coordinate = m_info.coordinate;
    pin.title = m_info.name;
    pin.image = PlaceImages::pixmap(QStringLiteral("VoiceNodeUnread"));
    // Shifts the picture up by half its height, -20 for one 40 high, so that its foot marks the
    // coordinate. The device-independent size keeps this right on high-density screens.
    pin.centerOffset = QPointF(0, -pin.image.deviceIndependentSize().height() / 2.0);
    m_itemPin = m_mapView->addPin(pin);
}

void GetPlaceMapViewController::search(ReverseGeoCodeResultPtr result)
{
    if (!result)
        return;
    if (m_mapView)
        m_mapView->removeAllPins();
    m_itemPin = -1;
    m_result = result;
    fillPois(result);
    if (m_address) {
        // The row comes first because placeItem() draws whatever m_info holds. Without an attached
        // place no row is marked until one is tapped.
        markRow(attachedRow());
        placeItem(true);
    }
}

void GetPlaceMapViewController::moveMapTo(const QGeoCoordinate &coordinate)
{
    if (!m_mapView)
        return;
    // The entry lands at half the width and 100 points below the map's top.
    const QPointF p = m_mapView->convertCoordinateToPoint(coordinate);
    // With a width of 320 and the place now at (200, 150), the rectangle starts at (40, 50), which
    // puts the place at (160, 100) inside it.
    const QRectF rect(p.x() - width() / 2.0, p.y() - 100, m_mapView->width(), m_mapView->height());
    m_mapView->setVisibleMapRect(m_mapView->convertRectToMapRect(rect), true);
}

int GetPlaceMapViewController::numberOfRowsInSection(TableView *, int)
{
    return m_pois.size();
}

TableViewCell *GetPlaceMapViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<PlacePoiCell *>(tableView->dequeueReusableCell(PlacePoiCell::identifier()));
    cell->configure(m_pois.value(indexPath.row), indexPath.row == 0, indexPath.row == m_selectIndex);
    return cell;
}

int GetPlaceMapViewController::heightForRow(TableView *, const IndexPath &)
{
    return PlacePoiCell::rowHeight();
}

void GetPlaceMapViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_pois.size())
        return;
    markRow(indexPath.row);
    // Takes a drawn marker off the map, since it may stand on the place marked before.
    placeItem(false);
    // This class leaves m_hasGet false, so a tap chooses and closes in one step; a subclass with a
    // confirm button sets it.
    if (!m_hasGet)
        finishAction();
}

void GetPlaceMapViewController::finishAction()
{
    // backAction() leaves the screen, and the object may go with it, so all that the callback
    // needs is copied first and no member is read afterwards.
    const Callback callback = finishActionCallback();
    const PlacePoi info = m_info;
    const ReverseGeoCodeResultPtr result = m_result;
    backAction();
    if (!callback)
        return;
    auto place = std::make_shared<PelmoAddressModel>();
    place->adName = info.name;
    place->addr = info.address;
    if (result) {
        // These parts describe the geocoded point, not the marked row, which supplies only the
        // name, the address and the coordinates.
        place->city = result->addressDetail.city;
        place->street = result->addressDetail.streetName;
        place->stNum = result->addressDetail.streetNumber;
        place->prov = result->addressDetail.province;
        place->dist = result->addressDetail.district;
    }
    // pointx holds the latitude and pointy the longitude, each with six decimals: 39.9087 becomes
    // "39.908700".
    place->pointx = QString::asprintf("%f", info.coordinate.latitude());
    place->pointy = QString::asprintf("%f", info.coordinate.longitude());
    place->time = PelmoAddressModel::nowStamp();
    callback(QVariant::fromValue(place));
}

void GetPlaceMapViewController::deleteAction()
{
    const Callback callback = finishActionCallback();
    // An empty QVariant tells the receiver that the place was removed. Here the callback runs
    // before the screen is left.
    if (callback)
        callback(QVariant());
    backAction();
}

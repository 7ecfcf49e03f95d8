/*
 * Shows one place on a map, or lets the member pick one; viewDidLoad chooses the mode from the
 * address it finds, and modifyAction can switch from showing to picking later. In picking, locate
 * leads through handleLocation to search, which fills the main list, while keywordChanged fills a
 * separate results table that lies over it. Every way of choosing ends in m_info, m_infoDetail and
 * m_hasInfo, and makeSureAction reads only those to build the answer. Map answers arrive later, so
 * their callbacks hold a QPointer to the screen. addSearchBar must have run before the keyword
 * methods, because it creates the results table they use.
 */
#include "CRMNavigationPlaceMapViewController.h"

#include "Profession/Public/Place/PlaceImages.h"
#include "Profession/Public/Place/PlacePoiCell.h"
#include "Profession/Public/Place/ShowPlaceMapViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "services/UrlOpener.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MapView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcAddressMap, "zo.crm.addressmap")

const QString kCountry = QStringLiteral("全国");

// pointx holds the latitude and pointy the longitude, the same order makeSureAction writes. Text
// that is not a number becomes 0.
QGeoCoordinate coordinateOf(const PelmoAddressModel &place)
{
    // Read as double: a single float drifts by a metre on each round trip.
    return QGeoCoordinate(place.pointx.toDouble(), place.pointy.toDouble());
}

}  // namespace

CRMNavigationPlaceMapViewController::CRMNavigationPlaceMapViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
    setHidesBottomBarWhenPushed(true);
}

CRMNavigationPlaceMapViewController::~CRMNavigationPlaceMapViewController()
{
    // QWidget deletes its children only after this destructor is done, so the tables would
    // otherwise outlive the object that answers them. m_resultsTable is still null if the picker
    // was never opened.
    for (TableView *table : {m_tableView, m_resultsTable}) {
        if (table) {
            table->setDataSource(nullptr);
            table->setDelegate(nullptr);
        }
    }
}

// Null before viewDidLoad and again once the screen has left the navigation stack, so callers must
// check it.
MapView *CRMNavigationPlaceMapViewController::mapView() const
{
    return m_mapView;
}

QUrl CRMNavigationPlaceMapViewController::baiduDirectionUrl(const QGeoCoordinate &from, const PelmoAddressModel &place)
{
    const QGeoCoordinate to = coordinateOf(place);
    // The separators of the "latlng:…|name:…" form stay readable while the rest is escaped: a
    // place called "A&B" becomes "A%26B" and cannot start a new field.
    const auto value = [](const QString &text) { return QString::fromLatin1(QUrl::toPercentEncoding(text, ":,|")); };
    const QString origin = QString::asprintf("latlng:%f,%f|name:", from.latitude(), from.longitude()) + QStringLiteral("我的位置");
    const QString destination =
        QString::asprintf("latlng:%f,%f|name:", to.latitude(), to.longitude()) + place.addrDescription();
    // The three values go into one arg call, which fills the markers in a single pass. Chained
    // calls could take an escape such as "%26" in an earlier value for a marker. fromEncoded keeps
    // the escapes from being encoded a second time.
    return QUrl::fromEncoded(QStringLiteral("baidumap://map/direction?origin=%1&destination=%2&mode=%3")
                                 .arg(value(origin), value(destination), value(QStringLiteral("transit")))
                                 .toLatin1());
}

void CRMNavigationPlaceMapViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("地图定位"));
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("返回"));

    m_mapView = new MapView(this);
    m_labelAccuracy = new Label(m_mapView);
    QFont font = m_labelAccuracy->font();
    font.setPixelSize(11);
    m_labelAccuracy->setTextFont(font);
    m_labelAccuracy->setTextColor(QColor(0x66, 0x66, 0x66));
    m_labelAccuracy->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->registerCell(PlacePoiCell::identifier(), [] { return new PlacePoiCell(); });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);

    // A pointx of nothing but spaces counts as no position. This is settled before m_address is
    // replaced further down.
    m_pickMode = !m_address || m_address->pointx.trimmed().isEmpty();
    if (m_address) {
        const QGeoCoordinate at = coordinateOf(*m_address);
        MapView::Pin pin;
        pin.coordinate = at;
        pin.title = m_address->addrDescription();
        // The callout must exist before addPin, because the pin carries it. The picker's pin has a
        // title only.
        if (!m_pickMode)
            pin.calloutView = m_callout = makeCallout();
        pin.centerOffset = QPointF(0, -15);
        const int id = m_mapView->addPin(pin);
        m_mapView->setCenterCoordinate(at);
        m_mapView->setZoomLevel(15);
        m_mapView->selectPin(id);
    }
    QPointer<CRMNavigationPlaceMapViewController> self(this);
    if (!m_pickMode) {
        m_tableView->hide();
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("修改"), [self] {
            if (self)
                self->modifyAction();
        });
    } else {
        addSearchBar();
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [self] {
            if (self)
                self->makeSureAction();
        });
        // The model handed in is let go for a fresh one, so its adName does not steer the check
        // mark in search(). modifyAction keeps m_address, and there the saved name does.
        m_address = std::make_shared<PelmoAddressModel>();
        locate();
    }
    layoutViews();
}

void CRMNavigationPlaceMapViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    layoutViews();
}

void CRMNavigationPlaceMapViewController::layoutViews()
{
    // A resize can come before viewDidLoad has built the views.
    if (!m_tableView)
        return;
    const int top = m_searchBar ? kSearchBarHeight : 0;
    // A hidden list means the place is only being shown, and the map takes the full height. In a
    // picker 600 high the bar takes 0 to 44, the map 44 to 234 and the list the remaining 366.
    const int mapHeight = m_tableView->isHidden() ? height() : kPickMapHeight;
    if (m_mapView) {
        m_mapView->setGeometry(0, top, width(), mapHeight);
        // The label is a child of the map, so its position counts from the map's top and leaves
        // out the search bar.
        m_labelAccuracy->setGeometry(width() - 170, mapHeight - 22, 160, 18);
    }
    m_tableView->setGeometry(0, top + mapHeight, width(), qMax(0, height() - top - mapHeight));
    if (m_searchBar) {
        m_searchBar->setGeometry(0, 0, width(), kSearchBarHeight);
        m_resultsTable->setGeometry(0, kSearchBarHeight, width(), qMax(0, height() - kSearchBarHeight));
    }
}

void CRMNavigationPlaceMapViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    NavigationController *navigation = navigationController();
    // A screen pushed on top keeps the map; leaving for good takes it down.
    if (navigation && navigation->viewControllers().contains(this))
        return;
    // The accuracy label goes with the map, being its child. Code that can run after this point
    // has to test m_mapView first.
    if (m_mapView) {
        m_mapView->hide();
        m_mapView->deleteLater();
        m_mapView = nullptr;
    }
}

void CRMNavigationPlaceMapViewController::addSearchBar()
{
    // The bar and the results table are created together, so a present bar also stands for the
    // table.
    if (m_searchBar)
        return;
    m_searchBar = new SearchBar(this);
    m_searchBar->setPlaceholder(QStringLiteral("搜索"));
    m_searchBar->setTextChangedHandler([this](const QString &text) { keywordChanged(text); });
    m_searchBar->setSearchButtonHandler([this](const QString &text) { keywordChanged(text); });
    m_resultsTable = new TableView(TableView::Style::Plain, this);
    m_resultsTable->setRowHeight(kRowHeight);
    m_resultsTable->registerCell(SearchPlaceResultTableViewCell::identifier(),
                                 [] { return new SearchPlaceResultTableViewCell(); });
    m_resultsTable->setDataSource(this);
    m_resultsTable->setDelegate(this);
    m_resultsTable->hide();
    // modifyAction adds the bar to a screen that is already visible, and Qt keeps such a new child
    // hidden until it is shown explicitly.
    m_searchBar->show();
    layoutViews();
}

void CRMNavigationPlaceMapViewController::locate()
{
    QPointer<CRMNavigationPlaceMapViewController> self(this);
    NSMapUtil::getUserLocation([self](ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix) {
        if (self)
            self->handleLocation(result, success, fix);
    });
}

void CRMNavigationPlaceMapViewController::handleLocation(ReverseGeoCodeResultPtr result, bool success,
                                                         MapLocationFixPtr fix)
{
    // Answers that come while another screen is on top are dropped.
    NavigationController *navigation = navigationController();
    // This also keeps m_labelAccuracy from being used after the map has been taken down with it.
    if (!navigation || navigation->topViewController() != this)
        return;
    // A failed locate keeps map and list; a late fix still comes.
    if (!success || !result)
        return;
    if (m_mapView) {
        m_mapView->setCenterCoordinate(result->coordinate);
        m_mapView->setShowsUserLocation(false);
        m_mapView->setUserTrackingMode(1);
        m_mapView->setShowsUserLocation(true);
        if (fix)
            m_mapView->setUserLocation(fix->coordinate, fix->horizontalAccuracy);
    }
    m_location = fix;
    // The cast cuts the fraction: an accuracy of 12.7 is shown as 12.
    if (fix)
        m_labelAccuracy->setText(QStringLiteral("精确到%1米").arg(int(fix->horizontalAccuracy)));
    search(result);
}

// Rebuilds the list around a point and replaces the current choice. It serves both the member's
// own position and the surroundings of a chosen search result.
void CRMNavigationPlaceMapViewController::search(ReverseGeoCodeResultPtr result)
{
    if (!result)
        return;
    m_result = result;
    if (m_mapView)
        m_mapView->setUserLocationTitle(result->address);
    PlacePoi current;
    current.name = result->address;
    current.address = result->address;
    current.coordinate = result->coordinate;
    current.city = result->addressDetail.city;
    // Row 0 is the point itself and the nearby places follow, so the list has at least one row and
    // the at() below is in range.
    m_pois = {current};
    m_pois.append(result->poiList);
    m_selectRow = 0;
    for (int i = 0; i < m_pois.size(); ++i) {
        // The first row with the saved name gets the check mark, later ones of the same name do
        // not. If the third row matches, m_selectRow is 2; with no match row 0 stays marked.
        if (m_address && m_pois.at(i).name == m_address->adName) {
            m_selectRow = i;
            break;
        }
    }
    m_info = m_pois.at(m_selectRow);
    m_infoDetail = result->addressDetail;
    m_hasInfo = true;
    m_tableView->reloadData();
}

void CRMNavigationPlaceMapViewController::keywordChanged(const QString &text)
{
    // The count goes up for an empty text too, so an answer still on its way cannot refill the
    // list just cleared. After "a" and then "ab" the counts are 1 and 2, and a late answer for 1
    // is dropped.
    const quint64 generation = ++m_searchGeneration;
    m_searchDatas.clear();
    m_resultsTable->setVisible(!text.isEmpty());
    // The results table covers the map and the main list, so it has to lie on top of both.
    m_resultsTable->raise();
    m_resultsTable->reloadData();
    if (text.isEmpty())
        return;
    QPointer<CRMNavigationPlaceMapViewController> self(this);
    NSMapUtil::search(
        [self, generation](const QList<PlacePoi> &places, ReverseGeoCodeResultPtr) {
            if (!self || generation != self->m_searchGeneration)
                return;
            self->m_searchDatas = places;
            self->m_resultsTable->reloadData();
        },
        kCountry, text);
}

void CRMNavigationPlaceMapViewController::chooseSearchResult(int row)
{
    if (row < 0 || row >= m_searchDatas.size())
        return;
    // A copy, because m_searchDatas is cleared before the place is used for the last time.
    const PlacePoi place = m_searchDatas.at(row);
    QPointer<CRMNavigationPlaceMapViewController> self(this);
    NSMapUtil::search(
        [self](const QList<PlacePoi> &, ReverseGeoCodeResultPtr result) {
            // Without a result the place stays chosen as set below, with its city as the only
            // address part. With one, search() takes over the choice.
            if (self && result)
                self->search(result);
        },
        place.coordinate);
    // The search ends; the place is chosen with what it says of itself until
    // the list around it arrives.
    ++m_searchGeneration;
    m_searchBar->setText(QString());
    m_searchBar->resignFirstResponder();
    m_searchDatas.clear();
    m_resultsTable->hide();
    m_info = place;
    m_infoDetail = PlaceAddressDetail();
    m_infoDetail.city = place.city;
    m_hasInfo = true;
    if (m_mapView) {
        // The place lands at half the width and 100 points below the map's top.
        const QPointF p = m_mapView->convertCoordinateToPoint(place.coordinate);
        // With a width of 400 and the place at (300, 250), the rectangle starts at (100, 150),
        // which puts the place 200 from its left edge and 100 from its top.
        const QRectF rect(p.x() - width() / 2.0, p.y() - 100, m_mapView->width(), m_mapView->height());
        m_mapView->setVisibleMapRect(m_mapView->convertRectToMapRect(rect), true);
        // The pin of the previous search choice is taken away first, so at most one remains; -1
        // means none has been set.
        if (m_itemPin >= 0)
            m_mapView->removePin(m_itemPin);
        MapView::Pin pin;
        pin.coordinate = place.coordinate;
        pin.title = place.name;
        m_itemPin = m_mapView->addPin(pin);
    }
}

// Picks a row of the main list, or clears the pick when the marked row is tapped again.
void CRMNavigationPlaceMapViewController::choose(int row)
{
    if (row < 0 || row >= m_pois.size())
        return;
    if (row != m_selectRow) {
        m_selectRow = row;
        m_info = m_pois.at(row);
        // Nearby places share the region of the point they were listed around: name, address and
        // coordinate come from the row, province, district and street from m_result.
        if (m_result)
            m_infoDetail = m_result->addressDetail;
        m_hasInfo = true;
    } else {
        // Unticking the marked row leaves nothing chosen.
        m_selectRow = -1;
        // m_info keeps its old value here; m_hasInfo alone says whether it counts.
        m_hasInfo = false;
    }
    m_tableView->reloadData();
}

void CRMNavigationPlaceMapViewController::makeSureAction()
{
    // Everything needed is copied before backAction, so nothing below reads a member of a screen
    // that has been told to go.
    const Callback callback = finishActionCallback();
    const bool chosen = m_hasInfo;
    const PlacePoi info = m_info;
    const PlaceAddressDetail detail = m_infoDetail;
    backAction();
    if (!callback)
        return;
    auto place = std::make_shared<PelmoAddressModel>();
    // The receiver gets a model even when nothing is chosen, and must look at its fields to tell.
    if (chosen) {
        place->adName = info.name;
        place->addr = info.address;
        place->city = detail.city;
        place->street = detail.streetName;
        place->stNum = detail.streetNumber;
        place->prov = detail.province;
        place->dist = detail.district;
        // Six decimals keep the position to about a tenth of a metre: 31.2304161 becomes
        // "31.230416".
        place->pointx = QString::asprintf("%f", info.coordinate.latitude());
        place->pointy = QString::asprintf("%f", info.coordinate.longitude());
    }
    callback(QVariant::fromValue(place));
}

void CRMNavigationPlaceMapViewController::modifyAction()
{
    m_pickMode = true;
    // Shown before any layout, because layoutViews takes the map's height from whether the list is
    // hidden.
    m_tableView->show();
    addSearchBar();
    QPointer<CRMNavigationPlaceMapViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [self] {
        if (self)
            self->makeSureAction();
    });
    layoutViews();
    locate();
}

// Reads *m_address, so it may be called only while an address is set.
QWidget *CRMNavigationPlaceMapViewController::makeCallout()
{
    QWidget *content = ShowPlaceMapViewController::makeCallout(ShowPlaceMapViewController::calloutWidth(this), 15, 15, *m_address, this, [this] { navAction(); });
    content->setObjectName(QStringLiteral("navigationCallout"));
    return content;
}

ActionSheet *CRMNavigationPlaceMapViewController::navAction()
{
    if (!m_address)
        return nullptr;
    auto *sheet = new ActionSheet(QStringLiteral("导航到 %1 的位置 ").arg(m_address->addrDescription()),
                                  QStringLiteral("取消"));
    // Only applications the desktop can open are offered.
    const auto opener = UrlOpener::shared();
    if (opener->canOpenScheme(QStringLiteral("baidumap")))
        sheet->addButton(QStringLiteral("百度地图"));
    if (opener->canOpenScheme(QStringLiteral("geo")))
        sheet->addButton(QStringLiteral("苹果地图"));
    QPointer<CRMNavigationPlaceMapViewController> self(this);
    // The choice is matched by title, since a button's position depends on which applications are
    // present: with only "geo" available, "苹果地图" is the first button.
    sheet->setHandler([self](int, const QString &title) {
        if (!self || !self->m_address)
            return;
        if (title == QStringLiteral("百度地图"))
            self->handOffToBaidu();
        else if (title == QStringLiteral("苹果地图"))
            UrlOpener::shared()->openUrl(ShowPlaceMapViewController::geoUrl(*self->m_address));
    });
    sheet->show(this);
    return sheet;
}

void CRMNavigationPlaceMapViewController::handOffToBaidu()
{
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<CRMNavigationPlaceMapViewController> self(this);
    // Held on its own, so the directions lead to the place that was tapped even if m_address
    // changes or the screen closes while the position is sought.
    const PelmoAddressModelPtr place = m_address;
    auto answered = std::make_shared<bool>(false);
    NSMapUtil::getUserLocation([self, place, answered](ReverseGeoCodeResultPtr, bool, MapLocationFixPtr fix) {
        // Only the first answer counts; no hand-off without a fix.
        if (std::exchange(*answered, true))
            return;
        if (self)
            ProgressHUD::hideAllHUDsForView(self, true);
        if (!fix || !fix->coordinate.isValid()) {
            qCInfo(lcAddressMap) << "no position: the directions hand-off is not made";
            return;
        }
        UrlOpener::shared()->openUrl(baiduDirectionUrl(fix->coordinate, *place));
    });
}

int CRMNavigationPlaceMapViewController::numberOfRowsInSection(TableView *tableView, int)
{
    // Both tables use this object as data source and delegate, so the table passed in decides
    // which list is meant.
    return int(tableView == m_resultsTable ? m_searchDatas.size() : m_pois.size());
}

TableViewCell *CRMNavigationPlaceMapViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (tableView == m_resultsTable) {
        auto *cell = static_cast<SearchPlaceResultTableViewCell *>(
            tableView->dequeueReusableCell(SearchPlaceResultTableViewCell::identifier()));
        // value() yields an empty place for a row beyond the list, where at() would assert.
        const PlacePoi place = m_searchDatas.value(indexPath.row);
        cell->name()->setText(place.name);
        cell->address()->setText(place.address);
        return cell;
    }
    auto *cell = static_cast<PlacePoiCell *>(tableView->dequeueReusableCell(PlacePoiCell::identifier()));
    cell->configure(m_pois.value(indexPath.row), indexPath.row == 0, indexPath.row == m_selectRow);
    return cell;
}

int CRMNavigationPlaceMapViewController::heightForRow(TableView *, const IndexPath &)
{
    return kRowHeight;
}

void CRMNavigationPlaceMapViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    // The table's own selection is dropped at once; the lasting mark is the check mark drawn from
    // m_selectRow.
    tableView->deselectRow(indexPath, true);
    if (tableView == m_resultsTable)
        chooseSearchResult(indexPath.row);
    else
        choose(indexPath.row);
}

/*
 * Adds a fixed centre pin and a keyword search to the base place picker. A drag plays a short pin
 * animation and then reverse-geocodes the point under the pin, while a tapped suggestion moves the
 * map and geocodes its own coordinate. Both answers come back through search(), which refills the
 * base list and marks a row. The object serves two tables, so the table methods compare the table
 * pointer first and hand the rest to the base class. Lookup callbacks hold a QPointer because an
 * answer can arrive after the screen is gone.
 */
#include "GetAndSearchPlaceMapViewController.h"

#include "PlaceImages.h"
#include "PlacePoiCell.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MapView.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QSequentialAnimationGroup>

namespace {
constexpr int kAnimationMs = 200;
}

GetAndSearchPlaceMapViewController::GetAndSearchPlaceMapViewController(QWidget *parent)
    : GetPlaceMapViewController(parent)
{
}

GetAndSearchPlaceMapViewController::~GetAndSearchPlaceMapViewController()
{
    // The table is a child widget and is deleted only later, in QWidget's destructor, when the
    // data source and delegate parts of this object no longer exist.
    if (m_resultsTable) {
        m_resultsTable->setDataSource(nullptr);
        m_resultsTable->setDelegate(nullptr);
    }
}

void GetAndSearchPlaceMapViewController::viewDidLoad()
{
    m_searchDatas.clear();
    // The base call creates m_mapView, the parent of the pictures below, and sets its own title,
    // so it has to run before both steps.
    GetPlaceMapViewController::viewDidLoad();
    navigationItem()->setTitle(m_titleStr.isEmpty() ? QStringLiteral("位置") : m_titleStr);

    auto makeImage = [this](const QString &name) {
        auto *view = new ImageView(m_mapView);
        view->setPixmap(PlaceImages::pixmap(name));
        view->resize(PlaceImages::pixmap(name).deviceIndependentSize().toSize());
        // Without this a drag that starts on a picture would land on the picture instead of the
        // map.
        view->setAttribute(Qt::WA_TransparentForMouseEvents);
        return view;
    };
    m_localShadow = makeImage(QStringLiteral("map_pin_shadow"));
    m_localJump = makeImage(QStringLiteral("map_pin"));
    m_localCenter = makeImage(QStringLiteral("map_center"));
    // mapRegionDidChange() casts the shadow's effect back to this exact type without a check, so
    // the two must be changed together.
    m_localShadow->setGraphicsEffect(new QGraphicsOpacityEffect(m_localShadow));

    m_searchBar = new SearchBar(this);
    m_searchBar->setPlaceholder(QStringLiteral("搜索地点"));
    m_searchBar->setCancelButtonTitle(QStringLiteral("取消"));
    m_searchBar->setBeginEditingHandler([this] { setSearchMode(true); });
    m_searchBar->setCancelButtonHandler([this] { setSearchMode(false); });
    m_searchBar->setTextChangedHandler([this](const QString &) { textChanged(); });
    m_searchBar->setSearchButtonHandler([this](const QString &) { textChanged(); });

    m_resultsTable = new TableView(TableView::Style::Plain, this);
    m_resultsTable->setRowHeight(PlacePoiCell::rowHeight());
    m_resultsTable->registerCell(SearchPlaceResultTableViewCell::identifier(),
                                 [] { return new SearchPlaceResultTableViewCell(); });
    m_resultsTable->setDataSource(this);
    m_resultsTable->setDelegate(this);
    m_resultsTable->hide();
    // The base class already ran a layout pass before these views existed; this one places them.
    layoutViews();
}

void GetAndSearchPlaceMapViewController::layoutViews()
{
    GetPlaceMapViewController::layoutViews();
    // Still null when the base viewDidLoad() calls this override.
    if (!m_searchBar)
        return;
    m_searchBar->setGeometry(0, 0, width(), 44);
    if (m_mapView) {
        // Each picture stands on the map's centre, its foot on the point.
        const QPoint centre(m_mapView->width() / 2, m_mapView->height() / 2);
        // On a map 320 wide and 218 high the centre is (160, 109), so a 20 by 30 picture goes to
        // (150, 79) and its foot lies at y 109, the height geocodeUnderPin() reads through
        // kPinPointY.
        for (ImageView *view : {m_localShadow.data(), m_localJump.data(), m_localCenter.data()}) {
            // While the pin is animated its geometry belongs to the animation, so a resize leaves
            // it alone.
            if (!m_pinRising || view != m_localJump)
                view->move(centre.x() - view->width() / 2, centre.y() - view->height());
        }
    }
    m_resultsTable->setGeometry(0, 44, width(), qMax(0, height() - 44));
    m_searchBar->raise();
}

// Unlike the base version this one accepts a null result: the pins go and a custom confirm button
// may appear, but the list and m_result stay as they were.
void GetAndSearchPlaceMapViewController::search(ReverseGeoCodeResultPtr result)
{
    if (m_mapView)
        m_mapView->removeAllPins();
    m_itemPin = -1;
    // beginSearch() sends no keyword until this has been set once.
    if (result)
        m_result = result;
    // The button is set up once. From then on m_hasGet makes a row tap only mark the row, where
    // the base class would otherwise finish the screen at once.
    if (!m_hasGet) {
        if (!m_rightBtnTitle.isEmpty()) {
            UIViewControllerPelmo::setRightBtn(this, m_rightBtnTitle, [this] { finishAction(); });
            m_hasGet = true;
        } else {
            if (!result)
                return;
            UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发送"), [this] { finishAction(); });
            m_hasGet = true;
        }
    }
    if (!result)
        return;
    fillPois(result);
    // fillPois() has just cleared the mark. Marking a row again fills m_info, so the confirm
    // button has a place to return even without a tap.
    markRow(attachedRow());
}

void GetAndSearchPlaceMapViewController::mapRegionDidChange(bool animated)
{
    // An animated change starts neither the pin movement nor a lookup.
    if (animated || !m_mapView || !m_localJump || !m_localShadow)
        return;
    // The pin rises and the shadow fades, then both come back while the
    // point under the pin is looked up.
    const QRect rest = m_localJump->geometry();
    m_pinRising = true;
    auto *effect = static_cast<QGraphicsOpacityEffect *>(m_localShadow->graphicsEffect());
    auto *rise = new QPropertyAnimation(m_localJump, "geometry", this);
    rise->setDuration(kAnimationMs);
    rise->setEndValue(rest.translated(0, -20));
    auto *fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(kAnimationMs);
    fade->setEndValue(0.0);
    QPointer<GetAndSearchPlaceMapViewController> self(this);
    // The effect is captured as a plain pointer. It belongs to the shadow, which is a child of the
    // same map as the pin, so the check on the pin also covers the effect.
    connect(rise, &QPropertyAnimation::finished, this, [self, rest, effect] {
        if (!self || !self->m_localJump)
            return;
        auto *fall = new QPropertyAnimation(self->m_localJump, "geometry", self);
        fall->setDuration(kAnimationMs);
        fall->setEndValue(rest);
        QObject::connect(fall, &QPropertyAnimation::finished, self, [self] {
            if (self)
                self->m_pinRising = false;
        });
        fall->start(QAbstractAnimation::DeleteWhenStopped);
        auto *show = new QPropertyAnimation(effect, "opacity", self);
        show->setDuration(kAnimationMs);
        show->setEndValue(1.0);
        show->start(QAbstractAnimation::DeleteWhenStopped);
        // The lookup starts as the pin begins to fall, so its answer may come before or after the
        // pin lands.
        self->geocodeUnderPin();
    });
    rise->start(QAbstractAnimation::DeleteWhenStopped);
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void GetAndSearchPlaceMapViewController::geocodeUnderPin()
{
    if (!m_mapView)
        return;
    const QGeoCoordinate point = m_mapView->convertPointToCoordinate(QPointF(width() / 2.0, kPinPointY));
    QPointer<GetAndSearchPlaceMapViewController> self(this);
    // A failed lookup brings no result and leaves the current list standing.
    NSMapUtil::search([self](const QList<PlacePoi> &, ReverseGeoCodeResultPtr result) {
        if (self && result)
            self->search(result);
    }, point);
}

void GetAndSearchPlaceMapViewController::setSearchMode(bool on)
{
    // beginSearch() asks for search mode on each text change, so repeated calls must cost nothing.
    if (m_searchMode == on)
        return;
    m_searchMode = on;
    m_searchBar->setShowsCancelButton(on);
    if (on) {
        m_resultsTable->show();
        m_resultsTable->raise();
        m_searchBar->raise();
    } else {
        m_resultsTable->hide();
        m_searchBar->resignFirstResponder();
    }
}

void GetAndSearchPlaceMapViewController::textChanged()
{
    // A request may still be running for the old text. Unless the flag is cleared, beginSearch()
    // would return early and the new text would never be looked up.
    m_searching = false;
    m_searchDatas.clear();
    beginSearch();
}

void GetAndSearchPlaceMapViewController::beginSearch()
{
    setSearchMode(true);
    m_resultsTable->reloadData();
    if (!m_result || m_searching)
        return;
    m_searching = true;
    // Typing "a" and then "ab" gives generations 1 and 2. The answer to 1 then finds 2 and is
    // dropped before it touches m_searching, which by now belongs to the second request.
    const quint64 generation = ++m_searchGeneration;
    QPointer<GetAndSearchPlaceMapViewController> self(this);
    NSMapUtil::search([self, generation](const QList<PlacePoi> &places, ReverseGeoCodeResultPtr) {
        if (!self || generation != self->m_searchGeneration)
            return;
        self->m_searching = false;
        // Places are added to what is there; textChanged() empties the list beforehand,
        // beginSearch() itself does not.
        self->m_searchDatas.append(places);
        self->m_resultsTable->reloadData();
    }, PlaceSearch::wholeCountry(), m_searchBar->text());
}

int GetAndSearchPlaceMapViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    if (tableView == m_resultsTable)
        return m_searchDatas.size();
    return GetPlaceMapViewController::numberOfRowsInSection(tableView, section);
}

TableViewCell *GetAndSearchPlaceMapViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (tableView != m_resultsTable)
        return GetPlaceMapViewController::cellForRow(tableView, indexPath);
    auto *cell = static_cast<SearchPlaceResultTableViewCell *>(
        tableView->dequeueReusableCell(SearchPlaceResultTableViewCell::identifier()));
    // value() gives an empty place for a row outside the list, so a stale row index shows a blank
    // cell.
    const PlacePoi poi = m_searchDatas.value(indexPath.row);
    cell->name()->setText(poi.name);
    cell->address()->setText(poi.address);
    return cell;
}

void GetAndSearchPlaceMapViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    if (tableView == m_resultsTable) {
        tableView->deselectRow(indexPath, true);
        chooseSearchResult(indexPath.row);
        return;
    }
    // The base call marks the row and, while no confirm button has been set up, also finishes the
    // screen.
    GetPlaceMapViewController::didSelectRow(tableView, indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_pois.size())
        moveMapTo(m_pois[indexPath.row].coordinate);
}

void GetAndSearchPlaceMapViewController::chooseSearchResult(int row)
{
    if (row < 0 || row >= m_searchDatas.size())
        return;
    const PlacePoi poi = m_searchDatas[row];
    QPointer<GetAndSearchPlaceMapViewController> self(this);
    NSMapUtil::search([self](const QList<PlacePoi> &, ReverseGeoCodeResultPtr result) {
        if (self && result)
            self->search(result);
    }, poi.coordinate);
    setSearchMode(false);
    // This asks for an animated move, which mapRegionDidChange() ignores, so the list is refilled
    // by the lookup above, on the place's own coordinate.
    moveMapTo(poi.coordinate);
}

/*
 * Draws a pannable, zoomable map and converts between coordinates, map points and widget points.
 * The region shown is held as just a centre coordinate and a zoom level, and pins and lines are
 * projected from these at each paint, so they need no update when the map moves. The open callout
 * is a real child widget, so placeCallout has to move it by hand. Code that sets the region ends
 * in changed(), which places the callout, schedules a repaint and then emits the signal; a mouse
 * drag skips the signal until the button is released.
 */
#include "MapView.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QWheelEvent>
#include <QtMath>

namespace {

constexpr double kWorldPoints = 256.0 * (1 << 20);
constexpr double kEarthCircumference = 40075016.686;
constexpr double kMaxLatitude = 85.05112878;

// At this latitude the Mercator y reaches the edge of a square world. Without the limit, the
// tangent and 1/cos in the projection would run off towards infinity at the poles.
double clampLatitude(double lat)
{
    return qBound(-kMaxLatitude, lat, kMaxLatitude);
}

}  // namespace

// The fixed starting centre keeps m_center valid, so projecting and painting work before a caller
// sets a region.
MapView::MapView(QWidget *parent) : QWidget(parent), m_center(31.2304, 121.4737)
{
    // paintEvent fills the whole rectangle first, so Qt need not erase the background before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(false);
}

MapView::~MapView() = default;

// x grows eastwards from longitude -180 and y grows southwards from the northern limit. Latitude
// 0, longitude 0 gives half the world on both axes, 134217728.
QPointF MapView::mapPointForCoordinate(const QGeoCoordinate &c)
{
    const double lat = qDegreesToRadians(clampLatitude(c.latitude()));
    const double x = (c.longitude() + 180.0) / 360.0 * kWorldPoints;
    const double y = (1.0 - std::log(std::tan(lat) + 1.0 / std::cos(lat)) / M_PI) / 2.0 * kWorldPoints;
    return {x, y};
}

// The inverse projection. A point beyond the left or right edge comes back wrapped into -180 up
// to, but not including, 180: longitude 190 becomes 370, then 10, then -170.
QGeoCoordinate MapView::coordinateForMapPoint(const QPointF &p)
{
    const double lon = p.x() / kWorldPoints * 360.0 - 180.0;
    const double n = M_PI - 2.0 * M_PI * p.y() / kWorldPoints;
    const double lat = qRadiansToDegrees(std::atan(std::sinh(n)));
    double wrapped = std::fmod(lon + 180.0, 360.0);
    // fmod keeps the sign of its input: longitude -190 leaves -10 here, which becomes 350 and so
    // 170.
    if (wrapped < 0)
        wrapped += 360.0;
    return QGeoCoordinate(lat, wrapped - 180.0);
}

// Map points are pixels at level 20, so the factor is 1 there and halves with each level below:
// 0.25 at level 18.
double MapView::scale() const
{
    return std::pow(2.0, m_zoom - 20.0);
}

// Mercator stretches everything by 1/cos(latitude), so a point covers less ground away from the
// equator: at level 18 about 0.6 m on the equator and 0.3 m at 60 degrees. The value holds for the
// centre's latitude and is an approximation elsewhere in the view.
double MapView::metresPerPoint() const
{
    return kEarthCircumference * std::cos(qDegreesToRadians(m_center.latitude())) / (256.0 * std::pow(2.0, m_zoom));
}

QPointF MapView::convertCoordinateToPoint(const QGeoCoordinate &coordinate) const
{
    const QPointF d = (mapPointForCoordinate(coordinate) - mapPointForCoordinate(m_center)) * scale();
    return QPointF(width() / 2.0, height() / 2.0) + d;
}

QGeoCoordinate MapView::convertPointToCoordinate(const QPointF &point) const
{
    const QPointF d = (point - QPointF(width() / 2.0, height() / 2.0)) / scale();
    return coordinateForMapPoint(mapPointForCoordinate(m_center) + d);
}

QRectF MapView::convertRectToMapRect(const QRectF &rect) const
{
    const QPointF origin = mapPointForCoordinate(convertPointToCoordinate(rect.topLeft()));
    return QRectF(origin, rect.size() / scale());
}

QRectF MapView::visibleMapRect() const
{
    return convertRectToMapRect(QRectF(rect()));
}

// The height of the rectangle has no part in the zoom. An empty or negative rectangle is ignored,
// which also keeps the division below from meeting a zero width.
void MapView::setVisibleMapRect(const QRectF &mapRect, bool animated)
{
    if (!mapRect.isValid())
        return;
    // A view 400 points wide showing 1600 map points gets 20 + log2(0.25) = 18. A view with no
    // width yet keeps its zoom and just takes the new centre.
    if (width() > 0)
        m_zoom = qBound(kMinZoomLevel, 20.0 + std::log2(width() / mapRect.width()), kMaxZoomLevel);
    m_center = coordinateForMapPoint(mapRect.center());
    changed(animated);
}

void MapView::setZoomLevel(double level, bool animated)
{
    m_zoom = qBound(kMinZoomLevel, level, kMaxZoomLevel);
    changed(animated);
}

void MapView::setCenterCoordinate(const QGeoCoordinate &coordinate, bool animated)
{
    if (!coordinate.isValid())
        return;
    m_center = coordinate;
    changed(animated);
}

int MapView::addPin(const Pin &pin)
{
    // Ids count up from 1 and are not reused after a removal, so -1 can stand for no pin.
    Entry entry{m_nextId++, pin};
    if (entry.pin.calloutView) {
        // Making the callout a child gives the map its ownership and puts it in the widget
        // coordinates placeCallout uses. It stays hidden until its pin is selected.
        entry.pin.calloutView->setParent(this);
        entry.pin.calloutView->hide();
    }
    m_pins.append(entry);
    update();
    return entry.id;
}

void MapView::removePin(int id)
{
    for (int i = 0; i < m_pins.size(); ++i) {
        if (m_pins[i].id != id)
            continue;
        // Deleted later, not at once, because the removal may be triggered from one of the
        // callout's own event handlers.
        if (m_pins[i].pin.calloutView)
            m_pins[i].pin.calloutView->deleteLater();
        m_pins.removeAt(i);
        if (m_selected == id)
            m_selected = -1;
        update();
        return;
    }
}

void MapView::addPolyline(const Polyline &polyline)
{
    m_polylines.append(polyline);
    update();
}

void MapView::removeAllPolylines()
{
    m_polylines.clear();
    update();
}

void MapView::removeAllPins()
{
    for (const Entry &e : std::as_const(m_pins))
        if (e.pin.calloutView)
            e.pin.calloutView->deleteLater();
    m_pins.clear();
    m_selected = -1;
    update();
}

QList<int> MapView::pinIds() const
{
    QList<int> ids;
    for (const Entry &e : m_pins)
        ids.append(e.id);
    return ids;
}

// The pointer leads into the pin list, so use it at once: adding or removing pins can invalidate
// it.
const MapView::Pin *MapView::pin(int id) const
{
    for (const Entry &e : m_pins)
        if (e.id == id)
            return &e.pin;
    return nullptr;
}

// Hides every callout first, then lets placeCallout show the one selected. An unknown id counts as
// -1, so passing the result of a missed hit test closes the open callout.
void MapView::selectPin(int id)
{
    for (const Entry &e : std::as_const(m_pins))
        if (e.pin.calloutView)
            e.pin.calloutView->hide();
    m_selected = pin(id) ? id : -1;
    placeCallout();
    update();
}

void MapView::setShowsUserLocation(bool shows)
{
    m_showsUser = shows;
    update();
}

// An invalid coordinate is stored too and makes the dot disappear. While tracking is on, a valid
// one also becomes the centre. The region signal goes out in either case, even if the centre
// stayed put.
void MapView::setUserLocation(const QGeoCoordinate &coordinate, double accuracyMetres)
{
    m_user = coordinate;
    m_userAccuracy = accuracyMetres;
    if (m_tracking != 0 && coordinate.isValid())
        m_center = coordinate;
    changed(true);
}

void MapView::setUserTrackingMode(int mode)
{
    m_tracking = mode;
    // Centres at once on a position already known; otherwise the next setUserLocation does it.
    if (m_tracking != 0 && m_user.isValid())
        setCenterCoordinate(m_user, true);
}

// The callout is moved before the signal, so listeners find it in place. `animated` is handed on
// to them and does not alter how the map itself moves.
void MapView::changed(bool animated)
{
    placeCallout();
    update();
    emit regionDidChange(animated);
}

// Centres the callout above the selected pin with a gap of 4 points. For a default pin at (200,
// 300) and a callout of 100 x 40, x is 200 - 50 = 150 and y is 300 - 15 - 40 - 4 = 241. A pin that
// may not show a callout can still be selected.
void MapView::placeCallout()
{
    const Pin *p = pin(m_selected);
    if (!p || !p->calloutView || !p->canShowCallout)
        return;
    QWidget *callout = p->calloutView;
    callout->adjustSize();
    const QPointF at = convertCoordinateToPoint(p->coordinate) + p->centerOffset;
    const int pinHeight = p->image.isNull() ? 30 : int(p->image.deviceIndependentSize().height());
    callout->move(int(at.x() - callout->width() / 2.0), int(at.y() - pinHeight / 2.0 - callout->height() - 4));
    callout->show();
    callout->raise();
}

int MapView::pinAt(const QPointF &point) const
{
    // Runs from the last pin to the first because later pins are painted over earlier ones: where
    // two overlap, the one on top is hit.
    for (int i = m_pins.size() - 1; i >= 0; --i) {
        const Pin &p = m_pins[i].pin;
        // The 20 x 30 box is centred on the same point as the drawn default pin, whose foot is 15
        // points below it. Keep the two in step when changing the pin's shape.
        const QSizeF size = p.image.isNull() ? QSizeF(20, 30) : p.image.deviceIndependentSize();
        QRectF box(QPointF(), size);
        box.moveCenter(convertCoordinateToPoint(p.coordinate) + p.centerOffset);
        if (box.contains(point))
            return m_pins[i].id;
    }
    return -1;
}

void MapView::resizeEvent(QResizeEvent *event)
{
    // The centre stays in the middle of the widget, so a new size shifts every projected point and
    // the callout must follow.
    QWidget::resizeEvent(event);
    placeCallout();
}

void MapView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0xF2, 0xEF, 0xE9));

    // The tile grid of the zoom shown: one line per 256 points.
    const double s = scale();
    // The step reduces to 256 * 2^(20 - floor(zoom)) map points. At levels 18 and 18.5 it is 1024,
    // drawn 256 and about 362 points apart, so lines spread as the zoom grows and double in number
    // at the next whole level.
    const double step = 256.0 / s / std::pow(2.0, std::floor(m_zoom) - m_zoom);
    const QRectF visible = visibleMapRect();
    painter.setPen(QPen(QColor(0xDD, 0xD8, 0xCE), 1));
    // Starting at a multiple of the step ties the lines to the world instead of the widget, so the
    // grid moves along with a drag.
    for (double x = std::floor(visible.left() / step) * step; x <= visible.right(); x += step) {
        const double wx = (x - visible.left()) * s;
        painter.drawLine(QPointF(wx, 0), QPointF(wx, height()));
    }
    for (double y = std::floor(visible.top() / step) * step; y <= visible.bottom(); y += step) {
        const double wy = (y - visible.top()) * s;
        painter.drawLine(QPointF(0, wy), QPointF(width(), wy));
    }

    for (const Polyline &line : std::as_const(m_polylines)) {
        QPolygonF points;
        // An invalid coordinate is left out and its neighbours are joined directly.
        for (const QGeoCoordinate &c : line.coordinates)
            if (c.isValid())
                points << convertCoordinateToPoint(c);
        painter.setPen(QPen(line.strokeColor, line.lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawPolyline(points);
    }

    if (m_showsUser && m_user.isValid()) {
        const QPointF at = convertCoordinateToPoint(m_user);
        // Accuracy in metres becomes widget points: 20 m at level 18 on the equator is about 33. A
        // radius up to 8 is not drawn, as the dot of radius 7 would cover nearly all of it.
        const double radius = m_userAccuracy / metresPerPoint();
        if (radius > 8) {
            painter.setPen(QPen(QColor(0x3C, 0x76, 0xDE, 120), 1));
            painter.setBrush(QColor(0x3C, 0x76, 0xDE, 40));
            painter.drawEllipse(at, radius, radius);
        }
        painter.setPen(QPen(Qt::white, 2));
        painter.setBrush(QColor(0x3C, 0x76, 0xDE));
        painter.drawEllipse(at, 7, 7);
    }

    for (const Entry &e : std::as_const(m_pins)) {
        // A place given out of range (latitude and longitude swapped) has
        // no point on the map: nothing is drawn for it.
        if (!e.pin.coordinate.isValid())
            continue;
        const QPointF at = convertCoordinateToPoint(e.pin.coordinate) + e.pin.centerOffset;
        if (!e.pin.image.isNull()) {
            QRectF box(QPointF(), e.pin.image.deviceIndependentSize());
            box.moveCenter(at);
            painter.drawPixmap(box.topLeft(), e.pin.image);
            continue;
        }
        // The default pin: a red head on a stem, its foot half its height below `at`.
        const QPointF foot = at + QPointF(0, 15);
        painter.setPen(QPen(QColor(0x80, 0x10, 0x10), 2));
        painter.drawLine(foot, foot - QPointF(0, 16));
        painter.setPen(QPen(QColor(0x80, 0x10, 0x10), 1));
        painter.setBrush(QColor(0xE0, 0x30, 0x30));
        // The head reaches from 15 to 29 points above the foot and so overlaps the top of the
        // 16-point stem.
        painter.drawEllipse(foot - QPointF(0, 22), 7, 7);
    }

    // Scale bar: a round length near 80 points.
    const double mpp = metresPerPoint();
    // Picks the largest of 1, 2, 5 or 10 times a power of ten that fits in 80 points. At 0.6 m per
    // point the target is 48 m and the power 10, so 20 m fits, 50 m does not, and the bar is about
    // 33 points long.
    const double target = mpp * 80.0;
    const double magnitude = std::pow(10.0, std::floor(std::log10(target)));
    double metres = magnitude;
    for (double m : {2.0, 5.0, 10.0})
        if (magnitude * m <= target)
            metres = magnitude * m;
    const double length = metres / mpp;
    const QPointF base(12, height() - 14);
    painter.setPen(QPen(QColor(0x44, 0x44, 0x44), 2));
    painter.drawLine(base, base + QPointF(length, 0));
    painter.drawLine(base, base - QPointF(0, 5));
    painter.drawLine(base + QPointF(length, 0), base + QPointF(length, -5));
    const QString label = metres >= 1000 ? QStringLiteral("%1 公里").arg(metres / 1000.0) : QStringLiteral("%1 米").arg(metres);
    QFont font = painter.font();
    font.setPixelSize(11);
    painter.setFont(font);
    painter.drawText(base + QPointF(4, -6), label);
}

void MapView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(event);
    m_pressed = true;
    m_dragging = false;
    m_pressPos = event->position();
    // The drag is computed from the centre at the press, not from the previous move, so rounding
    // does not build up over many events.
    m_pressCenter = m_center;
}

void MapView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    const QPointF delta = event->position() - m_pressPos;
    // Movement below 3 points still counts as a click, so a slightly unsteady hand can select a
    // pin.
    if (!m_dragging && delta.manhattanLength() < 3)
        return;
    m_dragging = true;
    // The centre moves against the mouse, which keeps the ground under the pointer. The region
    // signal waits for the release, so listeners are not called at every move.
    m_center = coordinateForMapPoint(mapPointForCoordinate(m_pressCenter) - delta / scale());
    placeCallout();
    update();
}

void MapView::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_pressed)
        return;
    m_pressed = false;
    if (m_dragging) {
        m_dragging = false;
        changed(false);
        return;
    }
    const int hit = pinAt(event->position());
    // A click on empty map closes an open callout; with nothing selected it does nothing.
    if (hit >= 0 || m_selected >= 0)
        selectPin(hit);
}

void MapView::wheelEvent(QWheelEvent *event)
{
    // A usual wheel notch is 120 units and moves one level. The division drops the remainder, so
    // an event below 120 leaves the zoom alone. Zooming keeps the centre, not the point under the
    // cursor.
    const int steps = event->angleDelta().y() / 120;
    if (steps == 0)
        return;
    m_zoom = qBound(kMinZoomLevel, m_zoom + steps, kMaxZoomLevel);
    changed(false);
}

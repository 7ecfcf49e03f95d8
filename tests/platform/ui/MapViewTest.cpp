// The map canvas: coordinate and point conversions, visible rectangles and
// the region events that tell code changes from drags.

#include "ScreenTestFixture.h"

#include "ui/MapView.h"

#include <QApplication>
#include <QSignalSpy>
#include <QWheelEvent>

TEST(MapViewTest, PointAndCoordinateRoundTrips)
{
    MapView map;
    map.resize(375, 218);
    map.setCenterCoordinate(QGeoCoordinate(30.2741, 120.1551));
    EXPECT_DOUBLE_EQ(map.zoomLevel(), 18);
    const QPointF centre = map.convertCoordinateToPoint(map.centerCoordinate());
    EXPECT_NEAR(centre.x(), 187.5, 1e-6);
    EXPECT_NEAR(centre.y(), 109, 1e-6);
    for (const QPointF p : {QPointF(0, 0), QPointF(375, 218), QPointF(187.5, 109), QPointF(12.25, 200.5)}) {
        const QPointF back = map.convertCoordinateToPoint(map.convertPointToCoordinate(p));
        EXPECT_NEAR(back.x(), p.x(), 1e-4);
        EXPECT_NEAR(back.y(), p.y(), 1e-4);
    }
    // East is right and north is up; at zoom 18 a point spans about half a metre here.
    const QGeoCoordinate east = map.convertPointToCoordinate(QPointF(287.5, 109));
    EXPECT_GT(east.longitude(), 120.1551);
    EXPECT_NEAR(map.centerCoordinate().distanceTo(east), 100 * map.metresPerPoint(), 0.5);
    EXPECT_GT(map.convertPointToCoordinate(QPointF(187.5, 0)).latitude(), 30.2741);
    EXPECT_NEAR(map.metresPerPoint(), 0.516, 0.01);
}

TEST(MapViewTest, VisibleRectangleMovesAPointWhereAsked)
{
    MapView map;
    map.resize(375, 218);
    map.setCenterCoordinate(QGeoCoordinate(31.2304, 121.4737));
    const QGeoCoordinate target(31.2330, 121.4760);
    // The rectangle that puts the target at (187.5, 100) of the view.
    const QPointF p = map.convertCoordinateToPoint(target);
    map.setVisibleMapRect(map.convertRectToMapRect(QRectF(p.x() - 187.5, p.y() - 100, 375, 218)));
    const QPointF now = map.convertCoordinateToPoint(target);
    EXPECT_NEAR(now.x(), 187.5, 1e-3);
    EXPECT_NEAR(now.y(), 100, 1e-3);
    EXPECT_NEAR(map.zoomLevel(), 18, 1e-9);
}

TEST(MapViewTest, RegionEventsTellCodeFromHand)
{
    QWidget window;
    auto *map = new MapView(&window);
    map->resize(375, 300);
    window.resize(375, 300);
    window.show();
    QSignalSpy spy(map, &MapView::regionDidChange);
    map->setCenterCoordinate(QGeoCoordinate(30.27, 120.15), true);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_TRUE(spy.takeFirst().at(0).toBool());

    const QGeoCoordinate before = map->centerCoordinate();
    ScreenTestHelpers::drag(map, QPoint(200, 150), QPoint(100, 150));
    ASSERT_EQ(spy.size(), 1);
    EXPECT_FALSE(spy.takeFirst().at(0).toBool());
    // Dragging left brings the east into view.
    EXPECT_GT(map->centerCoordinate().longitude(), before.longitude());

    QWheelEvent wheel(QPointF(100, 100), map->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(map, &wheel);
    ASSERT_EQ(spy.size(), 1);
    EXPECT_FALSE(spy.takeFirst().at(0).toBool());
    EXPECT_DOUBLE_EQ(map->zoomLevel(), 19);
}

TEST(MapViewTest, PinsAndCallouts)
{
    MapView map;
    map.resize(375, 300);
    auto *callout = new QWidget();
    callout->resize(200, 56);
    MapView::Pin pin;
    pin.coordinate = map.centerCoordinate();
    pin.calloutView = callout;
    const int id = map.addPin(pin);
    map.selectPin(id);
    EXPECT_EQ(map.selectedPin(), id);
    EXPECT_FALSE(callout->isHidden());
    EXPECT_LT(callout->geometry().bottom(), 150);  // above the point
    map.removeAllPins();
    EXPECT_EQ(map.selectedPin(), -1);
    EXPECT_TRUE(map.pinIds().isEmpty());
}

// A place whose latitude and longitude came swapped is out of range: the
// map draws no pin and no line point for it, and nothing undefined.
TEST(MapViewTest, AnOutOfRangePlaceDrawsNothing)
{
    MapView map;
    map.resize(375, 300);
    MapView::Pin pin;
    pin.coordinate = QGeoCoordinate(121.47, 31.23);
    ASSERT_FALSE(pin.coordinate.isValid());
    map.addPin(pin);
    MapView::Polyline line;
    line.coordinates = {map.centerCoordinate(), QGeoCoordinate(121.47, 31.23)};
    map.addPolyline(line);
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
        if (type != QtDebugMsg && type != QtInfoMsg)
            warnings << text;
    });
    const QImage drawn = map.grab().toImage();
    qInstallMessageHandler(previous);
    EXPECT_FALSE(drawn.isNull());
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
}

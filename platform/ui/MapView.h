#pragma once

// A map canvas of our own: Web-Mercator zoom levels over a light grid with a
// scale bar, no tiles. Pins carry an image, a centre offset and an optional
// callout view; the user's position is a dot. Dragging pans, the wheel
// zooms; both report a region change that is not animated, while changes
// made by code with `animated` report an animated one.
//
// Map points are world pixels at zoom level 20 (the world is 256 * 2^20
// points wide), so map rectangles do not depend on the zoom shown.

#include <QColor>
#include <QGeoCoordinate>
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>

class MapView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kDefaultZoomLevel = 18;
    static constexpr double kMinZoomLevel = 3;
    static constexpr double kMaxZoomLevel = 20;

    struct Pin {
        QGeoCoordinate coordinate;
        QString title;
        QPixmap image;          // none: a red pin is drawn
        QPointF centerOffset;   // of the image's centre from the point
        QPointer<QWidget> calloutView;  // owned by the map once added
        bool canShowCallout = true;
    };

    // A line through the coordinates, drawn under the pins.
    struct Polyline {
        QList<QGeoCoordinate> coordinates;
        QColor strokeColor = QColor(0x54, 0x95, 0xF3);
        qreal lineWidth = 3;
    };

    explicit MapView(QWidget *parent = nullptr);
    ~MapView() override;

    double zoomLevel() const { return m_zoom; }
    void setZoomLevel(double level, bool animated = false);
    QGeoCoordinate centerCoordinate() const { return m_center; }
    void setCenterCoordinate(const QGeoCoordinate &coordinate, bool animated = false);

    // Widget point <-> coordinate at the current centre and zoom.
    QPointF convertCoordinateToPoint(const QGeoCoordinate &coordinate) const;
    QGeoCoordinate convertPointToCoordinate(const QPointF &point) const;
    static QPointF mapPointForCoordinate(const QGeoCoordinate &coordinate);
    static QGeoCoordinate coordinateForMapPoint(const QPointF &mapPoint);
    // A widget rectangle in map points, and the map rectangle shown.
    QRectF convertRectToMapRect(const QRectF &rect) const;
    QRectF visibleMapRect() const;
    // Shows the rectangle: its centre in the middle, its width across.
    void setVisibleMapRect(const QRectF &mapRect, bool animated = false);
    // Metres one point spans at the centre.
    double metresPerPoint() const;

    // Pins, by the id addPin returns.
    int addPin(const Pin &pin);
    void removePin(int id);
    void removeAllPins();
    QList<int> pinIds() const;
    const Pin *pin(int id) const;
    // Opens the pin's callout (closing another); -1 closes.
    void selectPin(int id);
    int selectedPin() const { return m_selected; }

    void addPolyline(const Polyline &polyline);
    void removeAllPolylines();
    QList<Polyline> polylines() const { return m_polylines; }

    // The user's position, drawn while shown.
    void setShowsUserLocation(bool shows);
    bool showsUserLocation() const { return m_showsUser; }
    void setUserLocation(const QGeoCoordinate &coordinate, double accuracyMetres = 0);
    QGeoCoordinate userLocation() const { return m_user; }
    void setUserLocationTitle(const QString &title) { m_userTitle = title; }
    QString userLocationTitle() const { return m_userTitle; }
    // 0 none, 1 follow, 2 follow with heading (drawn as follow).
    void setUserTrackingMode(int mode);
    int userTrackingMode() const { return m_tracking; }

signals:
    void regionDidChange(bool animated);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    double scale() const;  // widget points per map point
    void placeCallout();
    void changed(bool animated);
    int pinAt(const QPointF &point) const;

    double m_zoom = kDefaultZoomLevel;
    QGeoCoordinate m_center;
    struct Entry {
        int id;
        Pin pin;
    };
    QList<Entry> m_pins;
    QList<Polyline> m_polylines;
    int m_nextId = 1;
    int m_selected = -1;
    bool m_showsUser = false;
    QGeoCoordinate m_user;
    double m_userAccuracy = 0;
    QString m_userTitle;
    int m_tracking = 0;
    QPointF m_pressPos;
    QGeoCoordinate m_pressCenter;
    bool m_dragging = false;
    bool m_pressed = false;
};

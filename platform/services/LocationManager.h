#pragma once

// Positions of the device and the permission to take them. Positions come
// from Qt Positioning: an NMEA log named in the preference kNmeaLogKey, else
// the system's default source; when none answers, a fixed position from the
// preferences kFixedLatitudeKey / kFixedLongitudeKey.
//
// A desktop program asks no permission: the status is "always" unless the
// preference kAuthorizationKey holds another status (tests and members who
// want no position taken).

#include <QGeoCoordinate>
#include <QObject>
#include <QPointer>
#include <functional>

class QGeoPositionInfoSource;
class QTimer;

class LocationManager : public QObject {
    Q_OBJECT
public:
    enum AuthorizationStatus {
        NotDetermined = 0,
        Restricted = 1,
        Denied = 2,
        AuthorizedAlways = 3,
        AuthorizedWhenInUse = 4,
    };
    static constexpr const char *kAuthorizationKey = "LocationAuthorizationStatus";
    static constexpr const char *kNmeaLogKey = "LocationNmeaLog";
    static constexpr const char *kFixedLatitudeKey = "LocationFixedLatitude";
    static constexpr const char *kFixedLongitudeKey = "LocationFixedLongitude";

    explicit LocationManager(QObject *parent = nullptr);
    ~LocationManager() override;

    static AuthorizationStatus authorizationStatus();
    static bool locationServicesEnabled();
    // Sets the status the member chose (stored).
    static void setAuthorizationStatus(AuthorizationStatus status);

    // Without a stored choice the desktop grants at once.
    void requestAlwaysAuthorization();
    void requestWhenInUseAuthorization();

    void startUpdatingLocation();
    void stopUpdatingLocation();
    bool isUpdating() const { return m_updating; }
    // One position within the time limit; ok false when none came.
    using PositionCallback = std::function<void(bool ok, const QGeoCoordinate &coordinate)>;
    void requestLocation(int timeoutMs, PositionCallback callback);

    QGeoCoordinate lastCoordinate() const { return m_last; }
    // Metres of the last device position; 0 for the fixed position.
    double lastHorizontalAccuracy() const { return m_lastAccuracy; }
    // The fixed position of the preferences; invalid when unset.
    static QGeoCoordinate fixedCoordinate();

signals:
    void didUpdateLocation(const QGeoCoordinate &coordinate);
    void didFail(const QString &error);

private:
    QGeoPositionInfoSource *source();
    void deliver(bool ok, const QGeoCoordinate &coordinate);

    QPointer<QGeoPositionInfoSource> m_source;
    bool m_sourceTried = false;
    bool m_updating = false;
    QGeoCoordinate m_last;
    double m_lastAccuracy = 0;
    QList<PositionCallback> m_waiting;
    QTimer *m_timeout;
};

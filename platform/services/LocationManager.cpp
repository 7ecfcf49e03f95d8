/*
 * Gives out device positions, continuously through didUpdateLocation and one at a time through
 * callbacks. Both routes draw on one position source, set up on first use, and its results pass
 * through deliver(), which records the coordinate, emits the signal and answers the queued
 * requests together. A single-shot timer covers requests the source leaves unanswered by handing
 * deliver() the fixed position from the preferences. The permission is kept in the user defaults
 * and read afresh at each start or request.
 */
#include "LocationManager.h"

#include "foundation/Log.h"
#include "foundation/UserDefaults.h"

#include <QFile>
#include <QGeoPositionInfoSource>
#include <QNmeaPositionInfoSource>
#include <QTimer>

LocationManager::LocationManager(QObject *parent) : QObject(parent), m_timeout(new QTimer(this))
{
    m_timeout->setSingleShot(true);
    connect(m_timeout, &QTimer::timeout, this, [this] {
        // The fixed position doubles as the timeout answer, so a request that timed out can still
        // end with ok true; without one the waiting callbacks get false.
        const QGeoCoordinate fixed = fixedCoordinate();
        m_lastAccuracy = 0;
        deliver(fixed.isValid(), fixed);
    });
}

LocationManager::~LocationManager() = default;

LocationManager::AuthorizationStatus LocationManager::authorizationStatus()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = QString::fromLatin1(kAuthorizationKey);
    if (!defaults.contains(key))
        return AuthorizedAlways;
    // A stored number outside the enum, such as 7, becomes Denied, so an unknown value withholds
    // the position instead of granting it.
    const qint64 value = defaults.integerForKey(key);
    if (value < NotDetermined || value > AuthorizedWhenInUse)
        return Denied;
    return AuthorizationStatus(value);
}

bool LocationManager::locationServicesEnabled()
{
    const AuthorizationStatus status = authorizationStatus();
    return status != Denied && status != Restricted;
}

void LocationManager::setAuthorizationStatus(AuthorizationStatus status)
{
    UserDefaults::standardUserDefaults().setInteger(QString::fromLatin1(kAuthorizationKey), status);
}

void LocationManager::requestAlwaysAuthorization()
{
    if (authorizationStatus() == NotDetermined)
        setAuthorizationStatus(AuthorizedAlways);
}

void LocationManager::requestWhenInUseAuthorization()
{
    if (authorizationStatus() == NotDetermined)
        setAuthorizationStatus(AuthorizedWhenInUse);
}

QGeoCoordinate LocationManager::fixedCoordinate()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString latKey = QString::fromLatin1(kFixedLatitudeKey);
    const QString lonKey = QString::fromLatin1(kFixedLongitudeKey);
    if (!defaults.contains(latKey) || !defaults.contains(lonKey))
        return {};
    const QGeoCoordinate c(defaults.doubleForKey(latKey), defaults.doubleForKey(lonKey));
    return c.isValid() ? c : QGeoCoordinate();
}

QGeoPositionInfoSource *LocationManager::source()
{
    // The flag, not the pointer, marks the attempt: a search that found nothing is not repeated,
    // and the signals are connected only once.
    if (m_sourceTried)
        return m_source;
    m_sourceTried = true;
    const QString log = UserDefaults::standardUserDefaults().stringForKey(QString::fromLatin1(kNmeaLogKey));
    if (!log.isEmpty()) {
        auto *file = new QFile(log, this);
        if (file->open(QIODevice::ReadOnly)) {
            auto *nmea = new QNmeaPositionInfoSource(QNmeaPositionInfoSource::SimulationMode, this);
            nmea->setDevice(file);
            m_source = nmea;
        } else {
            Log::warning(QStringLiteral("location: NMEA log not readable"));
            delete file;
        }
    }
    // Also reached when the log could not be opened, so an unreadable path falls back to the
    // system's source.
    if (!m_source)
        m_source = QGeoPositionInfoSource::createDefaultSource(this);
    if (m_source) {
        connect(m_source, &QGeoPositionInfoSource::positionUpdated, this,
                [this](const QGeoPositionInfo &info) {
                    m_lastAccuracy = info.hasAttribute(QGeoPositionInfo::HorizontalAccuracy)
                        ? info.attribute(QGeoPositionInfo::HorizontalAccuracy)
                        : 0;
                    deliver(info.isValid(), info.coordinate());
                });
        // An error leaves m_waiting alone; queued callbacks still wait for a later position or for
        // the timer.
        connect(m_source, &QGeoPositionInfoSource::errorOccurred, this, [this](QGeoPositionInfoSource::Error) {
            emit didFail(QStringLiteral("position source failed"));
        });
    }
    return m_source;
}

void LocationManager::startUpdatingLocation()
{
    if (!locationServicesEnabled())
        return;
    m_updating = true;
    if (QGeoPositionInfoSource *s = source())
        s->startUpdates();
    else {
        const QGeoCoordinate fixed = fixedCoordinate();
        if (fixed.isValid())
            QTimer::singleShot(0, this, [this, fixed] {
                m_lastAccuracy = 0;
                deliver(true, fixed);
            });
    }
}

void LocationManager::stopUpdatingLocation()
{
    m_updating = false;
    // Reads the member directly, because source() would create a source merely to stop it.
    if (m_source)
        m_source->stopUpdates();
}

void LocationManager::requestLocation(int timeoutMs, PositionCallback callback)
{
    if (!locationServicesEnabled()) {
        if (callback)
            QTimer::singleShot(0, this, [callback] { callback(false, QGeoCoordinate()); });
        return;
    }
    // Requests share one timer and one answer: a second call restarts the timer with its own
    // limit, and the next delivery answers both.
    m_waiting.append(std::move(callback));
    if (QGeoPositionInfoSource *s = source()) {
        s->requestUpdate(timeoutMs);
        m_timeout->start(timeoutMs);
    } else {
        // The zero timeout answers from the event loop, so the callback does not run inside this
        // call.
        m_timeout->start(0);
    }
}

void LocationManager::deliver(bool ok, const QGeoCoordinate &coordinate)
{
    if (ok && coordinate.isValid()) {
        m_last = coordinate;
        emit didUpdateLocation(coordinate);
    }
    if (m_waiting.isEmpty())
        return;
    // Stopping the timer and emptying the list come before the callbacks, since a callback may
    // call requestLocation() again: its new entry and freshly started timer must survive this
    // delivery.
    m_timeout->stop();
    const auto waiting = std::exchange(m_waiting, {});
    for (const PositionCallback &cb : waiting)
        if (cb)
            cb(ok && coordinate.isValid(), coordinate);
}

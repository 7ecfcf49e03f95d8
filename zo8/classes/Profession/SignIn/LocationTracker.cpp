#include "LocationTracker.h"

#include "BackgroundTaskManager.h"
#include "LocationShareModel.h"
#include "LocationTimer.h"

#include "foundation/Log.h"
#include "services/LocationManager.h"

#include <QMutex>

LocationTracker::LocationTracker() : m_shareModel(&LocationShareModel::sharedModel()) {}

LocationTracker::~LocationTracker() = default;

LocationManager *LocationTracker::sharedLocationManager()
{
    static QMutex lock;
    QMutexLocker guard(&lock);
    // Lives as long as the process: every tracker the hub makes shares it.
    static LocationManager *manager = new LocationManager();
    return manager;
}

void LocationTracker::arm()
{
    LocationManager *manager = sharedLocationManager();
    QObject::disconnect(manager, &LocationManager::didUpdateLocation, nullptr, nullptr);
    QObject::connect(manager, &LocationManager::didUpdateLocation, this,
                     [this](const QGeoCoordinate &) { locationManagerDidUpdateLocations(); });
    manager->requestAlwaysAuthorization();
    manager->startUpdatingLocation();
}

void LocationTracker::startLocationTracking()
{
    const LocationManager::AuthorizationStatus status = LocationManager::authorizationStatus();
    if (!LocationManager::locationServicesEnabled() || status == LocationManager::Restricted
        || status == LocationManager::Denied)
        return;
    arm();
}

void LocationTracker::locationManagerDidUpdateLocations()
{
    // While a restart is pending the wake period is already running.
    if (m_shareModel->timer)
        return;
    m_shareModel->bgTask = &BackgroundTaskManager::sharedBackgroundTaskManager();
    m_shareModel->bgTask->beginNewBackgroundTask();
    QPointer<LocationTracker> self(this);
    m_shareModel->timer = LocationTimer::scheduled(kRestartAfterMs, [self] {
        if (self)
            self->restartLocationUpdates();
    });
    if (m_shareModel->delay10Seconds) {
        m_shareModel->delay10Seconds->invalidate();
        m_shareModel->delay10Seconds.reset();
    }
    m_shareModel->delay10Seconds = LocationTimer::scheduled(kStopAfterMs, [self] {
        if (self)
            self->stopLocationDelayBy10Seconds();
    });
}

void LocationTracker::stopLocationDelayBy10Seconds()
{
    sharedLocationManager()->stopUpdatingLocation();
}

void LocationTracker::restartLocationUpdates()
{
    if (m_shareModel->timer) {
        m_shareModel->timer->invalidate();
        m_shareModel->timer.reset();
    }
    arm();
}

void LocationTracker::stopLocationTracking()
{
    Log::debug(QStringLiteral("stopLocationTracking"));
    if (m_shareModel->timer) {
        m_shareModel->timer->invalidate();
        m_shareModel->timer.reset();
    }
    sharedLocationManager()->stopUpdatingLocation();
}

void LocationTracker::applicationEnterBackground()
{
    arm();
    m_shareModel->bgTask = &BackgroundTaskManager::sharedBackgroundTaskManager();
    m_shareModel->bgTask->beginNewBackgroundTask();
}

void LocationTracker::updateLocationToServer()
{
    coCount();
}

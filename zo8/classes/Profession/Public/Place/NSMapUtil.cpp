/*
 * Passes position and search requests on to short-lived operations and keeps the replaceable parts
 * behind them. getUserLocation() settles the permission first, then either starts an operation or
 * gives a notice and answers with a failure. The source, the timer, the reachability test and the
 * notice sit in one shared store filled by the setters, and an empty entry means the built-in
 * behaviour.
 */
#include "NSMapUtil.h"

#include "QVRMapLocationOpeation.h"
#include "QVRMapSearchOperation.h"

#include "Network/NetworkUtil.h"
#include "services/LocationManager.h"
#include "ui/AlertView.h"

#include <QGeoCoordinate>
#include <QTimer>

namespace {

// A device position through LocationManager; its fixed position stands in
// when no device answers within the wait.
class ManagerLocationSource : public MapLocationSource {
public:
    static constexpr int kWaitMs = 3000;
    void start(FixHandler onFix, ErrorHandler onError) override
    {
        m_manager = std::make_unique<LocationManager>();
        // The handler needs the manager for the accuracy. This pointer holds only while the source
        // keeps m_manager, and a second start() replaces that manager.
        LocationManager *manager = m_manager.get();
        m_manager->requestLocation(kWaitMs, [manager, onFix, onError](bool ok, const QGeoCoordinate &coordinate) {
            if (ok) {
                MapLocationFix fix;
                fix.coordinate = coordinate;
                fix.horizontalAccuracy = manager->lastHorizontalAccuracy();
                onFix(fix);
            } else if (onError) {
                onError();
            }
        });
    }
    void stop() override
    {
        // Stopping a source that was never started does nothing.
        if (m_manager)
            m_manager->stopUpdatingLocation();
    }

private:
    std::unique_ptr<LocationManager> m_manager;
};

struct Seams {
    NSMapUtil::SourceFactory factory;
    NSMapUtil::Scheduler scheduler;
    std::function<bool()> reachable;
    std::function<void()> denied;
};

Seams &seams()
{
    // Built on first use, so a setter works even when called during static initialisation.
    static Seams s;
    return s;
}

}  // namespace

MapLocationSource::~MapLocationSource() = default;

void NSMapUtil::setSourceFactory(SourceFactory factory)
{
    seams().factory = std::move(factory);
}

std::unique_ptr<MapLocationSource> NSMapUtil::makeSource()
{
    if (seams().factory)
        return seams().factory();
    return std::make_unique<ManagerLocationSource>();
}

void NSMapUtil::setScheduler(Scheduler scheduler)
{
    seams().scheduler = std::move(scheduler);
}

void NSMapUtil::schedule(int ms, std::function<void()> fire)
{
    if (seams().scheduler)
        return seams().scheduler(ms, std::move(fire));
    QTimer::singleShot(ms, [fire = std::move(fire)] { fire(); });
}

void NSMapUtil::setReachability(std::function<bool()> reachable)
{
    seams().reachable = std::move(reachable);
}

bool NSMapUtil::isReachable()
{
    // A desktop on a wire counts too: only a disconnected network is unreachable.
    return seams().reachable ? seams().reachable() : NetworkUtil::getNetworkStatue();
}

void NSMapUtil::setDeniedNotice(std::function<void()> notice)
{
    seams().denied = std::move(notice);
}

void NSMapUtil::getUserLocation(LocationCallback callback)
{
    // The desktop grants a permission that was never asked for.
    if (LocationManager::authorizationStatus() == LocationManager::NotDetermined)
        LocationManager().requestWhenInUseAuthorization();
    // Read again because the request above may have changed the status.
    const LocationManager::AuthorizationStatus status = LocationManager::authorizationStatus();
    if (status == LocationManager::AuthorizedAlways || status == LocationManager::AuthorizedWhenInUse) {
        QVRMapLocationOpeation::create()->getLocation(std::move(callback));
        return;
    }
    if (seams().denied) {
        seams().denied();
    } else {
        auto *alert = new AlertView(QStringLiteral("定位服务不可用"),
                                    QStringLiteral("打开“定位服务”允许“佩莫”确定你的位置"), QStringLiteral("确定"));
        alert->show();
    }
    // This answer arrives before getUserLocation() returns, so a caller must have its state ready
    // before it asks.
    if (callback)
        callback(nullptr, false, nullptr);
}

void NSMapUtil::search(SearchCallback callback, const QGeoCoordinate &coordinate)
{
    QVRMapSearchOperation::create()->searchWithCoor(coordinate, std::move(callback));
}

void NSMapUtil::search(SearchCallback callback, const QString &city, const QString &key)
{
    // The operation takes the keyword before the city, the reverse of this method. Both are
    // strings, so the compiler would not notice a swap.
    QVRMapSearchOperation::create()->searchWithKeyword(key, city, std::move(callback));
}

void NSMapUtil::search(SearchCallback callback, const QString &city, const QString &key, qint64 pageIndex)
{
    QVRMapSearchOperation::create()->searchWithKeyword(key, city, pageIndex, std::move(callback));
}

float NSMapUtil::getDistance(const QGeoCoordinate &from, const QGeoCoordinate &to)
{
    // distanceTo() gives metres, so 1500 becomes 1.5.
    return float(from.distanceTo(to) / 1000.0);
}

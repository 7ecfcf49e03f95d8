/*
 * Runs one location request from the fix to its address. getLocation lists the operation, starts a
 * source and sets a time-out; onFix then stops the source and, if the network is reachable,
 * searches for the address and reports it. The list and the pending lambdas of the time-out and
 * the search keep the operation alive meanwhile.
 */
#include "QVRMapLocationOpeation.h"

#include "foundation/Log.h"

#include <QTimer>
#include <list>

namespace {
std::list<std::shared_ptr<QVRMapLocationOpeation>> &locationOperations()
{
    static std::list<std::shared_ptr<QVRMapLocationOpeation>> list;
    return list;
}
}  // namespace

std::shared_ptr<QVRMapLocationOpeation> QVRMapLocationOpeation::create()
{
    return std::shared_ptr<QVRMapLocationOpeation>(new QVRMapLocationOpeation());
}

int QVRMapLocationOpeation::waitingCount()
{
    return int(locationOperations().size());
}

void QVRMapLocationOpeation::getLocation(NSMapUtil::LocationCallback callback)
{
    auto self = shared_from_this();
    locationOperations().push_back(self);
    m_callback = std::move(callback);
    m_service = NSMapUtil::makeSource();
    // Weak, because the operation owns the source that is given these lambdas; a shared pointer
    // here could close a cycle.
    std::weak_ptr<QVRMapLocationOpeation> weak = self;
    m_service->start([weak](const MapLocationFix &fix) {
        if (auto op = weak.lock())
            op->onFix(fix);
    }, [weak] {
        // The time-out reports the failure.
        if (auto op = weak.lock())
            op->leave();
    });
    // The time-out holds the operation until it has fired.
    NSMapUtil::schedule(NSMapUtil::kLocationTimeoutMs, [self] { self->onTimeout(); });
}

void QVRMapLocationOpeation::onFix(const MapLocationFix &fix)
{
    if (!m_service)
        return;  // one fix per request
    m_service->stop();
    // Released after the source's own call has returned.
    QTimer::singleShot(0, [service = std::exchange(m_service, nullptr)] {});
    auto self = shared_from_this();
    // The fix is only a reference here and the search may answer later, so its lambda shares a
    // copy.
    auto held = std::make_shared<MapLocationFix>(fix);
    if (!NSMapUtil::isReachable()) {
        m_finish = true;
        if (auto cb = std::exchange(m_callback, nullptr))
            cb(nullptr, false, held);
        leave();
        return;
    }
    NSMapUtil::search([self, held](const QList<PlacePoi> &, ReverseGeoCodeResultPtr result) {
        if (!result) {
            // Nothing from this fix; the time-out reports when it has not yet.
            Log::debug(QStringLiteral("location: reverse geocoding of the fix failed"));
            self->leave();
            return;
        }
        self->m_finish = true;
        if (auto cb = std::exchange(self->m_callback, nullptr))
            cb(result, true, held);
        self->leave();
    }, fix.coordinate);
}

void QVRMapLocationOpeation::onTimeout()
{
    // A fix that has already reported silences the time-out. Otherwise the caller gets a null
    // answer now and, as the operation stays listed, perhaps a real one later, so it must cope
    // with two calls.
    if (m_finish)
        return;
    m_finish = true;
    // The callback stays: a later fix reports a second time.
    if (m_callback)
        m_callback(nullptr, false, nullptr);
}

void QVRMapLocationOpeation::leave()
{
    auto &list = locationOperations();
    for (auto it = list.begin(); it != list.end(); ++it) {
        // The erase invalidates the iterator, so the loop ends at once; an operation no longer
        // listed changes nothing.
        if (it->get() == this) {
            list.erase(it);
            return;
        }
    }
}

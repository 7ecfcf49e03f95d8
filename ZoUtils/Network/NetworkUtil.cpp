/*
 * Answers whether the network is reachable and over which medium, from an override function if one
 * is set, otherwise from Qt's network information. The Qt backend is requested by the first query
 * that needs it.
 */
#include "Network/NetworkUtil.h"

#include "foundation/Dispatch.h"

#include <QMutex>
#include <QNetworkInformation>

#include <atomic>

namespace {
QMutex g_networkUtilLock;
std::function<bool()> g_override;

std::atomic<QNetworkInformation *> g_information{nullptr};
std::atomic<bool> g_loadAsked{false};

// The backend belongs to the main thread: it is loaded there, once. Until it
// is loaded the network counts as reachable.
QNetworkInformation *information()
{
    // The exchange lets one caller only start the load, whichever thread comes first.
    if (!g_loadAsked.exchange(true)) {
        auto load = [] {
            if (QNetworkInformation::loadDefaultBackend())
                g_information = QNetworkInformation::instance();
        };
        // Other threads post the load without waiting, so their first query can still find no
        // backend.
        if (isMainThread())
            load();
        else
            dispatchMainAsync(load);
    }
    return g_information;
}
}  // namespace

bool NetworkUtil::getNetworkStatue()
{
    {
        QMutexLocker locker(&g_networkUtilLock);
        // The override runs with the lock held, so it must not call getNetworkStatue() or
        // setStatusOverride() itself.
        if (g_override)
            return g_override();
    }
    QNetworkInformation *info = information();
    if (!info)
        return true;
    return info->reachability() != QNetworkInformation::Reachability::Disconnected;
}

int NetworkUtil::networkType()
{
    if (!getNetworkStatue())
        return 0;
    QNetworkInformation *info = information();
    if (!info)
        return 0;
    switch (info->transportMedium()) {
    case QNetworkInformation::TransportMedium::WiFi:
        return 1;
    case QNetworkInformation::TransportMedium::Cellular:
        return 2;
    // Any other medium, wired included, also gives 0, so 0 alone does not mean offline.
    default:
        return 0;
    }
}

void NetworkUtil::setStatusOverride(std::function<bool()> status)
{
    QMutexLocker locker(&g_networkUtilLock);
    g_override = std::move(status);
}

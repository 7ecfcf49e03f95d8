/*
 * Keeps one atomic pointer to the registered hub for the whole process, and answers the static
 * shorthands with logged-out values while it is null.
 */
#include "PelmoMainModuleProtocol.h"

#include <atomic>

namespace {
std::atomic<PelmoMainModuleProtocol *> g_hub{nullptr};
}

PelmoMainModuleProtocol::~PelmoMainModuleProtocol()
{
    // The slot is cleared only if it still holds this object, so destroying an old hub after
    // another was registered leaves the newer one.
    PelmoMainModuleProtocol *self = this;
    g_hub.compare_exchange_strong(self, nullptr);
}

PelmoMainModuleProtocol *PelmoMainModuleProtocol::mainModule()
{
    return g_hub.load();
}

void PelmoMainModuleProtocol::setMainModule(PelmoMainModuleProtocol *hub)
{
    g_hub.store(hub);
}

QString PelmoMainModuleProtocol::currentMid()
{
    const PelmoMainModuleProtocol *hub = mainModule();
    if (!hub)
        return QStringLiteral("0");
    const QString mid = hub->mid();
    return mid.isEmpty() ? QStringLiteral("0") : mid;
}

QString PelmoMainModuleProtocol::currentCoId()
{
    const PelmoMainModuleProtocol *hub = mainModule();
    return hub ? hub->coId() : QString();
}

QString PelmoMainModuleProtocol::currentKey()
{
    const PelmoMainModuleProtocol *hub = mainModule();
    return hub ? hub->key() : QString();
}

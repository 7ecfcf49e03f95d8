/*
 * Publishes the live contact store through one atomic pointer that does not own it.
 */
#include "ContactModuleProtocol.h"

#include <atomic>

namespace {
std::atomic<ContactModuleProtocol *> g_contactStore{nullptr};
}  // namespace

ContactModuleProtocol *ContactModuleProtocol::shared()
{
    return g_contactStore.load();
}

void ContactModuleProtocol::setShared(ContactModuleProtocol *store)
{
    g_contactStore.store(store);
}

void ContactModuleProtocol::unsetShared(ContactModuleProtocol *store)
{
    // Comparing and clearing are one atomic step, so a newer store's registration survives an
    // older one's exit.
    g_contactStore.compare_exchange_strong(store, nullptr);
}

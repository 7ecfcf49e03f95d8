/*
 * Keeps one process-wide, non-owning pointer to the contact store in an atomic.
 */
#include "ContactNameLookupProtocol.h"

#include <atomic>

namespace {
std::atomic<ContactNameLookupProtocol *> g_store{nullptr};
}

ContactNameLookupProtocol::~ContactNameLookupProtocol()
{
    ContactNameLookupProtocol *self = this;
    // Clears the pointer only if it still names this store; one registered later stays.
    g_store.compare_exchange_strong(self, nullptr);
}

ContactNameLookupProtocol *ContactNameLookupProtocol::shared()
{
    return g_store.load();
}

void ContactNameLookupProtocol::setShared(ContactNameLookupProtocol *store)
{
    g_store.store(store);
}

/*
 * Keeps the registered attendance routine in one process-wide atomic pointer, without owning it;
 * shared() returns null until setShared() runs.
 */
#include "AttendAutoSignInProtocol.h"

#include <atomic>

namespace {
std::atomic<AttendAutoSignInProtocol *> g_routine{nullptr};
}

AttendAutoSignInProtocol *AttendAutoSignInProtocol::shared()
{
    return g_routine.load();
}

void AttendAutoSignInProtocol::setShared(AttendAutoSignInProtocol *routine)
{
    g_routine.store(routine);
}

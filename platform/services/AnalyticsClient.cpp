/*
 * Holds the process's one client under a mutex: shared() makes a LocalAnalyticsClient while none
 * is set, and setShared() swaps it, leaving earlier callers the client they already hold.
 */
#include "AnalyticsClient.h"

#include "LocalAnalyticsClient.h"

#include <mutex>

namespace {
std::mutex g_analyticsClientLock;
std::shared_ptr<AnalyticsClient> g_analyticsClient;
}

AnalyticsClient::~AnalyticsClient() = default;

std::shared_ptr<AnalyticsClient> AnalyticsClient::shared()
{
    std::lock_guard<std::mutex> guard(g_analyticsClientLock);
    if (!g_analyticsClient)
        g_analyticsClient = std::make_shared<LocalAnalyticsClient>();
    return g_analyticsClient;
}

void AnalyticsClient::setShared(std::shared_ptr<AnalyticsClient> client)
{
    std::lock_guard<std::mutex> guard(g_analyticsClientLock);
    g_analyticsClient = std::move(client);
}

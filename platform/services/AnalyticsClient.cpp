#include "AnalyticsClient.h"

#include "LocalAnalyticsClient.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::shared_ptr<AnalyticsClient> g_shared;
}

AnalyticsClient::~AnalyticsClient() = default;

std::shared_ptr<AnalyticsClient> AnalyticsClient::shared()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_shared)
        g_shared = std::make_shared<LocalAnalyticsClient>();
    return g_shared;
}

void AnalyticsClient::setShared(std::shared_ptr<AnalyticsClient> client)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_shared = std::move(client);
}

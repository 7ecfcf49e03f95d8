/*
 * Hands out the push client under a lock and builds a LocalPushClient when none is set.
 */
#include "PushClient.h"

#include "LocalPushClient.h"

#include <mutex>

namespace {
std::mutex g_pushClientLock;
std::shared_ptr<PushClient> g_pushClient;
}

PushClient::~PushClient() = default;

std::shared_ptr<PushClient> PushClient::shared()
{
    std::lock_guard<std::mutex> guard(g_pushClientLock);
    if (!g_pushClient)
        g_pushClient = std::make_shared<LocalPushClient>();
    return g_pushClient;
}

void PushClient::setShared(std::shared_ptr<PushClient> client)
{
    std::lock_guard<std::mutex> guard(g_pushClientLock);
    // Holders of the old client keep it alive; null makes the next shared() build one.
    g_pushClient = std::move(client);
}

#include "PushClient.h"

#include "LocalPushClient.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::shared_ptr<PushClient> g_shared;
}

PushClient::~PushClient() = default;

std::shared_ptr<PushClient> PushClient::shared()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_shared)
        g_shared = std::make_shared<LocalPushClient>();
    return g_shared;
}

void PushClient::setShared(std::shared_ptr<PushClient> client)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_shared = std::move(client);
}

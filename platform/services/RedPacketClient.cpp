#include "RedPacketClient.h"

#include "LocalRedPacketClient.h"

#include <mutex>

namespace {
std::mutex g_lock;
std::shared_ptr<RedPacketClient> g_shared;
}

RedPacketClient::~RedPacketClient() = default;

std::shared_ptr<RedPacketClient> RedPacketClient::shared()
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_shared)
        g_shared = std::make_shared<LocalRedPacketClient>();
    return g_shared;
}

void RedPacketClient::setShared(std::shared_ptr<RedPacketClient> client)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_shared = std::move(client);
}

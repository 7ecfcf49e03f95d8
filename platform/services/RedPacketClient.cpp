/*
 * Shares one red-packet client under a lock, a LocalRedPacketClient unless another was set. Both
 * envelope screens get a default here that shows nothing and only reports them as unavailable; a
 * subclass overrides them to present real ones.
 */
#include "RedPacketClient.h"

#include "LocalRedPacketClient.h"

#include "foundation/Dispatch.h"

#include <mutex>

namespace {
std::mutex g_redPacketClientLock;
std::shared_ptr<RedPacketClient> g_redPacketClient;
}

RedPacketClient::~RedPacketClient() = default;

std::shared_ptr<RedPacketClient> RedPacketClient::shared()
{
    std::lock_guard<std::mutex> guard(g_redPacketClientLock);
    if (!g_redPacketClient)
        g_redPacketClient = std::make_shared<LocalRedPacketClient>();
    return g_redPacketClient;
}

void RedPacketClient::setShared(std::shared_ptr<RedPacketClient> client)
{
    std::lock_guard<std::mutex> guard(g_redPacketClientLock);
    g_redPacketClient = std::move(client);
}

namespace {
void reportUnavailable(const RedPacketClient::EnvelopePacket &packet)
{
    // The callback is copied into the posted call, which therefore does not depend on the packet's
    // lifetime. An empty callback is skipped.
    if (const auto unavailable = packet.unavailable)
        dispatchMainAsync([unavailable] { unavailable(RedPacketClient::kUnavailableText); });
}
}  // namespace

void RedPacketClient::presentSendEnvelope(QWidget *, const SendEnvelope &, const EnvelopePacket &packet)
{
    reportUnavailable(packet);
}

void RedPacketClient::presentOpenEnvelope(QWidget *, const OpenEnvelope &, const EnvelopePacket &packet)
{
    reportUnavailable(packet);
}

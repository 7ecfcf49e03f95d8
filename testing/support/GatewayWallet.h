#pragma once

// Wallet notices of the fake gateway. The seeded world's "walletNotices"
// section is empty, since the client's wallet cannot show money and a
// notice of money moved would contradict it; a test's own section lists
// notices (types 942 refund of an expired envelope, 943 withdrawal started,
// 944 withdrawal arrived) delivered like timeline entries, some seconds
// after the member's first pull:
//   "walletNotices": [{"afterSeconds": 2, "to": "10001", "btype": 944,
//                      "createdMinutesAgo": 90, "warn_content": "...",
//                      "content": {"tradeno": "...", "tradeAmount": "12.50", ...}}]
// "createdMinutesAgo" becomes the message's creation time and, unless the
// content has one, its "pushTime". More can be queued by hand through the
// control endpoint (POST /local/queue with btype 942 to 944). The gateway
// moves no money: these are server data only.
// Install after GatewayMessages.

#include <QJsonObject>
#include <QList>

class FakeGateway;
class GatewayMessages;

class GatewayWallet {
public:
    GatewayWallet(FakeGateway &gateway, GatewayMessages &messages);

    void install();
    // The section's entries with their times filled in (now in ms).
    static QList<QJsonObject> notices(const QJsonObject &world, qint64 now);

private:
    FakeGateway &m_gateway;
    GatewayMessages &m_messages;
};

#pragma once

// The red-packet and wallet platform: created with a partner id; given the
// member's id, name, avatar and a token from the program's server; told when
// a payment finished. Sending and opening packets and the wallet screens go
// through the same client.
//
// The local implementation (LocalRedPacketClient) keeps the member's data
// and moves no money: whatever would move money answers "not available".

#include <QString>
#include <QVariantMap>
#include <functional>
#include <memory>

class ViewController;

class RedPacketClient {
public:
    // error: empty on success. result: the platform's answer ("respstat").
    using Completion = std::function<void(const QString &error, const QVariantMap &result)>;

    virtual ~RedPacketClient();

    static std::shared_ptr<RedPacketClient> shared();
    static void setShared(std::shared_ptr<RedPacketClient> client);

    virtual void createRedPacket(const QString &partnerId, const QString &envelopeName, bool appMethod) = 0;
    virtual void createWallet(const QString &partnerId, bool appMethod) = 0;
    virtual bool isCreated() const = 0;
    // Refreshes the member's name and avatar at the platform.
    virtual void updateUserInfo(const QString &mid, const QString &name, const QString &avatarUrl,
                                const QString &token, Completion completion) = 0;
    // A payment the platform started has finished.
    virtual void paymentDone() = 0;

    // The platform's own screens, presented over `from`, in online mode and
    // with the given envelope colour ("0x" and six hexadecimal digits). The
    // token is a credential: it goes to the platform and nowhere else.
    // One envelope's details for the member:
    virtual void presentPacketDetails(ViewController *from, const QString &mid, const QString &packetId,
                                      const QString &token, const QString &colour) = 0;
    // The member's list of packets:
    virtual void presentPacketList(ViewController *from, const QString &mid, const QString &token) = 0;
};

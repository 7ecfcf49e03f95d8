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

class QWidget;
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

    // The envelope screens. Each action is a packet of its own: the service
    // it talks to, the envelope colour and the reports go with it.
    struct EnvelopePacket {
        bool production = true;
        QString colour;  // "0xRRGGBB"
        // Status 1: sent.
        std::function<void(const QString &envelopeId, const QString &name, const QString &message, int status)> sent;
        std::function<void(bool opened)> opened;
        // The platform cannot show its screen here; the text says why.
        std::function<void(const QString &text)> unavailable;
    };
    struct SendEnvelope {
        QString token;  // a credential: never logged
        bool group = false;
        QString receiverId;
        QString senderName;
        QString senderAvatar;
        QString senderId;
        QString groupId;
        QString groupSize;  // members of a group, as decimal text
    };
    struct OpenEnvelope {
        QString token;  // a credential: never logged
        QString userName;
        QString userAvatar;
        QString userId;
        QString envelopeId;
        bool group = false;
    };
    static inline const QString kUnavailableText = QStringLiteral("红包功能在此设备上不可用");
    // Without the platform's service nothing is shown or reported but
    // `unavailable` (on the main thread).
    virtual void presentSendEnvelope(QWidget *from, const SendEnvelope &envelope, const EnvelopePacket &packet);
    virtual void presentOpenEnvelope(QWidget *from, const OpenEnvelope &envelope, const EnvelopePacket &packet);
    // The platform's own screens, presented over `from`, in online mode and
    // with the given envelope colour ("0x" and six hexadecimal digits). The
    // token is a credential: it goes to the platform and nowhere else.
    // One envelope's details for the member:
    virtual void presentPacketDetails(ViewController *from, const QString &mid, const QString &packetId,
                                      const QString &token, const QString &colour) = 0;
    // The member's list of packets:
    virtual void presentPacketList(ViewController *from, const QString &mid, const QString &token) = 0;
};

#pragma once

// The red-packet platform for tests: records what the screens hand over;
// the test reports "sent" or "opened" through the kept packet.

#include "services/RedPacketClient.h"

#include <QList>

// Records what the screens hand over and reports only when told to.
class FakeRedPacketClient : public RedPacketClient {
public:
    void createRedPacket(const QString &, const QString &, bool) override {}
    void createWallet(const QString &, bool) override {}
    bool isCreated() const override { return true; }
    void updateUserInfo(const QString &, const QString &, const QString &, const QString &, Completion) override {}
    void paymentDone() override {}
    // The wallet's own screens asked for, with what.
    struct Call {
        QString screen;  // "details" or "list"
        QString mid;
        QString packetId;
        QString token;
        QString colour;
    };
    QList<Call> calls;

    void presentPacketDetails(ViewController *, const QString &mid, const QString &packetId, const QString &token,
                              const QString &colour) override
    {
        calls.append({QStringLiteral("details"), mid, packetId, token, colour});
    }
    void presentPacketList(ViewController *, const QString &mid, const QString &token) override
    {
        calls.append({QStringLiteral("list"), mid, QString(), token, QString()});
    }

    void presentSendEnvelope(QWidget *, const SendEnvelope &envelope, const EnvelopePacket &p) override
    {
        sends.append(envelope);
        packet = p;
    }
    void presentOpenEnvelope(QWidget *, const OpenEnvelope &envelope, const EnvelopePacket &p) override
    {
        opens.append(envelope);
        packet = p;
    }

    QList<SendEnvelope> sends;
    QList<OpenEnvelope> opens;
    EnvelopePacket packet;
};

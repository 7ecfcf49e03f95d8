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
    void presentPacketDetails(ViewController *, const QString &, const QString &, const QString &, const QString &) override {}
    void presentPacketList(ViewController *, const QString &, const QString &) override {}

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

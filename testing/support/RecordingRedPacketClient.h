#pragma once

// The red-packet platform for tests: the local client that also records
// which of its screens were asked for, with what. Header only: it needs the
// platform services, which only the client's test programs link.

#include "services/LocalRedPacketClient.h"

#include <QStringList>

class RecordingRedPacketClient : public LocalRedPacketClient {
public:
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
};

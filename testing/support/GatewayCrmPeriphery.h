#pragma once

// The screens around one client, over the clients of GatewayCrm. World
// section "crmPeriphery":
//   {"deleted": [{"client" (index in the generated list), "from",
//     "hoursAgo"}], "files": [world file keys], "filesPerClient",
//    "editors": [member ids], "historyPerClient"}
// Requests:
//   1516  a client's change entries, newest first, "nextId" the last
//         "historyId" shown; seeded edits first, then every save GatewayCrm
//         kept; a client the member may see (follower or role 3 and up)
//   1522  the company's deleted clients, newest deletion first, paged by
//         "nextDate" (the last "gmtModify" shown)
//   1523  restores "customerId": a follower or an administrator; an unknown
//         client is refused
//   1535  a client's files, newest first, "nextId" the last "tfId" shown
//   1536  deletes "tfId": its uploader or an administrator only
//   1534  attaches "fiIds" (files this member uploaded) to "customerId";
//         answered through GatewayOutbox, so its refuse and hold modes apply
// Install after loadWorld(), GatewayCrm and GatewayOutbox.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <memory>

class FakeGateway;
class GatewayCrm;
class GatewayOutbox;

class GatewayCrmPeriphery {
public:
    static constexpr int kHistoryRequest = 1516;
    static constexpr int kDeletedRequest = 1522;
    static constexpr int kRestoreRequest = 1523;
    static constexpr int kAttachRequest = 1534;
    static constexpr int kFilesRequest = 1535;
    static constexpr int kDeleteFileRequest = 1536;
    static constexpr qint64 kFirstFileId = 9700000001LL;
    static constexpr qint64 kFirstHistoryId = 9800000001LL;

    GatewayCrmPeriphery(FakeGateway &gateway, GatewayCrm &crm, GatewayOutbox &outbox);
    ~GatewayCrmPeriphery();

    void install();
    // A client's files as 1535 lists them, oldest first.
    QList<QJsonObject> files(const QString &customerId) const;

private:
    QJsonObject history(const QMap<QString, QString> &r) const;
    QJsonObject attach(const QMap<QString, QString> &r);

    struct State;
    FakeGateway &m_gateway;
    GatewayCrm &m_crm;
    GatewayOutbox &m_outbox;
    std::shared_ptr<State> m_state;
};

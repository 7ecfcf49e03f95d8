#pragma once

// What the record editor asks of the fake gateway, over the clients of
// GatewayCrm and the records of GatewayCrmVisits. World section
// "crmRecordEditor":
//   {"officeClients": N (the first N clients have an office address),
//    "schedule": [{"afterSeconds", "action": "deleteDraft"}]}
// Requests:
//   1508  publish a record (through GatewayOutbox, so its refuse and hold
//         modes apply): the member must see the client; a record needs a
//         summary; "fiIds" must name files this member uploaded. Stored
//         with GatewayCrmVisits (queued to the client's followers); with
//         "msgId" of the member's server draft that draft goes. With
//         "msgType" 1 it keeps a server draft instead and answers it with
//         its server id "id". A "busiStatus" (1-5) becomes the client's
//         status, and "locuStatus" 1 makes a visit's place his office
//         address (GatewayCrm::visited: kept, in the history); a malformed
//         "busiStatus" is refused.
//   1524  "ret" 0 for a client without an office address (the editor asks
//         whether the visit place should become it), 1 otherwise
//   1533  deletes the asker's own server draft "msgId"
// Loopback control: POST /local/crmRecordEditor {"action": "deleteDraft",
// "mid"} deletes the member's newest server draft "on another device" and
// queues 1533 to him.
// The schedule runs for a member some seconds after his first draft sync.
// Install after GatewayCrmVisits and GatewayOutbox.

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <memory>

class FakeGateway;
class GatewayCrm;
class GatewayCrmVisits;
class GatewayMessages;
class GatewayOutbox;
struct GatewayRequest;

class GatewayCrmRecordEditor {
public:
    static constexpr int kPublish = 1508;
    static constexpr int kOfficeQuestion = 1524;
    static constexpr int kDeleteDraft = 1533;
    static constexpr qint64 kFirstDraftId = 9700000001LL;

    GatewayCrmRecordEditor(FakeGateway &gateway, GatewayCrm &crm, GatewayCrmVisits &visits,
                           GatewayMessages &messages);
    ~GatewayCrmRecordEditor();

    void install(GatewayOutbox &outbox);

    // The 1508 answer, as the outbox's publish mode hands it on.
    QJsonObject publish(const GatewayRequest &r);
    // A member's server drafts by id.
    QStringList draftIds(const QString &mid) const;
    QJsonObject draft(const QString &id) const;
    bool hasOffice(const QString &customerId) const;
    QJsonObject act(const QJsonObject &event);

private:
    void startSchedule(const QString &mid);
    struct State;
    FakeGateway &m_gateway;
    GatewayCrm &m_crm;
    GatewayCrmVisits &m_visits;
    GatewayMessages &m_messages;
    std::shared_ptr<State> m_state;
};

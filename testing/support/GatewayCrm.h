#pragma once

// Client register answers of the fake gateway. The clients of the world's
// company are generated from the world section "crm" (company names,
// business statuses 1 to 5, followers among the seeded members, regions,
// addresses and coordinates around the shipped places, information-item
// choices from the work bench's option lists, contact persons):
//   {"seed", "count", "timeline": [{"afterSeconds", "from", "client"
//     (index in the generated list), "busiStatus" | "customerName"}]}
// 1501 lists one page of the clients of the asking member's company that he
// follows: "busiStatuss" (codes joined by ","), "info" (JSON list of
// {"dictKey", "dictValue"}: one value of each named item must match),
// "fMid" (follower), "type" (2 nearby, 3 client or contact name or mobile, 4 region,
// 5 follower name, with "keyword"), "orderType" (1 newest created,
// 2 recently changed, 3 nearest; "pointx"/"pointy" needed), "distance"
// (kilometres around "pointx"/"pointy"), "page" and "size". A nearby answer
// carries each client's "distance" in metres. Malformed numbers, unknown
// kinds and another company are refused with a message.
// 1500 creates and 1503 changes a client ("customer" JSON text with
// "customerName", "busiStatus" 1-5, "areaId" of the region database, "info";
// "linkMans" JSON list, each with a name; "mids" followers of the company,
// at least one); 1502 answers a client the member follows; 1505 deletes one
// (followers, or members of role 3 and up), kept in the
// deleted clients; 1506 removes a contact person, 1507 adds and 1504
// changes one ("linkMans": one person's JSON text, with a name). Every save keeps a change
// entry for the history.
// Timeline entries (another member's edits) apply once they fall due,
// counted from install(). Loopback control: POST /local/crm {"from",
// "customerId", "busiStatus" | "customerName"} makes a follower edit a
// client now; answers {"ret": 0} or a refusal.
// Install after loadWorld() and GatewayMessages.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class FakeGateway;

class GatewayCrm {
public:
    static constexpr qint64 kFirstCustomerId = 9100000001LL;
    static constexpr int kListRequest = 1501;
    static constexpr int kCreateRequest = 1500;
    static constexpr int kDetailRequest = 1502;
    static constexpr int kEditRequest = 1503;
    static constexpr int kDeleteRequest = 1505;
    static constexpr int kDeleteLinkManRequest = 1506;
    static constexpr int kEditLinkManRequest = 1504;
    static constexpr int kAddLinkManRequest = 1507;

    explicit GatewayCrm(FakeGateway &gateway);
    ~GatewayCrm();

    void install();
    // The generated clients as the server answers them, in creation order.
    QList<QJsonObject> clients() const;
    // A follower's edit, as the control endpoint makes it; {"ret"} or a refusal.
    QJsonObject edit(const QJsonObject &change);
    // The deleted clients, oldest first.
    QList<QJsonObject> deletedClients() const;
    // What the members changed (clients, contact persons, deletions, the
    // history and the timeline still to come), for a restart of the gateway.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);
    // Each save's change entry, oldest first: {"customerId", "mid", "time",
    // "kind", "after" (the client as saved)}.
    QList<QJsonObject> changes() const;
    QString companyId() const;
    // 0 for someone outside the company.
    int roleOf(const QString &mid) const;
    QString nameOf(const QString &mid) const;
    // A follower of the client, or a role of 3 and up.
    bool maySee(const QString &mid, const QString &customerId) const;
    // Deletes as 1505 does, at `whenMs` (the seeded deletions).
    QJsonObject remove(const QString &mid, const QString &customerId, qint64 whenMs);
    // A deleted client back in the list: a follower or a role of 3 and up.
    QJsonObject restore(const QString &mid, const QString &customerId);
    // A visit or communication record of the client published by `mid`: a
    // "busiStatus" (1-5) becomes the client's, and a visit's place ("adName",
    // "addr", "px", "py") his office address when the member said so. A
    // change is kept in the history; false when the client is unknown.
    bool visited(const QString &mid, const QString &customerId, const QString &busiStatus, const QJsonObject &office);
    // Whether a visit made the client's office address.
    bool hasVisitedOffice(const QString &customerId) const;
    // Besides his own, the clients 1501 and 1502 show a member: whether
    // `asker` may see a client followed by `followers` (GatewayCrmAdmin's
    // view permissions). Never calls back into this class.
    using Visibility = std::function<bool(const QString &asker, const QStringList &followers)>;
    void setVisibility(Visibility visibility);
    // Where a saved client is told to its other followers (1500 a new one,
    // 1503 a change, also of its contact persons, the saved client as
    // content, silent); unset, nobody is told.
    using Deliver = std::function<void(const QString &to, const QJsonObject &message)>;
    void setDelivery(Deliver deliver);
    // A member's role in a company other than the world's (0: none). Such a
    // company has no clients yet: its members get an empty client list.
    using CompanyRole = std::function<int(const QString &mid, const QString &coId)>;
    void setCompanyRole(CompanyRole role);
    // The option texts a client save may use for one item.
    void setOptionValues(const QString &dictKey, const QStringList &values);

private:
    struct State;
    FakeGateway &m_gateway;
    std::shared_ptr<State> m_state;
};

#pragma once

// CRM administration and statistics answers of the fake gateway, over
// GatewayCrm's clients:
//   1518  the company's client view permissions, pages ("page", "size" up
//         to 100) of {"authorityId", "mid", "mName", "deptName", "empNames",
//         "mids", "dpIds", "coId"}
//   1519  one member's permission ("empId"): "object" {"mids", "dpIds"}
//   1520  sets one ("empId", "mids" "all" or member ids, "scDpIds"
//         department ids); unknown members or departments are refused
//   1521  deletes one ("empId")
//   1529/1530 and 1826/1827 change the client items (1527/1528, world
//         "workbench") and the expense-form items (1824/1825, world
//         "approvals"), answered from here once installed: "info" a JSON
//         list of {"dictValue", "setId"?}, at most ten, none empty; "type"
//         "1" enables and "2" disables an item
//   1525  the counts of one member ("oid", empty: the asker): yesterday,
//         this week and this month (added, visited, closed) and per
//         business status, with a "countId" and "reportDate"
//   1526  the clients behind one count ("type" 1-13, 15; "oid", "page",
//         "size"), each with a "customerParam" text
// Members below role 3 are refused 1518-1521, 1529, 1530, 1826 and 1827.
// Each company ("mCoId", none: the world's) has its own permissions, items
// and options; another than the world's, known through the contacts'
// roles, starts with the items and options the world starts with and no
// permissions. The counts and the clients' visibility are the world's.
// A member sees his own counts, an administrator anyone's. The permissions
// decide, through GatewayCrm::setVisibility, which clients 1501 and 1502
// show besides a member's own.
// Install after GatewayWorkBench, GatewayApprovals and GatewayCrm.

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>
#include <memory>

class FakeGateway;
class GatewayContacts;
class GatewayCrm;
class GatewayCrmVisits;
class GatewayOutbox;

class GatewayCrmAdmin {
public:
    // Without contacts the people are the world's members and no
    // departments are known.
    GatewayCrmAdmin(FakeGateway &gateway, GatewayCrm &crm, GatewayContacts *contacts = nullptr);
    ~GatewayCrmAdmin();

    // Visit records for the visited counts: {"mid", "customerId", "gmtCreate"}.
    using Records = std::function<QList<QJsonObject>()>;
    void setRecords(Records records);
    // The records of the visit gateway, read at each count.
    static Records recordsOf(const GatewayCrmVisits &visits);

    void install();
    // The outbox saves (1520, 1529, 1826) answered through the outbox
    // control, so its refuse and hold modes apply to them. After install().
    void useOutbox(GatewayOutbox &outbox);
    // Whether `asker` may see a client followed by `followers`.
    bool sees(const QString &asker, const QStringList &followers) const;
    // The stored permission of a member ({} when none): {"mids", "dpIds"}.
    QJsonObject permission(const QString &mid) const;
    // The client option texts of one item ("customer_class", …).
    QStringList clientOptions(const QString &dictKey) const;

    // Saved items, options and permissions, to outlive a restart. Restore
    // after install().
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    struct State;
    FakeGateway &m_gateway;
    GatewayCrm &m_crm;
    GatewayContacts *m_contacts;
    std::shared_ptr<State> m_state;
};

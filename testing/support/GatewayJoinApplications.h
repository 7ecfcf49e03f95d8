#pragma once

// Applications to join a company, and invitations, in the fake gateway.
//
//   802 request  the applications of the caller's company ("mCoId"), newest
//                first; an administrator (role 2 or more) gets them all, a
//                plain member an empty list, anyone else is refused.
//   803 request  "optype" 1 agrees to application "id", 2 refuses it (with
//                "refuseReason"); only from a member of role above 1 in the
//                application's company. Agreeing makes the applicant a
//                colleague (357 carries him) and queues 803 to him and 802
//                to the company's seeded members; refusing queues 803 to
//                him. An application already decided answers -923 (joined),
//                -924 (refused) or -925 (withdrawn by the applicant).
//   804 request  "inList": e-mail addresses joined with ","; recorded for
//                the company (nothing is mailed); any malformed address
//                refuses the whole list.
//   358 request  the company's invitation address ("inviteUrl" in the
//                answer's object), a page the gateway serves.
//
// The world's "joinApplications" section seeds people and applications:
//
//   "joinApplications": { "people": [ {member fields} ],
//                         "applications": [ {"id", "coId", "mid",
//                           "joinReason", "status", "refuseReason"} ] }
//
// Message 361 (control route and timeline, GatewayContactMessages) records
// its application here, so 802 lists it.
//
// Loopback control (JSON body):
//   POST /local/join_application {"coId", "mid", "joinReason"} adds a
//        pending application and tells the company's administrators (361);
//        {"id", "withdraw": true} marks one withdrawn by the applicant.
//
// Install after GatewayContacts and GatewayContactMessages.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class FakeGateway;
class GatewayContactMessages;
class GatewayContacts;
class GatewayMessages;

class GatewayJoinApplications {
public:
    static constexpr int kList = 802;
    static constexpr int kDecide = 803;
    static constexpr int kInviteMail = 804;
    static constexpr int kInviteAddress = 358;
    // An application's states.
    enum Status { Applying = 2, Joined = 3, Refused = 4, Withdrawn = 5 };

    GatewayJoinApplications(FakeGateway &gateway, GatewayContacts &contacts, GatewayMessages &messages,
                            GatewayContactMessages &contactMessages);
    ~GatewayJoinApplications();

    void install();

    // Records a pending application ("coId", "mid", optional "mName",
    // "mobile", "mLogo", "joinReason"; missing person fields come from the
    // look-up) and, with `tell`, queues 361 to the company's administrators.
    // The stored application (with its "id"), or empty without company or
    // person.
    QJsonObject apply(const QJsonObject &application, bool tell = true);
    // A company's applications, newest first.
    QJsonArray applications(const QString &coId) const;
    // What 803 answers for a caller; applied when accepted.
    QJsonObject decide(const QString &caller, const QString &id, bool agree, const QString &refuseReason);
    // The applicant withdraws; false for an unknown or decided application.
    bool withdraw(const QString &id);
    // The e-mail invitations recorded for a company, in order.
    QStringList invitedAddresses(const QString &coId) const;

    // A member's role in a company: 0 when he is no active member there, -1
    // when the look-up does not know the company, which leaves it to the
    // world's company as GatewayContacts knows it.
    using RoleLookup = std::function<int(const QString &mid, const QString &coId)>;
    void setRoleLookup(RoleLookup lookup);
    // Runs for each decided application (after an agreed applicant joined
    // the world's company's colleagues, when it is his), e.g. to change his
    // standing elsewhere.
    using Decided = std::function<void(const QJsonObject &application, bool agreed)>;
    void setDecided(Decided decided);

    // What a restart keeps: the applications and the invitations.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &saved);

private:
    struct State;
    int roleOf(const QString &mid, const QString &coId) const;
    void tell(const QJsonObject &message, const QStringList &to);
    QStringList seededMembers(const QString &coId, int minRole) const;

    FakeGateway &m_gateway;
    GatewayContacts &m_contacts;
    GatewayMessages &m_messages;
    GatewayContactMessages &m_contactMessages;
    std::shared_ptr<State> m_state;
};

#pragma once

// Companies of the fake gateway: every company with its members, each
// member's standing (status 1 member, 2 applied, 3 admitted) and role (3
// super administrator, 4 administrator, 2 department administrator, 1
// member), from the world's "companies" section:
//
//   "companies": { "list": [ {coId, coName, coNo, coLogo, fullName, cityId,
//                  cityName, mNoCount, "members": [ {mid, roleId, status} ]} ] }
//
// Requests, the caller being the request's "mid" and the company its
// "mCoId" unless said otherwise:
//   356  the caller's companies with his status and role
//   103  the companies of number "coNo"
//   106  the super administrator of "coId" as a member record
//   350  one company, with the caller's status and role
//   201  "coName": creates a company (the name checked as the client
//        checks it), the caller its super administrator; "coId": an
//        application (refused to a member), queued as 361 to the company's
//        administrators
//   204  cancels the caller's own pending application
//   205  the session's company switch, only to a company the caller joined
//        (kept for his next logins, across a restart too) or applied to
//        (answered, not kept)
// Every login answer (202, 203, 220, 222, 223, 108) names the company he
// last switched to, with his role there; once he is no longer in it,
// another of his companies, else the world's default.
//   355  saves "coName", "coNo", "cityId", "coLogo", "fullName" (" " empties
//        it): only from role 3 or 4
//   360  the logo upload: only from role 3 or 4
//   386  hands the super administrator's role to "memberId", an active
//        member: only from the super administrator, who becomes a member
//   365  quits: only a member; his row in the colleague list changes to
//        status 2 with a new time, so that the others' syncs take him out
//   344  dissolves: only the super administrator; the other members lose
//        the company and are sent 802
// Message 803 of GatewayContactMessages decides an application: status 1
// admits the applicant (status 3, role 1) with a new time on his colleague
// row (the others' incremental 357 carries him), any other drops it.
// With contacts, the companies they do not generate (a new one above all)
// are their directory: its joined members and roles are what every
// administrative request checks (GatewayContacts::roleIn), and 382/383 change
// them here.
//
// Install after loadWorld(), GatewayAccount (205 wraps its answer) and
// GatewayContactMessages.

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class FakeGateway;
class GatewayJoinApplications;
class GatewayContactMessages;
class GatewayContacts;

class GatewayCompanies {
public:
    static constexpr int kMyCompanies = 356;
    static constexpr int kByNumber = 103;
    static constexpr int kAdministrator = 106;
    static constexpr int kCompany = 350;
    static constexpr int kCreateOrApply = 201;
    static constexpr int kCancelApplication = 204;
    static constexpr int kSwitch = 205;
    static constexpr int kSave = 355;
    static constexpr int kLogo = 360;
    static constexpr int kTransfer = 386;
    static constexpr int kQuit = 365;
    static constexpr int kDissolve = 344;
    static constexpr int kLogins[] = {202, 203, 220, 222, 223, 108};

    // contacts and messages may be null: then 106 reads the world's members
    // and nothing is queued.
    GatewayCompanies(FakeGateway &gateway, GatewayContacts *contacts = nullptr,
                     GatewayContactMessages *messages = nullptr);
    ~GatewayCompanies();

    void install();

    // The member's companies as 356 answers them.
    QJsonArray companiesOf(const QString &mid) const;
    // The member's standing in the company: {status, roleId}; empty when none.
    QJsonObject membership(const QString &mid, const QString &coId) const;
    QJsonObject company(const QString &coId) const;
    // What the statistics tell of a company: its joined members and when
    // the gateway made it (0 for the world's companies).
    struct Figures {
        QStringList members;
        qint64 created = 0;
    };
    std::optional<Figures> figures(const QString &coId) const;
    // The company fields a login answer carries for the member (coId,
    // coName, coLogo, coNo, roleId, joinStatus): his last switch's company
    // while he is in it, else another he is in; empty when he never
    // switched or is in none. The fallback becomes his record.
    QJsonObject sessionCompany(const QString &mid);
    // Keeps a pending application of the member and hands it to the sink
    // (the store 802 lists, which tells the administrators), else tells
    // the company's administrators (361) itself.
    void recordApplication(const QString &mid, const QString &coId, const QString &reason);
    using ApplicationSink = std::function<void(const QString &mid, const QString &coId, const QString &reason)>;
    void setApplicationSink(ApplicationSink sink);
    // One store of applications: one made by 201 is kept (and listed by 802)
    // in `store`, which asks these companies for the roles of their members
    // (the world's company stays with `contacts`), and deciding it by 803
    // changes the applicant's standing here.
    void useApplications(GatewayJoinApplications &store, const GatewayContacts &contacts);
    // An application decided: status 1 admits, anything else drops it.
    void decideApplication(const QString &mid, const QString &coId, int status);

    // What a restart keeps: the companies with their members, each member's
    // current company and the next new company's id. Restoring replaces what install() read.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    struct State;
    QJsonObject memberRecord(const QString &mid) const;
    // His role in a company he is a joined member of; 0 otherwise.
    int joinedRole(const QString &mid, const QString &coId) const;
    void tell(int btype, const QString &from, const QString &to, const QString &coId, const QString &reason = QString());

    FakeGateway &m_gateway;
    GatewayContacts *m_contacts;
    GatewayContactMessages *m_messages;
    std::shared_ptr<State> m_state;
};

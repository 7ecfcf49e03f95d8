#pragma once

// Field sign-in and position reporting of the fake gateway, over the
// attendance store (company, members, devices, report rules).
//
// Requests:
//   1051  a field sign-in ("addr", "adName", "pointx"/"pointy" numbers,
//         "signDate", "comm", "fiIds", "sFiIds", "mac", "model"). A member's
//         device new to him needs "sFiIds" ("新设备需要自拍验证"), as for
//         punches; an accepted sign-in with a selfie registers the device.
//   1053  the company's sign-ins, newest first, "size" at a time (1 to 40),
//         older than "nextDate" when given, only "oid"'s when given, only
//         the whole days "fromDate" to "toDate" when given.
//   1054  deletes "siId"; another member's sign-in is refused.
//   1058  the day of "statsDate": per member the number of sign-ins
//         ("mid", "count"), newest signer first, by "page" and "size".
//   1059  "empId"'s sign-ins of the day of "statsDate", 20 at a time, older
//         than "nextDate" when given.
//   1060  today's summary of the company or of "departmentId" (and the
//         departments below it): "signin" members with a sign-in today,
//         "all" members counted.
// 1053 with "departmentId" keeps to that department and the ones below.
// The lists hold only what the caller may see: his own sign-ins, and the
// others' when the company made them public (1057 "isPublic" 1) or he is a
// department, company or attendance manager or a report viewer.
// Dates that are no stamps and sizes outside 1 to 40 are refused.
//   1933  saves the company's reporting ("aOpen" "1"/"2", "aTimeType"
//         "1"/"2") for every member; company administrators (role 3, 4) and
//         the section's "managers" only. Answers the caller's rule and
//         sends the other members a 1933 message with theirs.
//   1937  the caller's positions ("multipleAuto": a JSON list of at most
//         1,000 places with "pointx", "pointy" and "time"); an entry or a
//         "memberId" naming another member is refused. Kept per member and
//         day for the trails.
// Uploads of 1055 (source 8) are the gateway's ordinary uploads.
//
// World section "attendance" (read here): "managers": ["<mid>"], "signIns":
// seeded sign-ins ("mid", "hoursAgo", place, "comm",
// "files" as world file keys, "cmId"), and
// "timeline": message entries handed to GatewayMessages::addTimeline (the
// seeded member's 1933 and 2130), and "generatedSignIns": {"members",
// "days", "seed"}: that many generated colleagues (in id order, spread over
// the company) sign in one to three times a day over that many days before
// now, at the seeded sign-ins' places, with notes, some photos and some
// client visits.
//
// Loopback control: POST /local/signin with a JSON body (or form values)
//   {"action": "notReport", "mid", "add": true|false}
//        the member is put on (1934) or taken off (1936) the company's list
//        of members who need not report; he gets the message with his rule
//   {"action": "praise", "from", "to"}  a colleague praises a clock-in (2131)
// answers {"ret": 0} or {"ret": -1, "msg"} with status 400.
// Install after GatewayAttendance::install().

#include <QJsonArray>
#include <QJsonObject>
#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class FakeGateway;
class GatewayAttendance;
class GatewayAttendanceAdmin;
class GatewayContacts;
class GatewayMessages;

class GatewaySignIn {
public:
    static constexpr int kSignIn = 1051;
    static constexpr int kRecords = 1053;
    static constexpr int kDelete = 1054;
    static constexpr int kDayCounts = 1058;
    static constexpr int kMemberDay = 1059;
    static constexpr int kTodaySummary = 1060;
    static constexpr int kDayPage = 20;
    static constexpr int kSaveReport = 1933;
    static constexpr int kNotReportAdded = 1934;
    static constexpr int kNotReportRemoved = 1936;
    static constexpr int kPositions = 1937;
    static constexpr int kRank = 2130;
    static constexpr int kPraise = 2131;
    static constexpr int kMaxPositions = 1000;

    struct Store {
        std::mutex mutex;
        QList<QJsonObject> signIns;                          // newest last
        QHash<QString, QMap<qint64, QJsonArray>> positions;  // mid -> midnight -> places
        QSet<QString> managers;                              // may save reporting
        qint64 nextSiId = 70001;
        // Set by use(); without them every member sees every sign-in and a
        // department holds nobody.
        std::function<QSet<QString>(const QString &departmentId)> departmentMembers;
        std::function<bool(const QString &viewer)> seesAll;
    };

    GatewaySignIn(FakeGateway &gateway, GatewayAttendance &attendance, GatewayMessages &messages);
    ~GatewaySignIn();

    void install();
    // Departments from the contacts, visibility from the administration.
    void use(GatewayContacts &contacts, GatewayAttendanceAdmin &admin);
    std::shared_ptr<Store> store() const { return m_store; }
    QJsonObject apply(const QJsonObject &action);
    // The member's positions of the day holding `ms`.
    QJsonArray positions(const QString &mid, qint64 ms) const;
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    FakeGateway &m_gateway;
    GatewayAttendance &m_attendance;
    GatewayMessages &m_messages;
    std::shared_ptr<Store> m_store;
};

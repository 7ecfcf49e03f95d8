#pragma once

// Attendance of the fake gateway: the company's rules with their places and
// times, which rule covers which member, the members' clock-in settings,
// statutory holidays, and day records with their punches (weeks of history
// generated from the world's seed). It plays the server: every punch is
// dated and judged here (late, early, out of range, new device) from its
// own clock, rules and records, whatever the client says.
//
// Requests:
//   1550  the gateway's clock in milliseconds
//   1908  the caller's own setting in the company; 1907 saves it ("onRemind",
//         "offRemind", "onRemindNoon", "offRemindNoon" name the reminders)
//   1909  the caller's day of "rDate" ("y-M-d"), with "ruId" when a rule
//         covers him; another member's day ("memberId") is refused
//   2126  a rule ("rId") of the caller's company; 2141 the same for a day
//         ("rId", "recordDate")
//   1919  the statutory holidays of "year" (a year more than five from the
//         gateway's is refused): "date" the day's midnight in ms, "type"
//   1931  the caller's position-report rules, one per company
//   1900  the device test ("mac"): object {"ret": 1} for a device new to
//         the member, {"ret": 0} otherwise
//   1903  a punch ("aType" 1 to 4, "recordDate" today's or yesterday's
//         midnight, "pointx"/"pointy", "mac"; "sFiIds" the selfie ids).
//         Dated by the gateway's clock, never by "aTime". A member's first
//         device becomes his with his first accepted punch; any other is new
//         until a punch with a selfie registers it, and a new device's punch
//         without one is refused with "新设备需要自拍验证". "sFiIds" and "fiIds"
//         (explanation photos) name only the caller's own 1055 uploads;
//         "comm" and "fiIds" are kept on the punch ("comm<Suffix>",
//         "photos<Suffix>").
//   1910  an explanation ("rId" the day's "id", "aType", "comm") of the
//         caller's own recorded punch of that kind; an empty text refused
//   2127  report right: {"ret": 1} for roles above 2 and "reportViewers"
//   2139  rule management: {"ret": 0} for roles above 2 and "managers",
//         {"ret": 1} otherwise
//   1055  punch photos through the upload endpoint (company members only)
// Refused with a message: a caller outside the company, an unknown rule,
// an "aType" outside 1 to 4, a "recordDate" other than today's or
// yesterday's midnight, coordinates that are no numbers.
//
// World section "attendance":
//   {"historyDays": n,
//    "rules": [{"rId", "coId", "rName", "attendType", "onTime", "offTimeNoon",
//               "onTimeNoon", "offTime", "late", "lTime", "early", "eTime",
//               "deviation", "holidays", "dates": [1..7], "locusList": [...],
//               "members": ["<mid>"]}],
//    "settings": [{"mid", "coId", "remindOn", ...}],
//    "holidays": [{"date": "yyyy-MM-dd", "type": 1 | 2}],
//    "reportRules": [{"mid", "coId", "aOpen", "part", "aTimeType"}],
//    "managers": ["<mid>"], "reportViewers": ["<mid>"],
//    "seededDays": [{"mid", "back": days before today, "punches": [{"aType",
//                    "minutes": late/early by, "away": bool}],
//                    "approved": {"aType", "reason"}}]}
// A rule with "onTimeFromStart" (minutes) has its on-duty time at the
// gateway's first start of the day plus those minutes and its off-duty time
// nine hours on, or "shift" minutes on when it gives them; a restart on the
// same day keeps those times, so the day's punches stay as they were judged.
// Times past 24:00 lie on the next day.
//
// Loopback control: POST /local/attendance with a JSON body (or form values)
//   {"action": "clock", "now": ms} or {"action": "clock", "offsetMs": n}
//   {"action": "rule", "rId", and any of the time and allowance fields}
//   {"action": "newDevice", "mid", "mac" (optional: every device)}
//   {"action": "punch", "mid", "aType", "pointx", "pointy", "yesterday"}
//        (a colleague's punch from his own device; the rule's first place
//        when no position is given)
// answers {"ret": 0, ...} or {"ret": -1, "msg"} with status 400. Kept in
// state.json by zo8-gateway.
// Install after loadWorld().

#include <QHash>
#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class FakeGateway;
class GatewayApprovals;

class GatewayAttendance {
public:
    static constexpr int kServerTime = 1550;
    static constexpr int kNewDevice = 1900;
    static constexpr int kPunch = 1903;
    static constexpr int kSaveSetting = 1907;
    static constexpr int kSetting = 1908;
    static constexpr int kDay = 1909;
    static constexpr int kRule = 2126;
    static constexpr int kDayRule = 2141;
    static constexpr int kHolidays = 1919;
    static constexpr int kReportRules = 1931;
    static constexpr int kReportRight = 2127;
    static constexpr int kManageRight = 2139;
    static constexpr int kExplain = 1910;
    static constexpr int kPhotoUpload = 1055;

    // What later attendance features read and change, under the lock.
    struct Store {
        std::mutex mutex;
        QString coId;
        QSet<QString> companyMembers;
        qint64 clockOffsetMs = 0;
        // Midnight of the day whose start timed the rules that follow the
        // gateway's start; a restart that day keeps their times.
        qint64 shiftDay = 0;
        // The one rule of roles in the company (GatewayContacts::roleIn),
        // when set; else the seeded members' roles.
        std::function<int(const QString &mid, const QString &coId)> roleIn;
        int roleOf(const QString &mid) const { return roleIn ? roleIn(mid, coId) : roles.value(mid, 1); }
        // The active members of a company the world does not seed with their
        // roles (GatewayContacts::rolesIn), when set: its rules are its own.
        std::function<QHash<QString, int>(const QString &coId)> companyRoles;
        // The member's role in company `coId`; 0 when he is none of it.
        int roleInCompany(const QString &mid, const QString &coId) const
        {
            if (coId == this->coId)
                return companyMembers.contains(mid) ? qMax(roleOf(mid), 1) : 0;
            return companyRoles && !coId.isEmpty() ? companyRoles(coId).value(mid) : 0;
        }
        QStringList membersOf(const QString &coId) const
        {
            return coId == this->coId ? companyMembers.values() : companyRoles ? companyRoles(coId).keys() : QStringList();
        }
        QMap<QString, QJsonObject> rules;           // rId -> rule (with "members")
        QHash<QString, QString> ruleOfMember;       // mid -> rId
        QHash<QString, QJsonObject> settings;       // "mid+coId" -> setting
        QList<QJsonObject> holidays;
        QList<QJsonObject> reportRules;             // with "mid" and "coId"
        QHash<QString, QMap<qint64, QJsonObject>> days;  // mid -> midnight -> day
        QHash<QString, QSet<QString>> devices;      // mid -> known device keys
        QSet<QString> hadDevice;                    // members with a first device
        QHash<QString, int> roles;                  // mid -> company role (1-4)
        QSet<QString> managers;                     // may manage rules (2139)
        QSet<QString> reportViewers;                // may view reports (2127)
        QHash<QString, QSet<QString>> photos;       // mid -> punch photo ids (1055)
        // The member's attendance exceptions the approvals hold (see
        // useApprovals); unset, the days keep the handlings stored on them.
        std::function<QList<QJsonObject>(const QString &mid)> handlingsOf;

        qint64 nowMs() const;
    };

    explicit GatewayAttendance(FakeGateway &gateway);
    ~GatewayAttendance();

    void install();
    std::shared_ptr<Store> store() const { return m_store; }

    // Applies a control action as POST /local/attendance does.
    QJsonObject apply(const QJsonObject &action);
    // The gateway's clock.
    qint64 nowMs() const;
    // From now on a day lists the handlings its member filed as approvals
    // (the form's attendance exceptions), and only those: the handlings
    // seeded on the seeded members' days become approvals there, the rest
    // are dropped. Call after both are installed, before restoring state.
    void useApprovals(GatewayApprovals &approvals);
    // The member's day record of that local midnight; empty when none.
    QJsonObject day(const QString &mid, qint64 midnightMs) const;
    // The day as 1909 answers it (the caller holds the store's lock).
    static QJsonObject dayAnswerOf(const Store &store, const QString &mid, qint64 midnightMs);
    // What a restart keeps (GatewayStateFile): rules, settings, day records
    // and devices; the clock starts again from the real time.
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    FakeGateway &m_gateway;
    std::shared_ptr<Store> m_store;
};

#pragma once

// Attendance administration of the fake gateway, over the attendance store
// (company, members, roles, rules, the rule managers).
//
// Who may ask: company administrators (role 3, 4) everything; attendance
// managers (the store's "managers") the rule list, the members in rules,
// their own range and the excluded members; nobody else ("你没有考勤管理权限").
//
// Requests:
//   2124  the company's rules, ascending by "rId", "size" at a time (at most
//         40), after "nextId" when given
//   2125  the members already in a rule: {"type": 1, "mid", "coId"}
//   2128  the caller's range: his manager entry's items ({"type", "did"});
//         a company administrator's is [{"type": 3}]
//   1930  whether the company reports positions: object "1" or "2"
//   1056  {"isPublic": 1 | 2}; 1057 ("isPublic" "1"/"2") administrators only
//   2118  the members excluded from attendance ({"mid", "coId", "createMid",
//         "departmentName", "rId", "type"}); 2117 adds "nAtdMans" (member ids
//         joined by ","), 2129 removes "memberId"
//   2135  the managers ("maId"), 2130 the report viewers ("auId"), ascending
//         by id, "size" at a time, after "nextId"; 2136 saves a manager
//         ("memberId"), 2131 report viewers ("mIds"), both with "type" ("3"
//         whole company, "2" with "dIds"); 2137 / 2132 delete "memberId".
//         Managers are the company administrators' to change; a manager
//         names report viewers only within his own range.
//   1935  the members freed from reporting positions ("autoMid" their id;
//         their report rule's "part" is "2"); 1934 adds "mids", 1936 removes
//         "autoMid"
//
// World section "attendance", key "admin":
//   {"isPublic": 1|2, "coLocation": bool,
//    "managerEntries": [{"maId", "mid", "manList": [{"type", "did"}], "createMid", "modifyMid"}],
//    "viewerEntries": [{"auId", ...the same}],
//    "notAttend": [{"mid", "createMid", "departmentName"}]}
// Install after GatewayAttendance::install().

#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <mutex>

class FakeGateway;
class GatewayAttendance;

class GatewayAttendanceAdmin {
public:
    static constexpr int kRuleList = 2124;
    static constexpr int kRuleMembers = 2125;
    static constexpr int kRange = 2128;
    static constexpr int kCoLocation = 1930;
    static constexpr int kPublicStatus = 1056;
    static constexpr int kSetPublic = 1057;
    static constexpr int kNotAttendList = 2118;
    static constexpr int kNotAttendAdd = 2117;
    static constexpr int kNotAttendRemove = 2129;
    static constexpr int kUnreportedList = 1935;
    static constexpr int kUnreportedAdd = 1934;
    static constexpr int kUnreportedRemove = 1936;
    static constexpr int kManagerList = 2135;
    static constexpr int kManagerSave = 2136;
    static constexpr int kManagerRemove = 2137;
    static constexpr int kViewerList = 2130;
    static constexpr int kViewerSave = 2131;
    static constexpr int kViewerRemove = 2132;
    static constexpr int kMaxPage = 40;

    struct Store {
        std::mutex mutex;
        int isPublic = 2;
        bool coLocation = false;
        QList<QJsonObject> managerEntries;  // with "maId"
        QList<QJsonObject> viewerEntries;   // with "auId"
        QList<QJsonObject> notAttend;       // with "mid"
        qint64 nextEntryId = 9001;
        // A member's department name in the company's directory (empty:
        // none); unset, the entries keep the names they were given.
        std::function<QString(const QString &mid)> departmentOf;
    };

    GatewayAttendanceAdmin(FakeGateway &gateway, GatewayAttendance &attendance);
    ~GatewayAttendanceAdmin();

    void install();
    std::shared_ptr<Store> store() const { return m_store; }
    // Both exemption lists answer each member's current department from
    // the directory, as the server reads it at every answer.
    void setDepartmentLookup(std::function<QString(const QString &mid)> departmentOf);
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    FakeGateway &m_gateway;
    GatewayAttendance &m_attendance;
    std::shared_ptr<Store> m_store;
};

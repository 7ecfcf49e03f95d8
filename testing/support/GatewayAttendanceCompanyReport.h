#pragma once

// The company attendance report of the fake gateway, over the attendance,
// administration and sign-in stores.
//
// A caller's viewing range: the whole company for company administrators
// (role 3, 4) and for a manager or report-viewer entry of "type" 3; else
// the departments ("did") of his manager and report-viewer entries. Rows,
// counts and follows are limited to it; a caller without any range is
// refused with "无权查看".
//
// Requests (all with "mCoId" the company):
//   2133  the caller's range as one entry: {"ManageResult": "2", "manList": [{"type", "did"}]}
//   1913  today's counts: "x" members late, out of range or on a new device
//         at their first clock-in, "all" members; "departmentId" narrows
//   1904  a page of rows ("page", "size", "year", "month" 1 to 12): the
//         month's totals, "mid", "coId", "dName" and "todayRecord" (today's
//         day); "sType" 1 everyone (or "departmentId"), 2 the caller's
//         follows; search: "memberId", "fromDate"/"toDate" (ms), "sStatus"
//         (1 late, 2 early, 3 out of range, 4 new device, 5 no clock-in,
//         6 overtime, 7 no clock-out); "mName" keeps members whose name
//         holds it
//   1911  "memberId" followed ("status" "1") or unfollowed ("2")
//   1058  with "sType" ("1" everyone or "departmentId", "2" the follows):
//         the day's sign-in counts within the range; without "sType" the
//         sign-in gateway answers as before
//   1060  today's outings: "signin" members with a sign-in today, "all"
//   2300  a page of "trMid"'s stays of the day of "trDate" (ms) ("page",
//         "size"): object {"distance" metres, "tracks": [{"sTime", "eTime",
//         "info", "pointx", "pointy", "adName", "addr"}]}
//   2302  the same day's stays all at once
//   1938  a page of "memberId"'s position reports of the day of "trDate":
//         {"distance", "tracks": [{"model", "addr", "gmt_create"}]}
// A trail is the member's own or one of a member in the caller's range;
// others are refused with "无权查看". Stays are the seeded ones and the
// positions the member uploaded (1937), joined while within 150 metres.
// Numbers that are no numbers and months outside 1 to 12 are refused.
//
// World section "attendance", key "companyReport":
//   {"follows": {"<mid>": ["<followed mid>", ...]},
//    "trails": [{"mid", "back": days before today, "stays": [{"from": "HH:mm",
//                "to": "HH:mm", "adName", "addr", "pointx", "pointy"}]}]}
// Install after GatewayAttendanceReports and GatewaySignIn.

#include <QJsonObject>
#include <QString>

#include <memory>

class FakeGateway;
class GatewayAttendance;
class GatewayAttendanceAdmin;
class GatewaySignIn;

class GatewayAttendanceCompanyReport {
public:
    static constexpr int kRange = 2133;
    static constexpr int kCounts = 1913;
    static constexpr int kList = 1904;
    static constexpr int kFocus = 1911;
    static constexpr int kSignList = 1058;
    static constexpr int kSignCounts = 1060;
    static constexpr int kStays = 2300;
    static constexpr int kDayStays = 2302;
    static constexpr int kReports = 1938;

    struct Store;

    GatewayAttendanceCompanyReport(FakeGateway &gateway, GatewayAttendance &attendance, GatewayAttendanceAdmin &admin,
                                   GatewaySignIn *signIn);
    ~GatewayAttendanceCompanyReport();

    void install();
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    FakeGateway &m_gateway;
    GatewayAttendance &m_attendance;
    GatewayAttendanceAdmin &m_admin;
    GatewaySignIn *m_signIn;
    std::shared_ptr<Store> m_store;
};

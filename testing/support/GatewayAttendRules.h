#pragma once

// Attendance rules written by administrators, over the attendance store:
//   2121  a new rule; 2122 a changed rule ("rId"); 2123 deletes "rId"
//   1920  the named statutory holidays of "year" (world: attendance
//         "holidayList" [{"year", "name", "start" "yyyy-MM-dd", "date",
//         "remark"}]): "name", "startDate" (ms), "date", "year", "remark"
// Fields: "atdRName", "isAll" ("1" all staff, else "atdMans" member ids and
// "atdDs" department ids, comma separated), "rDates" and "workdayMsg" (JSON
// lists of work-day entries), "attendType", "onDTime", "offDTime",
// "onDTimeNoon", "offDTimeNoon", "holidays", "addrMsg" (JSON list of places),
// "dt", "late"/"lateTime", "early"/"earlyTime".
//
// Company administrators (role 3, 4) change any rule of their company;
// attendance managers only with every target inside their range (their
// manager entry's departments and the ones below them) and only rules whose
// targets already lie there. Refused with a message: anyone else, a name
// empty or over 50 characters, a time that is no "HH:mm" below 48:00, times
// out of order or a shift over 24 hours, more than five places, a distance
// that is no positive number, targets outside the company.
//
// A saved rule is what 2126, 2141 and 1909 ("ruId") answer from then on: its
// members move to it from any other rule of its company. A company made
// through 创建企业 (the store's companyRoles) has rules of its own, none at
// first; the days and punches follow the world's company's rules only. Kept in state.json (section
// "attendRules"); install after GatewayAttendanceAdmin.

#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class FakeGateway;
class GatewayAttendance;
class GatewayAttendanceAdmin;

class GatewayAttendRules {
public:
    static constexpr int kAdd = 2121;
    static constexpr int kChange = 2122;
    static constexpr int kDelete = 2123;
    static constexpr int kHolidays = 1920;
    static constexpr int kMaxPlaces = 5;

    // A company's departments ("departmentId", "parentId") and a member's
    // department there (0: none); without them only member targets of the
    // company are known.
    using Departments = std::function<QList<QJsonObject>(const QString &coId)>;
    using MemberDepartment = std::function<qint64(const QString &mid, const QString &coId)>;

    GatewayAttendRules(FakeGateway &gateway, GatewayAttendance &attendance, GatewayAttendanceAdmin &admin);
    ~GatewayAttendRules();

    void setDirectory(Departments departments, MemberDepartment memberDepartment);
    void install();
    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    struct Private;
    std::shared_ptr<Private> d;
};

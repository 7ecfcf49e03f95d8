#pragma once

// How one member's attendance is read from the fake gateway, over the
// attendance store: a month with its totals, the member's own records by
// month, one day of another member, and the device details of a punch.
//
// Who may read a member: the member himself, company administrators (role
// 3, 4), and attendance managers and report viewers whose range (their
// entries in the administration store: "type" 3 the whole company, else
// the department "did") holds the member's department. Anyone else is
// refused with "无权查看".
//
// Requests:
//   1906  a month of "memberId" (the caller when absent): "year", "month"
//         (1 to 12), "page" (from 1), "size", optional "fromDate"/"toDate"
//         (ms); object: the totals ("all", "leave", "noOn", "late",
//         "early", "abnormal", "normal", "outside", "should", "dName",
//         "mid", "coId") and "rList", the page's days newest first
//   1905  the caller's own days of "year"/"month" as "list" ("memberId",
//         when sent, must be the caller)
//   1909  a day ("rDate" "y-M-d") of "memberId" (the caller when absent)
//   1901  the device details of a punch ("mrId" as the day answers give
//         it): "model"/"mac" of the punch, "oModel"/"oMac" of the member's
//         registered device, "files" the punch photos as JSON text
// Day answers carry "mrId<Suffix>" for every punch made.
//
// World section "attendance", key "reports":
//   {"registeredModel": "<model of every member's first device>",
//    "newDevices": [{"mid", "back", "aType", "model", "photos": [world file keys]}],
//    "handlings": [{"mid", "back", "aType", "aStatus", "reason", "duration"}]}
// A handling makes that punch late (on duty) or early (off duty) when it
// was in time, files the approval id on it and lists it in "appList".
// Install after GatewayAttendance::install() and GatewayAttendanceAdmin::install().

#include "GatewayAttendance.h"

#include <QHash>
#include <QJsonObject>
#include <QString>

#include <memory>

class FakeGateway;
class GatewayAttendance;
class GatewayAttendanceAdmin;

class GatewayAttendanceReports {
public:
    static constexpr int kMonth = 1906;
    static constexpr int kOwnRecords = 1905;
    static constexpr int kDay = 1909;
    static constexpr int kDevice = 1901;
    static constexpr int kMaxPage = 40;

    GatewayAttendanceReports(FakeGateway &gateway, GatewayAttendance &attendance, GatewayAttendanceAdmin &admin);
    ~GatewayAttendanceReports();

    void install();

    // A member's days of a month up to today, newest first, limited to
    // from/to (ms; 0 for none), and the totals a month answer carries. The
    // caller holds the store's lock.
    static QList<QJsonObject> monthDays(const GatewayAttendance::Store &s, const QString &mid, int year, int month,
                                        qint64 from, qint64 to);
    static QJsonObject monthTotals(const QList<QJsonObject> &days, qint64 todayMidnight);

private:
    FakeGateway &m_gateway;
    GatewayAttendance &m_attendance;
    GatewayAttendanceAdmin &m_admin;
};

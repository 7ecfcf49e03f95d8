#pragma once

// The daily clock-in ranking of the fake gateway, over the attendance store
// (company, members, rules, day records, settings).
//
// Requests (members of the company only, "你不是该企业的成员" otherwise):
//   1902  the day "rDate" ("y-M-d") of the caller's company: the members a
//         rule covers who clocked in on duty, earliest first, each with the
//         day's on-duty fields and "praiseList" ({"mid", "cDate"}); "page"
//         and "size" (1 to 40)
//   1918  the caller's own standing on the day of "rDate" (ms): "rank"
//         (empty without a clock-in), "firstMemberId", "gmtOnDuty",
//         "statusOn"; "memberId" must be the caller
//   1914  "memberId"'s on-duty clock-in of the day of "rDate" (ms)
//   1916  praises "memberId"'s clock-in of the day "rDate" (ms): not one's
//         own, not twice; the praised member gets a 2131 message (silent,
//         warn_type 0, when his "praiseRemind" is 2)
//   1917  withdraws the caller's own praise of that clock-in
// A "rDate" that is no date is refused ("日期有误").
//
// World section "attendance", key "timeline": 2130 entries get their
// content from the ranking of the day "back" days ago (default 1): champion,
// his time, rank "1", the day and the message time, and a notice text naming
// the champion (the entry's own text stays for a day nobody clocked in);
// 2131 entries name the
// praising colleague with "from" and get his name. A member whose
// "rankRemind" or "praiseRemind" is 2 gets them silently (warn_type 0).
//
// Loopback control: POST /local/attendrank with a JSON body (or form values)
//   {"action": "praise", "from", "to", "back": days ago (default 1)}
//        a colleague praises a clock-in (queues 2131 as 1916 does)
// answers {"ret": 0} or {"ret": -1, "msg"} with status 400.
// Install after GatewayAttendance::install() and GatewayMessages::install().

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <mutex>

class FakeGateway;
class GatewayAttendance;
class GatewayMessages;

class GatewayAttendRank {
public:
    static constexpr int kRankList = 1902;
    static constexpr int kOnDutyDetail = 1914;
    static constexpr int kPraise = 1916;
    static constexpr int kWithdraw = 1917;
    static constexpr int kRankDetail = 1918;
    static constexpr int kRankMessage = 2130;
    static constexpr int kPraiseMessage = 2131;
    static constexpr int kMaxPage = 40;

    struct Store {
        std::mutex mutex;
        // "mid+midnight" -> praises of that clock-in, oldest first.
        QHash<QString, QJsonArray> praises;
    };

    GatewayAttendRank(FakeGateway &gateway, GatewayAttendance &attendance, GatewayMessages &messages);
    ~GatewayAttendRank();

    void install();
    std::shared_ptr<Store> store() const { return m_store; }
    QJsonObject apply(const QJsonObject &action);

    // The ranking of a local midnight, as 1902 lists it (all rows).
    QJsonArray ranking(qint64 midnight) const;

    QJsonObject saveState() const;
    void restoreState(const QJsonObject &state);

private:
    QJsonObject praise(const QString &from, const QString &to, qint64 midnight);

    FakeGateway &m_gateway;
    GatewayAttendance &m_attendance;
    GatewayMessages &m_messages;
    std::shared_ptr<Store> m_store;
};

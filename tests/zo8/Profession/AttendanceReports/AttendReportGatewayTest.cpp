/*
 * Asks the fake gateway for attendance reports directly, with no screen opened, and checks who may
 * read what, which dates are refused and what the seeded days hold. A test picks the caller with
 * loginAs and then sends requests, so the same fields can be accepted before a change of login and
 * refused after it. Accepted answers are read through objectOf, refusals through the inherited
 * refusalOf, whose text is empty when the request was allowed. The month totals are checked apart
 * from this, by handing hand-made days to a static function.
 */
#include "AttendReportFixture.h"

#include "Core/Network/PelmoResponseModel.h"

#include <QJsonDocument>

class AttendReportGatewayTest : public AttendReportTest {
protected:
    // The answer's object of one request as the login member; empty on a refusal.
    QVariantMap objectOf(int itype, const QVariantMap &fields)
    {
        // Both callbacks set done, so a refusal ends the wait as quickly as an answer and leaves
        // the map empty. Callers assert that the map, or a value taken from it, is not empty
        // before they rely on it.
        auto param = ServiceParam::param(itype, kCoId);
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            param->put(it.key(), it.value());
        bool done = false;
        QVariantMap object;
        AttendAdminRequests::send(
            param,
            [&](const QVRResponsePtr &response) {
                // A response of another type fails the cast and leaves the map empty, which the
                // caller sees just like a refusal.
                if (auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response))
                    object = answer->object.toMap();
                done = true;
            },
            [&](const QVRResponsePtr &) { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return object;
    }

    const QString year = QString::number(QDate::currentDate().year());
    const QString month = QString::number(QDate::currentDate().month());
};

TEST_F(AttendReportGatewayTest, MembersAreReadOnlyByThoseWhoMaySeeThem)
{
    // One row is a caller with his role, the member he asks about and whether the gateway should
    // answer.
    struct Case {
        const char *name;
        QString caller;
        qint64 role;
        QString member;
        bool allowed;
    };
    const QList<Case> cases{
        {"a member his own month", kMember, 1, kMember, true},
        {"a member another's month", kMember, 1, kAdmin, false},
        {"an administrator anyone", kAdmin, 3, kMember, true},
        {"a viewer inside his department", kManager, 2, kAdmin, true},
        {"a viewer outside his range", kManager, 2, kMember, false},
        {"anyone a stranger", kAdmin, 3, QStringLiteral("99999"), false},
    };
    for (const Case &c : cases) {
        loginAs(c.caller, c.role);
        // Month and day are separate requests, so each has to refuse on its own. The day is sent
        // as formatted text, not as the milliseconds that midnight() returns.
        const QString month1906 = refusalOf(GatewayAttendanceReports::kMonth, {{"year", year}, {"month", month}, {"page", "1"}, {"memberId", c.member}});
        const QString day1909 = refusalOf(GatewayAttendanceReports::kDay, {{"rDate", QVRTimeUtil::getTimeStr1Short(midnight(QDate::currentDate()))}, {"memberId", c.member}});
        EXPECT_EQ(month1906.isEmpty(), c.allowed) << c.name << qPrintable(month1906);
        EXPECT_EQ(day1909.isEmpty(), c.allowed) << c.name << qPrintable(day1909);
        if (!c.allowed) {
            EXPECT_EQ(month1906, QStringLiteral("无权查看")) << c.name;
        }
    }
    // Own records only.
    loginAs(kMember, 1);
    // Naming someone else is refused here too, instead of being answered with the caller's own
    // days.
    EXPECT_EQ(refusalOf(GatewayAttendanceReports::kOwnRecords, {{"year", year}, {"month", month}, {"memberId", kAdmin}}),
              QStringLiteral("无权查看"));
    // Months outside 1 to 12 and years that are no number.
    for (const auto &[y, m] : QList<QPair<QString, QString>>{{year, "13"}, {year, "0"}, {"abc", "3"}}) {
        // No memberId is sent, so the caller asks about himself and the date is the only thing
        // left to refuse. 0 and 13 are the nearest values outside the valid months.
        EXPECT_EQ(refusalOf(GatewayAttendanceReports::kMonth, {{"year", y}, {"month", m}, {"page", "1"}}), QStringLiteral("日期有误"));
        EXPECT_EQ(refusalOf(GatewayAttendanceReports::kOwnRecords, {{"year", y}, {"month", m}, {"page", "1"}}), QStringLiteral("日期有误"));
    }
}

TEST_F(AttendReportGatewayTest, SeededMonthCarriesHandlingsAndTheNewDevicePunch)
{
    loginAs(kAdmin, 3);
    // Three days back can lie in the previous month, so year and month are taken from this date
    // and not from the fixture's fields. On 2 March 2026 it is 27 February, and month 2 is asked
    // for.
    const QDate back3 = QDate::currentDate().addDays(-3);
    // A size of 40 is more than the days of any month, so the first page holds them all. Without a
    // memberId the answer is about the caller, which the check of mid confirms.
    const QVariantMap month3 = objectOf(GatewayAttendanceReports::kMonth,
                                        {{"year", QString::number(back3.year())}, {"month", QString::number(back3.month())},
                                         {"page", "1"}, {"size", "40"}});
    ASSERT_FALSE(month3.isEmpty());
    EXPECT_EQ(month3.value("mid").toString(), kAdmin);
    const QVariantList days = month3.value("rList").toList();
    ASSERT_FALSE(days.isEmpty());
    // Newest first, never after today.
    EXPECT_LE(days.first().toMap().value("recordDate").toLongLong(), midnight(QDate::currentDate()));
    // The punch record's id is looked up through the day's midnight, so the test does not depend
    // on how the gateway builds its ids.
    QString mrId;
    for (const QVariant &d : days) {
        const QVariantMap day = d.toMap();
        if (day.value("recordDate").toLongLong() == midnight(back3))
            mrId = day.value("mrIdOn").toString();
    }
    ASSERT_FALSE(mrId.isEmpty());
    const QVariantMap device = objectOf(GatewayAttendanceReports::kDevice, {{"mrId", mrId}});
    EXPECT_EQ(device.value("model").toString(), QStringLiteral("HUAWEI P40"));
    EXPECT_EQ(device.value("oModel").toString(), QStringLiteral("iPhone 8"));
    EXPECT_NE(device.value("mac").toString(), device.value("oMac").toString());
    // The photos travel as JSON text inside a string field, so they need a parse of their own.
    // Unreadable text would give an empty array and stop at the size check before photos[0] is
    // read.
    const QJsonArray photos = QJsonDocument::fromJson(device.value("files").toString().toUtf8()).array();
    ASSERT_EQ(photos.size(), 1);
    EXPECT_EQ(photos[0].toObject().value("url").toString(), QStringLiteral("zo/pictures/office.jpg"));

    // The day two back has the passed leave of 2.5 hours on its on-duty punch.
    const QVariantMap day2 = objectOf(GatewayAttendanceReports::kDay,
                                      {{"rDate", QVRTimeUtil::getTimeStr1Short(midnight(QDate::currentDate().addDays(-2)))}});
    const QVariantList handlings = day2.value("appList").toList();
    ASSERT_FALSE(handlings.isEmpty());
    EXPECT_EQ(handlings.last().toMap().value("duration").toString(), QStringLiteral("2.5"));
    // The punch points to its handling by id: approveIdOn has to equal the aId of the entry that
    // carries the 2.5 hours.
    EXPECT_EQ(day2.value("approveIdOn").toString(), handlings.last().toMap().value("aId").toString());
    EXPECT_EQ(day2.value("statusOn").toInt(), 2);

    // Another member's punch record is not the caller's to read.
    loginAs(kMember, 1);
    // The id was read as the administrator and is still valid, so only the change of caller can
    // cause the refusal.
    EXPECT_EQ(refusalOf(GatewayAttendanceReports::kDevice, {{"mrId", mrId}}), QStringLiteral("无权查看"));
}

// A slot an approved handling covers shows its reason on the clock-in
// screen; the month's totals must not count it as a fault.
TEST(AttendReportTotals, ASlotCoveredByAnApprovedHandlingIsNoFault)
{
    struct Case {
        const char *name;
        const char *aStatus;
        const char *early;
        const char *abnormal;
    };
    const qint64 yesterday = QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 today = QDateTime(QDate::currentDate(), QTime(0, 0)).toMSecsSinceEpoch();
    for (const Case &c : {Case{"an approved leave", "3", "0", "0"}, Case{"a leave still in handling", "1", "1", "1"},
                          Case{"a rejected one", "4", "1", "1"}}) {
        // The member came 9 hours after midnight and left after 15, with statusOff 2 for the early
        // leave. approveIdOff names handling 7001 in appList, and the three cases differ only in
        // its aStatus: "3" clears the early and abnormal counts, "1" and "4" leave both at 1.
        const QJsonObject day{{"recordDate", QString::number(yesterday)},
                              {"attendType", "1"},
                              {"gmtOn", QString::number(yesterday + 9 * 3600000LL)},
                              {"statusOn", 1},
                              {"gmtOff", QString::number(yesterday + 15 * 3600000LL)},
                              {"statusOff", 2},
                              {"approveIdOff", "7001"},
                              {"appList", QJsonArray{QJsonObject{{"aId", "7001"}, {"aStatus", c.aStatus}, {"reason", "3"}}}}};
        const QJsonObject totals = GatewayAttendanceReports::monthTotals({day}, today);
        EXPECT_EQ(totals.value("early").toString(), QString::fromLatin1(c.early)) << c.name;
        EXPECT_EQ(totals.value("abnormal").toString(), QString::fromLatin1(c.abnormal)) << c.name;
        // The day counts as attended in all three cases; the handling changes only the fault
        // counts.
        EXPECT_EQ(totals.value("all").toString(), QStringLiteral("1")) << c.name;
    }
}

// Handled attendance exceptions as the reports show them: every handling a
// day lists is an approval the gateway holds, and a filed exception shows on
// its day at once.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayApprovals.h"
#include "GatewayAttendance.h"
#include "GatewayAttendanceAdmin.h"
#include "GatewayAttendanceReports.h"
#include "GatewayMessages.h"
#include "HttpProbe.h"
#include "SourceTree.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>

#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

// Checks that the attendance reports and the approvals agree about handled exceptions. The day
// report is fetched over HTTP, while the approval behind an aId is read straight from the
// approvals service and compared with it. Exceptions are filed with request 1833 and then looked
// for on the day they name. SetUp builds the services in the order of their constructor arguments
// and connects attendance to the approvals at the end. The seeded world supplies the handled days
// and punches that the tests on past days need.
class GatewayAttendanceHandlingsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        approvals = std::make_unique<GatewayApprovals>(gateway, *messages);
        approvals->install();
        attendance = std::make_unique<GatewayAttendance>(gateway);
        attendance->install();
        admin = std::make_unique<GatewayAttendanceAdmin>(gateway, *attendance);
        admin->install();
        reports = std::make_unique<GatewayAttendanceReports>(gateway, *attendance, *admin);
        reports->install();
        // The attendance constructor takes just the gateway, so the approvals are handed over
        // here, before the first request goes out.
        attendance->useApprovals(*approvals);
    }
    void TearDown() override { gateway.stop(); }

    // The caller is the same member throughout; another member's day is reached with memberId, not
    // by changing the sender.
    QJsonObject call(int itype, const Pairs &extra)
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mid", kMe}, {"mCoId", "20001"}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, kMe))).json();
    }
    // A refused request gives an empty object here, so a failure shows up as missing fields in the
    // checks that follow.
    QJsonObject day(const QDate &date, const QString &member = QStringLiteral("10001"))
    {
        return call(GatewayAttendanceReports::kDay, {{"rDate", date.toString(QStringLiteral("yyyy-M-d"))}, {"memberId", member}})
            .value("object")
            .toObject();
    }

    const QString kMe = QStringLiteral("10001");
    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayApprovals> approvals;
    std::unique_ptr<GatewayAttendance> attendance;
    std::unique_ptr<GatewayAttendanceAdmin> admin;
    std::unique_ptr<GatewayAttendanceReports> reports;
};

}  // namespace

TEST_F(GatewayAttendanceHandlingsTest, EveryHandlingOfADayIsAnApprovalTheGatewayHolds)
{
    // Both counters keep the test from passing on nothing: without them, six days with empty lists
    // would satisfy every check inside the loops.
    int handlings = 0;
    int listed = 0;
    // Starts at yesterday; today is left out.
    for (int back = 1; back <= 6; ++back) {
        const QJsonObject d = day(QDate::currentDate().addDays(-back));
        for (const QJsonValue &v : d.value("appList").toArray()) {
            const QString aId = v.toObject().value("aId").toString();
            const QJsonObject approval = approvals->approval(aId, kMe);
            ASSERT_FALSE(approval.isEmpty()) << "day -" << back << " names " << aId.toStdString();
            EXPECT_EQ(approval.value("aType").toInt(), 3);
            // The report gives the status as text and the approval gives it as a number, so the
            // number is turned into text first.
            EXPECT_EQ(v.toObject().value("aStatus").toString(), QString::number(approval.value("aStatus").toInt()));
            // Its detail lists the day's records it explains, as a filed one's does.
            const QStringList kinds = approval.value("attendance").toObject().value("aTypes").toString().split(
                QLatin1Char(','), Qt::SkipEmptyParts);
            // Two kinds such as "1,2" need two records. Without SkipEmptyParts an empty text would
            // split into one empty part, and a handling that explains no record would be expected
            // to have one.
            EXPECT_EQ(approval.value("attendanceList").toArray().size(), kinds.size()) << "day -" << back;
            listed += kinds.isEmpty() ? 0 : 1;
            ++handlings;
        }
    }
    EXPECT_GE(handlings, 3) << "the seeded handled days";
    EXPECT_GT(listed, 0) << "seeded handlings that explain a record";
    // lina's yesterday: the world's approved business trip, an approval she filed.
    const QJsonArray hers = day(QDate::currentDate().addDays(-1), QStringLiteral("10002")).value("appList").toArray();
    // Must hold before first() is called below.
    ASSERT_FALSE(hers.isEmpty());
    const QJsonObject trip = approvals->approval(hers.first().toObject().value("aId").toString(), QStringLiteral("10002"));
    ASSERT_FALSE(trip.isEmpty());
    EXPECT_EQ(trip.value("aStatus").toInt(), 3);
}

TEST_F(GatewayAttendanceHandlingsTest, AFiledExceptionShowsOnItsDay)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    // The same day in two forms: the filing takes local midnight in milliseconds, the report a
    // date text.
    const qint64 rDate = QDateTime(yesterday, QTime(0, 0)).toMSecsSinceEpoch();
    // aTypes 2 names the off-duty punch, which is why the new approval's id is expected in
    // approveIdOff below.
    const QJsonObject filed = call(1833, {{"title", "考勤异常说明"}, {"lMans", "10003"}, {"reason", "2"}, {"duration", "1"},
                                          {"rDate", QString::number(rDate)}, {"aTypes", "2"}, {"content", "早退"}});
    ASSERT_EQ(filed.value("ret").toInt(), 0) << filed.value("msg").toString().toStdString();
    const QString aId = filed.value("object").toObject().value("aId").toString();
    ASSERT_FALSE(aId.isEmpty());
    const QJsonObject d = day(yesterday);
    EXPECT_EQ(d.value("approveIdOff").toString(), aId);
    // The whole list is searched because a seeded handling may stand on the same day. The new
    // entry must match in id, status 1 as just filed, and reason at once.
    bool listed = false;
    for (const QJsonValue &v : d.value("appList").toArray())
        listed = listed || (v.toObject().value("aId").toString() == aId && v.toObject().value("aStatus").toString() == "1"
                            && v.toObject().value("reason").toString() == "2");
    EXPECT_TRUE(listed);
}

TEST_F(GatewayAttendanceHandlingsTest, ALeaveShowsOnItsDayForTheHoursFiled)
{
    const QDate yesterday = QDate::currentDate().addDays(-1);
    const qint64 rDate = QDateTime(yesterday, QTime(0, 0)).toMSecsSinceEpoch();
    // Hours as the form sends them, and as the day lists them.
    const struct {
        const char *filed;
        const char *listed;
    } cases[] = {{"2.500000", "2.5"}, {"8.000000", "8"}, {"0.5", "0.5"}};
    // The three leaves are filed one after another on the same day, so each is found by its own
    // aId and not by its place in the list.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.filed);
        const QJsonObject filed = call(1833, {{"title", "考勤异常说明"}, {"lMans", "10003"}, {"reason", "3"},
                                              {"duration", c.filed}, {"rDate", QString::number(rDate)}, {"aTypes", "1"},
                                              {"content", "看病"}});
        ASSERT_EQ(filed.value("ret").toInt(), 0) << filed.value("msg").toString().toStdString();
        const QString aId = filed.value("object").toObject().value("aId").toString();
        // Stays empty when the leave is not listed, which then fails the comparison below.
        QString hours;
        for (const QJsonValue &v : day(yesterday).value("appList").toArray())
            if (v.toObject().value("aId").toString() == aId)
                hours = v.toObject().value("duration").toString();
        // Trailing zeros go, and the point with them when nothing follows: "2.500000" becomes
        // "2.5" and "8.000000" becomes "8".
        EXPECT_EQ(hours.toStdString(), c.listed);
    }
}

// The filed exception lists the day's clock records of the kinds it
// explains, as the form showed them, so its detail has rows for them.
TEST_F(GatewayAttendanceHandlingsTest, AFiledExceptionListsTheClockRecordsItExplains)
{
    // Counts the records with a real time, because two missing times also compare as equal below.
    int clocked = 0;
    for (int back = 1; back <= 6; ++back) {
        const QDate date = QDate::currentDate().addDays(-back);
        const qint64 rDate = QDateTime(date, QTime(0, 0)).toMSecsSinceEpoch();
        // Read before the filing, so the punches compared are those the day had without the new
        // exception.
        const QJsonObject d = day(date);
        const QJsonObject filed = call(1833, {{"title", "考勤异常说明"}, {"lMans", "10003"}, {"reason", "3"},
                                              {"duration", "8.000000"}, {"rDate", QString::number(rDate)},
                                              {"aTypes", "1,2"}, {"content", "请假"}});
        ASSERT_EQ(filed.value("ret").toInt(), 0) << filed.value("msg").toString().toStdString();
        const QString aId = filed.value("object").toObject().value("aId").toString();
        const QJsonArray records = approvals->approval(aId, kMe).value("attendanceList").toArray();
        // Two records are expected for the two kinds even on a day without punches. The assertion
        // also guards the at(i) calls below.
        ASSERT_EQ(records.size(), 2) << "day -" << back;
        // The index ties the kind to its field: 0 is kind 1 with gmtOn, 1 is kind 2 with gmtOff.
        const char *suffixes[] = {"On", "Off"};
        for (int i = 0; i < 2; ++i) {
            const QJsonObject record = records.at(i).toObject();
            EXPECT_EQ(record.value("attendType").toString(), QString::number(i + 1));
            // Read through a variant, so the day may be stored as a number or as text.
            EXPECT_EQ(record.value("recordDate").toVariant().toLongLong(), rDate);
            const QJsonValue punched = d.value(QStringLiteral("gmt") + QLatin1String(suffixes[i]));
            // When the day has no such punch, both sides become empty text and agree.
            EXPECT_EQ(record.value("attendTime").toVariant().toString(), punched.toVariant().toString()) << "day -" << back;
            clocked += record.contains("attendTime") ? 1 : 0;
        }
    }
    EXPECT_GT(clocked, 0) << "the seeded punches";
}

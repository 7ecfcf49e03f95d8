// Field sign-in and position reporting of the fake gateway: sign-ins and
// their devices, who may save reporting and whose positions are taken.

#include "EnvelopeBuilder.h"
#include "FakeGateway.h"
#include "GatewayLogin.h"
#include "GatewayAttendance.h"
#include "GatewayAttendanceAdmin.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewaySignIn.h"
#include "HttpProbe.h"
#include "SourceTree.h"
#include "TestSupport.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace EnvelopeBuilder;

namespace {

class GatewaySignInTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << error.toStdString();
        ASSERT_TRUE(gateway.start());
        attendance = std::make_unique<GatewayAttendance>(gateway);
        attendance->install();
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        signIn = std::make_unique<GatewaySignIn>(gateway, *attendance, *messages);
        signIn->install();
    }
    void TearDown() override { gateway.stop(); }

    QJsonObject call(const QString &mid, int itype, const Pairs &extra = {})
    {
        Pairs pairs{{"itype", QString::number(itype)}, {"mCoId", "20001"}, {"mid", mid}, {"s", "2"}, {"version", "5.32"}};
        pairs += extra;
        return http.post(gateway.baseUrl() + "gateWay.do", body(pairs, loggedInKey(gateway, mid))).json();
    }
    static QString places(const QJsonArray &list) { return QString::fromUtf8(QJsonDocument(list).toJson()); }
    static QJsonObject place(qint64 time, const QString &lat = "30.274100")
    {
        return QJsonObject{{"pointx", lat}, {"pointy", "120.155100"}, {"time", QString::number(time)}};
    }

    FakeGateway gateway;
    HttpProbe http;
    std::unique_ptr<GatewayAttendance> attendance;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewaySignIn> signIn;
};

TEST_F(GatewaySignInTest, SignInsNeedNumbersAndASelfieOnANewDevice)
{
    const Pairs at{{"pointx", "30.274100"}, {"pointy", "120.155100"}, {"addr", "文一路8号"}, {"mac", "device-a"}};
    EXPECT_EQ(call("10001", GatewaySignIn::kSignIn, at).value("ret").toInt(), 0);
    EXPECT_EQ(call("10001", GatewaySignIn::kSignIn, {{"pointx", "north"}, {"pointy", "1"}, {"mac", "device-a"}})
                  .value("msg").toString(),
              QStringLiteral("位置信息有误"));
    // device-a is his now; another one needs a selfie, which registers it.
    Pairs other = at;
    other[3] = qMakePair(QStringLiteral("mac"), QStringLiteral("device-b"));
    EXPECT_EQ(call("10001", GatewaySignIn::kSignIn, other).value("msg").toString(), QStringLiteral("新设备需要自拍验证"));
    other.append(qMakePair(QStringLiteral("sFiIds"), QStringLiteral("801")));
    EXPECT_EQ(call("10001", GatewaySignIn::kSignIn, other).value("ret").toInt(), 0);
    other.removeLast();
    EXPECT_EQ(call("10001", GatewaySignIn::kSignIn, other).value("ret").toInt(), 0);

    const QJsonArray list = call("10002", GatewaySignIn::kRecords, {{"size", "2"}}).value("list").toArray();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list.at(0).toObject().value("mac").toString(), QStringLiteral("device-b"));
}

TEST_F(GatewaySignInTest, OnlyManagersSaveReportingAndEveryoneElseIsTold)
{
    // lina is a plain member.
    EXPECT_EQ(call("10002", GatewaySignIn::kSaveReport, {{"aOpen", "1"}}).value("msg").toString(),
              QStringLiteral("没有权限"));
    const QJsonObject saved = call("10001", GatewaySignIn::kSaveReport, {{"aOpen", "2"}});
    ASSERT_EQ(saved.value("ret").toInt(), 0);
    EXPECT_EQ(saved.value("object").toObject().value("aOpen").toString(), QStringLiteral("2"));
    EXPECT_EQ(messages->inbox("10002").size(), 1);
    EXPECT_TRUE(messages->inbox("10001").isEmpty());
    const QJsonArray rules = call("10002", GatewayAttendance::kReportRules).value("list").toArray();
    ASSERT_FALSE(rules.isEmpty());
    EXPECT_EQ(rules.at(0).toObject().value("aOpen").toString(), QStringLiteral("2"));
}

TEST_F(GatewaySignInTest, PositionsAreTheCallersOwnAndKeptPerDay)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    struct Case {
        const char *name;
        Pairs extra;
        bool accepted;
    };
    const QList<Case> cases = {
        {"own positions", {{"multipleAuto", places({place(now), place(now - 600000)})}}, true},
        {"another member named", {{"multipleAuto", places({place(now)})}, {"memberId", "10002"}}, false},
        {"an entry of another member",
         {{"multipleAuto", places({QJsonObject{{"mid", "10002"}, {"pointx", "1"}, {"pointy", "1"}, {"time", "1"}}})}},
         false},
        {"no numbers", {{"multipleAuto", places({place(now, "north")})}}, false},
        {"not a list", {{"multipleAuto", "{}"}}, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(call("10001", GatewaySignIn::kPositions, c.extra).value("ret").toInt() == 0, c.accepted) << c.name;
    EXPECT_EQ(signIn->positions("10001", now).size(), 2 - (QDateTime::fromMSecsSinceEpoch(now - 600000).date()
                                                           != QDateTime::fromMSecsSinceEpoch(now).date()));
    EXPECT_TRUE(signIn->positions("10002", now).isEmpty());

    QJsonArray many;
    for (int i = 0; i <= GatewaySignIn::kMaxPositions; ++i)
        many.append(place(now - i));
    EXPECT_LT(call("10001", GatewaySignIn::kPositions, {{"multipleAuto", places(many)}}).value("ret").toInt(), 0);
}

TEST_F(GatewaySignInTest, SignInsAndPositionsSurviveARestart)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    ASSERT_EQ(call("10001", GatewaySignIn::kSignIn, {{"pointx", "30.1"}, {"pointy", "120.1"}, {"mac", "device-a"}})
                  .value("ret").toInt(),
              0);
    ASSERT_EQ(call("10001", GatewaySignIn::kPositions, {{"multipleAuto", places({place(now)})}}).value("ret").toInt(), 0);
    const QJsonObject kept = signIn->saveState();

    GatewaySignIn again(gateway, *attendance, *messages);
    again.restoreState(kept);
    EXPECT_EQ(again.positions("10001", now).size(), 1);
    // The world's seeded sign-ins and the one sent.
    ASSERT_EQ(again.store()->signIns.size(), signIn->store()->signIns.size());
    EXPECT_EQ(again.store()->signIns.last().value("mac").toString(), QStringLiteral("device-a"));
    EXPECT_EQ(again.store()->nextSiId, kept.value("nextSiId").toInteger());  // no id given twice
}

TEST_F(GatewaySignInTest, ControlsQueueOtherMembersDoings)
{
    EXPECT_EQ(signIn->apply({{"action", "notReport"}, {"mid", "10001"}, {"add", true}}).value("ret").toInt(), 0);
    EXPECT_EQ(signIn->apply({{"action", "notReport"}, {"mid", "10001"}, {"add", false}}).value("ret").toInt(), 0);
    EXPECT_EQ(signIn->apply({{"action", "praise"}, {"from", "10002"}, {"to", "10001"}}).value("ret").toInt(), 0);
    EXPECT_EQ(messages->inbox("10001").size(), 3);
    EXPECT_LT(signIn->apply({{"action", "praise"}, {"from", "10001"}, {"to", "10001"}}).value("ret").toInt(), 0);
    EXPECT_LT(signIn->apply({{"action", "notReport"}, {"mid", "99999"}}).value("ret").toInt(), 0);
}

}  // namespace

TEST_F(GatewaySignInTest, ListsAndDeletesFollowDaysMembersAndOwners)
{
    // The seeded sign-ins of the world, newest first.
    const QJsonArray seeded = call("10001", GatewaySignIn::kRecords, {{"size", "40"}}).value("list").toArray();
    ASSERT_FALSE(seeded.isEmpty());
    EXPECT_TRUE(seeded.at(0).toObject().value("files").toArray().at(0).toObject().value("url").toString().startsWith("zo/"));
    const QJsonArray linas = call("10001", GatewaySignIn::kRecords, {{"oid", "10002"}}).value("list").toArray();
    ASSERT_FALSE(linas.isEmpty());
    for (const QJsonValue &v : linas)
        EXPECT_EQ(v.toObject().value("mid").toString(), QStringLiteral("10002"));

    const QString day = seeded.at(0).toObject().value("sdate").toString();
    // A range of one day holds that day's sign-ins only.
    const QJsonArray ranged =
        call("10001", GatewaySignIn::kRecords, {{"fromDate", day}, {"toDate", day}, {"size", "40"}}).value("list").toArray();
    ASSERT_FALSE(ranged.isEmpty());
    EXPECT_LT(ranged.size(), seeded.size());
    const QJsonArray counts = call("10001", GatewaySignIn::kDayCounts, {{"statsDate", day}}).value("list").toArray();
    ASSERT_FALSE(counts.isEmpty());
    const QString first = counts.at(0).toObject().value("mid").toString();
    const QJsonArray ofDay =
        call("10001", GatewaySignIn::kMemberDay, {{"statsDate", day}, {"empId", first}}).value("list").toArray();
    EXPECT_EQ(ofDay.size(), counts.at(0).toObject().value("count").toInt());

    struct Bad {
        int itype;
        Pairs extra;
    };
    const QList<Bad> refused = {{GatewaySignIn::kRecords, {{"size", "0"}}},
                                {GatewaySignIn::kRecords, {{"size", "41"}}},
                                {GatewaySignIn::kRecords, {{"nextDate", "yesterday"}}},
                                {GatewaySignIn::kRecords, {{"fromDate", "monday"}}},
                                {GatewaySignIn::kDayCounts, {{"statsDate", "today"}}},
                                {GatewaySignIn::kDayCounts, {}},
                                {GatewaySignIn::kMemberDay, {{"statsDate", day}}}};
    for (const Bad &b : refused)
        EXPECT_NE(call("10001", b.itype, b.extra).value("ret").toInt(), 0) << b.itype;

    // Another member's sign-in stays; one's own goes.
    const QString linasId = linas.at(0).toObject().value("siId").toString();
    EXPECT_EQ(call("10001", GatewaySignIn::kDelete, {{"siId", linasId}}).value("msg").toString(), QStringLiteral("没有权限"));
    EXPECT_EQ(call("10002", GatewaySignIn::kDelete, {{"siId", linasId}}).value("ret").toInt(), 0);
    EXPECT_NE(call("10002", GatewaySignIn::kDelete, {{"siId", linasId}}).value("ret").toInt(), 0);
}

TEST_F(GatewaySignInTest, ListsKeepToTheDepartmentAndToWhatTheViewerMaySee)
{
    GatewayContacts contacts(gateway);
    contacts.install();
    GatewayAttendanceAdmin admin(gateway, *attendance);
    admin.install();
    signIn->use(contacts, admin);
    const auto mids = [](const QJsonArray &list) {
        QSet<QString> out;
        for (const QJsonValue &v : list)
            out.insert(v.toObject().value("mid").toString());
        return out;
    };
    const QJsonArray all = call("10002", GatewaySignIn::kRecords, {{"size", "40"}}).value("list").toArray();
    ASSERT_GT(mids(all).size(), 1);

    // lina's department (30003) and the ones below it: her sign-ins only here.
    const QJsonArray department =
        call("10001", GatewaySignIn::kRecords, {{"size", "40"}, {"departmentId", "30003"}}).value("list").toArray();
    EXPECT_TRUE(mids(department).contains("10002"));
    EXPECT_FALSE(mids(department).contains("10001") || mids(department).contains("10003"));
    EXPECT_NE(call("10001", GatewaySignIn::kRecords, {{"departmentId", "30003 or 1=1"}}).value("ret").toInt(), 0);

    // Today's summary: the company, then one department.
    for (const QString &mid : {QStringLiteral("10001"), QStringLiteral("10002")})
        ASSERT_EQ(call(mid, GatewaySignIn::kSignIn, {{"pointx", "30.27"}, {"pointy", "120.15"}, {"mac", "device-" + mid}})
                      .value("ret")
                      .toInt(),
                  0);
    const QJsonObject company = call("10002", GatewaySignIn::kTodaySummary).value("object").toObject();
    EXPECT_GT(company.value("all").toInt(), company.value("signin").toInt());
    const QJsonObject shanghai =
        call("10002", GatewaySignIn::kTodaySummary, {{"departmentId", "30003"}}).value("object").toObject();
    EXPECT_GE(shanghai.value("signin").toInt(), 1);
    EXPECT_GT(company.value("signin").toInt(), shanghai.value("signin").toInt());
    EXPECT_GE(shanghai.value("all").toInt(), 1);
    EXPECT_LT(shanghai.value("all").toInt(), company.value("all").toInt());

    // Not public: a plain member sees his own only; managers still see all.
    {
        std::lock_guard lock(admin.store()->mutex);
        admin.store()->isPublic = 2;
    }
    EXPECT_EQ(mids(call("10002", GatewaySignIn::kRecords, {{"size", "40"}}).value("list").toArray()),
              QSet<QString>{"10002"});
    EXPECT_GT(mids(call("10001", GatewaySignIn::kRecords, {{"size", "40"}}).value("list").toArray()).size(), 1);
    const QString day = all.at(0).toObject().value("sdate").toString();
    for (const QJsonValue &v : call("10002", GatewaySignIn::kDayCounts, {{"statsDate", day}}).value("list").toArray())
        EXPECT_EQ(v.toObject().value("mid").toString(), QStringLiteral("10002"));
    EXPECT_NE(call("10002", GatewaySignIn::kMemberDay, {{"statsDate", day}, {"empId", "10003"}}).value("ret").toInt(), 0);
    EXPECT_EQ(call("10003", GatewaySignIn::kMemberDay, {{"statsDate", day}, {"empId", "10002"}}).value("ret").toInt(), 0);
}

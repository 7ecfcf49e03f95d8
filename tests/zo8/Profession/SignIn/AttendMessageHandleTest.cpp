#include "SignInFixture.h"

#include "Core/App/PelmoPositionReport.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Attendance/Model/ReportRuleData.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/SignIn/AttendMessageHandle.h"
#include "Profession/SignIn/LocationTracker.h"

#include "ui/ScreenTestHelpers.h"

#include <QTimer>

namespace {

struct TrackerCounts {
    int starts = 0;
    int stops = 0;
};

struct CountingTracker : LocationTrackerProtocol {
    std::shared_ptr<TrackerCounts> counts;
    explicit CountingTracker(std::shared_ptr<TrackerCounts> c) : counts(std::move(c)) {}
    void startLocationTracking() override { ++counts->starts; }
    void stopLocationTracking() override { ++counts->stops; }
    void updateLocationToServer() override {}
};

}  // namespace

class AttendMessageHandleTest : public SignInGatewayTest {
protected:
    void SetUp() override
    {
        SignInGatewayTest::SetUp();
        db()->deleteWithClass(QVRRecordClass::of<ReportRuleData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<CoInfoData>(), QVRDBWhere());
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgGroupData>(), QVRDBWhere());
        report = std::make_unique<PelmoPositionReport>(PelmoMainModule::mainModule());
        PelmoPositionReport::setTrackerFactory([c = counts] { return std::make_shared<CountingTracker>(c); });
        AttendMessageHandle::setPositionReport(report.get());
    }

    void TearDown() override
    {
        AttendMessageHandle::setPositionReport(nullptr);
        report.reset();
        PelmoMainModule::mainModule()->setLocationTracker(nullptr);
        PelmoPositionReport::setTrackerFactory([] { return std::make_shared<LocationTracker>(); });
        SignInGatewayTest::TearDown();
    }

    static std::shared_ptr<PelmoMsgReceivedModel> message(int btype, const QJsonObject &content = {},
                                                          const QString &coId = QString())
    {
        auto m = std::make_shared<PelmoMsgReceivedModel>();
        m->btype = QString::number(btype);
        m->content = QString::fromUtf8(QJsonDocument(content).toJson());
        m->setCoId(coId);
        m->warn_content = QStringLiteral("text of %1").arg(btype);
        m->gmtCreate = QString::number(1700000000000 + btype);
        return m;
    }

    static void storeRule(const QString &coId, const QString &aOpen)
    {
        auto rule = std::make_shared<ReportRuleData>();
        rule->setUserMid(kMid);
        rule->setCoId(coId);
        rule->aOpen = aOpen;
        rule->part = QStringLiteral("1");
        rule->aTimeType = QStringLiteral("1");
        ASSERT_TRUE(rule->inserToStorage());
        auto co = std::make_shared<CoInfoData>();
        co->setUserMid(kMid);
        co->setCoId(coId);
        co->inserToStorage();
    }

    static std::shared_ptr<ReportRuleData> ruleOf(const QString &coId)
    {
        return db()->searchSingle<ReportRuleData>(QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {kMid, coId}));
    }

    AttendMessageHandle handle;
    std::unique_ptr<PelmoPositionReport> report;
    std::shared_ptr<TrackerCounts> counts = std::make_shared<TrackerCounts>();
    const int &starts = counts->starts;
    const int &stops = counts->stops;
};

TEST_F(AttendMessageHandleTest, RuleMessagesReplaceOneCompanysRuleAndRestartReporting)
{
    storeRule(QStringLiteral("30001"), QStringLiteral("1"));
    storeRule(kCoId, QStringLiteral("2"));
    report->setUpLocationTraker();
    ASSERT_EQ(starts, 1);

    struct Case {
        int btype;
        QString aOpen;
        int startsAfter;  // restarted when some company still reports
    };
    // Company 30001 keeps reporting whatever 20001 says: every message stops
    // and restarts. Then 30001 is switched off too: stopped for good.
    const QList<Case> cases = {{1933, "1", 2}, {1934, "2", 3}, {1936, "2", 4}};
    int stopsBefore = stops;
    for (const Case &c : cases) {
        const auto m = message(c.btype, QJsonObject{{"aOpen", c.aOpen}, {"part", "1"}, {"aTimeType", "2"}}, kCoId);
        ASSERT_TRUE(handle.handle(m)) << c.btype;
        EXPECT_EQ(m->updateType, 1);
        ScreenTestHelpers::settle();
        EXPECT_EQ(ruleOf(kCoId)->aOpen, c.aOpen);
        EXPECT_EQ(ruleOf(kCoId)->aTimeType, QStringLiteral("2"));
        EXPECT_EQ(ruleOf(QStringLiteral("30001"))->aOpen, QStringLiteral("1"));
        EXPECT_GT(stops, stopsBefore);
        stopsBefore = stops;
        EXPECT_EQ(starts, c.startsAfter);
    }
    EXPECT_EQ(db()->rowCount<ReportRuleData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid})), 2);

    const auto off = message(1933, QJsonObject{{"aOpen", "2"}, {"part", "1"}, {"aTimeType", "1"}},
                             QStringLiteral("30001"));
    ASSERT_TRUE(handle.handle(off));
    ScreenTestHelpers::settle();
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(PelmoMainModule::mainModule()->locationUpdateTimer(), nullptr);

    // Content that is no rule changes no row, and reporting is still stopped.
    const int before = stops;
    auto broken = message(1936, {}, kCoId);
    broken->content = QStringLiteral("not json");
    EXPECT_TRUE(handle.handle(broken));
    ScreenTestHelpers::settle();
    EXPECT_EQ(ruleOf(kCoId)->aOpen, QStringLiteral("2"));
    EXPECT_GT(stops, before);
}

TEST_F(AttendMessageHandleTest, RankAndPraiseKeepOneAttendanceRow)
{
    struct Case {
        int btype;
        int msgType;
    };
    for (const Case &c : QList<Case>{{2130, 31}, {2131, 29}, {2130, 31}}) {
        const auto m = message(c.btype, QJsonObject{{"coId", kCoId}});
        m->warn_type = 1;
        ASSERT_TRUE(handle.handle(m));
        EXPECT_EQ(m->msgType, c.msgType);
        EXPECT_EQ(m->voiceType, 1);
        EXPECT_FALSE(m->couldInterMsgCenter);
        EXPECT_FALSE(m->msgContentFromObject);
        EXPECT_EQ(m->alert(), m->warn_content);
        EXPECT_EQ(m->updateType, 1);
        const auto rows = db()->search<PelmoMsgGroupData>(
            QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {kMid, PelmoMsgGroupData::kTypeAttendance}));
        ASSERT_EQ(rows.size(), 1);
        EXPECT_EQ(rows.first()->title, QStringLiteral("考勤"));
        EXPECT_EQ(rows.first()->lastMessage, m->warn_content);
        EXPECT_EQ(rows.first()->currentTime, m->gmtCreate);
    }
}

TEST_F(AttendMessageHandleTest, OtherTypesAreDeclinedUntouched)
{
    for (int btype : {1935, 601, 0}) {
        const auto m = message(btype);
        EXPECT_FALSE(handle.handle(m)) << btype;
        EXPECT_EQ(m->updateType, 0);
        EXPECT_EQ(m->msgType, 0);
    }
    EXPECT_EQ(db()->rowCount<PelmoMsgGroupData>(), 0);
    EXPECT_EQ(handle.moduleType(), 22);
}

// Whether the member must report his position, and the reporting timer.

#include "AppTestFixture.h"

#include "Core/App/PelmoPositionReport.h"

#include "services/LocationManager.h"
#include "ui/AlertView.h"

#include <QTimer>

namespace {

class PositionReportTest : public AppTestFixture {
protected:
    void SetUp() override
    {
        AppTestFixture::SetUp();
        logIn();
        QVRDBHelper *db = hub.dbModule();
        db->executeSQL(QStringLiteral("create table if not exists ReportRuleData (primaryKey text primary key, userMid "
                                      "text, coId text, temp text, aOpen text, part text, aTimeType text)"),
                       {}, QStringLiteral("ReportRuleData"));
        db->executeSQL(QStringLiteral("delete from ReportRuleData"), {}, QStringLiteral("ReportRuleData"));
        tracker = std::make_shared<FakeTracker>();
        PelmoPositionReport::setTrackerFactory([this] { return tracker; });
        LocationManager::setAuthorizationStatus(LocationManager::AuthorizedAlways);
    }
    void TearDown() override
    {
        PelmoPositionReport::setTrackerFactory(nullptr);
        UserDefaults::standardUserDefaults().removeObjectForKey(QString::fromLatin1(LocationManager::kAuthorizationKey));
        AppTestFixture::TearDown();
    }

    void addCompany(const QString &coId)
    {
        auto c = std::make_shared<CoInfoData>();
        c->setUserMid(kMid);
        c->setCoId(coId);
        ASSERT_TRUE(hub.dbModule()->insertToDB(QVRDBMapper::Records{c}));
    }
    void addRule(const QString &coId, const QString &open, const QString &part)
    {
        hub.dbModule()->executeSQL(
            QStringLiteral("insert into ReportRuleData (primaryKey, userMid, coId, temp, aOpen, part, aTimeType) "
                           "values (?, ?, ?, '0', ?, ?, '1')"),
            {kMid + coId, kMid, coId, open, part}, QStringLiteral("ReportRuleData"));
    }
    std::optional<bool> decide()
    {
        std::optional<bool> answer;
        PelmoPositionReport report(&hub);
        report.isMeUpdatLocationisReport([&](bool yes) { answer = yes; });
        return answer;
    }

    std::shared_ptr<FakeTracker> tracker;
};

TEST_F(PositionReportTest, AMemberWithoutCompaniesDoesNotReport)
{
    EXPECT_EQ(decide(), std::optional<bool>(false));
}

TEST_F(PositionReportTest, OneCompanyThatCountsTheMemberIn)
{
    addCompany(QStringLiteral("1"));
    addCompany(QStringLiteral("2"));
    addCompany(QStringLiteral("3"));
    addRule(QStringLiteral("1"), QStringLiteral("0"), QStringLiteral("1"));
    addRule(QStringLiteral("3"), QStringLiteral("1"), QStringLiteral("0"));
    EXPECT_EQ(decide(), std::optional<bool>(false));
    addRule(QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(decide(), std::optional<bool>(true));
}

TEST_F(PositionReportTest, ReportingRunsOneTimerAndStops)
{
    PelmoPositionReport report(&hub);
    report.setUpLocationTraker();
    EXPECT_EQ(tracker->starts, 1);
    EXPECT_EQ(tracker->passes, 1);
    ASSERT_TRUE(hub.locationUpdateTimer());
    EXPECT_EQ(hub.locationUpdateTimer()->interval(), 600 * 1000);
    // Starting again replaces the timer rather than adding one.
    report.setUpLocationTraker();
    EXPECT_EQ(tracker->stops, 1);
    report.updateLocation();
    EXPECT_EQ(tracker->passes, 3);
    report.closeLocation();
    EXPECT_FALSE(hub.locationUpdateTimer());
    EXPECT_EQ(tracker->stops, 2);
}

TEST_F(PositionReportTest, WithoutAlwaysPermissionOnlyExplains)
{
    makeWindow();
    LocationManager::setAuthorizationStatus(LocationManager::AuthorizedWhenInUse);
    PelmoPositionReport report(&hub);
    report.setUpLocationTraker();
    EXPECT_EQ(tracker->starts, 0);
    EXPECT_FALSE(hub.locationUpdateTimer());
    const auto alerts = window->findChildren<AlertView *>();
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts.first()->title(), QStringLiteral("提示"));
    EXPECT_EQ(alerts.first()->buttonTitles(), (QStringList{QStringLiteral("取消"), QStringLiteral("确定")}));
}

}  // namespace

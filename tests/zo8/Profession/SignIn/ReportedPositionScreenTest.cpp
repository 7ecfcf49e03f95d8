#include "SignInFixture.h"

#include "Profession/Attendance/Model/ReportRuleData.h"
#include "Profession/SignIn/Screens/ReportedPositionTableViewController.h"

#include "ui/ActionSheet.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Switch.h"

class ReportedPositionScreenTest : public SignInGatewayTest {
protected:
    void SetUp() override
    {
        SignInGatewayTest::SetUp();
        db()->deleteWithClass(QVRRecordClass::of<ReportRuleData>(), QVRDBWhere());
    }

    // Opens the screen on the seeded rule (on, all day) once it has loaded.
    ReportedPositionTableViewController *open(int *finished = nullptr)
    {
        {
            std::lock_guard lock(attendance->store()->mutex);
            for (QJsonObject &rule : attendance->store()->reportRules) {
                rule.insert("aOpen", "1");
                rule.insert("aTimeType", "1");
            }
        }
        host(new ViewController());
        auto *screen = new ReportedPositionTableViewController();
        if (finished)
            screen->setFinishActionCallback([finished](const QVariant &) { ++*finished; });
        const int loads = int(gateway.requests(ReportedPositionTableViewController::kLoadRule).size());
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(waitUntil([&] {
            return int(gateway.requests(ReportedPositionTableViewController::kLoadRule).size()) > loads
                   && screen->isPlace();
        }));
        ScreenTestHelpers::settle();
        return screen;
    }

    static std::shared_ptr<ReportRuleData> stored()
    {
        return db()->searchSingle<ReportRuleData>(
            QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {kMid, kCoId}));
    }

    GatewayRequest save(ReportedPositionTableViewController *screen)
    {
        const int before = int(gateway.requests(ReportedPositionTableViewController::kSaveRule).size());
        screen->achieveAction();
        EXPECT_TRUE(waitUntil([&] {
            return int(gateway.requests(ReportedPositionTableViewController::kSaveRule).size()) > before;
        }));
        ScreenTestHelpers::settle();
        return *gateway.lastRequest(ReportedPositionTableViewController::kSaveRule);
    }
};

TEST_F(ReportedPositionScreenTest, LoadingShowsAndStoresTheRuleEvenTheFirstTime)
{
    auto *screen = open();
    EXPECT_TRUE(screen->isPlace());
    EXPECT_TRUE(screen->placeSwitch()->isOn());
    EXPECT_EQ(screen->reportTime(), ReportedPositionTableViewController::kAllDay);
    // No row before: loading makes one, so the tracker sees the rule.
    ASSERT_NE(stored(), nullptr);
    EXPECT_EQ(stored()->aOpen, QStringLiteral("1"));
    EXPECT_EQ(stored()->mid, kMid);
    // Without the members screen the section holds the time row only.
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 1), 1);
}

TEST_F(ReportedPositionScreenTest, SavingSendsWhatTheSwitchAndModeSay)
{
    struct Case {
        const char *name;
        std::function<void(ReportedPositionTableViewController *)> edit;
        QString aOpen;
        QString aTimeType;  // empty: not sent
    };
    const QList<Case> cases = {
        {"off", [](auto *s) { s->placeSwitch()->setOn(false); }, "2", ""},
        {"on again proposes work hours",
         [](auto *s) {
             s->placeSwitch()->setOn(false);
             s->placeSwitch()->setOn(true);
         },
         "1", "2"},
        {"all day chosen", [](auto *s) { s->chooseReportTime(ReportedPositionTableViewController::kAllDay); }, "1", "1"},
        {"the sheet cancelled keeps the mode",
         [](auto *s) {
             s->tableView()->reloadData();
             ScreenTestHelpers::tapRow(s->tableView(), IndexPath{1, 0});
             ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"));
         },
         "1", "1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        int finished = 0;
        auto *screen = open(&finished);
        c.edit(screen);
        const GatewayRequest r = save(screen);
        EXPECT_EQ(r.value("aOpen"), c.aOpen);
        EXPECT_EQ(r.pairs.contains("aTimeType"), !c.aTimeType.isEmpty());
        EXPECT_EQ(r.value("aTimeType"), c.aTimeType);
        ASSERT_TRUE(waitUntil([&] { return finished == 1; }));
        EXPECT_EQ(stored()->aOpen, c.aOpen);
        EXPECT_EQ(navigation->viewControllers().size(), 1);
    }
}

TEST_F(ReportedPositionScreenTest, AnUnknownModeAndARefusedSave)
{
    gateway.on(ReportedPositionTableViewController::kLoadRule, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0},
                           {"list", QJsonArray{QJsonObject{{"coId", "20001"}, {"aOpen", "1"}, {"aTimeType", "3"}}}}};
    });
    signIn->store()->managers.clear();
    auto *screen = open();
    EXPECT_TRUE(screen->isPlace());
    EXPECT_TRUE(screen->reportTime().isEmpty());
    const GatewayRequest r = save(screen);
    EXPECT_EQ(r.value("aOpen"), QStringLiteral("1"));
    EXPECT_FALSE(r.pairs.contains("aTimeType"));
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(screen) == QStringLiteral("没有权限"); }, 2000));
    EXPECT_EQ(navigation->topViewController(), screen);
}

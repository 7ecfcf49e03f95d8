#include "AttendanceFixture.h"

#include "../Public/Place/PlaceFakes.h"

#include "Profession/Attendance/Model/AttendanceRuleData.h"
#include "Profession/Attendance/Screens/AttendKuaijieViewController.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Attendance/Screens/AttendanceIndexViewController.h"

#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include "Core/Utils/QVRTimeUtil.h"

#include <QTime>

namespace {

const QGeoCoordinate kOffice(30.2741, 120.1551);

QJsonObject ok(const QJsonValue &object)
{
    return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", object}};
}

}  // namespace

// The clock-in screen against a gateway whose day, rule and device answers
// the test writes, with a fixed position at the office or far from it.
class AttendIndexScreenTest : public AttendanceTest {
protected:
    void SetUp() override
    {
        AttendanceTest::SetUp();
        fakes.search->reverse = [](const QGeoCoordinate &c) {
            return resultAround(c, QStringLiteral("杭州市西湖区文一路8号"), {QStringLiteral("总部大楼")});
        };
        gateway.on(1550, [](const GatewayRequest &) { return ok(QString::number(QDateTime::currentMSecsSinceEpoch())); });
        gateway.on(AttendanceIndexViewController::kNewDevice,
                   [this](const GatewayRequest &) { return ok(QJsonObject{{"ret", newDevice ? 1 : 0}}); });
        gateway.on(AttendAutoSignIn::kSetting, [](const GatewayRequest &) { return ok(QJsonObject()); });
        gateway.on(AttendAutoSignIn::kDay, [this](const GatewayRequest &r) {
            if (!dayFailure.isEmpty())
                return QJsonObject{{"ret", -1}, {"msg", dayFailure}};
            const bool today = r.value("rDate") == AttendAutoSignIn::dateText(QDate::currentDate());
            return ok(today ? day : yesterdayDay);
        });
        gateway.on(AttendAutoSignIn::kDayRule, [this](const GatewayRequest &r) {
            const bool yesterday = r.value("recordDate") == QVRTimeUtil::getYestodayStamp();
            yesterdayRuleAsked += yesterday ? 1 : 0;
            return ok(yesterday ? yesterdayRule : rule);
        });
        PelmoMainModule::mainModule()->dbModule()->deleteWithClass(QVRRecordClass::of<AttendanceRuleData>(), QVRDBWhere());
        gateway.on(1903, [this](const GatewayRequest &r) {
            punches << r.value("aType");
            return ok(QJsonObject());
        });
    }

    AttendanceIndexViewController *open()
    {
        host(new ViewController());
        auto *screen = new AttendanceIndexViewController();
        navigation->pushViewController(screen, false);
        EXPECT_TRUE(waitUntil([&] { return screen->loadStatusFinish() && screen->loadNewDeviceFinish(); }, 5000));
        ScreenTestHelpers::settle();
        return screen;
    }

    // Taps the slot's button and answers the position fix.
    void tap(AttendanceIndexViewController *screen, int slot, const QGeoCoordinate &at = kOffice)
    {
        screen->slotButton(slot)->click();
        fakes.fix(at.latitude(), at.longitude());
        fakes.search->answerAll();
    }

    // A rule whose on-duty time lies ahead (the next day's 06:00) and off-duty
    // time behind, at one office place within 500 metres.
    static QJsonObject oneShiftRule(const QString &offTime = QStringLiteral("00:00"))
    {
        return QJsonObject{{"rId", "5001"}, {"attendType", "1"}, {"onTime", "30:00"}, {"offTime", offTime},
                           {"deviation", "500"},
                           {"locusList", QJsonArray{QJsonObject{{"pointx", "30.2741"}, {"pointy", "120.1551"}}}}};
    }

    MapFakes fakes;
    bool newDevice = false;
    QString dayFailure;
    QJsonObject day{{"ruId", "5001"}, {"attendType", "1"}, {"extra", 1}};
    QJsonObject rule = oneShiftRule();
    QJsonObject yesterdayDay;
    QJsonObject yesterdayRule;
    int yesterdayRuleAsked = 0;
    QStringList punches;
};

TEST_F(AttendIndexScreenTest, SlotsOfADayTable)
{
    const qint64 at0930 = QDateTime(QDate::currentDate(), QTime(9, 30)).toMSecsSinceEpoch();
    const qint64 at1200 = QDateTime(QDate::currentDate(), QTime(12, 0)).toMSecsSinceEpoch();
    struct Case {
        const char *name;
        QJsonObject day;
        QStringList texts;  // result labels of slots 1-4 ("" hidden or empty)
        int openSlot;       // the first enabled button still shown
    };
    const QList<Case> cases = {
        {"nothing punched", QJsonObject{{"ruId", "5001"}, {"attendType", "1"}}, {"", "", "", ""}, 1},
        {"on duty punched", QJsonObject{{"ruId", "5001"}, {"attendType", "1"}, {"gmtOn", at0930}},
         {"已打卡 09:30", "", "", ""}, 2},
        {"late and out of range",
         QJsonObject{{"ruId", "5001"}, {"attendType", "1"}, {"gmtOn", at0930}, {"statusOn", 2}, {"locusErrOn", 2}},
         {"迟到、范围外", "", "", ""}, 2},
        {"noon off switches to two shifts",
         QJsonObject{{"ruId", "5001"}, {"gmtOn", at0930}, {"gmtOffNoon", at1200}, {"gmtOff", at1200}},
         {"已打卡 09:30", "已打卡 12:00", "", "已打卡 12:00"}, 3},
        {"approved leave opens the off-duty slot",
         QJsonObject{{"ruId", "5001"}, {"attendType", "1"}, {"approveIdOn", "77"},
                     {"appList", QJsonArray{QJsonObject{{"aId", "77"}, {"aStatus", "3"}, {"reason", "3"}}}}},
         {"请假", "", "", ""}, 2},
        {"unapproved handling ignored",
         QJsonObject{{"ruId", "5001"}, {"attendType", "1"}, {"approveIdOn", "77"},
                     {"appList", QJsonArray{QJsonObject{{"aId", "77"}, {"aStatus", "1"}, {"reason", "3"}}}}},
         {"", "", "", ""}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        day = c.day;
        AttendanceIndexViewController *screen = open();
        for (int n = 1; n <= 4; ++n) {
            const Label *label = screen->slotResultLabel(n);
            EXPECT_EQ(label->isVisibleTo(screen) ? label->text() : QString(), c.texts[n - 1]) << "slot " << n;
        }
        for (int n = 1; n <= 4; ++n) {
            const Button *button = screen->slotButton(n);
            const bool open = button->isVisibleTo(screen) && button->isEnabled();
            if (n == c.openSlot)
                EXPECT_TRUE(open) << "slot " << n;
            else if (n < c.openSlot)
                EXPECT_FALSE(open) << "slot " << n;
        }
        EXPECT_EQ(screen->type(), c.day.contains("gmtOffNoon") ? 2 : 1);
    }
}

TEST_F(AttendIndexScreenTest, RuleTimesAndTheDefaultsWithoutARule)
{
    rule = QJsonObject{{"rId", "5002"}, {"attendType", "2"}, {"onTime", "10:00"}, {"offTimeNoon", "14:00"},
                       {"onTimeNoon", "17:00"}, {"offTime", "26:00"}};
    day = QJsonObject{{"ruId", "5002"}, {"attendType", "2"}};
    AttendanceIndexViewController *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->slotTimeLabel(4)->text() == QStringLiteral("次日2:00"); }, 5000));
    EXPECT_EQ(screen->slotTimeLabel(1)->text(), QStringLiteral("10:00"));
    EXPECT_EQ(screen->slotTimeLabel(2)->text(), QStringLiteral("14:00"));
    EXPECT_EQ(screen->slotTimeLabel(3)->text(), QStringLiteral("17:00"));

    day = QJsonObject{{"attendType", "1"}};
    screen = open();
    EXPECT_EQ(screen->slotTimeLabel(1)->text(), QStringLiteral("09:00"));
    EXPECT_EQ(screen->slotTimeLabel(2)->text(), QStringLiteral("17:00"));
    EXPECT_EQ(screen->type(), 1);
}

TEST_F(AttendIndexScreenTest, OnTimePunchInRangeSendsOnceAndRedraws)
{
    AttendanceIndexViewController *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->slotTimeLabel(1)->text() == QStringLiteral("次日6:00"); }, 5000));
    day.insert("gmtOn", QDateTime::currentMSecsSinceEpoch());
    screen->slotButton(1)->click();
    screen->slotButton(1)->click();  // a second tap while the fix runs
    EXPECT_TRUE(screen->punching());
    EXPECT_EQ(fakes.source->starts, 1);  // one position fix, one punch
    fakes.fix(kOffice.latitude(), kOffice.longitude());
    fakes.search->answerAll();
    ASSERT_TRUE(waitUntil([&] { return screen->slotResultLabel(1)->text().startsWith(QStringLiteral("已打卡")); }, 5000));
    EXPECT_EQ(punches, QStringList{QStringLiteral("1")});
    EXPECT_FALSE(screen->punching());
    EXPECT_TRUE(screen->slotButton(2)->isEnabled());
}

TEST_F(AttendIndexScreenTest, GatesSendNothingBeforeTheirScreens)
{
    struct Case {
        const char *name;
        bool newDevice;
        QGeoCoordinate at;
        QString dayFailure;
        bool late;
    };
    const QList<Case> cases = {
        {"new device", true, kOffice, QString(), false},
        {"out of range", false, QGeoCoordinate(31.5, 121.5), QString(), false},
        {"late", false, kOffice, QString(), true},
        {"no day status", false, kOffice, QStringLiteral("服务器错误"), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDevice = c.newDevice;
        dayFailure = c.dayFailure;
        rule = oneShiftRule();
        if (c.late)
            rule.insert("onTime", "00:00");
        AttendanceIndexViewController *screen = open();
        ScreenTestHelpers::settle();
        tap(screen, 1, c.at);
        ScreenTestHelpers::settle();
        EXPECT_TRUE(punches.isEmpty());
        EXPECT_FALSE(screen->punching());
        for (AlertView *alert : window->findChildren<AlertView *>())
            alert->dismiss();
    }
}

TEST_F(AttendIndexScreenTest, OffDutyWithoutARuleSendsKindTwo)
{
    day = QJsonObject{{"attendType", "1"}};
    AttendanceIndexViewController *screen = open();
    screen->xiabanClick(false);
    fakes.fix(kOffice.latitude(), kOffice.longitude());
    fakes.search->answerAll();
    ASSERT_TRUE(waitUntil([&] { return !punches.isEmpty(); }, 5000));
    EXPECT_EQ(punches, QStringList{QStringLiteral("2")});
}

TEST_F(AttendIndexScreenTest, GoToClockInReachesTheScreenInsideThePause)
{
    AttendanceIndexViewController *screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->slotTimeLabel(1)->text().isEmpty(); }, 5000));
    // A reason notification starts the one-second pause.
    NotificationCenter::defaultCenter().post(AttendanceIndexViewController::kReasonNotification);
    NotificationCenter::defaultCenter().post(AttendanceIndexViewController::kSignInNotification);
    EXPECT_TRUE(screen->punching());
    fakes.fix(kOffice.latitude(), kOffice.longitude());
    fakes.search->answerAll();
    ASSERT_TRUE(waitUntil([&] { return !punches.isEmpty(); }, 5000));
    EXPECT_EQ(punches, QStringList{QStringLiteral("1")});
}

TEST_F(AttendIndexScreenTest, MenuOpensTheReminderSettings)
{
    AttendanceIndexViewController *screen = open();
    screen->openSettings();
    ASSERT_TRUE(waitUntil([&] { return navigation->viewControllers().size() == 3; }, 5000));
    EXPECT_NE(dynamic_cast<AttendKuaijieViewController *>(navigation->viewControllers().last()), nullptr);
}

TEST_F(AttendIndexScreenTest, YesterdaysShiftPastMidnightShowsTheSwitch)
{
    const qint64 yesterday2200 = QDateTime(QDate::currentDate().addDays(-1), QTime(22, 0)).toMSecsSinceEpoch();
    yesterdayDay = QJsonObject{{"ruId", "5002"}, {"attendType", "1"}, {"gmtOn", yesterday2200}};
    yesterdayRule = QJsonObject{{"rId", "5002"}, {"attendType", "1"}, {"onTime", "22:00"}, {"offTime", "26:00"}};
    const QString crossKey = UserDefaultsKeyManager::getCrossdaykeyWithTimestamp(QVRTimeUtil::getYestodayStamp());
    UserDefaults::standardUserDefaults().removeObjectForKey(crossKey);
    AttendanceIndexViewController *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->crossDay(); }, 5000));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(crossKey), QStringLiteral("YES"));
    EXPECT_TRUE(screen->slotResultLabel(1)->text().isEmpty());  // today is still shown

    screen->yestodayClick();
    ASSERT_TRUE(waitUntil([&] { return screen->slotTimeLabel(2)->text() == QStringLiteral("次日2:00"); }, 5000));
    EXPECT_EQ(screen->slotResultLabel(1)->text(), QStringLiteral("已打卡 22:00"));

    screen->todayClick();
    ASSERT_TRUE(waitUntil([&] { return screen->slotTimeLabel(1)->text() == QStringLiteral("次日6:00"); }, 5000));
    EXPECT_TRUE(screen->slotResultLabel(1)->text().isEmpty());

    // The next open finds yesterday's rule in the cache.
    screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->crossDay(); }, 5000));
    EXPECT_EQ(yesterdayRuleAsked, 1);

    // A day before without a shift past midnight is not asked for again.
    PelmoMainModule::mainModule()->dbModule()->deleteWithClass(QVRRecordClass::of<AttendanceRuleData>(), QVRDBWhere());
    yesterdayRule.insert("offTime", "18:00");
    screen = open();
    ASSERT_TRUE(waitUntil([&] { return UserDefaults::standardUserDefaults().stringForKey(crossKey) == QStringLiteral("NO"); }, 5000));
    EXPECT_FALSE(screen->crossDay());
}

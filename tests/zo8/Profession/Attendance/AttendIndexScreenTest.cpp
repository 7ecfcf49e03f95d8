#include "AttendanceFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "../Public/Place/PlaceFakes.h"

#include "Profession/Attendance/Model/AttendanceRuleData.h"
#include "Profession/Attendance/Screens/AttendKuaijieViewController.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Attendance/Screens/AttendanceIndexViewController.h"
#include "Profession/Attendance/Screens/AttendAddReasonViewController.h"
#include "Profession/Attendance/Screens/AttendReasonViewController.h"
#include "Profession/Attendance/Screens/AttendTapArea.h"
#include "Profession/Attendance/Screens/AttendTakePhotoViewController.h"
#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "ui/BarButtonItem.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "ui/ScreenRegistry.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"

#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRTextView.h"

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
            if (n == c.openSlot) {
                EXPECT_TRUE(open) << "slot " << n;
            } else if (n < c.openSlot) {
                EXPECT_FALSE(open) << "slot " << n;
            }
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

TEST_F(AttendIndexScreenTest, GatesHandThePunchToThePhotoOrReasonScreen)
{
    const QGeoCoordinate away(31.5, 121.5);
    struct Case {
        const char *name;
        bool newDevice;
        QGeoCoordinate at;
        QJsonObject day;
        bool late;
        int slot;
        const char *screen;  // "photo", "reason" or "" (nothing opens)
        qint64 reasonType;   // the reason screen's type, or the photo screen's expected kind
    };
    const QJsonObject workDay{{"ruId", "5001"}, {"attendType", "1"}, {"extra", 1}};
    const QJsonObject dayOff{{"ruId", "5001"}, {"attendType", "1"}, {"extra", 2}};
    const QJsonObject noRule{{"attendType", "1"}};
    const QList<Case> cases = {
        {"new device even out of range", true, away, workDay, false, 1, "photo", 1},
        {"new device without a rule", true, kOffice, noRule, false, 1, "photo", 1},
        {"out of range", false, away, workDay, false, 1, "reason", 4},
        {"late", false, kOffice, workDay, true, 1, "reason", 1},
        {"late and out of range", false, away, workDay, true, 1, "reason", 4},
        {"day off on duty", false, kOffice, dayOff, false, 1, "reason", 3},
        {"no rule on duty", false, kOffice, noRule, false, 1, "reason", 3},
        {"no day status", false, kOffice, workDay, false, 1, "", 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        newDevice = c.newDevice;
        dayFailure = QString(c.name) == QLatin1String("no day status") ? QStringLiteral("服务器错误") : QString();
        day = c.day;
        rule = oneShiftRule();
        if (c.late)
            rule.insert("onTime", "00:00");
        AttendanceIndexViewController *screen = open();
        ASSERT_TRUE(waitUntil([&] { return !screen->slotTimeLabel(1)->text().isEmpty() || !dayFailure.isEmpty(); }, 5000));
        ScreenTestHelpers::settle();
        tap(screen, c.slot, c.at);
        ScreenTestHelpers::settle();
        EXPECT_TRUE(punches.isEmpty());
        EXPECT_FALSE(screen->punching());
        ViewController *top = topScreen();
        if (QString(c.screen) == QLatin1String("photo")) {
            auto *photo = qobject_cast<AttendTakePhotoViewController *>(top);
            ASSERT_NE(photo, nullptr);
            EXPECT_EQ(photo->clickType, c.reasonType);
            EXPECT_EQ(photo->isInScope, c.at == kOffice && !c.day.value("ruId").toString().isEmpty());
            EXPECT_EQ(photo->hasRule, !c.day.value("ruId").toString().isEmpty());
            ASSERT_NE(photo->address, nullptr);
            EXPECT_EQ(photo->address->pointx, QString::asprintf("%f", c.at.latitude()));
        } else if (QString(c.screen) == QLatin1String("reason")) {
            auto *reason = qobject_cast<AttendAddReasonViewController *>(top);
            ASSERT_NE(reason, nullptr);
            EXPECT_EQ(reason->type, c.reasonType);
            EXPECT_EQ(reason->clickType, 1);
            EXPECT_TRUE(reason->yestoday().isNull());
        } else {
            EXPECT_EQ(top, screen);
        }
        for (AlertView *alert : window->findChildren<AlertView *>())
            alert->dismiss();
    }
}

TEST_F(AttendIndexScreenTest, RightsSteerTheBarAndTheMenu)
{
    // Counted on the gateway's thread.
    std::atomic<int> manageAsked = 0;
    std::atomic<int> reportAsked = 0;
    std::atomic<int> manageRet = 0;
    gateway.on(AttendanceIndexViewController::kManageRight, [&](const GatewayRequest &) {
        ++manageAsked;
        return ok(QJsonObject{{"ret", manageRet.load()}});
    });
    gateway.on(AttendanceIndexViewController::kReportRight, [&](const GatewayRequest &) {
        ++reportAsked;
        return ok(QJsonObject{{"ret", 1}});
    });
    AccountHooks &hooks = AccountHooks::shared();
    const auto kept = hooks.companyContactRole;
    struct Case {
        const char *name;
        std::optional<qint64> role;
        int manageRet;
        bool canManage;
        int manageRequests;
        int reportRequests;
    };
    const QList<Case> cases = {
        {"super administrator", 3, 1, true, 0, 0},
        {"department administrator allowed", 2, 0, true, 1, 1},
        {"department administrator refused", 2, 1, false, 1, 1},
        {"no colleague record", std::nullopt, 0, false, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        manageAsked = reportAsked = 0;
        manageRet = c.manageRet;
        const std::optional<qint64> role = c.role;
        hooks.companyContactRole = [role](const QString &, const QString &) { return role; };
        AttendanceIndexViewController *screen = open();
        const bool reports = c.role.value_or(0) > 2 || c.reportRequests > 0;
        // The answers have reached the screen once both flags read as
        // expected and the refused 2139 has been answered.
        ASSERT_TRUE(waitUntil([&] {
            return screen->canManage() == c.canManage && screen->hasReportAuth() == reports
                   && manageAsked == c.manageRequests;
        }, 5000));
        ScreenTestHelpers::settle();
        EXPECT_EQ(reportAsked, c.reportRequests);
        // The administration screen is not in this build: no button to tap.
        EXPECT_EQ(screen->navigationItem()->rightBarButtonItems().size(), 1);
        QStringList titles;
        for (const auto &item : screen->menuItems())
            titles << item->title;
        EXPECT_EQ(titles, QStringList{QStringLiteral("打卡提醒设置")});
    }
    hooks.companyContactRole = kept;
}

TEST_F(AttendIndexScreenTest, TappingARemarkedSlotOpensItsExplanation)
{
    const qint64 at0930 = QDateTime(QDate::currentDate(), QTime(9, 30)).toMSecsSinceEpoch();
    const QJsonObject late{{"ruId", "5001"}, {"attendType", "1"}, {"id", "10001-d"}, {"gmtOn", at0930},
                           {"statusOn", 2},  {"addrOn", "梧桐书店"}};
    struct Case {
        const char *name;
        QJsonObject day;
        const char *opens;  // "add", "read" or ""
    };
    QJsonObject explained = late;
    explained.insert("commOn", "路上堵车");
    QJsonObject onTime = late;
    onTime.insert("statusOn", 1);
    const QList<Case> cases = {
        {"late without a note", late, "add"},
        {"late with a note", explained, "read"},
        {"on time", onTime, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        day = c.day;
        AttendanceIndexViewController *screen = open();
        screen->dakaViewTap(1);
        ScreenTestHelpers::settle();
        ViewController *top = topScreen();
        if (QString(c.opens) == QLatin1String("add")) {
            auto *add = qobject_cast<AttendAddReasonViewController *>(top);
            ASSERT_NE(add, nullptr);
            EXPECT_TRUE(add->addExtraReason);
            EXPECT_EQ(add->rId, QStringLiteral("10001-d"));
            EXPECT_EQ(add->clickType, 1);
            EXPECT_EQ(add->recordTime, QString::number(at0930));
            EXPECT_EQ(add->labelPlace()->text(), QVRTimeUtil::getTimeStr1WithoutYear(at0930) + QStringLiteral(" 梧桐书店"));
        } else if (QString(c.opens) == QLatin1String("read")) {
            auto *read = qobject_cast<AttendReasonViewController *>(top);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->title(), QStringLiteral("迟到说明"));
            EXPECT_EQ(read->reason, QStringLiteral("路上堵车"));
        } else {
            EXPECT_EQ(top, screen);
        }
    }
}

// Stand-ins for the screens of field sign-in, ranking and reports, named
// by the identifiers the clock-in screen opens, for one test.
struct LaterScreens {
    static inline const QStringList ids{"SignInNewRecordViewController", "SignInHistoryViewController",
                                        "AttendRankViewController", "IndividualAttendReportViewController",
                                        "AttendReportViewController"};
    LaterScreens()
    {
        for (const QString &id : ids) {
            ControllerManager::registerScreen(id, [id] {
                auto *screen = new BaseViewController();
                screen->setObjectName(id);
                return screen;
            });
        }
    }
    ~LaterScreens()
    {
        for (const QString &id : ids)
            ScreenRegistry::shared().unregisterScreen(id);
    }
};

TEST_F(AttendIndexScreenTest, FieldSignInRankingAndReportsOnceTheirScreensExist)
{
    LaterScreens later;
    AttendanceIndexViewController *screen = open();
    EXPECT_TRUE(screen->signInView()->isVisibleTo(screen));
    EXPECT_TRUE(screen->qiandaoBtn()->isVisibleTo(screen));
    EXPECT_TRUE(screen->paimingBtn()->isVisibleTo(screen));
    // The button is named as the screen it opens.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(screen, QStringLiteral("打卡排行")));
    ScreenTestHelpers::settle();
    EXPECT_EQ(navigation->topViewController()->objectName(), QStringLiteral("AttendRankViewController"));
    navigation->popToViewController(screen, false);
    ScreenTestHelpers::settle();
    const auto titles = [&] {
        QStringList out;
        for (const auto &item : screen->menuItems())
            out << item->title;
        return out;
    };
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(AttendanceIndexViewController::kReportRight).size() >= 1; }, 5000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(titles(), (QStringList{"我的考勤", "外出记录", "打卡提醒设置"}));  // 2127 unanswered: no right

    // Opened from the work bench: the new sign-in is told so, and its finish
    // shows the history.
    screen->qiandaoClick();
    ViewController *signIn = navigation->topViewController();
    ASSERT_EQ(signIn->objectName(), QStringLiteral("SignInNewRecordViewController"));
    EXPECT_EQ(signIn->property("from").toString(), QStringLiteral("1"));
    dynamic_cast<BaseViewController *>(signIn)->finishActionCallback()(QVariant());
    EXPECT_EQ(navigation->topViewController()->objectName(), QStringLiteral("SignInHistoryViewController"));
    navigation->popToViewController(screen, false);

    // Opened from the "+" menu on a new device: the history hears of both,
    // and a new sign-in starts with the photo screen.
    screen->setProperty("fromAdd", QStringLiteral("1"));
    newDevice = true;
    NotificationCenter::defaultCenter().post(AttendanceIndexViewController::kDeviceNotification);
    ASSERT_TRUE(waitUntil([&] { return screen->newDevice(); }, 20000));
    screen->signInViewTap();
    ViewController *history = navigation->topViewController();
    ASSERT_EQ(history->objectName(), QStringLiteral("SignInHistoryViewController"));
    EXPECT_EQ(history->property("fromAdd").toString(), QStringLiteral("1"));
    EXPECT_TRUE(history->property("_isNewDevice").toBool());
    navigation->popToViewController(screen, false);
    screen->qiandaoClick();
    ScreenTestHelpers::settle();
    auto *photo = qobject_cast<AttendTakePhotoViewController *>(topScreen());
    ASSERT_NE(photo, nullptr);
    EXPECT_TRUE(photo->fromSignIn);
    EXPECT_TRUE(photo->address == nullptr);

    // With the report right the company report comes second.
    AccountHooks &hooks = AccountHooks::shared();
    const auto kept = hooks.companyContactRole;
    hooks.companyContactRole = [](const QString &, const QString &) { return std::optional<qint64>(3); };
    screen = open();
    EXPECT_EQ(titles(), (QStringList{"我的考勤", "查看报表", "外出记录", "打卡提醒设置"}));
    hooks.companyContactRole = kept;
}

TEST_F(AttendIndexScreenTest, FieldSignInAndRankingButtonsHoldTheirTitlesAtTheChosenSize)
{
    LaterScreens later;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        AttendanceIndexViewController *screen = open();
        for (Button *button : {screen->qiandaoBtn(), screen->paimingBtn()}) {
            EXPECT_GE(button->font().pixelSize(), 14 * c.size / 16.0 - 1);
            EXPECT_EQ(button->shownTitle(), button->text());
            EXPECT_GE(button->height(), QFontMetrics(button->font()).height());
            if (c.size == 16) {
                EXPECT_EQ(button->size(), QSize(80, 30));
            }
        }
        EXPECT_FALSE(screen->qiandaoBtn()->geometry().intersects(screen->paimingBtn()->geometry()));
        navigation->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// 外勤记录 shows whole beside the two buttons at every size, also on a
// narrow window: the buttons give way to their own titles first.
TEST_F(AttendIndexScreenTest, TheFieldRecordsKeyShowsWholeBesideTheButtonsAtEveryWidth)
{
    LaterScreens later;
    for (const int width : {375, 320}) {
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(width));
            ChosenFontSize chosen(c.size);
            AttendanceIndexViewController *screen = open();
            window->resize(width, window->height());
            ASSERT_TRUE(waitUntil([&] { return window->width() == width; }));
            ScreenTestHelpers::settle();
            Label *records = nullptr;
            for (Label *label : screen->signInView()->findChildren<Label *>())
                if (label->text() == QStringLiteral("外勤记录 ›"))
                    records = label;
            ASSERT_TRUE(records);
            EXPECT_GE(records->width(), UIStyle::textWidth(records->font(), records->text()));
            const QRect key(records->mapTo(screen, QPoint(0, 0)), records->size());
            for (Button *button : {screen->qiandaoBtn(), screen->paimingBtn()}) {
                EXPECT_EQ(button->shownTitle(), button->text());
                EXPECT_FALSE(key.intersects(button->geometry()));
                EXPECT_LE(button->geometry().right(), screen->width() - 15);
                if (c.size == 16) {
                    EXPECT_EQ(button->size(), QSize(80, 30));
                }
            }
            navigation->popToRootViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

// 管理 keeps the bar's text keys' size at every chosen size, like the
// bar's title: whole, and never above the title.
TEST_F(AttendIndexScreenTest, TheManageButtonKeepsTheBarsKeySizeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        AttendanceIndexViewController *screen = open();
        Button *manage = screen->manageBtn();
        ASSERT_TRUE(manage);
        const QLabel *title = navigation->navigationBar()->findChild<QLabel *>(QStringLiteral("navigationTitle"));
        ASSERT_TRUE(title);
        EXPECT_EQ(manage->font().pixelSize(), 15);
        EXPECT_LT(QFontInfo(manage->font()).pixelSize(), QFontInfo(title->font()).pixelSize());
        EXPECT_EQ(manage->shownTitle(), QStringLiteral("管理"));
        EXPECT_EQ(manage->height(), 44);
        if (c.size == 16) {
            EXPECT_EQ(manage->width(), 40);
        }
        navigation->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(AttendIndexScreenTest, AutomaticClockInButtonFollowsTheSetting)
{
    gateway.on(AttendAutoSignIn::kSetting, [](const GatewayRequest &) { return ok(QJsonObject{{"isAuto", 1}}); });
    AttendanceIndexViewController *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->dakaBtn()->currentTitle() == QStringLiteral("已开启自动打卡"); }, 5000));
    screen->kuaijiedakaClick();
    ASSERT_TRUE(waitUntil([&] { return navigation->viewControllers().size() == 3; }, 5000));
    auto *settings = dynamic_cast<AttendKuaijieViewController *>(navigation->viewControllers().last());
    ASSERT_NE(settings, nullptr);
    settings->backActionCallback()(QVariantMap{{"isOn", false}});
    EXPECT_EQ(screen->dakaBtn()->currentTitle(), QStringLiteral("开启自动打卡"));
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
    // The bar's menu button opens the pop-up; a second tap closes it.
    screen->navigationItem()->rightBarButtonItems().first()->trigger();
    auto *popup = window->findChild<QVRShortcutsPupopViewController *>();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->show());
    screen->navigationItem()->rightBarButtonItems().first()->trigger();
    EXPECT_FALSE(popup->show());
    screen->showMenu();
    screen->menuItems().last()->selectAction();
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

TEST_F(AttendIndexScreenTest, ThePunchsToastOutlivesTheDeviceCheckThatFollows)
{
    AttendanceIndexViewController *screen = open();
    ASSERT_TRUE(waitUntil([&] { return screen->slotTimeLabel(1)->text() == QStringLiteral("次日6:00"); }, 5000));
    const qsizetype checks = gateway.requests(AttendanceIndexViewController::kNewDevice).size();
    ScreenTestHelpers::click(screen->slotButton(1));
    fakes.fix(kOffice.latitude(), kOffice.longitude());
    fakes.search->answerAll();
    ASSERT_TRUE(waitUntil([&] { return !punches.isEmpty(); }, 5000));
    // The punch's answer brings a new device check; once it has answered
    // the confirmation is still on screen.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(AttendanceIndexViewController::kNewDevice).size() > checks; }, 5000));
    QTest::qWait(150);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("打卡成功"));
}

// 打卡, then a screen opened from the bar while the position is found: the
// early punch's reason screen used to open over that screen, far from here.
TEST_F(AttendIndexScreenTest, APunchLeftForAnotherScreenWhileLocatingOpensNothingThere)
{
    rule = oneShiftRule(QStringLiteral("47:00"));  // any off-duty punch now is early
    day.insert("gmtOn", QDateTime::currentMSecsSinceEpoch());
    AttendanceIndexViewController *screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->slotTimeLabel(2)->text().isEmpty(); }, 5000));
    ScreenTestHelpers::click(screen->slotButton(2));
    auto *elsewhere = new ViewController();
    navigation->pushViewController(elsewhere, false);
    fakes.fix(kOffice.latitude(), kOffice.longitude());
    fakes.search->answerAll();
    QTest::qWait(300);
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), elsewhere);
    EXPECT_EQ(elsewhere->presentedViewController(), nullptr);
    EXPECT_EQ(screen->presentedViewController(), nullptr);

    // Back on the clock-in screen, 打卡 opens the reason screen again.
    navigation->popViewController(false);
    ScreenTestHelpers::settle();
    tap(screen, 2);
    ScreenTestHelpers::settle();
    EXPECT_NE(qobject_cast<AttendAddReasonViewController *>(topScreen()), nullptr);
}

TEST_F(AttendIndexScreenTest, AnEarlyPunchThroughTheReasonScreenIsSentAndTheClockInScreenReloads)
{
    rule = oneShiftRule(QStringLiteral("47:00"));  // off duty tomorrow at 23:00: any punch now is early
    day.insert("gmtOn", QDateTime::currentMSecsSinceEpoch());
    AttendanceIndexViewController *screen = open();
    ASSERT_TRUE(waitUntil([&] { return !screen->slotTimeLabel(2)->text().isEmpty(); }, 5000));
    tap(screen, 2);
    ScreenTestHelpers::settle();
    auto *reason = qobject_cast<AttendAddReasonViewController *>(topScreen());
    ASSERT_NE(reason, nullptr);
    EXPECT_EQ(reason->type, 2);
    fakes.fix(kOffice.latitude(), kOffice.longitude());
    fakes.search->answerAll();
    ASSERT_TRUE(waitUntil([&] { return reason->address() != nullptr; }, 5000));
    ScreenTestHelpers::typeText(reason->textView(), QStringLiteral("去医院"));
    const qsizetype checks = gateway.requests(AttendanceIndexViewController::kNewDevice).size();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(reason->navigationController()->navigationBar(), QStringLiteral("完成")));
    ASSERT_TRUE(waitUntil([&] { return topScreen() == screen; }, 5000));
    EXPECT_EQ(punches, QStringList{QStringLiteral("2")});
    // The clock-in screen reloads after the punch (and checks the device
    // again); this path shows no toast of its own.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(AttendanceIndexViewController::kNewDevice).size() > checks; }, 5000));
}

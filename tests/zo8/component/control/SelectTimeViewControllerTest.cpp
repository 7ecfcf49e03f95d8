// The time-selection screen on a navigation stack: confirm, back, and the
// choice handed to the opener.

#include "component/control/AlertTimeSettingViewController.h"
#include "component/control/ControlScreens.h"
#include "component/control/KDCalendarView.h"
#include "component/control/SelectTimeViewController.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Controls/CustomTypeButton.h"

#include "ui/Button.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/OptionPicker.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include "TestSupport.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <optional>

#include "../../../platform/ui/WheelInput.h"

namespace {

const QTimeZone kPickerZone("Asia/Shanghai");

qint64 pickerMsAt(int y, int m, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), kPickerZone).toMSecsSinceEpoch();
}

class SelectTimeViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVRTimeUtil::setTimeZone(kPickerZone);
        QVRTimeUtil::setClock([] { return pickerMsAt(2024, 3, 13, 15, 30, 20) / 1000; });
        window = new Window;
        root = new ViewController;
        navigation = new NavigationController(root);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    void TearDown() override
    {
        delete window;
        ScreenTestHelpers::settle();
        QVRTimeUtil::setClock({});
        QVRTimeUtil::setTimeZone(QTimeZone());
    }
    SelectTimeViewController *open(SelectTimeViewController *screen, const QVariant &currentTime, quint64 showType = 0)
    {
        screen->setProperty("currentTime", currentTime);
        screen->setProperty("showType", QVariant::fromValue(showType));
        screen->setTitle(QStringLiteral("开始时间"));
        screen->setFinishActionCallback([this](const QVariant &value) {
            ++calls;
            result = value.toMap();
        });
        navigation->pushViewController(screen, true);
        ScreenTestHelpers::settle();
        return screen;
    }
    void confirm(SelectTimeViewController *screen)
    {
        CustomTypeButton *button = UIViewControllerPelmo::rightBtn(screen);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->titleForState(Button::Normal), QString::fromUtf8("确定"));
        ScreenTestHelpers::click(button);
        ScreenTestHelpers::settle();
    }

    Window *window = nullptr;
    ViewController *root = nullptr;
    NavigationController *navigation = nullptr;
    int calls = 0;
    QVariantMap result;
};

TEST_F(SelectTimeViewControllerTest, ConfirmingUntouchedReturnsTheStartingMomentAndPops)
{
    // Milliseconds of the starting time are dropped.
    auto *screen = open(new SelectTimeViewController, QString::number(pickerMsAt(2024, 5, 6, 7, 8, 9) + 999));
    ASSERT_NE(screen->calendar(), nullptr);
    EXPECT_EQ(screen->calendar()->width(), window->width());
    confirm(screen);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(result.value("timestamp").toString(), QString::number(pickerMsAt(2024, 5, 6, 7, 8, 9)));
    EXPECT_EQ(result.value("year").toInt(), 2024);
    EXPECT_EQ(result.value("month").toInt(), 5);
    EXPECT_EQ(result.value("day").toInt(), 6);
    EXPECT_EQ(result.value("hour").toInt(), 7);
    EXPECT_EQ(result.value("minute").toInt(), 8);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(SelectTimeViewControllerTest, EmptyOrUnreadableStartMeansNow)
{
    for (const QString &start : {QString(), QStringLiteral(""), QStringLiteral("soon")}) {
        calls = 0;
        auto *screen = open(new SelectTimeViewController, start);
        confirm(screen);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(result.value("timestamp").toString(), QString::number(pickerMsAt(2024, 3, 13, 15, 30, 20)));
    }
}

TEST_F(SelectTimeViewControllerTest, ChosenDayAndTimeAfterPaging)
{
    auto *screen = open(new AlertTimeSettingViewController, QString());
    KDCalendarView *calendar = screen->calendar();
    Button *day = nullptr;
    for (int tag = 1; tag <= KDCalendarView::kDayButtonCount && !day; ++tag) {
        Button *b = calendar->dayButtonForWeekCount((tag - 1) / 7, (tag - 1) % 7);
        if (b->isVisible() && b->titleForState(Button::Normal) == "28")
            day = b;
    }
    ASSERT_NE(day, nullptr);
    ScreenTestHelpers::click(day);
    WheelInput::turnTo(calendar->hourWheel(), 0, 8);
    WheelInput::turnTo(calendar->minuteWheel(), 0, 0);
    // The user looks at the next month before confirming.
    ScreenTestHelpers::click(calendar->nextMonthButton());
    confirm(screen);
    EXPECT_EQ(result.value("timestamp").toString(), QString::number(pickerMsAt(2024, 3, 28, 8, 0)));
    // The reminder settings read the fields: they name the chosen day too.
    EXPECT_EQ(result.value("month").toInt(), 3);
    EXPECT_EQ(result.value("day").toInt(), 28);
    EXPECT_EQ(result.value("hour").toInt(), 8);
    EXPECT_EQ(result.value("minute").toInt(), 0);
}

TEST_F(SelectTimeViewControllerTest, BackReturnsNothing)
{
    auto *screen = open(new SelectTimeViewController, QString(), 1);
    EXPECT_FALSE(screen->calendar()->timePanel()->isVisible());
    // The screen's own back button stands in the bar's place.
    EXPECT_FALSE(navigation->navigationBar()->isBackButtonShown());
    Button *back = UIViewControllerPelmo::backBtn(screen);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    ScreenTestHelpers::click(back);
    ScreenTestHelpers::settle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(navigation->topViewController(), root);
}

TEST_F(SelectTimeViewControllerTest, OpenersMakeBothScreensByIdentifier)
{
    ControlScreens::registerScreens();
    const struct {
        const char *identifier;
        bool alert;
    } cases[] = {{"SelectTimeViewController", false}, {"AlertTimeSettingViewController", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.identifier);
        ViewController *made = ControllerManager::instantiateViewControllerWithIdentifier(QString::fromLatin1(c.identifier));
        auto *screen = qobject_cast<SelectTimeViewController *>(made);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(qobject_cast<AlertTimeSettingViewController *>(made) != nullptr, c.alert);
        calls = 0;
        open(screen, QString::number(pickerMsAt(2024, 7, 1, 9, 30)));
        confirm(screen);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(result.value("timestamp").toString(), QString::number(pickerMsAt(2024, 7, 1, 9, 30)));
    }
}

}  // namespace

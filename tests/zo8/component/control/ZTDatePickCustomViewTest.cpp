// The sliding date chooser: confirm once, close on the shade.

#include "component/control/ZTDatePickCustomView.h"

#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include "TestSupport.h"

#include <QPointer>
#include <gtest/gtest.h>

namespace {

class ZTDatePickCustomViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = new Window;
        window->setRootViewController(new ViewController);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    void TearDown() override
    {
        delete window;
        ScreenTestHelpers::settle();
    }
    Window *window = nullptr;
};

TEST_F(ZTDatePickCustomViewTest, ConfirmRunsTheCallbackOnceAndCloses)
{
    auto *chooser = new ZTDatePickCustomView;
    QList<QDateTime> chosen;
    chooser->setCustomDatePickBlock([&chosen](const QDateTime &date) { chosen.append(date); });
    chooser->show();
    QPointer<ZTDatePickCustomView> alive = chooser;
    EXPECT_EQ(chooser->parentWidget(), window);
    EXPECT_EQ(chooser->geometry(), window->rect());
    // The panel rises to the bottom edge.
    ASSERT_TRUE(waitUntil([&] { return chooser->pickerView()->y() == window->height() - 240; }, 10000));
    EXPECT_EQ(chooser->pickerView()->size(), QSize(window->width(), 240));
    EXPECT_EQ(chooser->datePick()->mode(), DatePicker::Mode::Date);
    EXPECT_EQ(chooser->confirmButton()->geometry(), QRect(window->width() - 70, 0, 60, 40));

    const QDateTime date(QDate(2023, 7, 14), QTime(0, 0));
    chooser->datePick()->setDate(date);
    // A tap on the panel itself does not close the chooser.
    ScreenTestHelpers::click(chooser->pickerView(), QPoint(20, 20));
    EXPECT_FALSE(chooser->isDismissing());
    ScreenTestHelpers::click(chooser->confirmButton());
    ScreenTestHelpers::click(chooser->confirmButton());
    ASSERT_EQ(chosen.size(), 1);
    EXPECT_EQ(chosen.first().date(), QDate(2023, 7, 14));
    EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }, 10000));
}

TEST_F(ZTDatePickCustomViewTest, TapOnTheShadeClosesWithoutAResult)
{
    auto *chooser = new ZTDatePickCustomView;
    int calls = 0;
    chooser->setCustomDatePickBlock([&calls](const QDateTime &) { ++calls; });
    chooser->show();
    QPointer<ZTDatePickCustomView> alive = chooser;
    ScreenTestHelpers::click(chooser, QPoint(100, 100));
    EXPECT_TRUE(waitUntil([&] { return alive.isNull(); }, 10000));
    EXPECT_EQ(calls, 0);
}

}  // namespace

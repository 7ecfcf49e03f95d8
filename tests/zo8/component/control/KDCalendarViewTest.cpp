// The month calendar driven as a person would: paging, tapping days and
// turning the wheels, with the clock and the zone fixed.

#include "component/control/KDCalendarView.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/OptionPicker.h"
#include "ui/ScreenTestHelpers.h"

#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>

#include "../../../platform/ui/WheelInput.h"

namespace {

// The tests build calendars at a fixed moment, click their buttons and turn their wheels, then
// compare the resulting timestamp with one that msAt computes on its own. The fixture hands the
// clock and zone to QVRTimeUtil through static calls, so they have to be in place before a view is
// made. Two things are told apart throughout: the month on screen, which paging moves, and the
// chosen moment, which a tapped day or a turned wheel moves.
const QTimeZone kCalendarZone("Asia/Shanghai");

// Reads the arguments as wall-clock time in kCalendarZone and gives milliseconds, the unit
// timestamp() holds as text. Leaving out the seconds means a whole minute.
qint64 msAt(int y, int m, int d, int h, int mi, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, mi, s), kCalendarZone).toMSecsSinceEpoch();
}

class KDCalendarViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVRTimeUtil::setTimeZone(kCalendarZone);
        // The clock works in whole seconds, hence the division by 1000. The 27 seconds let a test
        // tell an untouched moment from one cut to the minute.
        QVRTimeUtil::setClock([] { return msAt(2016, 1, 20, 9, 41, 27) / 1000; });
    }
    // Runs after failed tests too, so the fixed clock and zone do not carry over into tests that
    // run later in the same process.
    void TearDown() override
    {
        QVRTimeUtil::setClock({});
        QVRTimeUtil::setTimeZone(QTimeZone());
    }
    // An invalid today, the default, takes the overload without a date, which starts from the
    // fixture's clock. The view is shown before it is returned because the helpers below judge
    // cells by isVisible, which is false inside an unshown parent. The caller owns the view.
    std::unique_ptr<KDCalendarView> make(const QDateTime &today = {})
    {
        std::unique_ptr<KDCalendarView> view(today.isValid() ? KDCalendarView::defaultCalendar(QPoint(), today)
                                                             : KDCalendarView::defaultCalendar(QPoint()));
        view->show();
        ScreenTestHelpers::settle();
        return view;
    }
    // The titles of the shown cells, row by row ("" for a hidden cell).
    static QStringList grid(KDCalendarView *view)
    {
        QStringList cells;
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c) {
                Button *b = view->dayButtonForWeekCount(r, c);
                cells.append(b->isVisible() ? b->titleForState(Button::Normal) : QString());
            }
        return cells;
    }
    // Gives null when no visible cell has the title; a title left on a hidden cell does not match.
    static Button *buttonWithTitle(KDCalendarView *view, const QString &title)
    {
        // Tags count from 1 along the rows: tag 7 is row 0, column 6, and tag 8 is row 1, column
        // 0.
        for (int tag = 1; tag <= KDCalendarView::kDayButtonCount; ++tag) {
            Button *b = view->dayButtonForWeekCount((tag - 1) / 7, (tag - 1) % 7);
            if (b->isVisible() && b->titleForState(Button::Normal) == title)
                return b;
        }
        return nullptr;
    }
    // A failed ASSERT_EQ leaves only this helper, so the calling test still goes on.
    static void turnWheel(OptionPicker *wheel, int row)
    {
        WheelInput::turnTo(wheel, 0, row);
        ASSERT_EQ(wheel->selectedRow(0), row);
    }
};

TEST_F(KDCalendarViewTest, StartsAtNowToTheSecond)
{
    auto view = make();
    // The clock's seconds survive until the user picks something, although the wheels show only 9
    // and 41.
    EXPECT_EQ(view->timestamp(), QString::number(msAt(2016, 1, 20, 9, 41, 27)));
    EXPECT_EQ(view->year(), 2016);
    EXPECT_EQ(view->month(), 1);
    EXPECT_EQ(view->day(), 20);
    EXPECT_EQ(view->hour(), 9);
    EXPECT_EQ(view->minute(), 41);
    EXPECT_EQ(view->monthLabel()->text(), QString::fromUtf8("2016年1月"));
    EXPECT_EQ(view->hourWheel()->selectedRow(0), 9);
    EXPECT_EQ(view->minuteWheel()->selectedRow(0), 41);
    ASSERT_NE(view->highlightedDayButton(), nullptr);
    EXPECT_EQ(view->highlightedDayButton()->titleForState(Button::Normal), "20");
    EXPECT_EQ(view->palette().color(QPalette::Window), QColor(0xF8, 0xF8, 0xF8));
}

TEST_F(KDCalendarViewTest, GridPlacesDaysUnderTheirWeekdays)
{
    // October 2016: 31 days from a Saturday fill the cells up to row 5.
    auto view = make(QDateTime(QDate(2016, 10, 5), QTime(8, 0), kCalendarZone));
    QStringList cells = grid(view.get());
    // Column 0 is Sunday. A Saturday start leaves six cells empty, so day 30 falls at index 6 + 29
    // = 35, the first cell of row 5.
    EXPECT_EQ(cells.mid(0, 7), QStringList({"", "", "", "", "", "", "1"}));
    EXPECT_EQ(cells.mid(35, 7), QStringList({"30", "31", "", "", "", "", ""}));
    EXPECT_EQ(view->dayButtonForWeekCount(0, 6)->property("tag").toInt(), 7);
    EXPECT_EQ(view->dayButtonForWeekCount(6, 0), nullptr);
    // Column 7 has to be refused by its own range; 0 * 7 + 7 alone would land on the first cell of
    // row 1.
    EXPECT_EQ(view->dayButtonForWeekCount(0, 7), nullptr);

    // February 2015: 28 days from a Sunday use rows 0 to 3 only.
    auto february = make(QDateTime(QDate(2015, 2, 10), QTime(8, 0), kCalendarZone));
    cells = grid(february.get());
    EXPECT_EQ(cells.mid(0, 7), QStringList({"1", "2", "3", "4", "5", "6", "7"}));
    EXPECT_EQ(cells.mid(21, 7), QStringList({"22", "23", "24", "25", "26", "27", "28"}));
    EXPECT_EQ(cells.mid(28).join(""), "");
}

TEST_F(KDCalendarViewTest, PagingAcrossTheYearKeepsTheChosenMoment)
{
    auto view = make();
    const QString start = view->timestamp();
    ScreenTestHelpers::click(view->previousMonthButton());
    EXPECT_EQ(view->monthLabel()->text(), QString::fromUtf8("2015年12月"));
    // day() answers 1 for a month that does not hold the chosen day, while the timestamp stays on
    // 20 January.
    EXPECT_EQ(view->day(), 1);
    EXPECT_EQ(view->timestamp(), start);
    EXPECT_EQ(view->highlightedDayButton(), nullptr);  // the chosen day is in another month
    ScreenTestHelpers::click(view->nextMonthButton());
    ScreenTestHelpers::click(view->nextMonthButton());
    EXPECT_EQ(view->monthLabel()->text(), QString::fromUtf8("2016年2月"));
    ScreenTestHelpers::click(view->previousMonthButton());
    ASSERT_NE(view->highlightedDayButton(), nullptr);  // back on the chosen month
    EXPECT_EQ(view->highlightedDayButton()->titleForState(Button::Normal), "20");

    // From January, eleven steps reach December, and the twelfth has to carry into the next year.
    for (int i = 0; i < 11; ++i)
        ScreenTestHelpers::click(view->nextMonthButton());
    EXPECT_EQ(view->monthLabel()->text(), QString::fromUtf8("2016年12月"));
    ScreenTestHelpers::click(view->nextMonthButton());
    EXPECT_EQ(view->monthLabel()->text(), QString::fromUtf8("2017年1月"));
}

TEST_F(KDCalendarViewTest, TappingADayAndTurningTheWheels)
{
    auto view = make();
    Button *day3 = buttonWithTitle(view.get(), "3");
    ASSERT_NE(day3, nullptr);
    ScreenTestHelpers::click(day3);
    EXPECT_EQ(view->highlightedDayButton(), day3);
    EXPECT_TRUE(day3->isSelected());
    EXPECT_FALSE(buttonWithTitle(view.get(), "20")->isSelected());
    EXPECT_EQ(view->day(), 3);
    // Whole minutes once the user chose.
    EXPECT_EQ(view->timestamp(), QString::number(msAt(2016, 1, 3, 9, 41)));

    // Paging away and turning a wheel keeps the chosen day.
    ScreenTestHelpers::click(view->nextMonthButton());
    turnWheel(view->hourWheel(), 17);
    turnWheel(view->minuteWheel(), 5);
    EXPECT_EQ(view->hour(), 17);
    EXPECT_EQ(view->minute(), 5);
    // The wheels join the chosen day, not the displayed month: February is on screen, yet the
    // moment becomes 3 January, 17:05.
    EXPECT_EQ(view->timestamp(), QString::number(msAt(2016, 1, 3, 17, 5)));
    EXPECT_EQ(view->month(), 2);       // the month on screen
    EXPECT_EQ(view->chosenMonth(), 1); // the chosen day's month

    // A day tapped in the displayed month moves the choice there.
    ScreenTestHelpers::click(buttonWithTitle(view.get(), "29"));
    // 2016 is a leap year, so February has a 29. The time set on the wheels carries over to the
    // new day.
    EXPECT_EQ(view->timestamp(), QString::number(msAt(2016, 2, 29, 17, 5)));
}

TEST_F(KDCalendarViewTest, DateOnlyHidesTheWheels)
{
    auto view = make(QDateTime(QDate(2016, 5, 9), QTime(7, 30, 15), kCalendarZone));
    // Type 1 hides the time panel but keeps the time of day: the tapped 12th stays at 7:30 and
    // loses just the 15 seconds.
    view->setShowType(1);
    EXPECT_FALSE(view->timePanel()->isVisible());
    ScreenTestHelpers::click(buttonWithTitle(view.get(), "12"));
    EXPECT_EQ(view->timestamp(), QString::number(msAt(2016, 5, 12, 7, 30)));
    view->setShowType(2);
    EXPECT_TRUE(view->timePanel()->isVisible());
}

}  // namespace

// The date input row in a table, edited as a person would: select the row,
// turn the wheel, confirm or cancel.

#include "component/control/DateInputTableViewCell.h"
#include "component/control/DateInputTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/Button.h"
#include "ui/DatePicker.h"
#include "ui/Label.h"
#include "ui/OptionPicker.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"
#include "ui/TableViewDataSource.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QTimeZone>
#include <gtest/gtest.h>

#include "../../../platform/ui/WheelInput.h"

namespace {

// A fixed zone for the clock, the rows and the expected values, so that results do not depend on
// where the tests run.
const QTimeZone kZone("Asia/Shanghai");

// A table of one row that hands out the same cell on later requests, so a reload keeps the cell
// the test is holding. If the cell has been deleted, the QPointer is null and a new one is made.
class Rows : public TableViewDataSource {
public:
    int numberOfRowsInSection(TableView *, int) override { return 1; }
    TableViewCell *cellForRow(TableView *, const IndexPath &) override
    {
        if (!cell)
            cell = new DateInputTableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("date"));
        return cell;
    }
    QPointer<DateInputTableViewCell> cell;
};

// Keeps the reported dates in order, so a test can check how often the row reported as well as
// what.
class Recorder : public DateInputTableViewCellDelegate {
public:
    void tableViewCell(DateInputTableViewCell *, const QDateTime &date) override { dates.append(date); }
    QList<QDateTime> dates;
};

// Puts one date row in a shown window, with zone and clock pinned. `rows` and `recorder` are
// members, so they outlive the window that TearDown() deletes.
class DateInputTableViewCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVRTimeUtil::setTimeZone(kZone);
        // The 20 seconds are there on purpose for the empty row: they show whether the wheel drops
        // them.
        QVRTimeUtil::setClock([] { return QDateTime(QDate(2024, 3, 13), QTime(15, 30, 20), kZone).toSecsSinceEpoch(); });
        window = new Window;
        auto *screen = new ViewController;
        table = new TableView(TableView::Style::Plain, screen);
        table->resize(Window::kPhoneWidth, 400);
        table->setDataSource(&rows);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        // The reload makes the table ask for its row, which creates the cell; `rows.cell` is read
        // only after that.
        table->reloadData();
        ScreenTestHelpers::settle();
        cell = rows.cell;
        // A fatal failure in SetUp() keeps the test body from running, so the tests can use `cell`
        // without checking it.
        ASSERT_NE(cell, nullptr);
        cell->setDelegate(&recorder);
    }
    void TearDown() override
    {
        // The window goes first, while the pinned clock and zone still hold; then both are cleared
        // so that they do not carry over into other tests.
        delete window;
        ScreenTestHelpers::settle();
        QVRTimeUtil::setClock({});
        QVRTimeUtil::setTimeZone(QTimeZone());
    }
    // Seconds are zero, so comparing with a value from here also checks that the value holds a
    // whole minute.
    QDateTime at(int y, int m, int d, int h, int mi) const { return QDateTime(QDate(y, m, d), QTime(h, mi), kZone); }
    QString shown() const { return cell->detailLabel()->text(); }
    // A failed ASSERT leaves just this helper, not the calling test, which goes on with the
    // failure recorded.
    void select() { ASSERT_TRUE(ScreenTestHelpers::tapRow(table, IndexPath{0, 0})); }
    // Turns one wheel of the date picker (0 year, 1 month, 2 day, 3 hour, 4 minute).
    void turn(int column, int row)
    {
        OptionPicker *wheels = cell->datePicker()->picker();
        ASSERT_GT(wheels->numberOfColumns(), column);
        WheelInput::turnTo(wheels, column, row);
        EXPECT_EQ(wheels->selectedRow(column), row);
    }
    // Looks for the button in the bar above the wheel, which is where the cell's cancel and done
    // buttons are.
    bool press(const QString &title)
    {
        return ScreenTestHelpers::pressButton(cell->inputAccessoryView(), title);
    }

    Rows rows;
    Recorder recorder;
    Window *window = nullptr;
    TableView *table = nullptr;
    QPointer<DateInputTableViewCell> cell;
};

TEST_F(DateInputTableViewCellTest, ValueSetByCodeStaysUntilConfirmed)
{
    cell->setDateValue(at(2024, 5, 6, 10, 20));
    EXPECT_EQ(shown(), "2024-05-06 10:20");
    select();
    EXPECT_TRUE(cell->isFirstResponder());
    EXPECT_TRUE(cell->datePicker()->isVisible());
    // Selecting alone changes nothing; the wheel starts at the shown value.
    EXPECT_EQ(cell->dateValue(), at(2024, 5, 6, 10, 20));
    EXPECT_EQ(cell->datePicker()->date(), at(2024, 5, 6, 10, 20));
    EXPECT_TRUE(recorder.dates.isEmpty());

    // Moves the hour from 10 to 15. The label and the delegate follow at once, before anything is
    // confirmed.
    turn(3, 15);
    EXPECT_EQ(shown(), "2024-05-06 15:20");
    ASSERT_EQ(recorder.dates.size(), 1);
    EXPECT_EQ(recorder.dates.last(), at(2024, 5, 6, 15, 20));

    // Cancel before any confirmation: back to the value set by code.
    ASSERT_TRUE(press(QStringLiteral("取消")));
    EXPECT_EQ(cell->dateValue(), at(2024, 5, 6, 10, 20));
    EXPECT_EQ(shown(), "2024-05-06 10:20");
    // Cancelling reports as well: the delegate was already told 15:20, so it has to hear 10:20 to
    // get back in step.
    EXPECT_EQ(recorder.dates.last(), at(2024, 5, 6, 10, 20));
    EXPECT_FALSE(cell->isFirstResponder());
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());

    // Confirming a new value keeps it; a later cancel returns to it.
    select();
    // Done moves the value a cancel returns to. Here it becomes 10:45, so turning the hour to 8
    // and cancelling ends at 10:45 and not at the 10:20 set by code.
    turn(4, 45);
    ASSERT_TRUE(press(QStringLiteral("完成")));
    EXPECT_EQ(cell->dateValue(), at(2024, 5, 6, 10, 45));
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());
    select();
    turn(3, 8);
    ASSERT_TRUE(press(QStringLiteral("取消")));
    EXPECT_EQ(cell->dateValue(), at(2024, 5, 6, 10, 45));
    EXPECT_EQ(shown(), "2024-05-06 10:45");
}

TEST_F(DateInputTableViewCellTest, EmptyRowStartsAtNowAndCancelLeavesItEmpty)
{
    EXPECT_EQ(shown(), "");
    select();
    // Now (15:30:20) on the wheel, which holds whole minutes like every date wheel.
    EXPECT_EQ(cell->datePicker()->date(), at(2024, 3, 13, 15, 30));
    ASSERT_TRUE(press(QStringLiteral("取消")));
    EXPECT_FALSE(cell->dateValue().isValid());
    EXPECT_EQ(shown(), "");
    // Opening the wheel at the present time does not count as a choice: with no wheel turned,
    // neither the row nor the delegate gets a date.
    EXPECT_TRUE(recorder.dates.isEmpty());

    // Done confirms the date the wheel shows.
    select();
    // The row is still empty, so the wheel starts at 13 March 2024 again and turning the day gives
    // 1 March.
    turn(2, 0);  // day 1
    ASSERT_TRUE(press(QStringLiteral("完成")));
    EXPECT_EQ(cell->dateValue().date(), QDate(2024, 3, 1));
    EXPECT_EQ(shown(), cell->dateValue().toString("yyyy-MM-dd HH:mm"));
    // The row laid out empty makes room for the date it now holds.
    EXPECT_TRUE(cell->detailLabel()->isVisible());
    // The label must be at least as wide as its text, or the date would be cut.
    EXPECT_GE(cell->detailLabel()->width(), UIStyle::textWidth(cell->detailLabel()->font(), shown()));
}

TEST_F(DateInputTableViewCellTest, ToolbarAndTapAway)
{
    select();
    QWidget *bar = cell->inputAccessoryView();
    EXPECT_EQ(bar->height(), DateInputTableViewCell::kToolbarHeight);
    // findChildren() lists siblings in their stacking order, normally the order of creation, so
    // the x positions are compared separately to prove that cancel stands on the left.
    const QList<Button *> items = bar->findChildren<Button *>();
    ASSERT_EQ(items.size(), 2);
    EXPECT_LT(items.at(0)->x(), items.at(1)->x());
    EXPECT_EQ(items.at(0)->titleForState(Button::Normal), QString::fromUtf8("取消"));
    EXPECT_EQ(items.at(1)->titleForState(Button::Normal), QString::fromUtf8("完成"));
    EXPECT_GT(items.at(1)->x() - items.at(0)->geometry().right(), 100);  // space between
    // The wheel and its bar sit at the bottom of the window.
    const QPoint barTop = bar->mapTo(window, QPoint(0, 0));
    // Top of the bar plus both heights equals the window height, so the wheel lies directly under
    // the bar with no gap below it.
    EXPECT_EQ(barTop.y() + bar->height() + cell->datePicker()->height(), window->height());

    // A tap above the wheel ends editing and deselects the row.
    QWidget *host = window->findChild<QWidget *>(QStringLiteral("dateInputHost"));
    ASSERT_NE(host, nullptr);
    ScreenTestHelpers::click(host, QPoint(10, 10));
    EXPECT_FALSE(cell->isFirstResponder());
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());
}

TEST_F(DateInputTableViewCellTest, LabelFollowsTheModeAndReuseResets)
{
    const QDateTime value = at(2024, 5, 6, 10, 20);
    cell->setDateValue(value);
    // The expected texts are built with the system locale, as the short date and time forms differ
    // from machine to machine.
    const QLocale locale = QLocale::system();
    cell->setDatePickerMode(DateInputTableViewCell::Date);
    EXPECT_EQ(shown(), locale.toString(value.date(), QLocale::ShortFormat));
    EXPECT_EQ(cell->datePicker()->mode(), DatePicker::Mode::Date);
    cell->setDatePickerMode(DateInputTableViewCell::Time);
    EXPECT_EQ(shown(), locale.toString(value.time(), QLocale::ShortFormat));
    cell->setDatePickerMode(DateInputTableViewCell::CountDownTimer);
    // This mode has no text of its own, so the label is empty although the value is still set, as
    // the next step shows.
    EXPECT_EQ(shown(), "");
    // An explicit format wins over the mode: the date appears even in the mode that showed
    // nothing. An invalid date still gives an empty label.
    cell->setDateFormat(QStringLiteral("yyyy-MM-dd"));
    EXPECT_EQ(shown(), "2024-05-06");
    cell->setDateValue(QDateTime());
    EXPECT_EQ(shown(), "");

    // Mode and both limits are moved away from what a reused cell must have, so that the reset can
    // be seen.
    cell->setDatePickerMode(DateInputTableViewCell::DateAndTime);
    cell->setMinDate(at(2024, 1, 1, 0, 0));
    cell->setMaxDate(at(2024, 12, 31, 0, 0));
    cell->prepareForReuse();
    EXPECT_EQ(cell->datePickerMode(), DateInputTableViewCell::Date);
    EXPECT_EQ(cell->datePicker()->mode(), DatePicker::Mode::Date);
    EXPECT_FALSE(cell->datePicker()->minimumDate().isValid());
    EXPECT_FALSE(cell->datePicker()->maximumDate().isValid());
    cell->setDateValue(value);
    // The format set earlier has to be gone too: the label is back to the locale's short date
    // instead of yyyy-MM-dd.
    EXPECT_EQ(shown(), locale.toString(value.date(), QLocale::ShortFormat));
}

}  // namespace

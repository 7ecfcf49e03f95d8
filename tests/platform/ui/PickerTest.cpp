// The option and date wheels turned by hand in a phone-size window: the
// mouse wheel over a column, drags, taps on a neighbour and keys; what the
// picker then returns and which rows its wheels show.

#include "ScreenTestFixture.h"
#include "WheelInput.h"

#include "ui/DatePicker.h"
#include "ui/OptionPicker.h"
#include "ui/UIStyle.h"

#include <functional>

namespace {

// One thing the hand does to one column.
struct Turn {
    enum Kind { Wheel, WheelThenPress, Drag, Tap, Keys, Reopen } kind;
    // Counted from 0 at the left. In the date wheels 0 to 4 are year, month, day, hour and minute;
    // in time mode the hour is column 0.
    int column;
    // The sign works in opposite ways: 2 notches take row 0 to row 2, while a drag of 35 points,
    // which is downwards, takes row 3 to row 2.
    int amount = 0;  // notches, points, rows from the band, or the row a reopening shows
    QList<Qt::Key> keys = {};
};

// Plays one turn on the picker. The caller supplies reopen because the value to open on is set
// differently: the option test selects a row, the date test sets its start date again.
void apply(OptionPicker *picker, const Turn &turn, const std::function<void(int column, int row)> &reopen)
{
    switch (turn.kind) {
    case Turn::Wheel: WheelInput::turn(picker, turn.column, turn.amount); break;
    case Turn::WheelThenPress:
        // The hand goes on to a button before the wheel has come to rest.
        WheelInput::spin(picker, turn.column, turn.amount);
        // Checked on both sides of the press: the first check proves the wheel was still moving,
        // the second that the press alone stopped it, with no waiting in between.
        EXPECT_TRUE(picker->isTurning());
        // The point is in the window's top left corner, away from the picker, which place() puts
        // at the bottom of the screen.
        QTest::mouseClick(picker->window(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
        EXPECT_FALSE(picker->isTurning());
        break;
    case Turn::Drag: WheelInput::drag(picker, turn.column, turn.amount); break;
    case Turn::Tap: WheelInput::tap(picker, turn.column, turn.amount); break;
    case Turn::Keys: WheelInput::keys(picker, turn.column, turn.keys); break;
    case Turn::Reopen:
        // The screen closes the wheel and opens it again on its own value.
        picker->hide();
        // The value is set while the picker is hidden, so it has to open on this value and not on
        // where the last turn left it.
        reopen(turn.column, turn.amount);
        picker->show();
        break;
    }
}

// Every column is wide enough for its widest value, and its band shows the
// selection with two rows above and two below.
void expectWheelsReadable(OptionPicker *picker, const char *name)
{
    for (int c = 0; c < picker->numberOfColumns(); ++c) {
        // Measured over all options of the column, not just the shown ones, so that no row turned
        // into view later is too wide.
        int widest = 0;
        for (const QString &option : picker->options(c))
            widest = qMax(widest, UIStyle::textWidth(picker->rowFont(), option));
        EXPECT_LE(widest, picker->columnWidget(c)->width()) << name << " column " << c;
        const QStringList shown = picker->shownOptions(c);
        // Five entries are needed before at(2 + k) may be read for k from -2 to 2. The assertion
        // leaves only this helper; the calling test goes on.
        ASSERT_EQ(shown.size(), 5) << name << " column " << c;
        EXPECT_EQ(shown.at(2), picker->selectedOption(c)) << name << " column " << c;
        const int row = picker->selectedRow(c);
        // QStringList::value() gives an empty string outside the list, so the wheel must show
        // blanks beyond its ends: with row 0 selected, the two entries above the band are blank
        // and the next ones are options 0, 1 and 2.
        for (int k = -2; k <= 2; ++k)
            EXPECT_EQ(shown.at(2 + k), picker->options(c).value(row + k)) << name << " column " << c << " row " << k;
    }
}

}  // namespace

class PickerTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        // Runs before each test, so every test gets a screen of its own, laid out before place()
        // reads its size.
        host(screen = new ViewController());
        ScreenTestHelpers::settle();
    }
    // At the bottom of the screen, as the wheel panes sit.
    void place(QWidget *wheels, int height = 216)
    {
        // Setting a parent hides a widget in Qt, so show() has to come after it.
        wheels->setParent(screen);
        wheels->setGeometry(0, screen->height() - height, screen->width(), height);
        wheels->show();
        ScreenTestHelpers::settle();
    }
    ViewController *screen = nullptr;
};

TEST_F(PickerTest, OptionWheelsStopOnTheRowTheHandLeftInTheBand)
{
    // Seven options, so the last row is 6; the long last name also tests the column's width.
    const QStringList provinces{"北京", "上海", "广东", "浙江", "江苏", "四川", "内蒙古自治区"};
    struct Case {
        const char *name;
        int start;
        QList<Turn> turns;
        int row;           // the selection afterwards
        // Order and repeats count: three arrow keys are three stops and give {1, 2, 1}, while a
        // drag that ends on its own row gives none.
        QList<int> picks;  // the rows reported, once per stop
    };
    // Drags settle on the nearest row. With rows of 36 points, 35 points are 0.97 of a row and
    // move by one, while 14 points are 0.39 and move by none. Turns past an end are held there:
    // row 4 plus 5 notches stops at 6. In the reopened case the turn from 2 to 4 is reported, but
    // the selection made by code is not, which leaves {4} with row 2 selected.
    const QList<Case> cases{
        {"two wheel notches towards the user", 0, {{Turn::Wheel, 0, 2}}, 2, {2}},
        {"the wheel stops at the first row", 1, {{Turn::Wheel, 0, -3}}, 0, {0}},
        {"the wheel stops at the last row", 4, {{Turn::Wheel, 0, 5}}, 6, {6}},
        {"a press elsewhere stops the wheel", 0, {{Turn::WheelThenPress, 0, 3}}, 3, {3}},
        {"a drag up of two row heights", 0, {{Turn::Drag, 0, -2 * OptionPicker::kRowHeight}}, 2, {2}},
        {"a drag down of 35 points is one row", 3, {{Turn::Drag, 0, 35}}, 2, {2}},
        {"a drag of a few points stays", 3, {{Turn::Drag, 0, 14}}, 3, {}},
        {"a tap on the row below the band", 1, {{Turn::Tap, 0, 1}}, 2, {2}},
        {"a tap on the row two above the band", 3, {{Turn::Tap, 0, -2}}, 1, {1}},
        {"arrow keys into the clicked column", 0, {{Turn::Keys, 0, 0, {Qt::Key_Down, Qt::Key_Down, Qt::Key_Up}}}, 1, {1, 2, 1}},
        {"reopened on its value after a turn", 2, {{Turn::Wheel, 0, 2}, {Turn::Reopen, 0, 2}}, 2, {4}},
    };
    for (const Case &c : cases) {
        auto *picker = new OptionPicker();
        place(picker);
        picker->setColumns({provinces, {"东城区", "西城区", "朝阳区"}});
        // selectRow() takes the row first and then the column, whereas the handler below receives
        // the column first.
        picker->selectRow(c.start, 0);
        QList<int> picks;
        // Installed after the start row is selected, so that picks holds only what the turns
        // cause. The other column's reports are left out.
        picker->setSelectionHandler([&](int column, int row) {
            if (column == 0)
                picks.append(row);
        });
        for (const Turn &turn : c.turns)
            apply(picker, turn, [&](int column, int row) { picker->selectRow(row, column); });
        EXPECT_EQ(picker->selectedRow(0), c.row) << c.name;
        EXPECT_EQ(picks, c.picks) << c.name;
        EXPECT_EQ(picker->selectedRow(1), 0) << c.name << ": the other wheel stays";
        expectWheelsReadable(picker, c.name);
        delete picker;
    }
}

TEST_F(PickerTest, DateWheelsReturnTheDateInTheBand)
{
    const QDateTime deadline(QDate(2026, 12, 30), QTime(18, 14));
    struct Case {
        const char *name;
        DatePicker::Mode mode;
        QDateTime start;
        QList<Turn> turns;
        QDateTime date;  // what the picker returns afterwards
        // Left invalid by default, which means that the case sets no maximum date.
        QDateTime latest = {};
    };
    const auto at = [](int y, int m, int d, int h = 0, int mi = 0) { return QDateTime(QDate(y, m, d), QTime(h, mi)); };
    // Each turn moves one field and the others stay, unless the date would not exist: one month on
    // from 31 January 2020 gives 29 February, the last day of that leap year's month. The expected
    // date is the start plus the rows moved, so 18:14 with the hour wheel two notches on is 20:14.
    const QList<Case> cases{
        {"a deadline turned to 31日 20时", DatePicker::Mode::DateAndTime, deadline,
         {{Turn::Wheel, 2, 1}, {Turn::Wheel, 3, 2}}, at(2026, 12, 31, 20, 14)},
        {"the deadline confirmed while the wheel turns", DatePicker::Mode::DateAndTime, deadline,
         {{Turn::WheelThenPress, 3, 2}}, at(2026, 12, 30, 20, 14)},
        {"a rule time turned to 22", DatePicker::Mode::Time, at(2026, 12, 30, 18, 2), {{Turn::Wheel, 0, 4}},
         at(2026, 12, 30, 22, 2)},
        {"a filter day turned back to 27", DatePicker::Mode::Date, at(2026, 12, 30), {{Turn::Wheel, 2, -3}},
         at(2026, 12, 27)},
        {"the minute wheel dragged up two rows", DatePicker::Mode::DateAndTime, deadline,
         {{Turn::Drag, 4, -2 * OptionPicker::kRowHeight}}, at(2026, 12, 30, 18, 16)},
        {"the hour wheel dragged down 35 points", DatePicker::Mode::DateAndTime, deadline, {{Turn::Drag, 3, 35}},
         at(2026, 12, 30, 17, 14)},
        {"February shortens the day wheel", DatePicker::Mode::Date, at(2020, 1, 31), {{Turn::Wheel, 1, 1}},
         at(2020, 2, 29)},
        {"the wheel stops at the latest day", DatePicker::Mode::Date, at(2021, 12, 29), {{Turn::Wheel, 2, 3}},
         at(2021, 12, 31), at(2021, 12, 31, 23, 59)},
        {"a key up on the year", DatePicker::Mode::Date, at(2026, 12, 30), {{Turn::Keys, 0, 0, {Qt::Key_Up}}},
         at(2025, 12, 30)},
        {"a tap on the next day", DatePicker::Mode::Date, at(2026, 12, 30), {{Turn::Tap, 2, 1}}, at(2026, 12, 31)},
        {"reopened on its date after a turn", DatePicker::Mode::DateAndTime, deadline,
         {{Turn::Wheel, 3, 2}, {Turn::Reopen, 0, 0}}, deadline},
    };
    for (const Case &c : cases) {
        auto *wheels = new DatePicker(c.mode);
        place(wheels);
        // The limit is in place before the date is set and the wheels are turned.
        if (c.latest.isValid())
            wheels->setMaximumDate(c.latest);
        wheels->setDate(c.start);
        // Starts invalid, so a turn that is never reported fails the comparison below.
        QDateTime told;
        wheels->setDateChangedHandler([&](const QDateTime &date) { told = date; });
        // The reopening ignores the column and row it is handed and sets the whole start date.
        for (const Turn &turn : c.turns)
            apply(wheels->picker(), turn, [&](int, int) { wheels->setDate(c.start); });
        EXPECT_EQ(wheels->date(), c.date) << c.name;
        // After a reopening the last report is still the turned date, 20:14, while the picker is
        // back at 18:14, so the two are not compared.
        if (c.turns.last().kind != Turn::Reopen) {
            EXPECT_EQ(told, c.date) << c.name << ": the turn is reported";
        }
        // The day wheel must have exactly as many rows as the resulting month has days, 29 for
        // February 2020.
        if (c.mode == DatePicker::Mode::Date) {
            EXPECT_EQ(wheels->picker()->options(2).size(), c.date.date().daysInMonth()) << c.name;
        }
        expectWheelsReadable(wheels->picker(), c.name);
        delete wheels;
    }
}

TEST_F(PickerTest, ShortPanesKeepTwoNeighboursOnEachSide)
{
    // The day pop-up of the report filters gives its wheels 141 points.
    for (int height : {141, 180, 216}) {
        auto *wheels = new DatePicker(DatePicker::Mode::Date);
        place(wheels, height);
        // A day in the middle of the month has two neighbours on each side, so the day wheel has
        // no blanks to hide a missing row.
        wheels->setDate(QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
        // In the 141-point pane this allows rows of 28 points at most, as 5 * 28 is 140.
        EXPECT_LE(wheels->picker()->rowHeight() * 5, height) << height;
        const std::string name = std::to_string(height);
        expectWheelsReadable(wheels->picker(), name.c_str());
        delete wheels;
    }
}

TEST_F(PickerTest, WheelsTakeTheTextScaleAsFarAsThePaneAllows)
{
    // The standard pane and the shorter one the area picker gives.
    for (const double scale : {1.0, 20.0 / 16.0, 22.0 / 16.0}) {
        // The source is shared by all of UIStyle and is set before the wheels are built. The
        // lambda copies scale, since it stays installed after this round's variable is gone.
        UIStyle::setTextScaleSource([scale] { return scale; });
        for (int height : {216, 180}) {
            auto *wheels = new DatePicker(DatePicker::Mode::Date);
            place(wheels, height);
            wheels->setDate(QDateTime(QDate(2026, 12, 15), QTime(0, 0)));
            const OptionPicker *picker = wheels->picker();
            const std::string name = std::to_string(scale) + " in " + std::to_string(height);
            // The font follows the scale in both panes: 20, 25 and 28 pixels, the last rounded up
            // from 27.5. A shorter pane must not shrink it.
            EXPECT_EQ(picker->rowFont().pixelSize(), qRound(20 * scale)) << name;
            EXPECT_LE(picker->rowHeight() * OptionPicker::kVisibleRows, height) << name;
            // Only the standard scale fixes the row height exactly; for larger text the rows just
            // have to fit the pane.
            if (scale == 1.0) {
                EXPECT_EQ(picker->rowHeight(), OptionPicker::kRowHeight) << name;
            }
            expectWheelsReadable(wheels->picker(), name.c_str());
            delete wheels;
        }
    }
    // Takes the source away again, or the tests that run later in this process would measure with
    // the largest scale.
    UIStyle::setTextScaleSource({});
}

// Values too wide to stand side by side keep the chosen size, before and
// after a turn reloads a column: the short column stays whole and the long
// values give way with "…" inside their own columns.
TEST_F(PickerTest, LongValuesGiveWayInTheirColumnsAtTheChosenSize)
{
    // Eleven characters here and twelve in the next name. At 28 pixels, with full-width characters
    // about as wide as they are high, they need about 308 and 336 points, and the 375-point screen
    // has at most 291 left beside a three-character column. Neither can be shown whole at that
    // size.
    const QString longName = QStringLiteral("克孜勒苏柯尔克孜自治州");
    const QString otherLong = QStringLiteral("巴音郭楞蒙古自治州若羌县");
    for (const double scale : {1.0, 22.0 / 16.0}) {
        UIStyle::setTextScaleSource([scale] { return scale; });
        const std::string name = std::to_string(scale);
        auto *picker = new OptionPicker();
        place(picker, OptionPicker::kRowHeight * OptionPicker::kVisibleRows);
        // Short values first, so that the font size is known to be right before the long ones
        // arrive.
        picker->setColumns({{QStringLiteral("北京市"), QStringLiteral("天津市")},
                            {QStringLiteral("北京市")},
                            {QStringLiteral("东城区")}});
        ScreenTestHelpers::settle();
        const int chosen = qRound(20 * scale);
        EXPECT_EQ(picker->rowFont().pixelSize(), chosen) << name;
        // The province turned: the other wheels take that province's names.
        WheelInput::drag(picker, 0, -OptionPicker::kRowHeight);
        WheelInput::rest(picker);
        // The later checks rely on the drag having moved the first wheel by exactly one row, from
        // 0 to 1.
        ASSERT_EQ(picker->selectedRow(0), 1) << name;
        picker->setOptions(1, {longName, QStringLiteral("阿克苏地区")});
        picker->setOptions(2, {otherLong, QStringLiteral("若羌县")});
        ScreenTestHelpers::settle();
        // The long names have replaced the short ones by now, and the font must not have shrunk to
        // make room for them.
        EXPECT_EQ(picker->rowFont().pixelSize(), chosen) << name;
        // Starts at -1 so that a first column at x = 0 passes; after that each column must begin
        // beyond the right edge of the one before.
        int right = -1;
        for (int c = 0; c < 3; ++c) {
            const QWidget *column = picker->columnWidget(c);
            EXPECT_GT(column->x(), right) << name << " column " << c;
            right = column->geometry().right();
            for (int r = 0; r < picker->options(c).size(); ++r) {
                const QString option = picker->options(c).at(r);
                const QString shown = picker->shownText(c, r);
                EXPECT_LE(UIStyle::textWidth(picker->rowFont(), shown), column->width()) << name << " " << c << "/" << r;
                // A text that differs from its option must be a true beginning of it plus one "…":
                // chopped(1) drops that last character and the rest has to match the start of the
                // option.
                if (shown != option) {
                    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << name << " " << c << "/" << r;
                    EXPECT_TRUE(option.startsWith(shown.chopped(1))) << name << " " << c << "/" << r;
                }
            }
        }
        // No column may reach past the picker; its last point is at width - 1.
        EXPECT_LE(right, picker->width() - 1) << name;
        EXPECT_EQ(picker->shownText(0, 1), QStringLiteral("天津市")) << name;
        // The short column keeps its own width; the long ones share the rest.
        EXPECT_LT(picker->columnWidget(0)->width(), picker->columnWidget(1)->width()) << name;
        if (scale > 1.0) {
            EXPECT_NE(picker->shownText(1, 0), longName) << name;
            EXPECT_NE(picker->shownText(2, 0), otherLong) << name;
        }
        delete picker;
    }
    UIStyle::setTextScaleSource({});
}

TEST_F(PickerTest, WheelsShowOnlyWholeRows)
{
    // 216 points hold six 36-point rows: with the chosen one in the middle,
    // a half row would peek out at each edge.
    for (int height : {216, 200, 141}) {
        auto *wheels = new OptionPicker();
        // One column of hours from "00" to "23". With row 12 chosen there are rows well beyond the
        // visible ones on both sides, so a half row at an edge would have text to show.
        wheels->setColumns({[] {
            QStringList hours;
            for (int h = 0; h < 24; ++h)
                hours.append(QStringLiteral("%1").arg(h, 2, 10, QLatin1Char('0')));
            return hours;
        }()});
        place(wheels, height);
        wheels->selectRow(12, 0);
        ScreenTestHelpers::settle();
        const int row = wheels->rowHeight();
        const int band = (height - row) / 2;
        // What remains above the band once whole rows are taken off: for 216 points and rows of 36
        // the band starts at 90, two rows take 72, and strips of 18 points are left at the top and
        // bottom.
        const int edge = band - (band / row) * row;
        const QImage shot = wheels->grab().toImage();
        // The corner pixel stands for the plain background, against which the strips are compared.
        const QRgb plain = shot.pixel(0, 0);
        int marked = 0;
        for (int y = 0; y < shot.height(); ++y) {
            // Skips the whole rows, leaving just the two strips; with an edge of 0 no line is
            // scanned.
            if (y >= edge && y < shot.height() - edge)
                continue;
            for (int x = 0; x < shot.width(); ++x)
                marked += shot.pixel(x, y) != plain;
        }
        EXPECT_EQ(marked, 0) << height << ": text in the " << edge << " points outside the whole rows";
        delete wheels;
    }
}

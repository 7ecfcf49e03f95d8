/*
 * Drives the custom workday calendar and the screens around it, from single taps on the calendar
 * cell up to a rule saved on the test server. The lower tests build the cell directly and record
 * what it reports; the upper ones push real screens, where a tapped day opens a chooser, finishing
 * it replaces or adds an entry, and the new list travels back through the opener. Days are
 * exchanged as the text of their local midnight in milliseconds, while stored entries hold
 * yyyy-MM-dd. Dates are mostly taken two years ahead, because today and earlier days are refused.
 */
#include "AttendRulesFixture.h"

#include "Profession/Attendance/Model/AttendHolidayDayData.h"
#include "Profession/Attendance/Model/AttendWorkdayData.h"
#include "Profession/Attendance/Rules/AttendCustomWorkdayViewController.h"
#include "Profession/Attendance/Rules/AttendHolidayData.h"
#include "Profession/Attendance/Rules/AttendHolidayViewController.h"
#include "Profession/Attendance/Rules/AttendRuleSideScreens.h"
#include "Profession/Attendance/Rules/AttendWorkdayCanlenderCell.h"
#include "Profession/Attendance/Screens/AttendWorkdayChooseTimeViewController.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "UIKit/QVRScreen.h"
#include "ui/Button.h"

namespace {

// Builds an entry of the weekly pattern. The number follows QDate::dayOfWeek, with 1 for Monday
// and 7 for Sunday. The pointer is wrapped as the base type QVRJsonModelPtr, since that is the
// form in which the lists carry their entries; fromEntry turns one back into workday data.
QVariant weekday(int date)
{
    auto day = std::make_shared<AttendWorkdayData>();
    day->date = date;
    day->customTime = 2;
    return QVariant::fromValue(QVRJsonModelPtr(day));
}

// Builds an entry for a single date, which takes precedence over the weekly pattern. Type 1 makes
// the date a work day and type 2 a rest day. The start time can be set so that a test can
// recognise its own entry later.
QVariant customDay(const QString &rDate, int type, const QString &on = QStringLiteral("09:00"))
{
    auto day = std::make_shared<AttendWorkdayData>();
    day->rDate = rDate;
    day->type = type;
    day->attendType = 1;
    day->onDTime = on;
    day->offDTime = QStringLiteral("18:00");
    return QVariant::fromValue(QVRJsonModelPtr(day));
}

QVariantList mondayToFriday()
{
    return {weekday(1), weekday(2), weekday(3), weekday(4), weekday(5)};
}

// Counts the requests to reload the table and keeps each tapped day with its kind. Both lists are
// filled in one call, so equal indexes belong together.
struct Recorder : AttendWorkdayCanlenderCellProtocol {
    int reloads = 0;
    QStringList days;
    QList<int> types;
    void reloadTable() override { ++reloads; }
    void selectDay(const QString &timestamp, int type) override
    {
        days << timestamp;
        types << type;
    }
};

// Uses startOfDay and not a time of 00:00, because in some time zones a day on which the clocks
// change has no midnight. The calendar's own timestamps are compared with this text, so both sides
// must take the same start of day.
QString midnightText(const QDate &day)
{
    return QString::number(day.startOfDay().toMSecsSinceEpoch());
}

// Counts the hidden buttons of the first week row, which are the blanks before the first of the
// month. It can count all seven places, because even the shortest month is long enough to fill the
// rest of that row.
int hiddenBefore(AttendWorkdayCanlenderCell &cell)
{
    int hidden = 0;
    for (int k = 0; k < 7; ++k)
        if (cell.dayButtonForWeekCount(0, k)->isHidden())
            ++hidden;
    return hidden;
}

}  // namespace

// The year is derived from the current date, so the dates stay in the future whenever the tests
// are run.
class AttendCustomWorkdayTest : public AttendRulesTest {
protected:
    // Days well after today, so that they can be tapped.
    const int futureYear = QDate::currentDate().year() + 2;
};

// Weeks start on Sunday, so the number of leading blanks is the weekday of the first, with Sunday
// as 0. The rows are those blanks plus the days, divided by 7 and rounded up: for May 2027 that is
// 6 + 31 = 37, which needs 6 rows, and for February 2026 it is 28, which needs exactly 4.
TEST_F(AttendCustomWorkdayTest, CalendarGridFollowsTheMonthShape)
{
    struct Case {
        QDate start;
        int rows;
        int leading;
        int days;
    };
    // February 2026 starts on a Sunday; May 2027 is 31 days from a Saturday;
    // February 2028 is a leap month; February 2100 is not.
    for (const Case &c : {Case{QDate(2026, 2, 10), 4, 0, 28}, Case{QDate(2027, 5, 3), 6, 6, 31},
                          Case{QDate(2028, 2, 1), 5, 2, 29}, Case{QDate(2100, 2, 1), 5, 1, 28}}) {
        SCOPED_TRACE(c.start.toString(Qt::ISODate).toStdString());
        AttendWorkdayCanlenderCell cell(c.start.startOfDay(), {}, {});
        EXPECT_EQ(cell.monthTitle(), QStringLiteral("%1年%2月").arg(c.start.year()).arg(c.start.month()));
        EXPECT_EQ(cell.weekRows(), c.rows);
        // The function is static, yet it follows the month drawn last, here that of the cell just
        // made. The division drops its fraction before the multiplication: a width of 375 gives
        // 355 / 7 = 50 per row, so 5 rows come to 250 and the whole cell to 350.
        EXPECT_EQ(AttendWorkdayCanlenderCell::height(), 44 + 44 + (QVRScreen::width() - 20) / 7 * c.rows + 12);
        EXPECT_EQ(hiddenBefore(cell), c.leading);
        ASSERT_NE(cell.buttonForDay(c.days), nullptr);
        EXPECT_FALSE(cell.buttonForDay(c.days)->isHidden());
        // Asking for a day or a place outside the grid gives null and must not wrap round to
        // another button. The grid takes rows 0 to 5 and columns 0 to 6.
        EXPECT_EQ(cell.buttonForDay(c.days + 1), nullptr);
        EXPECT_EQ(cell.dayButtonForWeekCount(6, 0), nullptr);
        EXPECT_EQ(cell.dayButtonForWeekCount(0, 7), nullptr);
        EXPECT_TRUE(cell.isSelectedDay(c.start.day()));
        EXPECT_EQ(cell.timestamp(), QString::number(c.start.startOfDay().toMSecsSinceEpoch()));
    }
}

TEST_F(AttendCustomWorkdayTest, ColoursFollowWeekdaysThenCustomDaysAndTapsReportTheKind)
{
    const QDate first(futureYear, 3, 1);
    // Pads the day to two digits, because entries are matched by their yyyy-MM-dd text: day 7 has
    // to become "07".
    const auto dateOf = [&](int d) { return QStringLiteral("%1-03-%2").arg(futureYear).arg(d, 2, 10, QLatin1Char('0')); };
    // A work Monday made a rest day, a Sunday made a work day, the same day
    // number in April (no effect on March).
    QDate monday = first;
    // Searches for the weekday from the first of the month, because the year moves with the
    // current date and the day numbers change with it.
    while (monday.dayOfWeek() != 1)
        monday = monday.addDays(1);
    QDate saturday = first;
    while (saturday.dayOfWeek() != 6)
        saturday = saturday.addDays(1);
    const QVariantList custom{customDay(dateOf(monday.day()), 2), customDay(dateOf(saturday.day()), 1),
                              customDay(QStringLiteral("%1-04-%2").arg(futureYear).arg(monday.addDays(1).day(), 2, 10, QLatin1Char('0')), 2)};
    // The weekly pattern holds only Sunday, so every other day starts as a rest day. The list of
    // single dates then decides for the Monday and the Saturday, and its April entry must leave
    // March alone.
    AttendWorkdayCanlenderCell cell(first.startOfDay(), {weekday(7)}, custom);
    Recorder recorder;
    cell.delegate = &recorder;
    for (int d = 1; d <= first.daysInMonth(); ++d) {
        const QDate day(futureYear, 3, d);
        // The expected colour is worked out in the order the cell has to apply: first the weekly
        // pattern, then the entries for single dates on top of it.
        QColor want = day.dayOfWeek() == 7 ? AttendWorkdayCanlenderCell::workColor() : AttendWorkdayCanlenderCell::restColor();
        if (day == monday)
            want = AttendWorkdayCanlenderCell::restColor();
        if (day == saturday)
            want = AttendWorkdayCanlenderCell::workColor();
        if (d == 1)
            continue;  // selected at the start
        EXPECT_EQ(cell.buttonForDay(d)->titleColorForState(Button::Normal), want) << d;
    }
    // The rest Monday reports 2, the work Saturday 1; the selection moves.
    cell.dayClick(monday.day());
    cell.dayClick(saturday.day());
    EXPECT_EQ(recorder.types, (QList<int>{2, 1}));
    EXPECT_EQ(recorder.days, (QStringList{midnightText(monday), midnightText(saturday)}));
    EXPECT_TRUE(cell.isSelectedDay(saturday.day()));
    EXPECT_EQ(cell.buttonForDay(monday.day())->titleColorForState(Button::Normal), AttendWorkdayCanlenderCell::restColor());

    // A redraw with the Monday now a work day.
    cell.reloadWithWorkdayArr({customDay(dateOf(monday.day()), 1)});
    EXPECT_EQ(cell.buttonForDay(monday.day())->titleColorForState(Button::Normal), AttendWorkdayCanlenderCell::workColor());
}

TEST_F(AttendCustomWorkdayTest, TodayKeepsItsColourAndOnlyLaterDaysAreTaken)
{
    // The refusal is shown as a toast, which needs a window to appear in, so a screen is hosted
    // even though the cell itself is not placed on it.
    host(new ViewController());
    const QDate today = QDate::currentDate();
    // A start without a valid date opens the calendar on today. The custom entry for today gives
    // it a kind of its own, but that must not make it open to taps.
    AttendWorkdayCanlenderCell cell(QDateTime(), mondayToFriday(), {customDay(today.toString(QStringLiteral("yyyy-MM-dd")), 2)});
    Recorder recorder;
    cell.delegate = &recorder;
    // Drawn selected at the start; its own colour is the today colour.
    cell.dayClick(today.day());
    // The message is waited for, not read at once, as it may need a turn of the event loop to
    // become visible.
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("请选择今天之后的日期"); }));
    // On the first of a month there is no earlier day in this grid to tap, so the step is left
    // out.
    if (today.day() > 1)
        cell.dayClick(today.day() - 1);
    EXPECT_TRUE(recorder.days.isEmpty());
    EXPECT_TRUE(cell.isSelectedDay(today.day()));
    // Going one month on and back again redraws today's month. Today has to be refused after that
    // as well, not only in the grid drawn at the start.
    cell.rightClick();
    EXPECT_EQ(recorder.reloads, 1);
    cell.leftClick();
    cell.dayClick(today.day());
    EXPECT_TRUE(recorder.days.isEmpty());
}

// A month step always lands on day 1, whatever day was selected before, so a day such as the 31st
// never has to fit into a shorter month. The three steps go from January back to December, on to
// January again and then to February.
TEST_F(AttendCustomWorkdayTest, MonthStepsAcrossAYearResetTheDay)
{
    AttendWorkdayCanlenderCell cell(QDate(futureYear, 1, 15).startOfDay(), mondayToFriday(), {});
    Recorder recorder;
    cell.delegate = &recorder;
    cell.leftClick();
    EXPECT_EQ(cell.monthTitle(), QStringLiteral("%1年12月").arg(futureYear - 1));
    EXPECT_EQ(cell.day(), 1);
    cell.rightClick();
    EXPECT_EQ(cell.monthTitle(), QStringLiteral("%1年1月").arg(futureYear));
    EXPECT_TRUE(cell.isSelectedDay(1));
    EXPECT_FALSE(cell.isSelectedDay(15));
    cell.rightClick();
    // The number of rows can change with the month, so each step asks the delegate to reload the
    // table, which then has a new height to read. That makes three reloads for three steps.
    EXPECT_EQ(AttendWorkdayCanlenderCell::height(), 44 + 44 + (QVRScreen::width() - 20) / 7 * cell.weekRows() + 12);
    EXPECT_EQ(recorder.reloads, 3);
}

TEST_F(AttendCustomWorkdayTest, HolidayDaysOfTheYearAreBadgedAndStored)
{
    const int year = QDate::currentDate().year();
    // Has to be registered before the cell is made, because making the cell is what starts the
    // request. The check on the year also applies to later requests: one sent for another year
    // would fail it.
    gateway.on(GatewayAttendRules::kHolidays - 1, [year](const GatewayRequest &r) {
        EXPECT_EQ(r.value("year"), QString::number(year));
        return QJsonObject{{"ret", 0},
                           {"msg", ""},
                           {"list", QJsonArray{QJsonObject{{"date", midnightText(QDate(year, 10, 1))}, {"type", 2}, {"year", year}},
                                               QJsonObject{{"date", midnightText(QDate(year, 10, 11))}, {"type", 1}, {"year", year}}}}};
    });
    AttendWorkdayCanlenderCell cell(QDate(year, 10, 20).startOfDay(), mondayToFriday(), {});
    // The cell is drawn before the answer is in, so the test waits for the first badge to appear.
    // After that the other days can be read directly, as they came in the same answer.
    ASSERT_TRUE(waitUntil([&] { return !cell.markersOfDay(1).isEmpty(); }));
    // In the day list type 2 is a day off, marked icon_xiu, and type 1 a day to be worked, marked
    // icon_ban.
    EXPECT_EQ(cell.markersOfDay(1), QStringList{"icon_xiu"});
    EXPECT_EQ(cell.markersOfDay(11), QStringList{"icon_ban"});
    EXPECT_TRUE(cell.markersOfDay(2).isEmpty());
    // The badge does not change the day's colour: 11 October is a weekend day
    // or a weekday as the calendar has it.
    const QDate eleventh(year, 10, 11);
    // If the test runs on that very day, it has the colour of today and says nothing about its
    // kind, so it is left out.
    if (eleventh != QDate::currentDate()) {
        EXPECT_EQ(cell.buttonForDay(11)->titleColorForState(Button::Normal),
                  eleventh.dayOfWeek() <= 5 ? AttendWorkdayCanlenderCell::workColor() : AttendWorkdayCanlenderCell::restColor());
    }
    // The same dates a year on are not badged.
    for (int i = 0; i < 12; ++i)
        cell.rightClick();
    EXPECT_TRUE(cell.markersOfDay(1).isEmpty());
    // Looks the day up in the database itself. The limit of 100 is well above the expected one
    // row, so a day stored twice would show up as a size of 2.
    EXPECT_EQ(PelmoMainModule::mainModule()
                  ->dbModule()
                  ->search<AttendHolidayDayData>(QVRDBWhere(QStringLiteral("date = ?"), {midnightText(QDate(year, 10, 11))}),
                                                 QString(), 0, 100)
                  .size(),
              1);
}

TEST_F(AttendCustomWorkdayTest, FinishedDaysReplaceTheirDateAndReachTheOpener)
{
    host(new ViewController());
    auto *screen = new AttendCustomWorkdayViewController();
    const QString march = QStringLiteral("%1-03-10").arg(futureYear);
    // Three entries that differ in one respect each: the March day under test, the same day number
    // in April, and a day in March of the year before. The lists and the callback are set before
    // the push, so the screen has them when it loads.
    screen->workdayList = {customDay(march, 1, QStringLiteral("08:00")), customDay(QStringLiteral("%1-04-10").arg(futureYear), 2),
                           customDay(QStringLiteral("%1-03-12").arg(futureYear - 1), 1)};
    screen->dateList = mondayToFriday();
    QVariantList reported;
    screen->workdayListChanged = [&](const QVariantList &list) { reported = list; };
    navigation->pushViewController(screen, false);
    ScreenTestHelpers::settle();
    ASSERT_NE(screen->canlendarCell(), nullptr);
    // The table shows the very cell the screen keeps. The screen later hands new lists to
    // canlendarCell(), which would change nothing visible if the table had made another one.
    EXPECT_EQ(screen->canlendarCell()->parentWidget(), screen->tableView()->viewport());
    EXPECT_EQ(screen->tableView()->cellForRow(IndexPath{0, 0}), screen->canlendarCell());

    // Only the entries of the same year and month; the day by its number.
    const QString tenth = midnightText(QDate(futureYear, 3, 10));
    EXPECT_EQ(screen->filterWorkdaysWithTimestamp(tenth).size(), 1);
    // There is no entry for the 12th of this March. The single result is the entry of the 10th,
    // since the month of the given time decides and not its day.
    EXPECT_TRUE(screen->filterWorkdaysWithTimestamp(midnightText(QDate(futureYear, 3, 12))).size() == 1);

    // The chooser works on a copy: leaving it keeps the entry.
    screen->selectDay(tenth, 1);
    auto *chooser = qobject_cast<AttendWorkdayChooseTimeViewController *>(navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    ScreenTestHelpers::settle();
    EXPECT_EQ(chooser->rowValue(0), QStringLiteral("08:00"));
    // Changes the chooser's data and then leaves without finishing. If the chooser worked on the
    // entry itself, the list would now hold 07:00 although nothing was confirmed.
    chooser->dayData->onDTime = QStringLiteral("07:00");
    ASSERT_NE(navigation->popViewController(false), nullptr);
    ScreenTestHelpers::settle();
    EXPECT_EQ(AttendWorkdayData::fromEntry(screen->workdayList.at(0))->onDTime, QStringLiteral("08:00"));
    EXPECT_TRUE(reported.isEmpty());

    // Finishing replaces it; the new entry goes to the end.
    screen->selectDay(tenth, 1);
    chooser = qobject_cast<AttendWorkdayChooseTimeViewController *>(navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    ScreenTestHelpers::settle();
    // Switches the day from work to rest, so the finished entry can be told from the old one by
    // its type.
    chooser->changeDaytype();
    chooser->finishSet();
    ScreenTestHelpers::settle();
    // Still three entries: the old one for 10 March was taken out and the new one added at the
    // end. Without the removal two entries would compete for the same date.
    ASSERT_EQ(screen->workdayList.size(), 3);
    const auto last = AttendWorkdayData::fromEntry(screen->workdayList.last());
    EXPECT_EQ(last->rDate, march);
    EXPECT_EQ(last->type, 2);
    EXPECT_EQ(reported.size(), 3);
    // The calendar was handed the new list: March shows the 10th as a rest day.
    AttendWorkdayCanlenderCell *cell = screen->canlendarCell();
    // The calendar opened on the current month, so it has to be stepped to March two years on. The
    // longest way is from January, 26 steps, so the limit of 40 is enough and still ends the loop
    // if the title never matches.
    for (int i = 0; i < 40 && cell->monthTitle() != QStringLiteral("%1年3月").arg(futureYear); ++i)
        cell->rightClick();
    EXPECT_EQ(cell->buttonForDay(10)->titleColorForState(Button::Normal), AttendWorkdayCanlenderCell::restColor());

    // A new day is appended.
    const QDate eleventh(futureYear, 3, 11);
    // No entry exists for this date, so finishing has nothing to replace and the list grows from 3
    // to 4. The opener is given the whole list each time, not just the new day.
    screen->selectDay(midnightText(eleventh), 1);
    chooser = qobject_cast<AttendWorkdayChooseTimeViewController *>(navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    ScreenTestHelpers::settle();
    chooser->finishSet();
    ScreenTestHelpers::settle();
    ASSERT_EQ(reported.size(), 4);
    EXPECT_EQ(AttendWorkdayData::fromEntry(reported.last())->rDate, eleventh.toString(QStringLiteral("yyyy-MM-dd")));
}

// Follows two custom days from the rule editor to the server, one added through the custom-day row
// and one through a holiday. Each screen has to hand its list on to the next, so a break anywhere
// shows up as a wrong size at the next check.
TEST_F(AttendCustomWorkdayTest, CustomDaysFromTheWorkdayScreenAndTheHolidayListReachTheEditorAndTheServer)
{
    auto *editor = openRule(QStringLiteral("5001"));
    ASSERT_NE(editor, nullptr);
    editor->didSelectRow(editor->tableView(), IndexPath{1, 0});
    ScreenTestHelpers::settle();
    auto *workdays = qobject_cast<AttendanceWorkdayViewController *>(navigation->topViewController());
    ASSERT_NE(workdays, nullptr);
    EXPECT_EQ(workdays->numberOfRowsInSection(workdays->tableView(), 1), 2);
    EXPECT_EQ(ScreenTestHelpers::cellText(workdays->cellForRow(workdays->tableView(), IndexPath{1, 0})),
              QStringLiteral("自定义工作日"));

    // Through the custom-day row.
    workdays->didSelectRow(workdays->tableView(), IndexPath{1, 0});
    ScreenTestHelpers::settle();
    auto *custom = qobject_cast<AttendCustomWorkdayViewController *>(navigation->topViewController());
    ASSERT_NE(custom, nullptr);
    const QDate day(futureYear, 6, 1);
    custom->selectDay(midnightText(day), 2);
    auto *chooser = qobject_cast<AttendWorkdayChooseTimeViewController *>(navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    ScreenTestHelpers::settle();
    chooser->finishSet();
    ScreenTestHelpers::settle();
    // The workday screen already has the new day when the calendar screen is left, so a plain pop
    // is enough at this point.
    ASSERT_NE(navigation->popViewController(false), nullptr);
    ScreenTestHelpers::settle();
    EXPECT_EQ(navigation->topViewController(), workdays);
    EXPECT_EQ(workdays->workdayList.size(), 1);

    // Through a holiday: the calendar opens on its first day.
    gateway.on(GatewayAttendRules::kHolidays, [&](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"msg", ""},
                           {"list", QJsonArray{QJsonObject{{"name", QStringLiteral("国庆节")},
                                                           {"startDate", midnightText(QDate(futureYear, 10, 1))},
                                                           {"date", QStringLiteral("10月1日~10月7日")},
                                                           {"year", QString::number(QDate::currentDate().year())},
                                                           {"remark", ""}}}}};
    });
    workdays->didSelectRow(workdays->tableView(), IndexPath{2, 0});
    ScreenTestHelpers::settle();
    auto *holidays = qobject_cast<AttendHolidayViewController *>(navigation->topViewController());
    ASSERT_NE(holidays, nullptr);
    ASSERT_TRUE(waitUntil([&] { return holidays->holidayDetialArr().size() == 1; }));
    holidays->didSelectRow(holidays->tableView(), IndexPath{0, 0});
    ScreenTestHelpers::settle();
    custom = qobject_cast<AttendCustomWorkdayViewController *>(navigation->topViewController());
    ASSERT_NE(custom, nullptr);
    // The calendar opened from the holiday list starts with the day added before. If it began
    // empty, finishing a day there would report a list without 1 June.
    EXPECT_EQ(custom->workdayList.size(), 1);
    EXPECT_EQ(custom->canlendarCell()->monthTitle(), QStringLiteral("%1年10月").arg(futureYear));
    // The day after the holiday's seven days, given as a work day, so both kinds appear in the
    // rule that is saved.
    custom->selectDay(midnightText(QDate(futureYear, 10, 8)), 1);
    chooser = qobject_cast<AttendWorkdayChooseTimeViewController *>(navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    ScreenTestHelpers::settle();
    chooser->finishSet();
    ScreenTestHelpers::settle();
    // Two screens have to be left here: the calendar and then the holiday list beneath it.
    ASSERT_NE(navigation->popViewController(false), nullptr);
    ScreenTestHelpers::settle();
    ASSERT_NE(navigation->popViewController(false), nullptr);
    ScreenTestHelpers::settle();
    EXPECT_EQ(workdays->workdayList.size(), 2);

    // Back to the editor and saved: the server keeps both days.
    workdays->backAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(navigation->topViewController(), editor);
    editor->saveRule();
    // Saving ends with an answer from the gateway, so the stored rule is polled until both days
    // are there. Only then is the order read, which must be the order in which the days were
    // added.
    ASSERT_TRUE(waitUntil([&] { return storedRule(QStringLiteral("5001")).value("workdayList").toArray().size() == 2; }));
    const QJsonArray stored = storedRule(QStringLiteral("5001")).value("workdayList").toArray();
    EXPECT_EQ(stored.at(0).toObject().value("rDate").toString(), day.toString(QStringLiteral("yyyy-MM-dd")));
    EXPECT_EQ(stored.at(1).toObject().value("rDate").toString(), QStringLiteral("%1-10-08").arg(futureYear));
    // The table outlives the test: later ones start from an empty year.
    EXPECT_TRUE(AttendHolidayData::replaceYear(QDate::currentDate().year(), {}));
}

// The weekday entries set no times, so the 09:00 and 18:00 expected here are the defaults. Both
// are read from the cells the table has drawn, after the events have settled.
TEST_F(AttendCustomWorkdayTest, WeekdayTimesShowEveryRowFromTheStart)
{
    host(new ViewController());
    auto *workdays = new AttendanceWorkdayViewController();
    workdays->dateList = mondayToFriday();
    navigation->pushViewController(workdays, false);
    ScreenTestHelpers::settle();
    workdays->clickTimeBtnWithIndex(1);
    ScreenTestHelpers::settle();
    auto *chooser = qobject_cast<AttendWorkdayChooseTimeViewController *>(navigation->topViewController());
    ASSERT_NE(chooser, nullptr);
    // The drawn rows, not only the model: the first row once came up blank.
    EXPECT_TRUE(ScreenTestHelpers::cellText(chooser->tableView()->cellForRow(IndexPath{0, 0})).contains(QStringLiteral("09:00")));
    EXPECT_TRUE(ScreenTestHelpers::cellText(chooser->tableView()->cellForRow(IndexPath{0, 1})).contains(QStringLiteral("18:00")));
}

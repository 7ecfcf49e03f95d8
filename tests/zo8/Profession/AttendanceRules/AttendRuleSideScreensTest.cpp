/*
 * Drives the side screens of the attendance rule editor through their own actions and checks what
 * each one shows and hands back. A test makes a screen, sets its inputs and in most cases a
 * callback, pushes it through the shared helper, and then calls its handlers directly; what the
 * screen returns is caught in a local variable. The place and member screens change the rule
 * object they were given, so their tests read that rule as well as the callback. The holiday
 * screen works from gateway answers and a stored table by year, so its tests wait for rows to
 * arrive and clear or replace stored years where an earlier answer would hide a request.
 */
#include "AttendRulesFixture.h"
#include "../../ChosenFontSizeFixture.h"
#include "../../e2e/census/FontCensus.h"

#include "Profession/Attendance/Model/AttendWorkdayData.h"
#include "Profession/Attendance/Rules/AttendRuleSideScreens.h"

#include "Profession/Attendance/Rules/AttendHolidayData.h"
#include "Profession/Attendance/Rules/AttendHolidayViewController.h"
#include "Profession/Attendance/Rules/AttendRuleEditing.h"

#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

#include <QTest>

class AttendRuleSideScreensTest : public AttendRulesTest {
protected:
    // Hosts an empty root controller when the test has no navigation yet, then stacks the screen
    // on it. Returning the screen in its own type lets a test construct and push in one
    // expression. Inputs that the screen reads while it loads have to be set before this call.
    template <class Screen>
    Screen *pushed(Screen *screen)
    {
        if (!navigation)
            host(new ViewController());
        // The company id goes in before the push, so it is already there when the screen is loaded
        // and shown.
        UIViewControllerPelmo::setCoId(screen, kCoId);
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }

    // The address follows from the name, so "一" gives "一路1号" and two calls with one name give
    // equal maps.
    static QVariantMap place(const QString &name)
    {
        return {{"adName", name}, {"addr", name + QStringLiteral("路1号")}};
    }
};

TEST_F(AttendRuleSideScreensTest, NameIsCutAtFifteenCharacters)
{
    auto *screen = new AttendEditTitleViewController();
    screen->ruleTitle = QStringLiteral("总部");
    // Starts as a text the screen would not return, so the empty title checked at the end proves
    // that the callback ran.
    QString returned = QStringLiteral("unset");
    screen->setFinishActionCallback([&](const QVariant &value) { returned = value.toString(); });
    pushed(screen);
    EXPECT_EQ(screen->titleTF()->text(), QStringLiteral("总部"));
    // Twenty characters go in and fifteen must stay. The change handler is called by hand after
    // the text is set from code.
    screen->titleTF()->setText(QString(20, QChar(0x5B57)));
    screen->textFieldChange();
    EXPECT_EQ(screen->titleTF()->text(), QString(15, QChar(0x5B57)));
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("请不要超过15字"); }));
    // An empty title is accepted: saving hands back an empty string instead of refusing or keeping
    // the old one.
    screen->titleTF()->clear();
    screen->saveTitle();
    EXPECT_EQ(returned, QString());
}

TEST_F(AttendRuleSideScreensTest, WorkdaysHandBackSortedDaysWordingAndHolidays)
{
    auto *screen = new AttendanceWorkdayViewController();
    QVariantMap result;
    screen->setBackActionCallback([&](const QVariant &value) { result = value.toMap(); });
    // Begins at 1, so the "2" handed back after setHolidays(false) is a change and not the value
    // that was put in.
    screen->holidays = 1;
    pushed(screen);
    // No list given: Monday to Friday.
    EXPECT_TRUE(screen->hasWeekday(1));
    EXPECT_FALSE(screen->hasWeekday(6));
    // Takes away the five default days one by one, then adds 7 before 6. The wording and the list
    // must still come back as 6, 7, which shows that they are ordered by day and not by the order
    // of the taps.
    for (int day : {1, 2, 3, 4, 5})
        screen->toggleWeekday(day);
    screen->toggleWeekday(7);
    screen->toggleWeekday(6);
    screen->setHolidays(false);
    screen->backAction();
    EXPECT_EQ(result.value("desc"), QStringLiteral("每周六,日"));
    EXPECT_EQ(result.value("holidays"), "2");
    const QVariantList days = result.value("dateList").toList();
    ASSERT_EQ(days.size(), 2);
    EXPECT_EQ(AttendWorkdayData::fromEntry(days.at(0))->date, 6);
    EXPECT_EQ(AttendWorkdayData::fromEntry(days.at(0))->customTime, 2);
}

TEST_F(AttendRuleSideScreensTest, DistanceTicksItsRowAndHandsBackWhatItHas)
{
    // One distance handed in, the row that should be ticked for it (-1 for none) and the wording
    // that should come back.
    struct Case {
        QString given;
        int ticked;
        QString desc;
    };
    // "400" matches no row, so nothing is ticked, yet it is handed back as it came. An empty
    // distance falls back to 500, which is row 2, with the same result as giving "500".
    for (const Case &c : QList<Case>{{"500", 2, "500米"}, {"400", -1, "400米"}, {"", 2, "500米"}}) {
        SCOPED_TRACE(c.given.toStdString());
        auto *screen = new AttendWuchaViewController();
        screen->selectedWucha = c.given;
        QVariantMap result;
        screen->setBackActionCallback([&](const QVariant &value) { result = value.toMap(); });
        pushed(screen);
        EXPECT_EQ(screen->checkedRow(), c.ticked);
        screen->backAction();
        EXPECT_EQ(result.value("desc"), c.desc);
    }
    // Opened with no distance set. Choosing row 4 must move both the stored value and the tick at
    // once, before the screen is left.
    auto *screen = pushed(new AttendWuchaViewController());
    screen->didSelectRow(screen->tableView(), IndexPath{0, 4});
    EXPECT_EQ(screen->selectedWucha, "1000");
    EXPECT_EQ(screen->checkedRow(), 4);
}

TEST_F(AttendRuleSideScreensTest, PlacesUpToFiveAndNeverTheLastDeleted)
{
    auto rule = std::make_shared<AttendanceRuleData>();
    // Starts at the limit of five, so both ways of adding below must leave the list alone.
    rule->locusList = {place("一"), place("二"), place("三"), place("四"), place("五")};
    auto *screen = new AttendRuleLocusListViewController();
    screen->rule = rule;
    // A callback that did not run would leave "none". The screen reports "1" after a change and an
    // invalid value without one.
    QVariant reported = QStringLiteral("none");
    screen->setBackActionCallback([&](const QVariant &value) { reported = value; });
    pushed(screen);
    screen->addAction();
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("最多添加5个考勤地点"); }));
    EXPECT_EQ(rule->locusList.size(), 5);
    // Index -1 stands for a new place, while an index from 0 replaces the place there. The refused
    // sixth place must not mark the list as changed either.
    screen->placeChosen(-1, place("六"));
    EXPECT_EQ(rule->locusList.size(), 5);
    EXPECT_FALSE(screen->dataChanged());

    // Replacing a place with the same place still counts as a change.
    screen->placeChosen(1, place("二"));
    EXPECT_TRUE(screen->dataChanged());
    // Deletes index 0 each time because the remaining places move up: 5 − 4 leaves one. That one
    // is guarded twice, as no swipe action is offered for it and deletePlace itself leaves it in
    // the list.
    for (int i = 0; i < 4; ++i)
        screen->deletePlace(0);
    ASSERT_EQ(rule->locusList.size(), 1);
    EXPECT_FALSE(screen->canDelete());
    EXPECT_TRUE(screen->trailingSwipeActions(screen->tableView(), IndexPath{0, 0}).isEmpty());
    screen->deletePlace(0);
    EXPECT_EQ(rule->locusList.size(), 1);
    screen->backAction();
    EXPECT_EQ(reported.toString(), "1");

    // A second screen on the same rule, left untouched. Its callback has to overwrite the "1" from
    // the first screen with an invalid value, so the check also proves that it was called.
    auto *unchanged = new AttendRuleLocusListViewController();
    unchanged->rule = rule;
    unchanged->setBackActionCallback([&](const QVariant &value) { reported = value; });
    pushed(unchanged);
    unchanged->backAction();
    EXPECT_FALSE(reported.isValid());
}

TEST_F(AttendRuleSideScreensTest, MembersFromThePicker)
{
    auto rule = std::make_shared<AttendanceRuleData>();
    // People and departments sit in separate lists of the rule; the screen joins them into one
    // array of rows.
    rule->manList = {QVariant::fromValue(person("10001", "张伟"))};
    rule->attendanceDepartments = {QVariant::fromValue(department(30001, "研发部"))};
    auto *screen = new AttendMemberListViewController();
    screen->rule = rule;
    QVariant reported;
    screen->setBackActionCallback([&](const QVariant &value) { reported = value; });
    pushed(screen);
    // Departments before people.
    ASSERT_EQ(screen->memberArray().size(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<DepartmentData>(QVRJsonModel::modelFromValue(screen->memberArray().first())));

    // Closed without finishing: nothing changes, but it counts as a change.
    screen->pickerFinished(false, {}, {}, false);
    EXPECT_EQ(screen->memberArray().size(), 2);
    EXPECT_TRUE(screen->changed());

    // A finished choice replaces the whole membership: 张伟 and 研发部 were not chosen again, so just
    // 王强 is left.
    screen->pickerFinished(true, {QVariant::fromValue(person("10003", "王强"))}, {}, false);
    EXPECT_EQ(AttendRuleEditing::peopleOf(*rule).size(), 1);
    EXPECT_TRUE(AttendRuleEditing::departmentsOf(*rule).isEmpty());
    // The removal has to reach the rule's own list too, not just the rows on the screen.
    screen->removeRow(0);
    EXPECT_TRUE(screen->memberArray().isEmpty());
    EXPECT_TRUE(rule->manList.isEmpty());

    // "所有同事" ends the screen with an all-staff rule.
    screen->pickerFinished(true, {}, {}, true);
    // The report arrives from pickerFinished itself here; backAction is not called.
    EXPECT_TRUE(rule->isAllAttendanceMans);
    EXPECT_EQ(reported.toString(), "changed");
}

TEST_F(AttendRuleSideScreensTest, HolidaysByYearAndRefreshReplacesTheYear)
{
    // The world's named holidays as the gateway answers them.
    EXPECT_EQ(refusalOf(GatewayAttendRules::kHolidays, {{"year", "2026"}}), "");

    QStringList names{QStringLiteral("元旦"), QStringLiteral("春节")};
    // The names are captured by reference, so assigning a new list later in the test changes the
    // next answer. The year is echoed from the request, which puts each row under the year that
    // was asked for.
    gateway.on(GatewayAttendRules::kHolidays, [&names](const GatewayRequest &r) {
        QJsonArray list;
        for (const QString &name : names)
            list.append(QJsonObject{{"name", name}, {"startDate", "0"}, {"date", "1月1日"}, {"year", r.value("year")},
                                    {"remark", ""}});
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"list", list}};
    });
    auto *screen = pushed(new AttendHolidayViewController());
    const qint64 year = screen->yearSelected();
    EXPECT_EQ(year, QDate::currentDate().year());
    ASSERT_TRUE(waitUntil([&] { return screen->holidayDetialArr().size() == 2; }));
    // Seven characters cover the name, the space and the date (2 + 1 + 4); whatever else the row's
    // text holds is left out of the comparison.
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(screen->tableView()).value(0).left(7), QStringLiteral("元旦 1月1日"));

    // Another year is asked for; coming back reads the table.
    screen->rightClick();
    EXPECT_EQ(screen->yearText(), QStringLiteral("%1年").arg(year + 1));
    // Waiting for the next year's request before going back fixes the count that the check below
    // relies on.
    ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendRules::kHolidays) == 3; }));
    screen->leftClick();
    EXPECT_EQ(screen->holidayDetialArr().size(), 2);
    // The condition is never true, so this just lets the time limit run out. A late request for
    // the first year would then show in the count.
    waitUntil([] { return false; }, 200);
    EXPECT_EQ(sent(GatewayAttendRules::kHolidays), 3);

    // "刷新": a holiday the server dropped leaves the table too.
    names = {QStringLiteral("春节")};
    // The year already has two stored rows, so ending with one shows that the answer replaces them
    // and is not merged in.
    screen->loadHolidayDetialList();
    ASSERT_TRUE(waitUntil([&] { return screen->holidayDetialArr().size() == 1; }));
    // Reads the stored table directly, so the screen's array and the table are both shown to have
    // dropped the row.
    EXPECT_EQ(AttendHolidayData::storedOfYear(year).size(), 1);

    // A row opens the custom-day calendar.
    screen->didSelectRow(screen->tableView(), IndexPath{0, 0});
    ScreenTestHelpers::settle();
    EXPECT_EQ(navigation->topViewController()->objectName(), QStringLiteral("AttendCustomWorkdayViewController"));
}

// Going through the years reuses the rows: each shows its own remark, and
// a row without one keeps its name centred with no line kept for it.
TEST_F(AttendRuleSideScreensTest, EachHolidayShowsItsOwnRemarkAfterTheYearChanges)
{
    const QStringList names{QStringLiteral("元旦"), QStringLiteral("春节"), QStringLiteral("清明节"),
                            QStringLiteral("劳动节"), QStringLiteral("端午节"), QStringLiteral("中秋节"), QStringLiteral("国庆节")};
    // Remarks on the even rows one year and on the odd rows the next.
    const auto remarkOf = [](qint64 year, int row) {
        // A row has a remark when row + year is even. For 2026 row 0 gives "1月26日上班" and row 1
        // nothing; for 2027 row 0 gives nothing and row 1 "2月27日上班". Every row therefore gains or
        // loses its remark when the year moves by one, and a text kept from the other year cannot
        // match.
        return (row + year) % 2 ? QString() : QStringLiteral("%1月%2日上班").arg(row + 1).arg(year % 100);
    };
    gateway.on(GatewayAttendRules::kHolidays, [&](const GatewayRequest &r) {
        QJsonArray list;
        for (int row = 0; row < names.size(); ++row)
            list.append(QJsonObject{{"name", names.at(row)}, {"startDate", "0"}, {"date", "1月1日"}, {"year", r.value("year")},
                                    {"remark", remarkOf(r.value("year").toLongLong(), row)}});
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"list", list}};
    });
    // Empties both years that the arrows visit, so that their rows come from this test's handler
    // and not from the stored table.
    for (const qint64 year : {QDate::currentDate().year(), QDate::currentDate().year() + 1})
        AttendHolidayData::replaceYear(year, {});
    auto *screen = pushed(new AttendHolidayViewController());
    const qint64 first = screen->yearSelected();
    // The empty entry checks the screen as it opens. The arrows then go forward, back and forward,
    // so reused rows both gain and lose a remark.
    for (const char *arrow : {"", "›", "‹", "›"}) {
        if (*arrow) {
            QWidget *button = ScreenTestHelpers::findButton(screen, QString::fromUtf8(arrow));
            ASSERT_TRUE(button);
            QTest::mouseClick(button, Qt::LeftButton);
        }
        const qint64 year = screen->yearSelected();
        SCOPED_TRACE(year);
        // Both years have seven rows, so the size alone could be met by the old year. The first
        // row's remark differs between them and tells which year is shown.
        ASSERT_TRUE(waitUntil([&] {
            const auto shown = screen->holidayDetialArr();
            return shown.size() == names.size() && shown.first()->remark == remarkOf(year, 0);
        }));
        ScreenTestHelpers::settle();
        int rows = 0;
        for (TableViewCell *cell : screen->tableView()->visibleCells()) {
            // The row is taken from the cell itself, so the check does not depend on the order in
            // which the visible cells are listed.
            const int row = cell->indexPath().row;
            const QString remark = remarkOf(year, row);
            const Label *title = cell->textLabel();
            const Label *detail = cell->detailTextLabel();
            EXPECT_EQ(detail->isVisibleTo(cell), !remark.isEmpty()) << row;
            if (remark.isEmpty()) {
                // One pixel of slack covers the rounding of whole-number centres.
                EXPECT_NEAR(title->geometry().center().y(), cell->height() / 2, 1) << row;
            } else {
                EXPECT_EQ(detail->text(), remark);
                EXPECT_LE(title->geometry().bottom(), detail->y()) << row;
            }
            ++rows;
        }
        // All seven rows must have been visible; otherwise the loop could pass with some of them
        // unchecked.
        EXPECT_EQ(rows, names.size());
    }
    EXPECT_EQ(screen->yearSelected(), first + 1);
}

// Each holiday's two lines show whole inside their row at every size: the
// row keeps its 55 points at the standard size and grows with its texts.
TEST_F(AttendRuleSideScreensTest, HolidayRowsGrowWithTheirTextsAtTheChosenSize)
{
    gateway.on(GatewayAttendRules::kHolidays, [](const GatewayRequest &r) {
        QJsonArray list;
        for (const char *name : {"元旦", "春节", "清明节", "劳动节"})
            list.append(QJsonObject{{"name", QString::fromUtf8(name)}, {"startDate", "0"}, {"date", "1月1日~1月3日"},
                                    {"year", r.value("year")}, {"remark", QStringLiteral("放假3天，1月4日上班")}});
        return QJsonObject{{"ret", 0}, {"msg", ""}, {"list", list}};
    });
    AttendHolidayData::replaceYear(QDate::currentDate().year(), {});  // asked for, not read from an earlier test
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Declared before the screen is built, so that its rows are made with this size in force.
        // It leaves scope at the end of each pass.
        ChosenFontSize chosen(c.size);
        auto *screen = pushed(new AttendHolidayViewController());
        ASSERT_TRUE(waitUntil([&] { return screen->holidayDetialArr().size() == 4; }));
        ScreenTestHelpers::settle();
        const QList<TableViewCell *> cells = screen->tableView()->visibleCells();
        ASSERT_EQ(cells.size(), 4);
        for (TableViewCell *cell : cells) {
            const Label *title = cell->textLabel();
            const Label *remark = cell->detailTextLabel();
            EXPECT_EQ(title->font().pixelSize(), ChosenFontScale::rounded(17));
            EXPECT_EQ(remark->font().pixelSize(), ChosenFontScale::rounded(12));
            // 16 is the standard size and the one case with a fixed height; at the others the rows
            // are held to the fit checks below.
            if (c.size == 16) {
                EXPECT_EQ(cell->height(), 55);
            }
            // Both lines whole, one under the other, above the separator.
            EXPECT_GE(title->y(), 0);
            EXPECT_LE(title->geometry().bottom(), remark->y());
            // QRect::bottom() is the last pixel row inside the rectangle. In a row of 55 the
            // remark may reach 53, which keeps 54 free for the separator.
            EXPECT_LE(remark->geometry().bottom(), cell->height() - 2);
            for (const FontCensus::Text &t : FontCensus::read(cell)) {
                SCOPED_TRACE(qPrintable(t.path));
                EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
            }
        }
        // Takes this pass's screen away, so the next one is built anew with its own size.
        navigation->popViewController(false);
        ScreenTestHelpers::settle();
    }
}

// 自定义工作日 opened from a holiday of the rule's holiday list shows the
// holiday's month; the stale-screen judgement compares it with a copy made
// by the screen's name, which opens on the same month only when it is handed
// the holiday as the opener handed it.

#include "../../../Profession/AttendanceRules/AttendRulesFixture.h"

#include "Profession/Attendance/Rules/AttendCustomWorkdayViewController.h"
#include "Profession/Attendance/Rules/AttendHolidayData.h"
#include "Profession/Attendance/Rules/AttendHolidayViewController.h"
#include "Profession/Attendance/Rules/AttendRuleSideScreens.h"
#include "Profession/Attendance/Rules/AttendWorkdayCanlenderCell.h"

#include "ScreenJudge.h"

#include "ui/TableView.h"

#include <QDate>

TEST_F(AttendRulesTest, ACalendarOpenedOnAHolidayMatchesAFreshCopyOnTheSameHoliday)
{
    ScreenJudge::watchShownScreens();
    // A holiday in a month other than the current one, so that a copy opened
    // on today shows another month.
    const QDate start(QDate::currentDate().year() + 2, 10, 1);
    gateway.on(GatewayAttendRules::kHolidays, [start](const GatewayRequest &) {
        return QJsonObject{
            {"ret", 0},
            {"msg", ""},
            {"list", QJsonArray{QJsonObject{{"name", QStringLiteral("国庆节")},
                                            {"startDate", QString::number(start.startOfDay().toMSecsSinceEpoch())},
                                            {"date", QStringLiteral("10月1日至7日")},
                                            {"year", QString::number(QDate::currentDate().year())},
                                            {"remark", ""}}}}};
    });
    auto *editor = openRule(QStringLiteral("5001"));
    ASSERT_NE(editor, nullptr);
    window->resize(375, 667);
    // 工作日, then its holiday row, then the holiday.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(editor->tableView(), IndexPath{1, 0}));
    ScreenTestHelpers::settle();
    auto *workdays = qobject_cast<AttendanceWorkdayViewController *>(topScreen());
    ASSERT_NE(workdays, nullptr);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(workdays->tableView(), IndexPath{2, 0}));
    ScreenTestHelpers::settle();
    auto *holidays = qobject_cast<AttendHolidayViewController *>(topScreen());
    ASSERT_NE(holidays, nullptr);
    ASSERT_TRUE(waitUntil([&] { return holidays->holidayDetialArr().size() == 1; }));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(holidays->tableView(), IndexPath{0, 0}));
    ScreenTestHelpers::settle();
    auto *calendar = qobject_cast<AttendCustomWorkdayViewController *>(topScreen());
    ASSERT_NE(calendar, nullptr);
    ScreenTestHelpers::settle();
    EXPECT_EQ(calendar->canlendarCell()->monthTitle(), QStringLiteral("%1年10月").arg(start.year()));

    QString finding;
    EXPECT_EQ(ScreenJudge::compareWithFresh(calendar, AttendCustomWorkdayViewController::kIdentifier, window->size(),
                                            &finding),
              StaleComparison::Same)
        << finding.toStdString();
    // The table outlives the test: later ones start from an empty year.
    EXPECT_TRUE(AttendHolidayData::replaceYear(QDate::currentDate().year(), {}));
}

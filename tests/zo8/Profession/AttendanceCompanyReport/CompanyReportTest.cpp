// The company report against the fake gateway: tabs and the stored tab,
// lists kept per month and day, the department row, following, search,
// the viewing range, today's line of a row, and the gateway's range.

#include "../../ChosenFontSizeFixture.h"
#include "../AttendanceReports/AttendReportFixture.h"

#include "GatewayAttendanceCompanyReport.h"

#include "Profession/Attendance/Model/AttendRecordData.h"
#include "Profession/Attendance/Report/AttendDepartHeadCell.h"
#include "Profession/Attendance/Report/AttendReportSearchViewController.h"
#include "Profession/Attendance/Report/AttendReportTableViewCell.h"
#include "Profession/Attendance/Report/AttendReportViewController.h"
#include "Profession/Attendance/Report/AttendanceData.h"
#include "Profession/Attendance/Report/VNMonthSelectTool.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Attendance/Model/SingInListData.h"
#include "Profession/Attendance/Screens/AttendSignInListCell.h"
#include "component/control/VNCanlendarView.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRRefreshIndicatorView.h"
#include "foundation/UserDefaults.h"

#include "ui/Button.h"
#include "ui/UIStyle.h"

#include <QTextDocumentFragment>
#include "ui/Label.h"
#include "ui/SearchBar.h"
#include "ui/TextField.h"
#include "ui/TableView.h"
#include "Profession/Attendance/Screens/AttendFilterTool.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Screens/ContactBaseTableViewCell.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Hub/PelmoMainModule.h"
#include "component/control/VNDatePicker.h"
#include "ui/DatePicker.h"
#include "ui/ScreenTestHelpers.h"
#include "../../../platform/ui/WheelInput.h"

#include <QFontInfo>
#include <QScopeGuard>

namespace {

// Key under which the report's last tab is stored for one member and company. The tests write it
// to choose the opening tab, and it must match the login the screen opens under.
QString reportDefaultKey()
{
    return UserDefaultsKeyManager::getDefaultPage(QStringLiteral("10001"), QStringLiteral("20001"));
}

}  // namespace

// Adds the company report's own gateway handlers to the report fixture and offers helpers to open
// the screen and wait for a tab's rows.
class CompanyReportTest : public AttendReportTest {
protected:
    void SetUp() override
    {
        // The base comes first, since it provides the gateway, attendance and admin objects handed
        // to the company report below.
        AttendReportTest::SetUp();
        // User defaults outlive a single test, so the stored tab is emptied before and after each
        // one; otherwise a test could open on the tab another one left.
        UserDefaults::standardUserDefaults().setString(reportDefaultKey(), QString());
        company = std::make_unique<GatewayAttendanceCompanyReport>(gateway, *attendance, *admin, nullptr);
        company->install();
    }

    void TearDown() override
    {
        UserDefaults::standardUserDefaults().setString(reportDefaultKey(), QString());
        AttendReportTest::TearDown();
        // Released after the base teardown, so the object behind the installed handlers still
        // exists while the base does its work.
        company.reset();
    }

    // Builds a new host for each call, so a test may open the report several times. Settling lets
    // layout run but doesn't promise that the rows have come; callers follow with listed().
    AttendReportViewController *open()
    {
        host(new ViewController());
        auto *screen = static_cast<AttendReportViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(AttendReportViewController::kIdentifier));
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }

    // loadedFor() gives the month or day a tab's rows belong to and is empty until that tab has
    // loaded, which makes it the sign that an answer has arrived.
    bool listed(AttendReportViewController *screen, qint64 tab)
    {
        return waitUntil([&] { return !screen->loadedFor(tab).isEmpty(); });
    }

    static QStringList mids(const QList<AttendReportViewController::Row> &rows)
    {
        QStringList out;
        for (const auto &row : rows)
            out << row->mid;
        return out;
    }

    std::unique_ptr<GatewayAttendanceCompanyReport> company;
};

TEST_F(CompanyReportTest, OpensOnTheStoredTabOrTheWholeMonth)
{
    struct Case {
        QString stored;
        qint64 tab;
        int listAsks;
        int signAsks;
    };
    // An empty value and the unknown "7" both fall back to tab 1. Tabs 1 and 2 ask the attendance
    // list, tabs 3 and 4 the sign-in list, and neither pair asks the other's command on opening.
    const QList<Case> cases{{"", 1, 1, 0}, {"7", 1, 1, 0}, {"2", 2, 1, 0}, {"3", 3, 0, 1}, {"4", 4, 0, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.stored.toStdString());
        // The counts below are exact per case, so requests left by the previous case must go
        // first.
        gateway.clearRequests();
        gateway.on(AttendReportViewController::kSignList, [](const GatewayRequest &) {
            return QJsonObject{{"ret", 0}, {"list", QJsonArray{QJsonObject{{"mid", "10002"}, {"count", 2}}}}};
        });
        UserDefaults::standardUserDefaults().setString(reportDefaultKey(), c.stored);
        auto *screen = open();
        ASSERT_TRUE(listed(screen, c.tab));
        EXPECT_EQ(screen->sType(), c.tab);
        EXPECT_EQ(sent(AttendReportViewController::kList), c.listAsks);
        EXPECT_EQ(sent(AttendReportViewController::kSignList), c.signAsks);
        EXPECT_EQ(sent(AttendReportViewController::kRange), 1);
        // The month bar belongs to tabs 1 and 2, the day bar to tabs 3 and 4; exactly one of them
        // is visible.
        EXPECT_EQ(screen->monthTool()->isVisible(), c.tab <= 2);
        EXPECT_EQ(screen->dayTool()->isVisible(), c.tab >= 3);
        // The day travels as milliseconds cut to whole seconds: 1700000000 seconds is sent as
        // "1700000000000".
        if (c.tab == 3) {
            EXPECT_EQ(gateway.requests(AttendReportViewController::kSignList).first().value("statsDate"),
                      QString::number(screen->currentDate().toSecsSinceEpoch() * 1000));
        }
        navigation->popViewController(false);
    }
}

TEST_F(CompanyReportTest, WholeMonthShowsTheCompanyWithTodayAndTheCountLine)
{
    auto *screen = open();
    ASSERT_TRUE(listed(screen, 1));
    const GatewayRequest ask = gateway.requests(AttendReportViewController::kList).first();
    // Year and month are sent as plain numbers without padding, so March is "3" and not "03".
    EXPECT_EQ(ask.value("year"), QString::number(QDate::currentDate().year()));
    EXPECT_EQ(ask.value("month"), QString::number(QDate::currentDate().month()));
    EXPECT_EQ(ask.value("sType"), "1");
    EXPECT_EQ(ask.value("page"), "1");
    // A full first page: the company has more members than a page holds.
    EXPECT_EQ(screen->datas().size(), AttendAdminRequests::pageSize());
    EXPECT_EQ(screen->datas().first()->mid, kAdmin);
    // The count line comes from a request of its own and may arrive after the rows, hence the
    // separate wait.
    ASSERT_TRUE(waitUntil([&] { return !screen->attendDetial().isEmpty(); }));
    EXPECT_TRUE(screen->attendDetial().startsWith(QStringLiteral("今日: 上班异常")));
    ASSERT_TRUE(screen->departCell());
    EXPECT_EQ(screen->departCell()->detialLabel()->text(), screen->attendDetial());
    EXPECT_EQ(screen->departCell()->departLabel()->text(), QStringLiteral("选择"));
    // Section 0 holds the department row and section 1 the members.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(1), AttendAdminRequests::pageSize());
}

TEST_F(CompanyReportTest, FollowingFromTheWholeListAndUnfollowingOnTheFocusTab)
{
    auto *screen = open();
    ASSERT_TRUE(listed(screen, 1));
    screen->specialFocusAction();
    ASSERT_TRUE(listed(screen, 2));
    // These two are followed before the test touches anything, which gives the focus tab rows to
    // start from.
    EXPECT_EQ(mids(screen->sfData()), (QStringList{"10002", "10003"}));

    screen->wholeAction();
    // Takes the last loaded member, far from the two already followed at the start, so that the
    // action is a follow and not an unfollow.
    const int row = int(mids(screen->datas()).indexOf(mids(screen->datas()).last()));
    const QString followed = screen->datas().at(row)->mid;
    screen->focusRow(row);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText() == QStringLiteral("已关注"); }));
    EXPECT_EQ(gateway.requests(AttendReportViewController::kFocus).last().value("status"), "1");
    // Following from the whole list doesn't load the focus tab at once; it marks that tab as out
    // of date.
    EXPECT_TRUE(screen->toUpdate());
    const int asked = sent(AttendReportViewController::kList);
    screen->specialFocusAction();
    // Entering the focus tab with the mark set asks the list once more and clears the mark.
    // Without it the tab would keep showing rows that lack the new member.
    ASSERT_TRUE(waitUntil([&] { return sent(AttendReportViewController::kList) == asked + 1 && !screen->toUpdate(); }));
    EXPECT_TRUE(mids(screen->sfData()).contains(followed));

    const int before = int(screen->sfData().size());
    // On this tab the same action unfollows, so the status sent is "2" and the row goes away. Row
    // 0 is 10002, as the check on the first two rows showed.
    screen->focusRow(0);
    ASSERT_TRUE(waitUntil([&] { return int(screen->sfData().size()) == before - 1; }));
    EXPECT_EQ(gateway.requests(AttendReportViewController::kFocus).last().value("status"), "2");
    // The sign-in focus tab shows the same follows through another request, so it is marked for
    // reloading as well.
    EXPECT_TRUE(screen->toUpdateSignInFocus());
    EXPECT_FALSE(mids(screen->sfData()).contains(QStringLiteral("10002")));
    // The focus tab has no department row, so here its members sit in section 0.
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), before - 1);
}

TEST_F(CompanyReportTest, AChangedMonthIsNotShownOverTheOtherTabsRows)
{
    auto *screen = open();
    ASSERT_TRUE(listed(screen, 1));
    const QString thisMonth = screen->loadedFor(1);
    screen->specialFocusAction();
    ASSERT_TRUE(listed(screen, 2));
    // The month is turned while the focus tab is showing, so only tab 2 reloads; tab 1 still holds
    // this month's rows, and its loadedFor() says so.
    screen->monthTool()->leftClick();
    ASSERT_TRUE(waitUntil([&] { return screen->loadedFor(2) != thisMonth; }));
    EXPECT_EQ(screen->loadedFor(1), thisMonth);
    const int asked = sent(AttendReportViewController::kList);
    screen->wholeAction();
    // Coming back to tab 1 finds its month differing from the bar's, which triggers exactly one
    // request. Until it is answered, loadedFor(1) still names the old month.
    ASSERT_TRUE(waitUntil([&] { return screen->loadedFor(1) == screen->loadedFor(2); }));
    EXPECT_EQ(sent(AttendReportViewController::kList), asked + 1);
    EXPECT_EQ(gateway.requests(AttendReportViewController::kList).last().value("sType"), "1");
    // Back on the same month nothing more is asked.
    screen->specialFocusAction();
    screen->wholeAction();
    // Settling gives an unwanted request the chance to show up before the count is compared.
    ScreenTestHelpers::settle();
    EXPECT_EQ(sent(AttendReportViewController::kList), asked + 1);
}

TEST_F(CompanyReportTest, AFailedViewingRangeKeepsTheDepartmentChoiceClosed)
{
    QString failure = QStringLiteral("服务器忙");
    const QJsonObject none;
    // The answer and the failure text are passed by address, so both are locals that last for the
    // whole test.
    answer(AttendReportViewController::kRange, &none, &failure);
    auto *screen = open();
    ASSERT_TRUE(listed(screen, 1));
    ASSERT_TRUE(waitUntil([&] { return sent(AttendReportViewController::kRange) == 1; }));
    // The request is logged before its answer is handled; the pause lets the failure reach the
    // screen before rangeLoaded() is read.
    ScreenTestHelpers::settle();
    EXPECT_FALSE(screen->rangeLoaded());
    // Section 0, row 0 is the department row. With no range the tap shows the toast, opens no
    // picker and asks the range again, which brings the count from one to two.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{0, 0}));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(), QStringLiteral("查看范围加载失败，请重试"));
    EXPECT_EQ(topScreen(), screen);
    ASSERT_TRUE(waitUntil([&] { return sent(AttendReportViewController::kRange) == 2; }));

    // Once the range has come the choice opens.
    failure.clear();
    gateway.on(AttendReportViewController::kRange, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"manList", QJsonArray{QJsonObject{{"type", 3}}}}}}};
    });
    // The retry above was refused too, so the range is asked for once more now that the gateway
    // gives a good answer.
    screen->loadAdminiManagementList();
    ASSERT_TRUE(waitUntil([&] { return screen->rangeLoaded(); }));
    // A range entry of type 3 loads with no department ids, so an empty list here means no limit
    // and not a missing range; rangeLoaded() tells the two apart.
    EXPECT_TRUE(screen->selectDeparts().isEmpty());
    const int asked = sent(AttendReportViewController::kRange);
    // Choosing with the range present neither shows the failure toast nor asks for the range
    // again.
    screen->chooseDepartment();
    ScreenTestHelpers::settle();
    EXPECT_NE(ScreenTestHelpers::visibleToastText(), QStringLiteral("查看范围加载失败，请重试"));
    EXPECT_EQ(sent(AttendReportViewController::kRange), asked);
}

TEST_F(CompanyReportTest, AChosenDepartmentNarrowsTheListAndTheCounts)
{
    auto *screen = open();
    ASSERT_TRUE(listed(screen, 1));
    // The arguments are the whole-company flag, the department id and its name. An id with the
    // flag off narrows the list, and the list and the counts are asked by separate requests.
    screen->departmentChosen(false, QStringLiteral("30002"), QStringLiteral("研发部"));
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(AttendReportViewController::kList).last().value("departmentId") == "30002"; }));
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(AttendReportViewController::kCounts).last().value("departmentId") == "30002"; }));
    EXPECT_EQ(screen->departCell()->departLabel()->text(), QStringLiteral("研发部"));
    // The logged request proves only what was asked. Waiting until 10003 is in and the admin is
    // out proves that the narrowed answer replaced the rows.
    ASSERT_TRUE(waitUntil([&] {
        return mids(screen->datas()).contains(QStringLiteral("10003")) && !mids(screen->datas()).contains(kAdmin);
    }));

    // Backing out of the picker only asks the counts again.
    const int asked = sent(AttendReportViewController::kList);
    const int counted = sent(AttendReportViewController::kCounts);
    // Flag off and no id is how the picker reports that nothing was chosen; the rows stay and the
    // list isn't asked again.
    screen->departmentChosen(false, {}, {});
    ASSERT_TRUE(waitUntil([&] { return sent(AttendReportViewController::kCounts) == counted + 1; }));
    EXPECT_EQ(sent(AttendReportViewController::kList), asked);

    screen->departmentChosen(true, {}, {});
    ASSERT_TRUE(waitUntil([&] { return sent(AttendReportViewController::kList) == asked + 1; }));
    // For the whole company the field is left out altogether, so the test looks at the request's
    // keys: value() alone might not tell a missing field from an empty one.
    EXPECT_FALSE(gateway.requests(AttendReportViewController::kList).last().pairs.contains("departmentId"));
    EXPECT_EQ(screen->departCell()->departLabel()->text(), QStringLiteral("全体员工"));
}

TEST_F(CompanyReportTest, SearchShowsResultsWithoutTodayAndCanBeLeft)
{
    auto *screen = open();
    ASSERT_TRUE(listed(screen, 1));
    // A department is chosen first so that the test can show the search ignoring it and then see
    // it return afterwards.
    screen->departmentChosen(false, QStringLiteral("30002"), QStringLiteral("研发部"));
    ASSERT_TRUE(waitUntil([&] { return mids(screen->datas()).contains(QStringLiteral("10003")); }));
    screen->searchAction();
    // The right button already turns into the cancel button when the panel opens, before any
    // search has run.
    EXPECT_EQ(rightTitle(screen), QStringLiteral("取消"));
    // The range runs from midnight on the first of this month to midnight today, sent as text. On
    // the first of a month both ends are the same.
    const QString from = QString::number(midnight(QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1)));
    const QString to = QString::number(midnight(QDate::currentDate()));
    screen->searchFinished({{"from", from}, {"to", to}, {"mid", kMember}});
    // Both conditions are needed: the mode may switch before the answer comes, and until then the
    // rows are still the department's.
    ASSERT_TRUE(waitUntil([&] { return screen->searchMode() && mids(screen->datas()) == QStringList{kMember}; }));
    const GatewayRequest ask = gateway.requests(AttendReportViewController::kList).last();
    EXPECT_EQ(ask.value("memberId"), kMember);
    EXPECT_EQ(ask.value("fromDate"), from);
    EXPECT_EQ(ask.value("toDate"), to);
    EXPECT_FALSE(ask.pairs.contains("departmentId"));
    // The department row is gone in search mode, so the results move up to section 0.
    EXPECT_EQ(screen->tableView()->numberOfSections(), 1);
    auto *cell = qobject_cast<AttendReportTableViewCell *>(screen->tableView()->cellForRow(IndexPath{0, 0}));
    ASSERT_TRUE(cell);
    EXPECT_TRUE(cell->today()->isHidden());
    // A pull in search mode asks nothing.
    const int asked = sent(AttendReportViewController::kList);
    // Calls the pull handler directly with the head view, as a pull on the table would.
    screen->refreshControlBeginLoad(screen->headView());
    ScreenTestHelpers::settle();
    EXPECT_EQ(sent(AttendReportViewController::kList), asked);

    screen->leaveSearchMode();
    EXPECT_FALSE(screen->searchMode());
    EXPECT_EQ(rightTitle(screen), QStringLiteral("查询"));
    // Leaving reloads the ordinary list with the department chosen before the search, and the
    // department row comes back as section 0.
    ASSERT_TRUE(waitUntil([&] { return mids(screen->datas()).contains(QStringLiteral("10003")); }));
    EXPECT_EQ(gateway.requests(AttendReportViewController::kList).last().value("departmentId"), "30002");
    EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
}

TEST_F(CompanyReportTest, ASearchOverTwoMonthsCountsTheWholeRange)
{
    auto *screen = open();
    ASSERT_TRUE(listed(screen, 1));
    // 查询, then the first day turned back to the first of last month by hand.
    ScreenTestHelpers::click(UIViewControllerPelmo::rightBtn(screen));
    AttendFilterTool *panel = screen->filterTool();
    ASSERT_NE(panel, nullptr);
    const QDate today = QDate::currentDate();
    // addMonths carries over the year, so in January this gives the first of December of the year
    // before.
    const QDate first = QDate(today.year(), today.month(), 1).addMonths(-1);
    ScreenTestHelpers::click(panel->datePicker1());
    VNDatePicker *popup = panel->picker();
    ASSERT_TRUE(popup && popup->isVisible());
    // Wheel 2 is the day, 1 the month, 0 the year, each turned by a difference. On 17 March the
    // day moves by -16, the month by -1 and the year by 0; in January the month moves by +11 and
    // the year by -1. Turning the day to 1 first keeps the later turns from meeting a date that
    // doesn't exist, such as 31 February.
    WheelInput::turn(popup->datePicker()->picker(), 2, 1 - today.day());
    WheelInput::turn(popup->datePicker()->picker(), 1, first.month() - today.month());
    WheelInput::turn(popup->datePicker()->picker(), 0, first.year() - today.year());
    ASSERT_TRUE(ScreenTestHelpers::pressButton(popup, QStringLiteral("确定")));
    // The button shows the date without padding, as in 2024-2-1, and proves that the wheels landed
    // where intended before the search starts.
    ASSERT_EQ(panel->datePicker1()->titleForState(Button::Normal),
              QString::asprintf("%d-%d-%d", first.year(), first.month(), first.day()));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(panel, QStringLiteral("确定")));
    ASSERT_TRUE(waitUntil([&] { return screen->searchMode() && !screen->datas().isEmpty(); }));
    ScreenTestHelpers::settle();

    // Last month whole and this month up to today, member by member.
    const auto attendanceDays = [&](const QString &mid) {
        auto store = attendance->store();
        // The store is shared with the gateway, so it is read under its mutex.
        std::lock_guard lock(store->mutex);
        const qint64 now = midnight(today);
        int all = 0;
        for (const QDate &month : {first, today})
            all += GatewayAttendanceReports::monthTotals(
                       GatewayAttendanceReports::monthDays(*store, mid, month.year(), month.month(), 0, 0), now)
                       .value("all")
                       .toVariant()
                       .toInt();
        return all;
    };
    int checked = 0;
    for (int row = 0; row < screen->datas().size(); ++row) {
        const QString mid = screen->datas().at(row)->mid;
        const int expected = attendanceDays(mid);
        TableViewCell *cell = screen->tableView()->cellForRow(IndexPath{0, row});
        // Rows without a cell can't be read and are skipped, so the loop by itself might check
        // nothing.
        if (!cell)
            continue;
        EXPECT_TRUE(ScreenTestHelpers::cellText(cell).contains(QStringLiteral("出勤: %1").arg(expected)))
            << qPrintable(mid) << " " << expected << " " << qPrintable(ScreenTestHelpers::cellText(cell));
        checked += expected > 1 ? 1 : 0;
    }
    // At least one visible member must have a total above 1; otherwise skipped rows and tiny
    // totals would let the test pass without proving anything about the sum.
    EXPECT_GT(checked, 0) << "a member with days in both months";
}

TEST_F(CompanyReportTest, SignInTabsKeepTheirDayAndFollowTheFocusList)
{
    // The answer depends on the tab: sType "2" gets 10003 and other values 10002, so the two
    // sign-in tabs load from distinct answers.
    gateway.on(AttendReportViewController::kSignList, [](const GatewayRequest &r) {
        return QJsonObject{{"ret", 0}, {"list", QJsonArray{QJsonObject{{"mid", r.value("sType") == "2" ? "10003" : "10002"}, {"count", 2}}}}};
    });
    auto *screen = open();
    ASSERT_TRUE(listed(screen, 1));
    screen->signInWholeAction();
    ASSERT_TRUE(listed(screen, 3));
    ASSERT_TRUE(waitUntil([&] { return !screen->signInDetial().isEmpty(); }));
    EXPECT_EQ(screen->departCell()->detialLabel()->text(), screen->signInDetial());
    screen->signInFocusAction();
    ASSERT_TRUE(listed(screen, 4));
    const QString today = screen->loadedFor(4);
    // Picking yesterday while tab 4 is showing reloads only that tab; tab 3 keeps today's rows
    // until it is entered again.
    screen->canlendarDidFinishiPickingDate(QDateTime(QDate::currentDate().addDays(-1), QTime(0, 0)));
    ASSERT_TRUE(waitUntil([&] { return screen->loadedFor(4) != today; }));
    EXPECT_EQ(gateway.requests(AttendReportViewController::kSignList).last().value("sType"), "2");
    EXPECT_EQ(screen->loadedFor(3), today);
    const int asked = sent(AttendReportViewController::kSignList);
    screen->signInWholeAction();
    ASSERT_TRUE(waitUntil([&] { return screen->loadedFor(3) == screen->loadedFor(4); }));
    // Re-entering tab 3 costs one request, for the newly picked day. For the sign-in tabs
    // loadedFor() is the same text that was sent as statsDate.
    EXPECT_EQ(sent(AttendReportViewController::kSignList), asked + 1);
    EXPECT_EQ(gateway.requests(AttendReportViewController::kSignList).last().value("statsDate"), screen->loadedFor(3));
    // The count line keeps counting today.
    EXPECT_TRUE(screen->signInDetial().startsWith(QStringLiteral("今日:外出")));
}

// ---- the row

TEST(AttendReportRowToday, SummarisesTheFirstClockInAndTheLastClockOut)
{
    // Times are built on today's date in local time, as milliseconds, so the expected texts read
    // 09:05 and 18:01 in whatever zone the test runs.
    const qint64 nine = QDateTime(QDate::currentDate(), QTime(9, 5)).toMSecsSinceEpoch();
    const qint64 six = QDateTime(QDate::currentDate(), QTime(18, 1)).toMSecsSinceEpoch();
    struct Case {
        const char *name;
        std::function<void(AttendRecordData &)> fill;
        QString text;
    };
    // Status 2 adds the late word on the way in and the early word on the way out, and an error
    // flag of 2 adds its own word. With a clock-in alone the text ends in "-". The noon status
    // counts when attendType is "2" and is ignored when it is "1".
    const QList<Case> cases{
        {"no punch", [](AttendRecordData &) {}, QStringLiteral("今日 未打卡")},
        {"in only", [&](AttendRecordData &r) { r.attendType = "1"; r.statusOn = 2; r.gmtOn = nine; r.locusErrOn = 2; },
         QStringLiteral("今日 09:05 迟到 范围外 -")},
        {"both with flags", [&](AttendRecordData &r) {
             // The clock-in has only the device flag and the clock-out has both, so a flag read
             // from the wrong half would change the text.
             r.statusOn = 1; r.gmtOn = nine; r.modelErrOn = 2; r.statusOff = 2; r.gmtOff = six; r.locusErrOff = 2; r.modelErrOff = 2;
         }, QStringLiteral("今日 09:05 新设备 - 18:01 早退 范围外 新设备")},
        {"other values add no word", [&](AttendRecordData &r) {
             // Flags of 1 and a clock-out status of 3 leave just the two times, so the words hang
             // on the value 2 and not on a value being set.
             r.statusOn = 1; r.gmtOn = nine; r.locusErrOn = 1; r.statusOff = 3; r.gmtOff = six; r.modelErrOff = 1;
         }, QStringLiteral("今日 09:05 - 18:01")},
        {"noon punch only", [&](AttendRecordData &r) { r.attendType = "2"; r.statusOffNoon = 1; },
         QStringLiteral("未签到 -")},
        {"noon ignored on one period", [&](AttendRecordData &r) { r.attendType = "1"; r.statusOffNoon = 1; },
         QStringLiteral("今日 未打卡")},
    };
    // A row without a record for today passes null, which reads the same as a record with no
    // punches.
    EXPECT_EQ(AttendReportTableViewCell::todayText(nullptr), QStringLiteral("今日 未打卡"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AttendRecordData record;
        c.fill(record);
        EXPECT_EQ(AttendReportTableViewCell::todayText(&record), c.text);
    }
}

TEST(AttendReportRowToday, ATodayRecordSentAsTextReadsAsTheObject)
{
    // The time is given as text while the status is a number, so the model must take both forms.
    const QJsonObject day{{"attendType", "1"}, {"statusOn", 2}, {"gmtOn", "1700000000000"}};
    auto asObject = QVRJsonModel::objectFromDictionary<AttendanceData>(QVariantMap{{"todayRecord", day.toVariantMap()}});
    // The same record is packed into a compact JSON string; todayRecordList() has to give an equal
    // record for both forms.
    auto asText = QVRJsonModel::objectFromDictionary<AttendanceData>(
        QVariantMap{{"todayRecord", QString::fromUtf8(QJsonDocument(day).toJson(QJsonDocument::Compact))}});
    EXPECT_EQ(AttendReportTableViewCell::todayText(asObject->todayRecordList().get()),
              AttendReportTableViewCell::todayText(asText->todayRecordList().get()));
    // Equality alone would also hold if both forms failed to parse and gave the "no punch" text;
    // this check rules that out.
    EXPECT_NE(AttendReportTableViewCell::todayText(asText->todayRecordList().get()), QStringLiteral("今日 未打卡"));
    // The swipe button offers to follow on tab 1 and to unfollow on tab 2.
    EXPECT_EQ(AttendReportTableViewCell::rightButtonTitles(1), QStringList{QStringLiteral("关注")});
    EXPECT_EQ(AttendReportTableViewCell::rightButtonTitles(2), QStringList{QStringLiteral("取消关注")});
}

// ---- the gateway's range

TEST_F(CompanyReportTest, TheGatewayAnswersOnlyWithinTheCallersRange)
{
    const QString year = QString::number(QDate::currentDate().year());
    const QString month = QString::number(QDate::currentDate().month());
    // A plain member has no range.
    loginAs(kMember, 1);
    // refusalOf() gives the refusal text, and an empty string when the request is accepted, as the
    // manager's allowed follow further down shows.
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kRange, {{"memberId", kMember}}), QStringLiteral("无权查看"));
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kList, {{"year", year}, {"month", month}, {"sType", "1"}}),
              QStringLiteral("无权查看"));
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kCounts), QStringLiteral("无权查看"));
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kFocus, {{"memberId", kAdmin}, {"status", "1"}}),
              QStringLiteral("无权查看"));
    // The manager sees his two departments only.
    loginAs(kManager, 2);
    // A manager may call the list, but naming a member outside his departments is refused and not
    // answered with an empty list.
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kList, {{"year", year}, {"month", month}, {"memberId", kMember}}),
              QStringLiteral("无权查看"));
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kFocus, {{"memberId", kMember}, {"status", "1"}}),
              QStringLiteral("无权查看"));
    // The admin belongs to one of the manager's departments, so following him is accepted: the
    // refusal above depends on the target and not on the manager's role.
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kFocus, {{"memberId", kAdmin}, {"status", "1"}}), QString());
    // One month past the end, one that is no number and one below the first. They get the
    // parameter error, not the refusal for lack of rights.
    for (const QString &bad : {QStringLiteral("13"), QStringLiteral("x"), QStringLiteral("0")})
        EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kList, {{"year", year}, {"month", bad}}), QStringLiteral("参数有误"));
    EXPECT_EQ(refusalOf(GatewayAttendanceCompanyReport::kSignList, {{"statsDate", "day"}, {"sType", "1"}}),
              QStringLiteral("参数有误"));
}

TEST_F(CompanyReportTest, AManagersReportListsOnlyHisDepartments)
{
    // The login must change before the screen opens, because opening is what asks for the range
    // and the list.
    loginAs(kManager, 2);
    auto *screen = open();
    ASSERT_TRUE(listed(screen, 1));
    ASSERT_TRUE(waitUntil([&] { return screen->rangeLoaded(); }));
    EXPECT_EQ(screen->selectDeparts(), (QStringList{"30001", "30002"}));
    // With no rows the loop below would check nothing, so an empty list stops the test here.
    ASSERT_FALSE(screen->datas().isEmpty());
    for (const auto &row : screen->datas())
        EXPECT_NE(row->mid, kMember);
    // The admin's presence shows that the filter lets the manager's own departments through and
    // doesn't just drop members.
    EXPECT_TRUE(mids(screen->datas()).contains(kAdmin));
}

// ---- member search

TEST_F(CompanyReportTest, TheMemberSearchFindsRowsByNameAndOpensTheMonth)
{
    host(new ViewController());
    auto *screen = static_cast<AttendReportSearchViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendReportSearchViewController::kIdentifier));
    // Year and month are handed over as text properties before the push; the search takes its
    // month from them.
    screen->setProperty("year", QString::number(QDate::currentDate().year()));
    screen->setProperty("month", QString::number(QDate::currentDate().month()));
    navigation->pushViewController(screen, false);
    ScreenTestHelpers::settle();
    // Opening asks nothing; the first request comes with the first search.
    EXPECT_EQ(sent(AttendReportSearchViewController::kList), 0);

    screen->search();
    ASSERT_TRUE(waitUntil([&] { return sent(AttendReportSearchViewController::kList) == 1; }));
    // A search with an empty bar is still sent, but without the mName field.
    EXPECT_FALSE(gateway.requests(AttendReportSearchViewController::kList).first().pairs.contains("mName"));

    screen->searchBar()->setText(QStringLiteral("李娜"));
    screen->search();
    // Waits for the rows and not for the request count, since the previous search's rows stay
    // until the new answer replaces them.
    ASSERT_TRUE(waitUntil([&] { return mids(screen->searchDatas()) == QStringList{kMember}; }));
    EXPECT_EQ(gateway.requests(AttendReportSearchViewController::kList).last().value("mName"), QStringLiteral("李娜"));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{0, 0}));
    ASSERT_TRUE(waitUntil([&] { return topScreen() != screen; }));
    // The screen that opens is recognised by its object name, so the test doesn't need its type.
    EXPECT_EQ(topScreen()->objectName(), QStringLiteral("IndividualAttendReportViewController"));
}

// At every font size the filter panel's captions, dates and state buttons
// take that size and show their texts whole.
TEST_F(CompanyReportTest, TheFilterPanelsTextsTakeTheChosenSizeAndShowWhole)
{
    ChosenFontSize chosen;
    // Font pixels by text or object name, then by chosen size, so the two passes can be compared
    // once both have run.
    QMap<QString, QMap<int, int>> pixels;
    for (const int size : {16, 22}) {
        SCOPED_TRACE(size);
        chosen.set(size);
        auto *screen = open();
        ASSERT_TRUE(listed(screen, 1));
        ScreenTestHelpers::click(UIViewControllerPelmo::rightBtn(screen));
        AttendFilterTool *panel = screen->filterTool();
        ASSERT_TRUE(panel && panel->isVisible());
        int texts = 0;
        for (QWidget *view : panel->findChildren<QWidget *>()) {
            // Only visible direct children count: the inner parts of compound controls, such as
            // the search bar's own field, are left out.
            if (!view->isVisibleTo(panel) || view->parentWidget() != panel)
                continue;
            QString whole, shown;
            if (auto *label = qobject_cast<Label *>(view)) {
                whole = label->text();
                // QLabel::text() isn't virtual, so the cast reads what the base label really
                // paints, while Label::text() gives the full text. The two differ when the text
                // was cut short.
                shown = static_cast<QLabel *>(label)->text();
            } else if (auto *button = qobject_cast<Button *>(view)) {
                whole = button->currentTitle();
                shown = button->shownTitle();
            } else {
                continue;
            }
            if (whole.isEmpty())
                continue;
            SCOPED_TRACE(whole.toStdString());
            ++texts;
            EXPECT_EQ(shown, whole);
            EXPECT_GE(view->height(), view->fontMetrics().height());
            EXPECT_GE(view->width(), view->fontMetrics().horizontalAdvance(whole));
            // Dates change with the day; the others are named by their text.
            pixels[view->objectName().startsWith(QLatin1String("datePicker")) ? view->objectName() : whole][size] =
                QFontInfo(view->font()).pixelSize();
        }
        // A lower bound on the texts found, so the test can't pass because the panel is empty or
        // its children were filtered out.
        EXPECT_GE(texts, 13);
        navigation->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
    // 22 against 16 is a growth of 1.375; the check asks for a quarter, which leaves room for
    // rounding. A 14 pixel text must reach 14 * 5 / 4 = 17. A text missing from the second pass
    // reads as 0 and fails.
    for (auto it = pixels.cbegin(); it != pixels.cend(); ++it)
        EXPECT_GE(it.value().value(22), it.value().value(16) * 5 / 4) << it.key().toStdString();
}

// At every font size a member found by the filter panel's search shows his
// name and department whole in a row tall enough for both.
TEST_F(CompanyReportTest, TheFilterPanelsMemberRowsHoldTheirNameAndDepartmentAtEveryFontSize)
{
    ChosenFontSize chosen;
    // The contact module hangs on a global main module, so the guard takes it off again even when
    // an ASSERT leaves the test early.
    const auto restore = qScopeGuard([] { PelmoMainModule::mainModule()->setContactModule(nullptr); });
    auto colleague = std::make_shared<CompanyContactData>();
    colleague->setUserMid(kMid);
    colleague->mid = QStringLiteral("10009");
    colleague->setCoId(kCoId);
    colleague->mName = QStringLiteral("李娜娜");
    colleague->setdepartmentNameValue(QStringLiteral("销售部一组"));
    colleague->status = 1;
    // The panel's search finds members in local storage, so the colleague has to be saved before
    // anything is typed.
    ASSERT_TRUE(colleague->inserToStorage());
    // The factory yields no service, so the search has to work from the stored contact alone.
    PelmoMainModule::mainModule()->setContactModule(
        std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; }));
    for (const int size : {16, 20, 22}) {
        SCOPED_TRACE(size);
        chosen.set(size);
        auto *screen = open();
        ASSERT_TRUE(listed(screen, 1));
        // The fixed row height and the widths below only mean something at this window size.
        ASSERT_EQ(window->size(), QSize(375, 667));
        ScreenTestHelpers::click(UIViewControllerPelmo::rightBtn(screen));
        AttendFilterTool *panel = screen->filterTool();
        ASSERT_TRUE(panel && panel->isVisible());
        ASSERT_TRUE(ScreenTestHelpers::typeText(panel->searchBar()->textField(), QStringLiteral("李娜娜")));
        ASSERT_TRUE(waitUntil([&] { return !panel->resultArr().isEmpty(); }));
        panel->resultTable()->reloadData();
        ScreenTestHelpers::settle();
        auto *row = qobject_cast<ContactBaseTableViewCell *>(panel->resultTable()->cellForRow(IndexPath{0, 0}));
        ASSERT_NE(row, nullptr);
        ASSERT_FALSE(row->departmentName()->text().isEmpty());
        // 55 is the row's height at the standard size; at larger sizes the row may grow, and the
        // checks on the labels' bounds take over.
        if (size == 16) {
            EXPECT_EQ(row->height(), 55);
        }
        for (const Label *label : {row->name(), row->departmentName()}) {
            SCOPED_TRACE(label->text().toStdString());
            // The labels may sit inside nested views, so their place is mapped into the row before
            // it is compared with the row's bounds.
            const QRect inRow(label->mapTo(row, QPoint(0, 0)), label->size());
            EXPECT_GE(label->height(), label->fontMetrics().height());
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width());
            EXPECT_GE(inRow.top(), 0);
            // QRect::bottom() is the last pixel inside, so in a row 55 high the limit is 54.
            EXPECT_LE(inRow.bottom(), row->height() - 1);
        }
        EXPECT_LE(row->name()->geometry().bottom(), row->departmentName()->geometry().top());
        // The department text is 12 pixels at size 16 and scales with the choice: 15 at 20, and
        // 16.5 rounded to 17 at 22.
        EXPECT_EQ(QFontInfo(row->departmentName()->font()).pixelSize(), qRound(12 * size / 16.0));
        navigation->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// At every font size a member's row (name, totals, today's line) and an
// outing row (name, count) take that size and show whole inside the row.
TEST_F(CompanyReportTest, ARowsTextsTakeTheChosenSizeAndStayWholeInTheRow)
{
    gateway.on(AttendReportViewController::kSignList, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"list", QJsonArray{QJsonObject{{"mid", kAdmin}, {"count", 12}}}}};
    });
    ChosenFontSize chosen;
    // Checks that each label with text is tall enough for its font and lies within the row. Empty
    // labels are skipped, so the caller states the least number of texts that must have been
    // looked at.
    const auto whole = [](const QList<const Label *> &labels, const QWidget *row, int least) {
        int texts = 0;
        for (const Label *label : labels) {
            if (label->text().isEmpty())
                continue;
            ++texts;
            SCOPED_TRACE(label->text().toStdString());
            // For a label with attributed text the painted text isn't compared with text(), since
            // the two need not be the same string.
            if (label->attributedText().isEmpty()) {
                EXPECT_EQ(static_cast<const QLabel *>(label)->text(), label->text());
            }
            EXPECT_GE(label->height(), label->fontMetrics().height());
            EXPECT_GE(label->geometry().top(), 0);
            EXPECT_LE(label->geometry().bottom(), row->height() - 1);
        }
        EXPECT_GE(texts, least);
    };
    QMap<int, QList<int>> pixels;
    for (const int size : {16, 22}) {
        SCOPED_TRACE(size);
        chosen.set(size);
        // The report opens on the whole month, not on the tab left last.
        UserDefaults::standardUserDefaults().setString(reportDefaultKey(), QString());
        auto *screen = open();
        ASSERT_TRUE(listed(screen, 1));
        // The members are in the last section: the month tab has the department row above them,
        // which makes it section 1. The sign-in tab further down uses the same index.
        const int section = screen->tableView()->numberOfSections() - 1;
        auto *member = qobject_cast<AttendReportTableViewCell *>(screen->tableView()->cellForRow(IndexPath{section, 0}));
        ASSERT_TRUE(member);
        if (size == 16) {
            EXPECT_EQ(member->height(), 55);
        }
        whole({member->name(), member->all(), member->abnormal(), member->today()}, member->contentView(), 3);
        ASSERT_TRUE(waitUntil([&] { return !screen->attendDetial().isEmpty(); }));
        AttendDepartHeadCell *head = screen->departCell();
        ASSERT_TRUE(head);
        whole({head->departLabel(), head->detialLabel()}, head->contentView(), 2);
        EXPECT_GE(head->detialLabel()->width(), head->detialLabel()->fontMetrics().horizontalAdvance(head->detialLabel()->text()));
        // The department name and the count line share a row; the name's text has to end before
        // the count line starts.
        EXPECT_LE(head->departLabel()->x() + head->departLabel()->fontMetrics().horizontalAdvance(head->departLabel()->text()),
                  head->detialLabel()->x());
        // The sizes are compared by position at the end, so both passes must append them in the
        // same order: name, today, count line, then the outing row's name and count.
        pixels[size] = {QFontInfo(member->name()->font()).pixelSize(), QFontInfo(member->today()->font()).pixelSize(),
                        QFontInfo(head->detialLabel()->font()).pixelSize()};
        screen->signInWholeAction();
        ASSERT_TRUE(listed(screen, 3));
        ScreenTestHelpers::settle();
        auto *outing = qobject_cast<AttendSignInListCell *>(screen->tableView()->cellForRow(IndexPath{section, 0}));
        ASSERT_TRUE(outing);
        EXPECT_EQ(outing->height(), 55);
        // The name is the hub company's contact, which this world does not store.
        whole({outing->nameLabel(), outing->countLabel()}, outing->contentView(), 1);
        pixels[size] << QFontInfo(outing->nameLabel()->font()).pixelSize()
                     << QFontInfo(outing->countLabel()->font()).pixelSize();
        navigation->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
    // Walks the five sizes noted in the first pass. value(i) gives 0 for a missing entry, so a
    // shorter second list fails too.
    for (int i = 0; i < pixels[16].size(); ++i)
        EXPECT_GE(pixels[22].value(i), pixels[16].value(i) * 5 / 4) << i;
}

// The four tabs' titles whole at the chosen size in every phone width, each
// inside its tab, none running into the next.
TEST_F(CompanyReportTest, TheTabsTitlesShowWholeAndApartAtEverySizeAndWidth)
{
    ChosenFontSize chosen;
    for (const int width : {320, 375, 414}) {
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromUtf8(c.name)).arg(width).toStdString());
            chosen.set(c.size);
            AttendReportViewController *screen = open();
            // The window is resized after the report is open, so the tabs have to follow the new
            // width.
            window->resize(width, 667);
            ScreenTestHelpers::settle();
            // Last pixel of the previous title. Starting at -1 makes the first title begin at
            // pixel 1 or later.
            int lastTitleEnd = -1;
            for (int i = 1; i <= 4; ++i) {
                auto *tab = screen->findChild<Button *>(QStringLiteral("reportTab%1").arg(i));
                ASSERT_TRUE(tab && tab->isVisible());
                EXPECT_EQ(tab->shownTitle(), tab->currentTitle()) << i;
                // Titles are 14 pixels at size 16 and scale with the choice, with one pixel
                // allowed for rounding: at 22 that is 19.25 - 1, so 19 is enough.
                EXPECT_GE(tab->font().pixelSize(), 14 * c.size / 16.0 - 1) << i;
                const int textWidth = UIStyle::textWidth(tab->font(), tab->currentTitle());
                // The title is centred in its tab. In a tab at 0, 80 wide, a 56 pixel title runs
                // from 12 to 67; the next title must then start at 69 or later, which leaves a
                // free pixel between them.
                const int titleLeft = tab->x() + (tab->width() - textWidth) / 2;
                EXPECT_GE(titleLeft, tab->x()) << i;
                EXPECT_GT(titleLeft, lastTitleEnd + 1) << i;
                lastTitleEnd = titleLeft + textWidth - 1;
            }
            EXPECT_LT(lastTitleEnd, screen->width());
            navigation->popToRootViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

// In every phone width a member's row keeps its totals whole inside the row
// at every size: the name gives way to them.
TEST_F(CompanyReportTest, ARowsTotalsStayWholeInsideTheRowInEveryWidth)
{
    ChosenFontSize chosen;
    for (const int width : {320, 375, 414}) {
        for (const FontSizeCase &c : kFontSizes) {
            SCOPED_TRACE(QStringLiteral("%1 at %2").arg(QString::fromUtf8(c.name)).arg(width).toStdString());
            chosen.set(c.size);
            UserDefaults::standardUserDefaults().setString(reportDefaultKey(), QString());
            AttendReportViewController *screen = open();
            // Resized before the rows are read, so the cells are measured in the width under test.
            window->resize(width, 667);
            ASSERT_TRUE(listed(screen, 1));
            ScreenTestHelpers::settle();
            const int section = screen->tableView()->numberOfSections() - 1;
            auto *member = qobject_cast<AttendReportTableViewCell *>(screen->tableView()->cellForRow(IndexPath{section, 0}));
            ASSERT_TRUE(member);
            const int right = screen->tableView()->viewport()->width();
            for (const Label *label : {member->all(), member->abnormal(), member->today()}) {
                SCOPED_TRACE(label->text().toStdString());
                // With attributed text, text() holds markup, which would measure far too wide; it
                // is turned into plain text first.
                const QString plain = label->attributedText().isEmpty()
                                          ? label->text()
                                          : QTextDocumentFragment::fromHtml(label->text()).toPlainText();
                const int left = label->mapTo(screen->tableView()->viewport(), QPoint(0, 0)).x();
                // The text has to end within the visible table, and the next check makes sure the
                // label's own box doesn't cut it either.
                EXPECT_LE(left + UIStyle::textWidth(label->font(), plain), right);
                EXPECT_LE(UIStyle::textWidth(label->font(), plain), label->contentsRect().width());
            }
            // The name ends before the first total starts, so a long name is shortened and doesn't
            // push the totals out.
            EXPECT_LT(member->name()->geometry().right(), member->all()->x());
            // In the 375 wide window the totals keep fixed columns at each font size; the other
            // widths are held only to the bounds above.
            if (width == 375) {
                EXPECT_EQ(member->all()->x(), 220);
                EXPECT_EQ(member->abnormal()->x(), 290);
            }
            navigation->popToRootViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

// The month bar and the day bar follow a live resize of the window: both
// arrows stay inside and the caption stays centred.
TEST_F(CompanyReportTest, TheMonthAndDayBarsFollowTheWindowWhenItIsResized)
{
    AttendReportViewController *screen = open();
    ASSERT_TRUE(listed(screen, 1));
    // Checks one bar against the window: full width from the left edge, right arrow flush with the
    // right edge, caption in the middle. An ASSERT in here leaves only the lambda, so the loop
    // goes on to the next bar.
    const auto expectBar = [&](QWidget *bar, const char *rightName, QWidget *caption) {
        ASSERT_TRUE(bar->isVisible());
        EXPECT_EQ(bar->mapTo(window.get(), QPoint(0, 0)).x(), 0);
        EXPECT_EQ(bar->width(), window->width());
        auto *right = bar->findChild<Button *>(QLatin1String(rightName));
        ASSERT_TRUE(right && right->isVisible());
        // Maps the point just past the arrow's right side, so it must equal the window's width
        // exactly.
        EXPECT_EQ(right->mapTo(window.get(), QPoint(right->width(), 0)).x(), window->width());
        const QRect shown = QRect(caption->mapTo(window.get(), QPoint(0, 0)), caption->size());
        // One pixel of play, because halving odd widths drops a half: 375 / 2 gives 187.
        EXPECT_LE(std::abs(shown.left() + shown.width() / 2 - window->width() / 2), 1);
    };
    // One screen goes through a wider, a narrow and then the middle width without being opened
    // again, so the bars must both grow and shrink.
    for (const int width : {414, 320, 375}) {
        SCOPED_TRACE(width);
        window->resize(width, 667);
        ScreenTestHelpers::settle();
        // A window that refused the new size would make the checks below repeat the previous
        // width.
        ASSERT_EQ(window->width(), width);
        // Each bar is visible only on its own tabs, so tab 1 is clicked for the month bar and tab
        // 3 for the day bar.
        ScreenTestHelpers::click(screen->findChild<Button *>(QStringLiteral("reportTab1")));
        ScreenTestHelpers::settle();
        expectBar(screen->monthTool(), "monthRight", screen->monthTool()->monthLabel());
        ScreenTestHelpers::click(screen->findChild<Button *>(QStringLiteral("reportTab3")));
        ScreenTestHelpers::settle();
        expectBar(screen->dayTool(), "nextButton", screen->dayTool()->findChild<Button *>(QStringLiteral("monthLabel")));
    }
}

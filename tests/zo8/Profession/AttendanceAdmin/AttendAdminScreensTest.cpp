/*
 * Drives the attendance administration screens against a fake gateway and checks both what they
 * show and which requests they send. A test logs in or keeps the fixture's login, opens a page or
 * rule list through a helper, waits for its answers, then reads the widgets and the gateway's
 * request counts. Those counts and the server-side stores are shared by everything a test opens,
 * so checks on new traffic take a count first and compare with it afterwards. Screens load
 * asynchronously, so state that comes from an answer is waited for before it is checked.
 */
#include "AttendAdminFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "Profession/Attendance/Admin/AttendRuleListCell.h"
#include "Profession/Attendance/Admin/AttendanceRuleSettingViewController.h"
#include "Profession/Attendance/Admin/AttendanceRulesManageViewController.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"
#include "Profession/Attendance/Model/ReportRuleData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/SignIn/AttendMessageHandle.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRAutoRefreshFootControl.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Switch.h"
#include "ui/Window.h"

// Opens the two screens under test in a hosted window and prepares rules on the server side. The
// helpers wait for a request to go out, not for a particular answer to be shown, so tests wait for
// the page state they need.
class AttendAdminScreensTest : public AttendAdminTest {
protected:
    AttendanceRuleSettingViewController *openPage(int width = Window::kPhoneWidth)
    {
        // Each call hosts a new root, so a test that loops starts every round with the page
        // directly above an empty controller.
        host(new ViewController());
        // The width is set before the page exists, so the page meets it from its first layout. The
        // height stays as it was.
        window->resize(width, window->height());
        auto *page = new AttendanceRuleSettingViewController();
        // The company id has to be on the page before the push, because the push is what sets its
        // loading going.
        UIViewControllerPelmo::setCoId(page, kCoId);
        navigation->pushViewController(page, false);
        // The count covers the whole test, so on a second call an earlier page's request can
        // already satisfy it. Tests that loop therefore also wait for their own page's state.
        EXPECT_TRUE(waitUntil([&] { return sent(GatewayAttendanceAdmin::kPublicStatus) > 0; }));
        ScreenTestHelpers::settle();
        return page;
    }

    AttendanceRulesManageViewController *openRules(int firstPages = 1)
    {
        host(new ViewController());
        auto *list = new AttendanceRulesManageViewController();
        UIViewControllerPelmo::setCoId(list, kCoId);
        navigation->pushViewController(list, false);
        // firstPages is the total number of list requests expected so far, not the number made by
        // this list. The default of 1 suits a test's first list.
        EXPECT_TRUE(waitUntil([&] { return sent(GatewayAttendanceAdmin::kRuleList) >= firstPages; }));
        ScreenTestHelpers::settle();
        return list;
    }

    // Asks the page itself for its section and row counts instead of counting cells, so rows
    // scrolled out of sight count too. Two sections of 2 and 1 rows give {2, 1}.
    static QList<int> rowsOf(AttendanceRuleSettingViewController *page)
    {
        QList<int> rows;
        for (int s = 0; s < page->numberOfSections(page->tableView()); ++s)
            rows << page->numberOfRowsInSection(page->tableView(), s);
        return rows;
    }

    // More rules in the company, numbered after the seeded ones.
    void addRules(int count)
    {
        // The lock is held over the whole loop, so whoever reads the rules under the same mutex
        // finds either none or all of the new ones.
        std::lock_guard lock(attendance->store()->mutex);
        for (int i = 0; i < count; ++i) {
            // A count of 3 gives the ids 6000, 6001 and 6002. Numbering restarts with each call,
            // so a second call would use the same ids again instead of adding further rules.
            const QString rId = QString::number(6000 + i);
            attendance->store()->rules.insert(rId, QJsonObject{{"rId", rId},
                                                               {"coId", kCoId},
                                                               {"rName", QStringLiteral("规则%1").arg(i)},
                                                               {"attendType", "1"},
                                                               {"onTime", "09:00"},
                                                               {"offTime", "18:00"}});
        }
    }
};

// Opens the page once for each role and compares the rows of its three sections and the requests
// it made. The manager's page asks for his range and the administrator's for the company's
// location setting, and neither may ask for the other's.
TEST_F(AttendAdminScreensTest, PageRowsFollowTheKindOfAdministrator)
{
    struct Case {
        QString mid;
        qint64 role;
        QList<int> rows;
        bool asksRange;
        bool asksCoLocation;
    };
    // The rows are listed by section: a manager gets 2, 1 and none, an administrator 2, 5 and 2.
    const QList<Case> cases = {
        {kManager, 2, {2, 1, 0}, true, false},
        {kAdmin, 3, {2, 5, 2}, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.mid));
        loginAs(c.mid, c.role);
        // Both counts are taken before the page opens, so the second case is not credited with
        // requests of the first.
        const int ranges = sent(GatewayAttendanceAdmin::kRange);
        const int locations = sent(GatewayAttendanceAdmin::kCoLocation);
        auto *page = openPage();
        // Waits for the answer to reach the page, not just for the request, because the rows are
        // compared right after.
        if (c.asksCoLocation) {
            ASSERT_TRUE(waitUntil([&] { return page->isCoLocation(); }));
        }
        if (c.asksRange) {
            ASSERT_TRUE(waitUntil([&] { return !page->manageDeparts().isEmpty(); }));
        }
        EXPECT_EQ(rowsOf(page), c.rows);
        // Comparing with the flag checks both directions: a request that is due must have been
        // sent, and one that is not due must be missing.
        EXPECT_EQ(sent(GatewayAttendanceAdmin::kRange) > ranges, c.asksRange);
        EXPECT_EQ(sent(GatewayAttendanceAdmin::kCoLocation) > locations, c.asksCoLocation);
        if (c.asksRange) {
            EXPECT_EQ(page->manageDeparts(), (QStringList{"30001", "30002"}));
        }
        // Rows open their screens by identifier: the rule list is built.
        page->didSelectRow(page->tableView(), IndexPath{0, 0});
        ScreenTestHelpers::settle();
        EXPECT_NE(qobject_cast<AttendanceRulesManageViewController *>(topScreen()), nullptr);
        // The condition is never true, so this spends its whole time limit. Answers still under
        // way can land before the next case logs in as somebody else.
        waitUntil([] { return false; }, 200);
    }
}

// A company without a position-report rule reads "未设置" at the right of
// "位置上报", not over it.
TEST_F(AttendAdminScreensTest, AnUnsetPositionReportStandsRightOfItsTitle)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    // The table is created first so that the delete has one to work on. With no stored rule left,
    // the row has to fall back to its unset text.
    db->createTableWithModelClass(QVRRecordClass::of<ReportRuleData>());
    db->deleteWithClass(QVRRecordClass::of<ReportRuleData>(), QVRDBWhere());
    auto *page = openPage();
    ASSERT_TRUE(waitUntil([&] { return page->isCoLocation(); }));
    ScreenTestHelpers::settle();
    const Label *title = nullptr;
    const Label *status = nullptr;
    for (const Label *label : page->findChildren<Label *>()) {
        // Hidden labels are passed over, since their position says nothing about what is drawn on
        // the screen.
        if (!label->isVisibleTo(window.get()))
            continue;
        // The title is found by its text but the status by its tag, because the status text is
        // itself being checked and must not decide which label is found.
        if (label->text() == QStringLiteral("位置上报"))
            title = label;
        else if (label->property("tag").toInt() == AttendanceRuleSettingViewController::kPlaceStatusTag)
            status = label;
    }
    ASSERT_TRUE(title && status);
    EXPECT_EQ(status->text(), QStringLiteral("未设置"));
    // The title's area is as wide as its text, not its label. A label 200 wide holding 60 pixels
    // of text may reach under the status without anything overlapping to the eye.
    const QRect titleArea(title->mapTo(window.get(), QPoint(0, 0)),
                          QSize(title->fontMetrics().horizontalAdvance(title->text()), title->height()));
    const QRect statusArea(status->mapTo(window.get(), QPoint(0, 0)), status->size());
    // QRect::right() is the last pixel inside the area. A title starting at 20 and 60 wide ends at
    // 79, so the status may start at 80 at the earliest.
    EXPECT_GT(statusArea.left(), titleArea.right()) << "the status is drawn over the title";
    EXPECT_LE(statusArea.right(), window->width());
    // A label narrower than its text would cut it off, even though the two areas above stay apart.
    EXPECT_GE(status->width(), status->fontMetrics().horizontalAdvance(status->text()));
}

// The reporting row's status stands by its chevron, clear of its title, on
// every phone width and at every size; "已开启" as well as "未设置".
TEST_F(AttendAdminScreensTest, TheReportingStatusStandsByItsChevronAtEveryWidthAndSize)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    db->createTableWithModelClass(QVRRecordClass::of<ReportRuleData>());
    for (const bool opened : {false, true}) {
        // The stored rules are emptied in both rounds, so the first has none and the second has
        // just the one inserted below.
        db->deleteWithClass(QVRRecordClass::of<ReportRuleData>(), QVRDBWhere());
        if (opened) {
            auto rule = std::make_shared<ReportRuleData>();
            // The rule names both a user and a company, and it is stored before the pages of this
            // round are opened, so they find it when they load.
            rule->setUserMid(kAdmin);
            rule->setCoId(kCoId);
            rule->aOpen = QStringLiteral("1");
            ASSERT_TRUE(rule->inserToStorage());
        }
        for (const FontSizeCase &size : {kFontSizes[0], kFontSizes[2]}) {
            // The size is chosen before the pages are built and stays in force for all three
            // widths.
            ChosenFontSize chosen(size.size);
            for (const int width : {320, 375, 414}) {
                SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(opened).arg(size.name).arg(width).toStdString());
                auto *page = openPage(width);
                ASSERT_TRUE(waitUntil([&] { return page->isCoLocation(); }));
                ScreenTestHelpers::settle();
                // The measurements below mean something for this width only if the window really
                // took it.
                ASSERT_EQ(window->width(), width);
                // The reporting row is the first row of the third section, which has rows only for
                // an administrator. A missing or hidden row stops the test here instead of failing
                // in the measurements.
                TableViewCell *row = page->tableView()->cellForRow(IndexPath{2, 0});
                ASSERT_TRUE(row && row->isVisibleTo(window.get()));
                const Label *status = nullptr;
                for (Label *label : row->findChildren<Label *>())
                    if (label->property("tag").toInt() == AttendanceRuleSettingViewController::kPlaceStatusTag)
                        status = label;
                ASSERT_TRUE(status && status->isVisibleTo(window.get()));
                EXPECT_EQ(status->text(), opened ? QStringLiteral("已开启") : QStringLiteral("未设置"));
                // Where the text is drawn: the label's right end for a right-aligned text.
                const int textWidth = status->fontMetrics().horizontalAdvance(status->text());
                const QRect box(status->mapTo(window.get(), QPoint(0, 0)), status->size());
                // Adding 1 to right() gives the edge just past the box. For a box from 200 to 299
                // and a text 40 wide, the text starts at 300 - 40 = 260 and ends at 299.
                const QRect drawn(box.right() + 1 - textWidth, box.top(), textWidth, box.height());
                // The right edge of the content view, in window coordinates, is taken as the place
                // where the chevron's area begins.
                const int chevron = row->contentView()->mapTo(window.get(), QPoint(row->contentView()->width(), 0)).x();
                EXPECT_GE(box.width(), textWidth);
                EXPECT_LE(drawn.right(), chevron);
                // Together with the check above this leaves a narrow band: with the edge at 290,
                // the text must end between 278 and 290.
                EXPECT_GE(drawn.right(), chevron - 12) << "the status stands away from its chevron";
                const Label *title = row->textLabel();
                // Start plus text width is the first pixel after the title. A title at 20 with 60
                // pixels of text gives 80, so the status must start at 81 or later.
                const int titleEnd =
                    title->mapTo(window.get(), QPoint(0, 0)).x() + title->fontMetrics().horizontalAdvance(title->text());
                EXPECT_GT(drawn.left(), titleEnd) << "the status is drawn over the title";
            }
        }
    }
}

// Another administrator switches position reports on while the page shows:
// the rule his change brings turns "未设置" into "已开启" with no input.
TEST_F(AttendAdminScreensTest, TheReportingRowFollowsARuleAnotherAdministratorSet)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    db->createTableWithModelClass(QVRRecordClass::of<ReportRuleData>());
    db->deleteWithClass(QVRRecordClass::of<ReportRuleData>(), QVRDBWhere());
    auto *page = openPage();
    ASSERT_TRUE(waitUntil([&] { return page->isCoLocation(); }));
    // Finds the label anew on each call, so a row rebuilt in the meantime is not read through an
    // old pointer. Without a visible status label it returns an empty string, which matches
    // neither expected text.
    const auto status = [&]() -> QString {
        ScreenTestHelpers::settle();
        for (const Label *label : page->findChildren<Label *>())
            if (label->property("tag").toInt() == AttendanceRuleSettingViewController::kPlaceStatusTag
                && label->isVisibleTo(window.get()))
                return label->text();
        return QString();
    };
    // The unset text is confirmed first, so the later change can only be credited to the message.
    ASSERT_EQ(status(), QStringLiteral("未设置"));

    // The rule message as the pull hands it over.
    auto message = std::make_shared<PelmoMsgReceivedModel>();
    message->btype = QStringLiteral("1933");
    // The rule travels as JSON text inside the message's content, while the company it applies to
    // is set on the message itself.
    message->content = QString::fromUtf8(
        QJsonDocument(QJsonObject{{"aOpen", "1"}, {"part", "1"}, {"aTimeType", "1"}}).toJson());
    message->setCoId(kCoId);
    message->gmtCreate = QStringLiteral("1700000001933");
    AttendMessageHandle handle;
    // Nothing is called on the page from here on. The handled message alone must bring the row up
    // to date.
    ASSERT_TRUE(handle.handle(message));
    EXPECT_TRUE(waitUntil([&] { return status() == QStringLiteral("已开启"); }, 5000)) << status().toStdString();
}

// Sends requests directly, without a screen, to check that the gateway itself enforces the roles.
// An empty refusal text means the request was accepted.
TEST_F(AttendAdminScreensTest, GatewayRefusesAdministrationToOthers)
{
    loginAs(kMember, 1);
    for (int itype : {GatewayAttendanceAdmin::kRuleList, GatewayAttendanceAdmin::kRuleMembers,
                      GatewayAttendanceAdmin::kRange, GatewayAttendanceAdmin::kNotAttendList})
        EXPECT_EQ(refusalOf(itype), QStringLiteral("你没有考勤管理权限")) << itype;
    // A manager lists rules but may not change the company's switch.
    loginAs(kManager, 2);
    EXPECT_EQ(refusalOf(GatewayAttendanceAdmin::kRuleList), QString());
    EXPECT_EQ(refusalOf(GatewayAttendanceAdmin::kSetPublic, {{"isPublic", "2"}}), QStringLiteral("你没有考勤管理权限"));
    loginAs(kAdmin, 3);
    // An administrator passes the permission check, so the value 3 gets as far as the check of the
    // parameters. The different message shows which of the two refused.
    EXPECT_EQ(refusalOf(GatewayAttendanceAdmin::kSetPublic, {{"isPublic", "3"}}), QStringLiteral("参数有误"));
}

// The switch is locked from the moment it is turned until the answer arrives, then shows what the
// gateway accepted. One change succeeds and the next is refused, with the stored value checked
// after each.
TEST_F(AttendAdminScreensTest, PublicSwitchSendsItsStateAndTurnsBackWhenRefused)
{
    auto *page = openPage();
    // The switch takes its first state from the gateway, so turning it before that has arrived
    // would not test a change from on to off.
    ASSERT_TRUE(waitUntil([&] { return page->publicSwitch()->isOn(); }));
    const int before = sent(GatewayAttendanceAdmin::kSetPublic);
    page->publicSwitch()->setOn(false);
    // Read without waiting: the switch must be disabled by the time setOn returns, or a second
    // change could start before the first is answered.
    EXPECT_FALSE(page->publicSwitch()->isEnabled());
    // The switch becoming enabled again is the sign that the answer has been dealt with. Only then
    // are the request and the stored state compared.
    ASSERT_TRUE(waitUntil([&] { return page->publicSwitch()->isEnabled(); }));
    EXPECT_EQ(sent(GatewayAttendanceAdmin::kSetPublic), before + 1);
    EXPECT_EQ(gateway.lastRequest(GatewayAttendanceAdmin::kSetPublic)->value("isPublic"), QStringLiteral("2"));
    EXPECT_FALSE(page->publicSwitch()->isOn());
    EXPECT_EQ(admin->store()->isPublic, 2);

    // The gateway refuses the one who is no longer an administrator.
    {
        // Only the server's record of the role changes, so the open page still lets him turn the
        // switch and the refusal has to come from the gateway. The block ends before the switch is
        // turned, so the lock is not held while the gateway answers.
        std::lock_guard lock(attendance->store()->mutex);
        attendance->store()->roles.insert(kAdmin, 1);
    }
    page->publicSwitch()->setOn(true);
    ASSERT_TRUE(waitUntil([&] { return page->publicSwitch()->isEnabled(); }));
    // The refused change leaves both sides at off: the switch has gone back and the store still
    // holds 2 from the first change.
    EXPECT_FALSE(page->publicSwitch()->isOn());
    EXPECT_EQ(admin->store()->isPublic, 2);
}

TEST_F(AttendAdminScreensTest, RuleListPagesByTheLastRuleId)
{
    const int size = AttendAdminRequests::pageSize();
    // Counted inside a lambda so that the lock is released on return. addRules takes the same
    // mutex next and would otherwise wait on it.
    const int seeded = [this] {
        std::lock_guard lock(attendance->store()->mutex);
        return int(attendance->store()->rules.size());
    }();
    // Without a seeded rule the added ones would fill exactly one page and leave nothing for a
    // second. With a page size of 20 and 2 seeded rules, the pages hold 20 and 2.
    ASSERT_GT(seeded, 0);
    addRules(size);  // with the seeded rules: one full page and the seeded ones more
    auto *list = openRules();
    ASSERT_TRUE(waitUntil([&] { return list->ruleListArr().size() == size; }));
    EXPECT_EQ(gateway.lastRequest(GatewayAttendanceAdmin::kRuleList)->value("size"), QString::number(size));
    // The first request leaves nextId out altogether instead of sending it empty.
    EXPECT_FALSE(gateway.lastRequest(GatewayAttendanceAdmin::kRuleList)->pairs.contains("nextId"));
    ASSERT_NE(list->footView(), nullptr);
    EXPECT_TRUE(list->footView()->hasMore());

    list->loadNextPage();
    ASSERT_TRUE(waitUntil([&] { return list->ruleListArr().size() == size + seeded; }));
    // The second request continues from the last rule of the first page. Later rows are appended,
    // so that rule still stands at index size - 1, which is 19 for a page size of 20.
    EXPECT_EQ(gateway.lastRequest(GatewayAttendanceAdmin::kRuleList)->value("nextId"),
              list->ruleListArr().at(size - 1)->rId);
    EXPECT_FALSE(list->footView()->hasMore());
    EXPECT_EQ(list->numberOfRowsInSection(list->tableView(), 0), size + seeded);

    // A pull brings the first page back in place of everything.
    list->loadRuleList();
    // The number of rules falls from size + seeded back to size, which shows that the answer
    // replaces the rows and is not added to them.
    ASSERT_TRUE(waitUntil([&] { return list->ruleListArr().size() == size; }));
}

// Another administrator changes a rule while the list lies below a screen
// pushed over it: shown again, the list reads the change, with no pull.
TEST_F(AttendAdminScreensTest, ARuleChangedMeanwhileShowsWhenTheListShowsAgain)
{
    auto *list = openRules();
    // Looks for the text anywhere within a row, so a time is found inside the longer detail line.
    const auto rowReads = [&](const QString &text) {
        for (const QString &row : ScreenTestHelpers::tableRowTexts(list->tableView()))
            if (row.contains(text))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return rowReads(QStringLiteral("杭州总部考勤")); }));
    // The new time must not be there yet, or finding it later would prove nothing.
    ASSERT_FALSE(rowReads(QStringLiteral("07:35")));
    list->manage();
    ScreenTestHelpers::settle();
    // The list has to be covered by another screen, since being shown again is what makes it
    // reload.
    ASSERT_NE(topScreen(), list);
    // The change goes straight to the server's side and the list is not told. A reply without
    // "ret" reads as -1, so it fails the comparison just as an error code would.
    ASSERT_EQ(attendance->apply(QJsonObject{{"action", "rule"}, {"rId", "5001"}, {"onTime", "07:35"}})
                  .value("ret")
                  .toInt(-1),
              0);
    const int asked = sent(GatewayAttendanceAdmin::kRuleList);
    navigation->popViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(waitUntil([&] { return rowReads(QStringLiteral("07:35")); }));
    // Exactly one more request: the list reloads when it is shown again, and does so once.
    EXPECT_EQ(sent(GatewayAttendanceAdmin::kRuleList), asked + 1);
}

// Goes through the font sizes and checks that text is scaled, shown whole and kept inside its row.
// At size 16 the rows must have exactly their standard heights; at other sizes they may grow.
TEST_F(AttendAdminScreensTest, NotesWrapAndRuleRowsGrowAtTheChosenSize)
{
    loginAs(kAdmin, 3);
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *page = openPage();
        // The third note stands in the reporting rows, shown once 1930 answers.
        ASSERT_TRUE(waitUntil([&] { return page->isCoLocation(); }));
        ScreenTestHelpers::settle();
        int notes = 0;
        for (TableViewCell *cell : page->tableView()->visibleCells()) {
            const Label *note = cell->textLabel();
            // The notes are recognised by their font, 12 pixels at size 16 and scaled from there.
            // At size 20 that is 12 * 20 / 16 = 15. Cells with another font are passed over.
            if (note->font().pixelSize() != qRound(12 * c.size / 16.0))
                continue;
            ++notes;
            SCOPED_TRACE(note->text().toStdString());
            // Shown whole: wrapped, not cut with an ellipsis, in a box its lines fit.
            EXPECT_FALSE(note->QLabel::text().contains(QChar(0x2026)));
            // heightForWidth gives the height the wrapped text needs at the label's present width,
            // so a smaller label would hide its last lines.
            EXPECT_GE(note->height(), note->heightForWidth(note->width()));
            EXPECT_LE(note->geometry().bottom(), cell->height());
            if (c.size == 16) {
                EXPECT_EQ(cell->height(), AttendanceRuleSettingViewController::kRowHeight);
            }
        }
        // The count keeps the loop from passing without having checked anything, for instance if
        // the notes were not scaled and so were not recognised.
        EXPECT_EQ(notes, 3);

        auto *list = openRules();
        ASSERT_TRUE(waitUntil([&] { return !list->ruleListArr().isEmpty(); }));
        ScreenTestHelpers::settle();
        auto *row = qobject_cast<AttendRuleListCell *>(list->tableView()->cellForRow({0, 0}));
        ASSERT_TRUE(row);
        // The scaled size is rounded to whole pixels: at size 20 the name gets 15 * 20 / 16 =
        // 18.75, so 19.
        EXPECT_EQ(row->name()->font().pixelSize(), qRound(15 * c.size / 16.0));
        EXPECT_EQ(row->detial()->font().pixelSize(), qRound(12 * c.size / 16.0));
        for (const Label *line : {row->name(), row->detial()})
            EXPECT_GE(line->height(), QFontMetrics(line->font()).height() - 1);
        // The two lines of the row may touch but not overlap, and the lower one must end inside
        // the row.
        EXPECT_LE(row->name()->geometry().bottom(), row->detial()->geometry().top());
        EXPECT_LE(row->detial()->geometry().bottom(), row->height());
        if (c.size == 16) {
            EXPECT_EQ(row->height(), AttendRuleListCell::kHeight);
        }
    }
}

// Feeds rules straight to the cell's text functions, with no screen or gateway. Hours from 24 on
// belong to the following day, so 25:30 reads as 01:30 with the next-day prefix.
TEST_F(AttendAdminScreensTest, RuleRowTexts)
{
    struct Case {
        const char *attendType;
        const char *onTime, *offTimeNoon, *onTimeNoon, *offTime;
        const char *createMid;
        QString modifier;
        QString detail;
    };
    // The rows of type "2" show a morning and an afternoon span, those of type "1" a single one.
    // Every time is converted on its own, so 24:30, 25:00 and 29:00 in one row each get the
    // prefix. A time that already carries the prefix is left as it is.
    const QList<Case> cases = {
        {"1", "08:30", "", "", "24:00", "", "", QStringLiteral("08:30-次日00:00")},
        {"1", "08:30", "", "", "18:00", "", "", QStringLiteral("08:30-18:00")},
        {"2", "09:00", "12:00", "13:30", "25:30", "", "", QStringLiteral("09:00-12:00 13:30-次日01:30")},
        {"2", "20:00", "24:30", "25:00", "29:00", "", "", QStringLiteral("20:00-次日00:30 次日01:00-次日05:00")},
        {"1", "09:00", "", "", "次日01:00", "", "", QStringLiteral("09:00-次日01:00")},
        {"1", "09:00", "", "", "18:00", "10001", QStringLiteral("张伟"), QStringLiteral("09:00-18:00 修改人:张伟")},
    };
    for (const Case &c : cases) {
        AttendanceRuleData rule;
        rule.attendType = QString::fromLatin1(c.attendType);
        // One of the times contains Chinese text, so they are read as UTF-8. The ids and types are
        // plain digits, for which Latin-1 is enough.
        rule.onTime = QString::fromUtf8(c.onTime);
        rule.offTimeNoon = QString::fromUtf8(c.offTimeNoon);
        rule.onTimeNoon = QString::fromUtf8(c.onTimeNoon);
        rule.offTime = QString::fromUtf8(c.offTime);
        rule.createMid = QString::fromLatin1(c.createMid);
        rule.modifyMid = QStringLiteral("10001");
        EXPECT_EQ(AttendRuleListCell::detailText(rule, c.modifier), c.detail);
    }
    // Only a created rule names its modifier.
    AttendanceRuleData anonymous;
    anonymous.modifyMid = QStringLiteral("10001");
    EXPECT_EQ(AttendRuleListCell::modifierMid(anonymous), QString());
    // With a creator set, the result is the modifier's id 10001, not the creator's 10002.
    anonymous.createMid = QStringLiteral("10002");
    EXPECT_EQ(AttendRuleListCell::modifierMid(anonymous), QStringLiteral("10001"));
}

// Checks the options the rule list hands to the people picker: the whole company for an
// administrator, his own departments for a manager, and no picker when the range could not be
// read.
TEST_F(AttendAdminScreensTest, PeoplePickerFollowsTheManagersRange)
{
    struct Case {
        QString mid;
        qint64 role;
        bool refuseRange;
        int pickerType;  // 0: no picker
    };
    const int whole = NavContactViewController::kMultipleChoice | NavContactViewController::kDepartmentUnits;
    const QList<Case> cases = {
        {kAdmin, 3, false, whole},
        {kManager, 2, false, whole | NavContactViewController::kDepartmentsOnly},
        // A lost range never opens the picker unlimited.
        {kManager, 2, true, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(qPrintable(c.mid + (c.refuseRange ? " refused" : "")));
        loginAs(c.mid, c.role);
        // The failing handler is not taken back afterwards, so this case has to stay last: the
        // manager's case before it needs a range that is answered.
        if (c.refuseRange)
            gateway.on(GatewayAttendanceAdmin::kRange,
                       [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("稍后再试")); });
        const int ranges = sent(GatewayAttendanceAdmin::kRange);
        auto *list = openRules();
        if (c.role < 3) {
            ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendanceAdmin::kRange) > ranges; }));
        }
        ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendanceAdmin::kRuleMembers) > 0; }));
        // A request is counted when it is sent, so more time is given here for the range and the
        // members to arrive.
        waitUntil([] { return false; }, 200);
        SelectMutiContactsInitObject options;
        const bool opens = list->peoplePickerOptions(options);
        EXPECT_EQ(opens, c.pickerType != 0);
        if (!opens) {
            // Choosing people then asks for the range again instead.
            const int asked = sent(GatewayAttendanceAdmin::kRange);
            list->choosePeople(std::make_shared<PelmoAddressModel>());
            EXPECT_TRUE(waitUntil([&] { return sent(GatewayAttendanceAdmin::kRange) > asked; }));
            continue;
        }
        EXPECT_EQ(options.type, c.pickerType);
        EXPECT_EQ(options.scope, 6u);
        EXPECT_TRUE(options.showAttendRemind);
        EXPECT_EQ(options.initFromDepart, c.role < 3);
        // An administrator's range list is empty because he is not limited. An empty list
        // therefore has to be read together with the result of peoplePickerOptions, which is false
        // when the range is unknown.
        EXPECT_EQ(options.departRange, c.role < 3 ? (QVariantList{"30001", "30002"}) : QVariantList());
        // The members already in a rule stay out.
        EXPECT_EQ(options.unDeSelectContacts.size(), list->settedManList().size());
    }
}

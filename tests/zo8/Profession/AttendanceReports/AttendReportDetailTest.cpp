/*
 * Drives the attendance day-detail screen against the fake gateway and checks what a viewer sees:
 * which punch rows appear, how approvals are shown, how exceptions are chosen and handed to the
 * approval form, and how rows lay out at different widths and font sizes. A test sets the clock,
 * the rule and the day's punches as plain fixture fields, then opens the screen, which asks the
 * gateway for them. The gateway reads those fields when it answers, so a field changed later shows
 * up in the next reload, which the tests trigger by posting the refresh notification. The fields
 * must therefore be set before the screen opens or before that notification.
 */
#include "AttendReportFixture.h"
#include "../../ChosenFontSizeFixture.h"
#include "../../e2e/census/FontCensus.h"

#include "Profession/Attendance/Report/AttendDetialHandleRusultCell.h"
#include "Profession/Attendance/Report/AttendDetialTableViewCell.h"
#include "Profession/Attendance/Screens/AttendTapArea.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Attendance/Report/AttendReportDetailsViewController.h"
#include "Profession/Attendance/Model/AttendRecordData.h"
#include "Profession/Attendance/Model/AttendRecordDetailsData.h"

#include "Core/Storage/UserDefaultsKeyManager.h"

#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

namespace {

// The approval form as the detail hands over to it.
class StandInApprovalForm : public ViewController {
public:
    // The object name is the mark by which a test recognises that this form, and not the detail,
    // has come to the top.
    StandInApprovalForm() { setObjectName(QStringLiteral("AddApprovalViewController")); }
};

}  // namespace

// Fixture for the day detail. It puts a settable clock, a stored rule id and two answers, one for
// the rule and one for the day, on top of the report fixture.
class AttendReportDetailTest : public AttendReportTest {
protected:
    static void SetUpTestSuite()
    {
        AttendReportTest::SetUpTestSuite();
        // The initializer of a static local runs once per process, so a suite that is set up
        // again, as with repeated runs, does not register the form a second time. The base setup
        // stays outside and runs each time.
        static bool once = [] {
            ControllerManager::registerScreen<StandInApprovalForm>(AttendReportDetailsViewController::kApprovalForm);
            return true;
        }();
        Q_UNUSED(once)
    }

    // The base comes first because the answers below are registered on what it sets up. `now` is
    // still 0 afterwards: each test picks its own time before opening the screen.
    void SetUp() override
    {
        AttendReportTest::SetUp();
        today = midnight(QDate::currentDate());
        // Reads `now` at each call, so assigning the field moves the screen's time at once. The
        // lambda holds `this` and must not outlive the fixture, which is why TearDown puts an
        // empty clock back.
        AttendReportDetailsViewController::setClock([this] { return now; });
        // The rule id kept for this member and company; the rule request is later expected to
        // carry the same 77.
        UserDefaults::standardUserDefaults().setString(UserDefaultsKeyManager::getRuId(kAdmin, kCoId), QStringLiteral("77"));
        // Addresses are passed, not values: a test that assigns `rule` or `ruleFailure` after this
        // line still changes what is answered.
        answer(AttendReportDetailsViewController::kDayRule, &rule, &ruleFailure);
        answer(AttendReportDetailsViewController::kDay, &dayObject, &dayFailure);
    }

    // The clock and the stored rule id live outside the fixture object, so they are undone here or
    // they would reach into the next test. This happens before the base takes its own parts down.
    void TearDown() override
    {
        AttendReportDetailsViewController::setClock({});
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getRuId(kAdmin, kCoId));
        AttendReportTest::TearDown();
    }

    // In a window `width` points wide when given.
    AttendReportDetailsViewController *open(qint64 rDate, const QString &allowEdit, const QString &extra = {},
                                            int width = 0)
    {
        // A new root for each call, so a test can open the screen several times in a loop, and the
        // detail, being pushed on top of it, can be popped or covered like in the app.
        host(new ViewController());
        // The width is settled before the screen exists, so its first layout already uses it. Only
        // the width changes; the height is kept.
        if (width > 0) {
            window->resize(width, window->height());
            EXPECT_TRUE(waitUntil([&] { return window->width() == width; }));
        }
        // The cast is unchecked: it holds as long as the identifier is registered for this very
        // class.
        auto *screen = static_cast<AttendReportDetailsViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(AttendReportDetailsViewController::kIdentifier));
        screen->setProperty("memberId", kAdmin);
        screen->setProperty("rDate", rDate);
        // An empty string leaves the property unset instead of setting it to empty. Tests use that
        // to open the day as somebody who may not edit it.
        if (!allowEdit.isEmpty())
            screen->setProperty("allowEdit", allowEdit);
        if (!extra.isEmpty())
            screen->setProperty("extra", extra);
        navigation->pushViewController(screen, false);
        // Pushing starts the requests, so rows are only meaningful once the day has been answered;
        // settling afterwards lets the layout finish. A timeout is reported as a failure but still
        // returns the screen.
        EXPECT_TRUE(waitUntil([&] { return screen->dayAnswered(); }));
        ScreenTestHelpers::settle();
        return screen;
    }

    // The rows' punch kinds in display order: "1" on duty, "4" off at noon, "3" on again after
    // noon, "2" off duty. Each record is flattened into a details object first, since that is
    // where `onOff` is read.
    static QStringList kinds(const AttendReportDetailsViewController *screen)
    {
        QStringList out;
        for (const auto &record : screen->datas()) {
            AttendRecordDetailsData flat;
            flat.serializationField(*record);
            out << flat.onOff;
        }
        return out;
    }

    // Midnight of the current day in milliseconds; tests add hours to it, as in today + 10 *
    // 3600000 for 10:00.
    qint64 today = 0;
    qint64 now = 0;
    // One shift from 09:00 to 18:00, used by tests that don't replace it.
    QJsonObject rule{{"rId", "77"}, {"attendType", "1"}, {"onTime", "09:00"}, {"offTime", "18:00"}};
    QJsonObject dayObject;
    // Left empty, the matching object is answered; once filled, the request fails with this text.
    QString ruleFailure;
    QString dayFailure;
};

// A row shows once its rule time has come or its punch exists. With two shifts at 11:00 only "1"
// is due, as off at noon starts at 12:00; an early punch at noon adds "4". Somebody else's view
// and a past day show the rows regardless of the hour.
TEST_F(AttendReportDetailTest, RowsFollowTheDayTheViewerAndTheRuleTimes)
{
    // `hour` sets the clock within the current day and `dayBack` picks the day being looked at, so
    // the two are independent.
    struct Case {
        const char *name;
        int dayBack;
        int hour;
        QString allowEdit;
        QString attendType;
        QJsonObject rule;
        QJsonObject punches;
        QStringList kinds;
    };
    // Carries noon times although it is used with attendType "1", to prove that the type, and not
    // the presence of the times, decides on noon rows.
    const QJsonObject oneShift{{"onTime", "09:00"}, {"offTime", "18:00"}, {"offTimeNoon", "12:00"}, {"onTimeNoon", "13:00"}};
    const QJsonObject twoShifts{{"onTime", "09:00"}, {"offTimeNoon", "12:00"}, {"onTimeNoon", "13:00"}, {"offTime", "18:00"}};
    const QJsonObject noNoon{{"onTime", "09:00"}, {"offTime", "18:00"}};
    // The expected kinds follow the clock, not the numbers: "1", "4", "3", "2" stand for 09:00,
    // 12:00, 13:00 and 18:00.
    const QList<Case> cases{
        {"own day at 10:00", 0, 10, "allow", "1", oneShift, {}, {"1"}},
        {"another viewer at 10:00", 0, 10, "", "1", oneShift, {}, {"1", "2"}},
        {"one shift never shows noon rows", 0, 19, "allow", "1", oneShift, {}, {"1", "2"}},
        {"two shifts before noon", 0, 11, "allow", "2", twoShifts, {}, {"1"}},
        {"two shifts off at noon punched early", 0, 11, "allow", "2", twoShifts, {{"gmtOffNoon", "1"}}, {"1", "4"}},
        {"two shifts after 13:00", 0, 14, "allow", "2", twoShifts, {}, {"1", "4", "3"}},
        {"two shifts, rule without noon times", 0, 19, "allow", "2", noNoon, {}, {"1", "2"}},
        {"past day", 3, 8, "allow", "2", twoShifts, {}, {"1", "4", "3", "2"}},
    };
    for (const Case &c : cases) {
        // The clock stays in the current day even for a past one: the last case runs at 08:00,
        // before any shift begins, and still expects four rows.
        now = midnight(QDate::currentDate().addDays(-0)) + c.hour * 3600000LL;
        const qint64 day = midnight(QDate::currentDate().addDays(-c.dayBack));
        rule = c.rule;
        rule.insert("rId", "77");
        // The type goes into both the rule and the day below, so the two answers never disagree on
        // it.
        rule.insert("attendType", c.attendType);
        dayObject = c.punches;
        // The "1" in the table only marks that the punch exists. The real time, 11:00 on the
        // viewed day, can be worked out only here, where the day is known.
        if (dayObject.contains("gmtOffNoon"))
            dayObject.insert("gmtOffNoon", QString::number(day + 11 * 3600000LL));
        dayObject.insert("attendType", c.attendType);
        dayObject.insert("recordDate", QString::number(day));
        auto *screen = open(day, c.allowEdit);
        EXPECT_EQ(kinds(screen), c.kinds) << c.name;
        // No approvals in these days, so the punches are the only section.
        EXPECT_EQ(screen->tableView()->numberOfSections(), 1) << c.name;
        EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), c.kinds.size()) << c.name;
    }
}

// The day must not depend on the rule's success. At 20:00 both duty rows are expected though the
// rule never arrived and there is no off-duty punch.
TEST_F(AttendReportDetailTest, ARuleFailureStillLoadsTheDayAndADayFailureIsToasted)
{
    ruleFailure = QStringLiteral("考勤规则不存在");
    now = today + 20 * 3600000LL;
    dayObject = {{"attendType", "1"}, {"gmtOn", QString::number(today + 9 * 3600000LL)}, {"statusOn", 1}};
    auto *screen = open(today, QStringLiteral("allow"));
    EXPECT_EQ(kinds(screen), (QStringList{"1", "2"}));
    // The day is asked for by a formatted date string, not by the milliseconds the screen was
    // given.
    EXPECT_EQ(gateway.requests(AttendReportDetailsViewController::kDay).last().value("rDate"),
              QVRTimeUtil::getTimeStr1Short(today));
    EXPECT_EQ(gateway.requests(AttendReportDetailsViewController::kDay).last().value("memberId"), kAdmin);
    EXPECT_EQ(gateway.requests(AttendReportDetailsViewController::kDayRule).last().value("rId"), QStringLiteral("77"));

    // Set after the first load succeeded, so the failure meets the reload that the notification
    // starts.
    dayFailure = QStringLiteral("服务器繁忙");
    NotificationCenter::defaultCenter().post(AttendReportDetailsViewController::kRefreshNotification);
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == dayFailure; }));
    EXPECT_FALSE(screen->editing());
}

// Approval a2 has status 3 and its reason replaces the off-duty punch's words with 出差; a1 has
// status 1, so the on-duty punch keeps 迟到. a3 belongs to no punch and still gets a handling row.
TEST_F(AttendReportDetailTest, HandlingsHeadTheDayAndOnlyAPassedOneNamesItsPunch)
{
    const qint64 day = midnight(QDate::currentDate().addDays(-2));
    now = today + 10 * 3600000LL;
    dayObject = {{"attendType", "1"},
                 {"gmtOn", QString::number(day + 9 * 3600000LL)}, {"statusOn", 2}, {"durationOn", "5"}, {"approveIdOn", "a1"},
                 {"gmtOff", QString::number(day + 17 * 3600000LL)}, {"statusOff", 2}, {"approveIdOff", "a2"},
                 {"appList", QJsonArray{QJsonObject{{"aId", "a1"}, {"aStatus", "1"}, {"reason", "1"}},
                                        QJsonObject{{"aId", "a2"}, {"aStatus", "3"}, {"reason", "2"}},
                                        QJsonObject{{"aId", "a3"}, {"aStatus", "4"}, {"reason", "4"}}}}};
    auto *screen = open(day, QStringLiteral("allow"));
    TableView *table = screen->tableView();
    // With approvals present, section 0 holds the three handlings and the punches move to section
    // 1. Without them the punches are section 0, as in the tests further down.
    ASSERT_EQ(table->numberOfSections(), 2);
    EXPECT_EQ(table->numberOfRowsInSection(0), 3);
    EXPECT_EQ(table->numberOfRowsInSection(1), 2);
    EXPECT_EQ(screen->heightForHeaderInSection(table, 0), 36);
    const QStringList texts = ScreenTestHelpers::tableRowTexts(table);
    EXPECT_TRUE(texts.join('|').contains(QStringLiteral("出差"))) << qPrintable(texts.join('|'));
    auto *on = qobject_cast<AttendDetialTableViewCell *>(table->cellForRow({1, 0}));
    auto *off = qobject_cast<AttendDetialTableViewCell *>(table->cellForRow({1, 1}));
    ASSERT_TRUE(on && off);
    EXPECT_EQ(on->wordsText(), QStringLiteral("迟到"));
    EXPECT_EQ(off->wordsText(), QStringLiteral("出差"));
    // Both punches carry an approval: nothing waits, no button.
    EXPECT_TRUE(screen->waitForHandleEexption().isEmpty());
    EXPECT_TRUE(rightTitle(screen).isEmpty());

    // A finger on the passed punch's row, wherever it lands, opens its approval.
    ControllerManager::registerScreen<ViewController>(AttendReportDetailsViewController::kApprovalDetail);
    Label *words = nullptr;
    // The text is searched in the off-duty cell's visible labels, so the point clicked is where
    // the words are really drawn.
    for (Label *label : off->findChildren<Label *>())
        if (label->isVisible() && label->attributedText().contains(QStringLiteral("出差")))
            words = label;
    ASSERT_TRUE(words);
    const QPoint at = words->mapTo(window.get(), words->rect().center());
    // The click goes to whatever widget lies on top at that point, not to the label itself, so a
    // child covering the words has to pass the tap on as well.
    QWidget *under = window->childAt(at);
    ASSERT_TRUE(under);
    ScreenTestHelpers::click(under, under->mapFrom(window.get(), at));
    ScreenTestHelpers::settle();
    ViewController *top = ScreenTestHelpers::topScreen(window.get());
    ASSERT_NE(top, screen);
    // a2 is the off-duty punch's approval; a1 here would mean the tap was matched to the wrong
    // row.
    EXPECT_EQ(top->property("aId").toString(), QStringLiteral("a2"));
}

// The handler is a colleague who is no friend: the handling row names him
// from the company.
TEST_F(AttendReportDetailTest, AHandlingNamesAHandlerWhoIsOnlyAColleague)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    ASSERT_NE(db, nullptr);
    // Friends are emptied as well as colleagues, so the name can come from nowhere but the company
    // record inserted below.
    db->deleteWithClass(QVRRecordClass::of<FriendContactData>(), QVRDBWhere());
    db->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere());
    auto colleague = std::make_shared<CompanyContactData>();
    colleague->setUserMid(kMid);
    colleague->mid = QStringLiteral("10002");
    colleague->setCoId(kCoId);
    colleague->mName = QStringLiteral("李娜");
    colleague->status = 1;
    ASSERT_TRUE(colleague->inserToStorage());
    // Puts the earlier contact module back when the test leaves, also when an ASSERT returns
    // early.
    struct Restore {
        std::shared_ptr<ContactModuleProtocol> before = PelmoMainModule::mainModule()->contactModule();
        ~Restore() { PelmoMainModule::mainModule()->setContactModule(before); }
    } restore;
    // The function handed in returns nullptr for every request, which leaves the store as the
    // source of the name.
    PelmoMainModule::mainModule()->setContactModule(
        std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; }));

    const qint64 day = midnight(QDate::currentDate().addDays(-2));
    now = today + 10 * 3600000LL;
    dayObject = {{"attendType", "1"},
                 {"gmtOn", QString::number(day + 9 * 3600000LL)}, {"statusOn", 2}, {"approveIdOn", "a1"},
                 {"appList", QJsonArray{QJsonObject{{"aId", "a1"}, {"aStatus", "3"}, {"reason", "1"}, {"lastMid", "10002"}}}}};
    auto *screen = open(day, QStringLiteral("allow"));
    auto *cell = qobject_cast<AttendDetialHandleRusultCell *>(screen->tableView()->cellForRow({0, 0}));
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->manLabel()->text(), QStringLiteral("处理人：李娜"));
    db->deleteWithClass(QVRRecordClass::of<CompanyContactData>(), QVRDBWhere());
}

TEST_F(AttendReportDetailTest, ChosenExceptionsReachTheApprovalFormInTheirOrder)
{
    // Late by 10 minutes (09:00 + 600000 ms) and off at 17:00, 60 minutes before the rule's 18:00:
    // two exceptions without an approval, so both wait for handling.
    const qint64 day = midnight(QDate::currentDate().addDays(-1));
    now = today + 10 * 3600000LL;
    dayObject = {{"attendType", "1"}, {"mid", kAdmin},
                 {"gmtOn", QString::number(day + 9 * 3600000LL + 600000)}, {"statusOn", 2}, {"durationOn", "10"},
                 {"gmtOff", QString::number(day + 17 * 3600000LL)}, {"statusOff", 2}, {"durationOff", "60"}};
    auto *screen = open(day, QStringLiteral("allow"));
    EXPECT_EQ(screen->waitForHandleEexption().size(), 2);
    ASSERT_EQ(rightTitle(screen), QStringLiteral("异常处理"));
    // Rows built again after a reload leave one waiting record per kind.
    screen->tableView()->reloadData();
    ScreenTestHelpers::settle();
    EXPECT_EQ(screen->waitForHandleEexption().size(), 2);

    // Selection mode starts with each waiting exception already chosen, turns the right button
    // into a cancel and gives up 44 points under the table while the confirm button shows.
    screen->handleException();
    EXPECT_TRUE(screen->editing());
    EXPECT_EQ(screen->selectedArray(), (QStringList{"1", "2"}));
    EXPECT_EQ(rightTitle(screen), QStringLiteral("取消"));
    EXPECT_FALSE(screen->confirmBtn()->isHidden());
    EXPECT_EQ(screen->tableBottom(), 44);
    ScreenTestHelpers::settle();
    auto *onCell = qobject_cast<AttendDetialTableViewCell *>(screen->tableView()->cellForRow({0, 0}));
    auto *offCell = qobject_cast<AttendDetialTableViewCell *>(screen->tableView()->cellForRow({0, 1}));
    ASSERT_TRUE(onCell && offCell);
    EXPECT_TRUE(onCell->checkBtn()->isSelected());
    EXPECT_TRUE(offCell->checkBtn()->isSelected());

    // The box toggles, so on preselected rows the first click clears. Confirming with nothing
    // chosen must only toast and leave the screen where it is.
    onCell->selectBtnClick();
    offCell->selectBtnClick();
    EXPECT_TRUE(screen->selectedArray().isEmpty());
    screen->confirmBtnClick();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("请选择要处理的异常"));
    EXPECT_EQ(topScreen(), screen);

    // Off duty first, then on duty: the form gets them in that order.
    offCell->selectBtnClick();
    onCell->selectBtnClick();
    screen->confirmBtnClick();
    ASSERT_TRUE(waitUntil([&] { return topScreen() && topScreen()->objectName() == QStringLiteral("AddApprovalViewController"); }));
    ViewController *form = topScreen();
    EXPECT_EQ(form->property("approvalType").toInt(), 3);
    // The order of choosing, not of the rows: the punches below must line up with these types
    // index by index, 60 minutes early first.
    EXPECT_EQ(form->property("aTypes").toStringList(), (QStringList{"2", "1"}));
    EXPECT_EQ(form->property("rDate").toLongLong(), day);
    const QVariantList punches = form->property("attendDataArray").toList();
    ASSERT_EQ(punches.size(), 2);
    EXPECT_EQ(punches[0].toMap().value("onOff").toString(), QStringLiteral("2"));
    EXPECT_EQ(punches[0].toMap().value("duration").toString(), QStringLiteral("60"));
    EXPECT_EQ(punches[1].toMap().value("onOff").toString(), QStringLiteral("1"));

    // The filed approval: the day reloads, out of selection mode.
    navigation->popViewController(false);
    dayObject.insert("approveIdOn", "n1");
    dayObject.insert("approveIdOff", "n1");
    dayObject.insert("appList", QJsonArray{QJsonObject{{"aId", "n1"}, {"aStatus", "1"}, {"reason", "1"}}});
    NotificationCenter::defaultCenter().post(AttendReportDetailsViewController::kRefreshNotification);
    // Checked without waiting: the notification itself must end selection mode, before the new day
    // is answered. The button's title still belongs to the old rows with their two exceptions.
    EXPECT_FALSE(screen->editing());
    EXPECT_TRUE(screen->selectedArray().isEmpty());
    EXPECT_TRUE(screen->confirmBtn()->isHidden());
    EXPECT_EQ(rightTitle(screen), QStringLiteral("异常处理"));
    // The approval count tells the new answer from the first one, which had none.
    ASSERT_TRUE(waitUntil([&] { return screen->dayAnswered() && screen->approvals().size() == 1; }));
    EXPECT_EQ(screen->datas().size(), 2);
    // A refresh asks for the day again but not for the rule.
    EXPECT_EQ(sent(AttendReportDetailsViewController::kDayRule), 1);
}

TEST_F(AttendReportDetailTest, OthersAndOvertimeDaysGetNoHandling)
{
    const qint64 day = midnight(QDate::currentDate().addDays(-1));
    now = today + 10 * 3600000LL;
    dayObject = {{"attendType", "1"}, {"gmtOn", QString::number(day + 9 * 3600000LL)}, {"statusOn", 2}};
    // Two reasons for having no button. Without "allow" nothing waits at all; with "allow" and
    // extra "2" the late arrival and the missing off-duty punch still count as two waiting, yet no
    // handling is offered.
    for (const auto &[allow, extra] : QList<QPair<QString, QString>>{{"", ""}, {"allow", "2"}}) {
        auto *screen = open(day, allow, extra);
        ScreenTestHelpers::settle();
        EXPECT_EQ(screen->datas().size(), 2) << qPrintable(allow);
        EXPECT_EQ(screen->waitForHandleEexption().size(), allow.isEmpty() ? 0 : 2) << qPrintable(allow);
        EXPECT_TRUE(rightTitle(screen).isEmpty());
        // The refresh must not bring the button in by another path; the wait below lets the reload
        // finish before the next round opens its own screen.
        NotificationCenter::defaultCenter().post(AttendReportDetailsViewController::kRefreshNotification);
        EXPECT_TRUE(rightTitle(screen).isEmpty());
        EXPECT_TRUE(waitUntil([&] { return screen->dayAnswered(); }));
    }
}

// Every part of each punch row is whole, clear of the others and inside its
// row; in selection mode the box's tick shows whole in it.
static void expectPunchRowsWholeAndApart(AttendReportDetailsViewController *screen)
{
    // Expects a day without approvals, since handling rows would take section 0 and the cast below
    // would fail.
    for (int row = 0; row < screen->tableView()->numberOfRowsInSection(0); ++row) {
        SCOPED_TRACE(row);
        auto *cell = qobject_cast<AttendDetialTableViewCell *>(screen->tableView()->cellForRow({0, row}));
        ASSERT_NE(cell, nullptr);
        for (const FontCensus::Text &t : FontCensus::read(cell))
            EXPECT_TRUE(t.cut.isEmpty() && !t.shortened) << qPrintable(t.path) << " " << qPrintable(t.cut);
        QList<QWidget *> parts;
        // Hidden parts and labels without text are left out: they draw nothing, so their boxes may
        // overlap others.
        for (QWidget *part : std::initializer_list<QWidget *>{
                 cell->checkBtn(), cell->onOffLabel(), cell->timeLabel(), cell->statusAndReasonLabel(), cell->deviceBtn(),
                 cell->indicatiorImage(), cell->statusLabel(), cell->lodationImage(), cell->locationLabel()}) {
            const auto *label = qobject_cast<Label *>(part);
            if (!part->isHidden() && !(label && label->text().isEmpty()))
                parts << part;
        }
        const int height = screen->tableView()->rectForRow({0, row}).height();
        for (int i = 0; i < parts.size(); ++i) {
            // Mapped into the cell, so parts with different parents are compared in one coordinate
            // system.
            const QRect a(parts[i]->mapTo(cell, QPoint()), parts[i]->size());
            EXPECT_GE(a.top(), 0) << qPrintable(parts[i]->metaObject()->className());
            // QRect::bottom() is top + height - 1: a part 20 high at 68 gives 87 in a row of 88.
            EXPECT_LE(a.bottom(), height) << qPrintable(parts[i]->metaObject()->className());
            for (int j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(a.intersects(QRect(parts[j]->mapTo(cell, QPoint()), parts[j]->size()))) << i << " " << j;
        }
        // A visible box means selection mode, where the exceptions start out chosen. The tick's
        // font may be up to 3 points taller than the box.
        if (!cell->checkBtn()->isHidden()) {
            EXPECT_TRUE(cell->checkBtn()->isSelected());
            const QFontMetrics tick(cell->checkBtn()->font());
            EXPECT_LE(tick.ascent() + tick.descent(), cell->checkBtn()->height() + 3);
        }
    }
}

// 迟到、范围外 beside a new device's button and 早退 alone: at the standard
// size the words keep their box beside the time; grown, they take the row up
// to the button, or a line of their own under the time, the row growing, also
// after the window turns narrower; in or out of selection mode.
TEST_F(AttendReportDetailTest, TheStatusWordsShowWholeAndApartAtEverySizeAndWidth)
{
    // On duty at 09:12 (720000 ms late) with a place and a device error, so row 0 has the long
    // words and the button; off duty at 17:00 has short words and no button.
    const qint64 day = midnight(QDate::currentDate().addDays(-1));
    now = today + 10 * 3600000LL;
    dayObject = {{"attendType", "1"}, {"mid", kAdmin},
                 {"gmtOn", QString::number(day + 9 * 3600000LL + 720000)}, {"statusOn", 2}, {"durationOn", "12"},
                 {"locusErrOn", 2}, {"distanceOn", "350"}, {"modelErrOn", 2}, {"addrOn", "杭州市西湖区南塘路10号"},
                 {"gmtOff", QString::number(day + 17 * 3600000LL)}, {"statusOff", 2}, {"durationOff", "60"}};
    for (int width : {320, 375, 414}) {
        for (const FontSizeCase &c : kFontSizes) {
            // In force before the screen opens, so the rows are built at this size.
            ChosenFontSize chosen(c.size);
            auto *screen = open(day, QStringLiteral("allow"), {}, width);
            // Plain mode first, then selection on the same screen. The check below enters it only
            // once, as the same button cancels when already selecting.
            for (bool selecting : {false, true}) {
                SCOPED_TRACE(std::to_string(width) + " " + c.name + (selecting ? " selecting" : ""));
                if (selecting != screen->editing()) {
                    screen->handleException();
                    ScreenTestHelpers::settle();
                }
                ASSERT_EQ(screen->tableView()->numberOfRowsInSection(0), 2);
                expectPunchRowsWholeAndApart(screen);
                for (int row = 0; row < 2; ++row) {
                    auto *cell = qobject_cast<AttendDetialTableViewCell *>(screen->tableView()->cellForRow({0, row}));
                    ASSERT_NE(cell, nullptr);
                    EXPECT_EQ(cell->wordsText(), row == 0 ? QStringLiteral("迟到、范围外") : QStringLiteral("早退"));
                    EXPECT_EQ(cell->deviceBtn()->isHidden(), row == 1);
                    // The standard row as it was laid out, the words beside the time; but
                    // with the check box at 320 迟到、范围外 had 59 points for its 84 and showed
                    // cut: it takes a line of its own there.
                    if (c.size == 16 && !(selecting && width == 320 && row == 0)) {
                        // The check box moves the content from 10 to 41. At 375 without it the
                        // words start at 110 and have 375 - 120 - 110 = 145 points; at 320 they
                        // keep 90, still enough for 84.
                        const int left = cell->checkBtn()->isHidden() ? 10 : 41;
                        EXPECT_EQ(cell->statusAndReasonLabel()->geometry(),
                                  QRect(left + 100, cell->onOffTop(), width - 120 - left - 100, 20));
                        EXPECT_EQ(screen->tableView()->rectForRow({0, row}).height(), 88);
                    }
                }
            }
        }
    }

    // At 特大 the words stand beside the time at 414 and need a line of their own at 320.
    ChosenFontSize chosen(22);
    // Opened wide and narrowed while on screen, which proves that row heights are worked out again
    // on a resize and not only when the screen opens.
    auto *screen = open(day, QStringLiteral("allow"), {}, 414);
    const int wide = screen->tableView()->rectForRow({0, 0}).height();
    window->resize(320, window->height());
    ASSERT_TRUE(waitUntil([&] { return window->width() == 320; }));
    ScreenTestHelpers::settle();
    EXPECT_GT(screen->tableView()->rectForRow({0, 0}).height(), wide);
    expectPunchRowsWholeAndApart(screen);
}

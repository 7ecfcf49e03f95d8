/*
 * Drives the rule editor against a test gateway: opening a rule, changing it, leaving, saving and
 * deleting. Tests change a rule through the editor's panels and switches or by writing to
 * ruleData, then look at the rows, the alerts, the request sent and the gateway's store. Answers
 * arrive later, so a test waits for a visible sign, such as a loaded shift type or a changed top
 * screen, before it checks further. The last two tests leave the screens out and send requests
 * straight to the gateway, to check its rights and limits and that its rules survive a restart.
 */
#include "AttendRulesFixture.h"

#include "Profession/Attendance/Admin/AttendanceRulesManageViewController.h"
#include "Profession/Attendance/Rules/AttendRuleSideScreens.h"
#include "Profession/Attendance/Screens/AttendPickerPane.h"

#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/OptionPicker.h"

#include "Core/Controls/CustomTypeButton.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/ContactRegistration.h"
#include "ui/Switch.h"
#include "ui/TableView.h"

#include <QJsonDocument>
#include <QScopeGuard>

namespace {

// A response of another type, or none, gives an empty map, so a test sees missing values instead
// of following a null pointer.
QVariantMap answerObject(const QVRResponsePtr &response)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
    return answer ? answer->object.toMap() : QVariantMap();
}

}  // namespace

// Adds two helpers to the shared fixture: one confirms an open panel with chosen rows, the other
// reads a rule back through the attendance request rather than from the editor.
class AttendRuleEditorTest : public AttendRulesTest {
protected:
    // Confirms the panel with these rows selected, column by column.
    static void pick(AttendanceEditRuleViewController *editor, const QList<int> &rows)
    {
        // The panel has to be open already, so a showChooseTime or showChooseAllowance call comes
        // first. A failed ASSERT here leaves this helper and not the test that called it.
        OptionPicker *wheel = editor->pane()->picker();
        ASSERT_TRUE(wheel);
        for (int column = 0; column < rows.size(); ++column)
            wheel->selectRow(rows.at(column), column);
        // Confirming writes the selected rows into the rule and closes the panel. The allowance
        // panel is confirmed by the same call.
        editor->chooseCustomTime();
    }

    QVariantMap fetchRule(const QString &rId)
    {
        auto param = ServiceParam::param(GatewayAttendance::kRule, kCoId);
        param->put(QStringLiteral("rId"), rId);
        QVariantMap object;
        // Both callbacks set this, so a refused request ends the wait as well and comes back as an
        // empty map. They write to locals of this method, which is why it waits before returning.
        bool done = false;
        AttendAdminRequests::send(
            param,
            [&](const QVRResponsePtr &response) {
                object = answerObject(response);
                done = true;
            },
            [&](const QVRResponsePtr &) { done = true; });
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return object;
    }
};

TEST_F(AttendRuleEditorTest, RuleListOpensTheTappedRuleAndLeavingUnchangedAsksNothing)
{
    host(new ViewController());
    auto *list = new AttendanceRulesManageViewController();
    UIViewControllerPelmo::setCoId(list, kCoId);
    navigation->pushViewController(list, false);
    // The rules arrive after the screen is pushed; tapping the second row needs at least two of
    // them.
    ASSERT_TRUE(waitUntil([&] { return list->ruleListArr().size() >= 2; }));
    ScreenTestHelpers::settle();
    list->didSelectRow(list->tableView(), IndexPath{0, 1});
    auto *editor = qobject_cast<AttendanceEditRuleViewController *>(topScreen());
    ASSERT_TRUE(editor);
    // The shift type stays 0 until the rule has been loaded, which makes it the sign that the rows
    // can be read.
    ASSERT_TRUE(waitUntil([&] { return editor->attendType() != 0; }));
    EXPECT_EQ(editor->title(), QStringLiteral("编辑考勤规则"));
    EXPECT_TRUE(editor->deleteButton()->isVisibleTo(editor));
    // Two shifts, the last one on the next day.
    EXPECT_EQ(editor->attendType(), 2);
    // Row 0 holds the work days and rows 1 to 4 the on and off times of both shifts. An off time
    // after midnight is shown with 次日 and the hour of the next day.
    EXPECT_EQ(editor->numberOfRowsInSection(editor->tableView(), 1), 6);
    EXPECT_EQ(editor->rowValue(1, 1), "10:00");
    EXPECT_EQ(editor->rowValue(1, 4), QStringLiteral("次日 02:00"));
    EXPECT_EQ(editor->rowValue(1, 0), QStringLiteral("每周一,二,三,四,五,六"));
    EXPECT_EQ(editor->rowValue(2, 0), QStringLiteral("1个位置"));
    EXPECT_EQ(editor->rowValue(2, 1), QStringLiteral("300米"));
    // The second row of an allowance section shows its minutes and is there while the allowance is
    // on.
    EXPECT_EQ(editor->numberOfRowsInSection(editor->tableView(), 4), 2);
    EXPECT_EQ(editor->rowTitle(4, 1), QStringLiteral("允许早退15分钟"));
    // Loading a rule fills the same fields that edits do, so this must still be false once the
    // answer is in; otherwise leaving would ask about nothing.
    EXPECT_FALSE(editor->hasChanges());

    editor->backAction();
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get()), nullptr);
    EXPECT_TRUE(waitUntil([&] { return topScreen() == list; }));
}

TEST_F(AttendRuleEditorTest, LeavingAsksAfterAnyChange)
{
    struct Case {
        const char *what;
        std::function<void(AttendanceEditRuleViewController *)> change;
    };
    // These write to the fields without going through the editor's own methods, so hasChanges has
    // to find the difference in the values themselves. The swapped member leaves the count at one,
    // 10001 in place of 10002, so comparing list sizes would miss it.
    const QList<Case> cases = {
        {"distance",
         [](AttendanceEditRuleViewController *e) { e->ruleData()->deviation = QStringLiteral("800"); }},
        {"noon time", [](AttendanceEditRuleViewController *e) { e->ruleData()->onTimeNoon = QStringLiteral("16:00"); }},
        {"early minutes", [](AttendanceEditRuleViewController *e) { e->ruleData()->eTime = 30; }},
        {"work days", [](AttendanceEditRuleViewController *e) { e->ruleData()->dateList.removeLast(); }},
        {"member swapped",
         [](AttendanceEditRuleViewController *e) {
             e->ruleData()->manList = {QVariant::fromValue(person("10001", "张伟"))};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Nothing is saved when a case leaves, so each one opens 5002 with its stored values
        // again.
        auto *editor = openRule("5002");
        c.change(editor);
        EXPECT_TRUE(editor->hasChanges());
        editor->backAction();
        AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->title(), QStringLiteral("是否退出此次编辑"));
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
        EXPECT_TRUE(waitUntil([&] { return topScreen() != editor; }));
    }
}

// The rule's member is the colleague record the contact lists share: the
// picker opened on him and closed leaves its tick on that record, which is
// no change of the rule's; a switch turned by hand is one.
TEST_F(AttendRuleEditorTest, LeavingAfterOnlyLookingAtTheMembersPickerAsksNothing)
{
    // The initialiser of a static local runs once per process, so the screens are not registered
    // again if this test is repeated.
    static const bool pickers = [] {
        ContactRegistration::registerScreens();
        return true;
    }();
    Q_UNUSED(pickers)
    const auto restore = qScopeGuard([] { PelmoMainModule::mainModule()->setContactModule(nullptr); });
    auto colleague = std::make_shared<CompanyContactData>();
    colleague->setUserMid(kMid);
    colleague->mid = kMid;
    colleague->setCoId(kCoId);
    colleague->mName = QStringLiteral("张伟");
    colleague->status = 1;
    ASSERT_TRUE(colleague->inserToStorage());
    // Drops the test's own reference. The contacts put into the cache below are read back from
    // storage, so both records have to be stored before that read.
    colleague.reset();
    auto company = std::make_shared<CoInfoData>();
    company->setUserMid(kMid);
    company->setCoId(kCoId);
    company->coName = QStringLiteral("示例科技有限公司");
    PelmoMainModule::mainModule()->dbModule()->createTableWithModelClass<CoInfoData>();
    ASSERT_TRUE(company->inserToStorage());
    auto module = std::make_shared<ContactModule>([](const std::shared_ptr<ServiceParam> &) { return nullptr; });
    // The main module outlives this test. The guard above sets the contact module back to null on
    // the way out, also when a failed ASSERT returns early.
    PelmoMainModule::mainModule()->setContactModule(module);
    module->setCachedCompanyContacts(kCoId, module->readLightCompanyContacts(kCoId));

    // Presses the real back button, so the way out is the one a user takes.
    const auto leave = [&] {
        EXPECT_TRUE(ScreenTestHelpers::pressButton(navigation, QStringLiteral("返回")));
        ScreenTestHelpers::settle();
    };
    // The first round leaves the tick on the shared record after the rule was opened; the second
    // opens the rule with that tick already there. Neither may count as a change.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto *editor = openRule("5001");
        ASSERT_EQ(editor->rowValue(0, 1), QStringLiteral("张伟"));
        // 考勤对象, its ＋, the picker with 张伟 ticked, then back out of all of them.
        ASSERT_TRUE(ScreenTestHelpers::tapRow(editor->tableView(), IndexPath{0, 1}));
        ASSERT_TRUE(waitUntil([&] { return qobject_cast<AttendMemberListViewController *>(topScreen()); }));
        auto *members = qobject_cast<AttendMemberListViewController *>(topScreen());
        ScreenTestHelpers::settle();
        ScreenTestHelpers::click(UIViewControllerPelmo::rightBtn(members));
        // The picker comes up in a navigation controller of its own, which tells it from the
        // members list. Its back button must therefore be looked for there and not in the main
        // one.
        ASSERT_TRUE(waitUntil([&] { return topScreen() && topScreen()->navigationController() != navigation; }));
        ScreenTestHelpers::settle();
        // Closing the picker before its rows are filled would prove nothing, so wait until 张伟 is
        // listed.
        ASSERT_TRUE(waitUntil([&] {
            TableView *list = ScreenTestHelpers::findTable(topScreen());
            return list && ScreenTestHelpers::tableRowTexts(list).contains(QStringLiteral("张伟"));
        }));
        ASSERT_TRUE(ScreenTestHelpers::pressButton(topScreen()->navigationController(), QStringLiteral("返回")));
        ASSERT_TRUE(waitUntil([&] { return topScreen() == members; }));
        ScreenTestHelpers::settle();
        leave();
        ASSERT_TRUE(waitUntil([&] { return topScreen() == editor; }));
        leave();
        EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get()), nullptr) << "asked after no change";
        // Closes an alert that should not be there, so that the editor can still be left and the
        // next round starts from the same place.
        if (ScreenTestHelpers::visibleAlert(window.get()))
            ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get());
        EXPECT_TRUE(waitUntil([&] { return topScreen() != editor; }));
    }

    // 允许早退 turned on by hand: a change, asked about.
    auto *editor = openRule("5001");
    Switch *early = nullptr;
    // Keeps the last match: of the visible switches that are off, the lowest in the search order
    // wins. The check on early after the click confirms that it was the right one.
    for (Switch *toggle : editor->tableView()->findChildren<Switch *>())
        if (toggle->isVisibleTo(window.get()) && !toggle->isOn())
            early = toggle;
    ASSERT_TRUE(early);
    ScreenTestHelpers::click(early);
    ScreenTestHelpers::settle();
    ASSERT_EQ(editor->ruleData()->early, AttendanceRuleData::kAllowanceOn);
    leave();
    AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("是否退出此次编辑"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    EXPECT_TRUE(waitUntil([&] { return topScreen() != editor; }));
}

TEST_F(AttendRuleEditorTest, TimePanelWritesNextDayTimesAndAllowances)
{
    // With neither people nor departments passed in, the new rule is for all staff and takes its
    // name from that.
    auto *editor = openNew({}, {});
    EXPECT_EQ(editor->title(), QStringLiteral("新建考勤规则"));
    EXPECT_EQ(editor->ruleData()->rName, QStringLiteral("全体员工"));
    EXPECT_FALSE(editor->deleteButton()->isVisibleTo(editor));
    EXPECT_EQ(editor->rowValue(1, 0), QStringLiteral("周一至周五"));
    EXPECT_EQ(editor->rowValue(2, 0), QStringLiteral("1个位置"));
    EXPECT_EQ(editor->rowValue(2, 1), QStringLiteral("500米"));

    // One shift: the off-duty time at 次日 02:30.
    editor->showChooseTime(2);
    ASSERT_TRUE(editor->pane()->isShown());
    // The columns are day, hour and minute, and the panel opens on the current value, 18:00, so
    // the hour column stands at row 18.
    EXPECT_EQ(editor->pane()->picker()->numberOfColumns(), 3);
    EXPECT_EQ(editor->pane()->picker()->selectedRow(1), 18);
    // Day row 1 adds 24 hours: 24 + 2 gives hour 26, stored as "26:30" and shown as 次日 02:30.
    // Opening the panel again must split 26 back into day 1 and hour 2.
    pick(editor, {1, 2, 30});
    EXPECT_FALSE(editor->pane()->isShown());
    EXPECT_EQ(editor->ruleData()->offTime, "26:30");
    EXPECT_EQ(editor->ruleData()->xiabanHour2, 26);
    EXPECT_EQ(editor->ruleData()->xiabanSecond2, 30);
    EXPECT_EQ(editor->rowValue(1, 2), QStringLiteral("次日 02:30"));
    editor->showChooseTime(2);
    OptionPicker *wheel = editor->pane()->picker();
    EXPECT_EQ(wheel->selectedRow(0), 1);
    EXPECT_EQ(wheel->selectedRow(1), 2);
    EXPECT_EQ(wheel->selectedRow(2), 30);
    editor->pane()->close();

    // Switching back and forth restores the default times.
    editor->switchMode();
    editor->switchMode();
    editor->switchMode();
    // Three switches from one shift end at two. The 26:30 set above is gone, and the off time is
    // 18:00 again.
    EXPECT_EQ(editor->attendType(), 2);
    EXPECT_EQ(editor->ruleData()->attendType, "2");
    EXPECT_EQ(QStringList({editor->rowValue(1, 1), editor->rowValue(1, 2), editor->rowValue(1, 3),
                           editor->rowValue(1, 4)}),
              QStringList({"09:00", "11:30", "13:30", "18:00"}));

    // An allowance starts at 10 minutes each time it is switched on.
    editor->setLate(true);
    EXPECT_EQ(editor->numberOfRowsInSection(editor->tableView(), 3), 2);
    EXPECT_EQ(editor->rowTitle(3, 1), QStringLiteral("允许迟到10分钟"));
    editor->showChooseAllowance(1);
    EXPECT_EQ(editor->pane()->picker()->options(0), QStringList({"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "55", "60"}));
    // Rows go up in steps of five from 5, so row 1 is 10 minutes and row 5, picked next, is 30.
    EXPECT_EQ(editor->pane()->picker()->selectedRow(0), 1);
    pick(editor, {5});
    EXPECT_EQ(editor->ruleData()->lTime, 30);
    editor->setLate(false);
    EXPECT_EQ(editor->numberOfRowsInSection(editor->tableView(), 3), 1);
    editor->setLate(true);
    // The 30 minutes picked before are not remembered over switching off and on.
    EXPECT_EQ(editor->ruleData()->lTime, 10);
    // A stored value below the list starts on its first row.
    editor->ruleData()->eTime = 3;
    editor->showChooseAllowance(2);
    EXPECT_EQ(editor->pane()->picker()->selectedRow(0), 0);
    editor->pane()->close();
}

TEST_F(AttendRuleEditorTest, SavedChangeIsWhatTheClockInSideReadsAfterwards)
{
    auto *editor = openRule("5001");
    editor->showChooseTime(1);
    // The on time is picked with hour and minute alone; the off time below takes a day column in
    // front, where 0 means the same day.
    pick(editor, {8, 30});
    // The world starts this rule's day when the gateway starts, so late in the
    // evening its off time lies more than a day after 08:30: set it too.
    editor->showChooseTime(2);
    pick(editor, {0, 18, 0});
    editor->setEarly(true);
    // Counts the notices instead of noting one, and the observer writes to this local, so it is
    // removed before the test ends.
    int posted = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(AttendanceEditRuleViewController::kRuleChanged,
                                                                       [&](const Notification &) { ++posted; });
    editor->saveRule();
    // Saving is already under way when saveRule returns. The second call meets this state, and the
    // count of requests further down shows that it sent nothing.
    EXPECT_TRUE(editor->isSaving());
    // A second tap while the first save runs sends nothing more.
    editor->saveRule();
    ASSERT_TRUE(waitUntil([&] { return posted == 1; }));
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(sent(GatewayAttendRules::kChange), 1);
    const auto request = gateway.lastRequest(GatewayAttendRules::kChange);
    EXPECT_EQ(request->value("rId"), "5001");
    EXPECT_EQ(request->value("onDTime"), "08:30");
    EXPECT_EQ(request->value("offDTime"), "18:00");
    EXPECT_EQ(request->value("isAll"), "2");
    EXPECT_EQ(request->value("atdMans"), "10001");
    // Switching the allowance on is enough to send both fields: 2 for on, and the 10 minutes it
    // starts with.
    EXPECT_EQ(request->value("early"), "2");
    EXPECT_EQ(request->value("earlyTime"), "10");
    EXPECT_TRUE(waitUntil([&] { return topScreen() != editor; }));

    // Reads the rule by a different request from the one that saved it, so the new times must have
    // reached the gateway's store and not just the editor.
    const QVariantMap answered = fetchRule("5001");
    EXPECT_EQ(answered.value("onTime"), "08:30");
    EXPECT_EQ(answered.value("early").toInt(), 2);
    EXPECT_EQ(answered.value("manList").toList().size(), 1);
}

TEST_F(AttendRuleEditorTest, NewRuleFromTheOpenersChoicesTakesItsMembers)
{
    auto *editor = openNew({QVariant::fromValue(person("10002", "李娜"))},
                           {QVariant::fromValue(department(30003, QStringLiteral("上海门店")))});
    // The name is made from the chosen targets, departments before people.
    EXPECT_EQ(editor->ruleData()->rName, QStringLiteral("上海门店,李娜"));
    editor->saveRule();
    ASSERT_TRUE(waitUntil([&] { return sent(GatewayAttendRules::kAdd) == 1; }));
    EXPECT_TRUE(waitUntil([&] { return topScreen() != editor; }));
    const auto request = gateway.lastRequest(GatewayAttendRules::kAdd);
    // A new rule has no id to send; the gateway gives it one, which is looked up below by its
    // member.
    EXPECT_FALSE(request->pairs.contains("rId"));
    EXPECT_EQ(request->value("atdDs"), "30003");
    const QJsonArray places = QJsonDocument::fromJson(request->value("addrMsg").toUtf8()).array();
    // The test chose no place, so the one sent is the place a new rule starts with.
    ASSERT_EQ(places.size(), 1);
    EXPECT_EQ(places.at(0).toObject().value("adName"), QStringLiteral("晨光咖啡馆"));

    // The gateway works on the same store, so its mutex is held while reading. Keep requests and
    // waits ahead of this line, since the lock lasts to the end of the test.
    std::lock_guard lock(attendance->store()->mutex);
    const QString rId = attendance->store()->ruleOfMember.value("10002");
    // A member has one rule at a time: 10002 belonged to 5002, moves to the new rule, and leaves
    // 5002 with no members.
    EXPECT_NE(rId, "5002");
    EXPECT_EQ(attendance->store()->rules.value(rId).value("rName"), QStringLiteral("上海门店,李娜"));
    EXPECT_TRUE(attendance->store()->rules.value("5002").value("members").toArray().isEmpty());
}

TEST_F(AttendRuleEditorTest, FailedSaveKeepsEditsAndFailedDeleteSaysWhy)
{
    auto *editor = openRule("5002");
    // Replaces the gateway's usual answer to a change, so the save is refused whatever it holds.
    gateway.on(GatewayAttendRules::kChange,
               [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("服务繁忙")); });
    editor->ruleData()->deviation = QStringLiteral("800");
    editor->saveRule();
    // Saving must end on a refusal too, or the editor would take no second try. The screen stays
    // open with 800 still in the rule, and the toast carries the gateway's own words.
    ASSERT_TRUE(waitUntil([&] { return !editor->isSaving(); }));
    EXPECT_EQ(topScreen(), editor);
    EXPECT_EQ(editor->ruleData()->deviation, "800");
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("服务繁忙"); }));

    gateway.on(GatewayAttendRules::kDelete,
               [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("规则使用中")); });
    editor->deleteRule();
    // deleteRule asks first; the request goes out once the alert is confirmed.
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("规则使用中"); }));
    EXPECT_EQ(topScreen(), editor);
}

TEST_F(AttendRuleEditorTest, DeleteRemovesTheRuleAndItsMembersRule)
{
    auto *editor = openRule("5002");
    editor->deleteRule();
    AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QStringLiteral("确定删除此规则吗？"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    // The editor closes after the delete has gone through, so the store can be looked at from here
    // on.
    ASSERT_TRUE(waitUntil([&] { return topScreen() != editor; }));
    EXPECT_TRUE(storedRule("5002").isEmpty());
    std::lock_guard lock(attendance->store()->mutex);
    // The link from member to rule is kept apart from the rules and has to go with them; left
    // behind, 10002 would point to a rule that does not exist.
    EXPECT_FALSE(attendance->store()->ruleOfMember.contains("10002"));
}

TEST_F(AttendRuleEditorTest, GatewayTakesRulesOnlyFromAdministratorsWithinRange)
{
    // A change the administrator may make as it stands. A case replaces or adds fields on a copy,
    // so its refusal comes from its own change or from who is logged in.
    const QVariantMap valid{{"rId", "5001"},       {"atdRName", "总部"},  {"isAll", "2"},
                            {"atdMans", "10001"},  {"attendType", "1"}, {"onDTime", "09:00"},
                            {"offDTime", "18:00"}, {"dt", "500"},       {"late", "1"},
                            {"early", "1"},        {"holidays", "1"}};
    struct Case {
        const char *what;
        QString mid;
        qint64 role;
        QVariantMap change;
        QString refusal;
    };
    // A manager needs both the rule and its new targets within range: 5002 is refused even with
    // 10003, whom he may manage. Hour 48 is refused as a bad time before its length counts,
    // although 09:00 to 48:00 is also over a day. 33:01 is a valid time, but 24 hours and a minute
    // after 09:00.
    const QList<Case> cases = {
        {"administrator", kAdmin, 3, {}, ""},
        {"plain member", kMember, 1, {}, "你没有考勤管理权限"},
        {"manager within range", kManager, 2, {{"atdMans", "10003"}}, ""},
        {"manager on another's member", kManager, 2, {{"atdMans", "10002"}}, "超出你的考勤管理范围"},
        {"manager on a rule outside", kManager, 2, {{"rId", "5002"}, {"atdMans", "10003"}}, "超出你的考勤管理范围"},
        {"manager for all staff", kManager, 2, {{"isAll", "1"}}, "超出你的考勤管理范围"},
        {"long name", kAdmin, 3, {{"atdRName", QString(51, QLatin1Char('a'))}}, "规则名称有误"},
        {"hour 48", kAdmin, 3, {{"offDTime", "48:00"}}, "上下班时间有误"},
        {"over a day", kAdmin, 3, {{"offDTime", "33:01"}}, "上下班时间间隔不要超过24小时"},
        {"no distance", kAdmin, 3, {{"dt", "0"}}, "允许偏差有误"},
        {"six places", kAdmin, 3, {{"addrMsg", "[{},{},{},{},{},{}]"}}, "最多添加5个考勤地点"},
        {"outsider target", kAdmin, 3, {{"atdMans", "99999"}}, "考勤对象不在本企业"},
        {"unknown department", kAdmin, 3, {{"atdMans", ""}, {"atdDs", "40404"}}, "考勤对象不在本企业"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Rights go by whoever is logged in, so this comes before the request. The store is not
        // reset between cases, and an accepted change to 5001 stays for the ones that follow.
        loginAs(c.mid, c.role);
        QVariantMap fields = valid;
        for (auto it = c.change.cbegin(); it != c.change.cend(); ++it)
            fields.insert(it.key(), it.value());
        EXPECT_EQ(refusalOf(GatewayAttendRules::kChange, fields), c.refusal);
    }
    loginAs(kMember, 1);
    EXPECT_EQ(refusalOf(GatewayAttendRules::kDelete, {{"rId", "5001"}}), QStringLiteral("你没有考勤管理权限"));
    // A refusal must also leave the rule where it was, so the store is checked as well as the
    // message.
    EXPECT_FALSE(storedRule("5001").isEmpty());
}

TEST_F(AttendRuleEditorTest, GatewayKeepsSavedRulesOverARestart)
{
    loginAs(kAdmin, 3);
    // An empty refusal means the gateway took the request. One rule is changed and another
    // deleted, so the saved state has to carry both kinds of edit.
    EXPECT_EQ(refusalOf(GatewayAttendRules::kChange, {{"rId", "5002"}, {"atdRName", "新名"}, {"isAll", "2"},
                                                       {"atdMans", "10002"}, {"attendType", "1"},
                                                       {"onDTime", "07:00"}, {"offDTime", "16:00"}, {"dt", "300"}}),
              "");
    EXPECT_EQ(refusalOf(GatewayAttendRules::kDelete, {{"rId", "5001"}}), "");
    // Taken before the teardown, since the rules object belongs to the world that is about to go.
    const QJsonObject state = rules->saveState();

    // A fresh world, then the state file's section.
    TearDown();
    // Called by hand to pair with the teardown above; the framework runs its own TearDown after
    // the test and needs a world that is set up.
    SetUp();
    // A fresh world starts with 5001 in it, so restoring has to replace the rules it finds.
    // Merging the two would bring the deleted rule back.
    rules->restoreState(state);
    EXPECT_EQ(storedRule("5002").value("onTime"), "07:00");
    EXPECT_TRUE(storedRule("5001").isEmpty());
}

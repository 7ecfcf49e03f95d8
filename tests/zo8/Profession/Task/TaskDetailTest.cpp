/*
 * Drives the task detail screen against a test gateway and a local database, and checks the
 * outcome in three places: the widgets, the requests the gateway recorded and the stored rows.
 * Most tests open a screen on a bare task id, wait for its load to finish, act as the user would
 * and then wait for the effect. Replies arrive later than the call that asks for them, so a result
 * is polled for, and a check that nothing happened first lets pending work settle. Where a refusal
 * or a made-up task is needed, a scripted reply is put in for that one kind of request.
 */
#include "TaskFixture.h"

#include "Profession/Task/Lists/SonTaskViewController.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/Task/Screens/ZTAlterVeiw.h"
#include "Profession/Task/Screens/ZTScoreAlterView.h"
#include "Profession/Chat/History/TalkRemoteHistoryViewController.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/MessageRegistration.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "component/control/ControlScreens.h"
#include "component/control/KDCalendarView.h"
#include "component/control/SelectTimeViewController.h"
#include "ui/NavigationItem.h"

#include "Core/Screens/ControllerManager.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Switch.h"
#include "ui/Window.h"

#include <QLabel>
#include <QTest>
#include <atomic>
#include <algorithm>

using Role = TaskDetailViewController::Role;

namespace {

// The text must match in full, not in part. isVisibleTo(root) looks only at what is hidden between
// the label and root, so the answer does not depend on whether root itself is on display.
bool shows(QWidget *root, const QString &text)
{
    const auto labels = root->findChildren<QLabel *>();
    return std::any_of(labels.cbegin(), labels.cend(), [&](const QLabel *l) { return l->text() == text && l->isVisibleTo(root); });
}

}  // namespace

// Adds a window and a detail screen to the task fixture. One window is held at a time, so each
// open() replaces the one before it, and a test should finish with a screen before it opens the
// next.
class TaskDetailTest : public TaskTest {
protected:
    void TearDown() override
    {
        // The window goes before the base class tears down, so no screen outlives the fixture it
        // works with.
        window.reset();
        TaskTest::TearDown();
    }

    // Opens the screen on a task that carries nothing but its id, so whatever a test then reads
    // from the header or the strip has to come from the load. The returned pointer is not the
    // caller's to delete, and it should not be used after the next open(). A non-empty isSon
    // stands for arriving from an unread message; the default leaves that property unset.
    TaskDetailViewController *open(const QString &tkId, const QString &isSon = QString())
    {
        auto task = std::make_shared<TaskData>();
        task->tkId = tkId;
        auto *screen = qobject_cast<TaskDetailViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskDetailViewController::kIdentifier));
        EXPECT_NE(screen, nullptr);
        // The properties are set before the screen goes into a window, so they are in place when
        // it is first shown.
        screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        if (!isSon.isEmpty())
            screen->setProperty("isSonString", isSon);
        // The new window is built before the assignment destroys the old one, so for a moment both
        // exist.
        window = std::make_unique<Window>();
        window->setRootViewController(new NavigationController(screen));
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return screen;
    }
    // Gives up after five seconds and returns false, so callers wrap it in ASSERT_TRUE. It says
    // only that the task itself has arrived: the first page of sub-tasks, which picks the opening
    // tab, can still be on its way.
    static bool loaded(TaskDetailViewController *screen)
    {
        return waitUntil([screen] { return screen->loaded(); }, 5000);
    }
    // Steps are numbered from 1 on the screen but from 0 in this list, so captions(screen).at(1)
    // is the text of stateLabel(2).
    static QStringList captions(TaskDetailViewController *screen)
    {
        return {screen->stateLabel(1)->text(), screen->stateLabel(2)->text(), screen->stateLabel(3)->text()};
    }
    // A step that cannot be used is marked by letting mouse events pass through its button, so
    // that attribute is read here and not isEnabled(). The result is inverted: true means the step
    // takes taps.
    static QList<bool> interactive(TaskDetailViewController *screen)
    {
        QList<bool> out;
        for (int i = 1; i <= 3; ++i)
            out.append(!screen->stateButton(i)->testAttribute(Qt::WA_TransparentForMouseEvents));
        return out;
    }

    // Owns the window of the latest open(); dialogs, pickers and pushed screens are searched for
    // beneath it.
    std::unique_ptr<Window> window;
};

// stripFor() is static and works from the status and the role alone, so this needs no fixture,
// window or gateway.
TEST(TaskDetailStrip, CaptionsAndStepsFollowStatusAndRole)
{
    // One row of the table: the input pair, then one caption and one tap flag for each of the
    // three steps, in order from left to right.
    struct Case {
        qint64 status;
        Role role;
        QStringList captions;
        QList<bool> interactive;
    };
    // Caption and tap flag are separate results and both need checking. At status 1 the creator's
    // second step reads 待完成 and still takes taps, while at status 3 the administrator's reads 重启
    // and does not. Status 3 shows the roles best: the creator may restart and accept, the
    // principal may only restart, the administrator may only accept, and others may do neither.
    const Case cases[] = {
        {1, Role::Creator, {"待接收", "待完成", "待验收"}, {false, true, false}},
        {6, Role::Principal, {"接收", "完成", "待验收"}, {true, true, false}},
        {1, Role::Other, {"待接收", "待完成", "待验收"}, {false, false, false}},
        {2, Role::Principal, {"已接收", "完成", "待验收"}, {false, true, false}},
        {5, Role::Other, {"已接收", "待完成", "待验收"}, {false, false, false}},
        {3, Role::Creator, {"已接收", "重启", "验收"}, {false, true, true}},
        // An administrator who is neither creator nor principal may accept
        // but not restart.
        {3, Role::Administrator, {"已接收", "重启", "验收"}, {false, false, true}},
        {3, Role::Principal, {"已接收", "重启", "待验收"}, {false, true, false}},
        {3, Role::Other, {"已接收", "已完成", "待验收"}, {false, false, false}},
        {7, Role::Principal, {"已接收", "重启", "已验收"}, {false, true, false}},
        {7, Role::Administrator, {"已接收", "已完成", "已验收"}, {false, false, false}},
    };
    // Status and role number are streamed after each check, because the loop would otherwise not
    // tell which row failed. They are printed with no gap between them.
    for (const Case &c : cases) {
        const auto strip = TaskDetailViewController::stripFor(c.status, c.role);
        EXPECT_TRUE(strip.known);
        EXPECT_EQ(strip.captions, c.captions) << c.status << int(c.role);
        EXPECT_EQ(strip.interactive, c.interactive) << c.status << int(c.role);
    }
    // There is one picture for each step but only two connectors, as these lie between the three
    // steps.
    EXPECT_EQ(TaskDetailViewController::stripFor(7, Role::Creator).pictures,
              (QStringList{"bg_jinzhan_sel", "icon_chongqi_1", "bg_jinzhan_sel"}));
    EXPECT_EQ(TaskDetailViewController::stripFor(3, Role::Other).connectors,
              (QStringList{"bg_yindaoxian", "bg_yindaoxian"}));
    // A status without a strip is reported through known, so callers have to look at that flag
    // before they use the lists.
    EXPECT_FALSE(TaskDetailViewController::stripFor(4, Role::Creator).known);
}

// The two tasks differ in both role and progress, so between them they cover the urgent mark shown
// and hidden, and the urge button present and absent.
TEST_F(TaskDetailTest, TheLoadFillsHeaderStripAndButtons)
{
    // zhangwei's meeting task, in wangqiang's charge.
    auto *meeting = open(kMeeting);
    ASSERT_TRUE(loaded(meeting));
    EXPECT_EQ(meeting->titleLabel()->text(), QStringLiteral("准备周五例会材料"));
    EXPECT_FALSE(meeting->urgentMark()->isVisibleTo(meeting));
    EXPECT_EQ(meeting->rightButtons(), (QStringList{"urge", "messages"}));
    EXPECT_EQ(captions(meeting), (QStringList{"已接收", "待完成", "待验收"}));
    EXPECT_EQ(interactive(meeting), (QList<bool>{false, true, false}));

    // lina's urgent budget task, accepted: zhangwei is its principal.
    auto *budget = open(QStringLiteral("7000000005"));
    ASSERT_TRUE(loaded(budget));
    EXPECT_EQ(budget->timeLabel()->text(), QStringLiteral("已验收"));
    EXPECT_TRUE(budget->urgentMark()->isVisibleTo(budget));
    EXPECT_EQ(budget->rightButtons(), (QStringList{"messages"}));
    EXPECT_EQ(captions(budget), (QStringList{"已接收", "重启", "已验收"}));
}

// The sub-task tab is waited for, since it is chosen only when the first page of children has come
// in, which can be later than loaded(). The progress tab for an unread message can be read at
// once, because no such page is requested then.
TEST_F(TaskDetailTest, TheOpeningTabAndTheBottomBarPerTab)
{
    // A root with children opens on them, unless an unread message asks for
    // the progress.
    auto *release = open(kRelease);
    ASSERT_TRUE(loaded(release));
    EXPECT_TRUE(waitUntil([&] { return release->currentTab() == TaskDetailViewController::SonTask; }, 20000));
    auto *unread = open(kRelease, QStringLiteral("isSonString"));
    ASSERT_TRUE(loaded(unread));
    EXPECT_EQ(unread->currentTab(), TaskDetailViewController::Progress);

    // A null add means the tab has no bottom bar at all. The loop compares that with
    // bottomHeight() > 0, and reads the button text only where a bar is expected.
    const struct {
        TaskDetailViewController::Tab tab;
        const char *add;
    } tabs[] = {{TaskDetailViewController::Progress, "发进展"}, {TaskDetailViewController::SonTask, "发任务"},
                {TaskDetailViewController::File, "发文件"}, {TaskDetailViewController::Man, nullptr},
                {TaskDetailViewController::Detail, nullptr}};
    for (const auto &t : tabs) {
        unread->selectTab(t.tab);
        ScreenTestHelpers::settle();
        EXPECT_EQ(unread->bottomHeight() > 0, t.add != nullptr) << int(t.tab);
        if (t.add) {
            EXPECT_EQ(unread->addText(), QString::fromUtf8(t.add));
        }
    }
}

// The cases run in this order for a reason: the request count taken after the first two screens is
// the baseline for those that must not ask, and the refusing handler goes in last so that it
// cannot affect the others.
TEST_F(TaskDetailTest, TheFirstSubTaskPageChoosesTheOpeningTabAndFillsItsTab)
{
    // The release's twelve children fill the embedded list.
    auto *release = open(kRelease);
    ASSERT_TRUE(loaded(release));
    ASSERT_TRUE(waitUntil([&] { return release->currentTab() == TaskDetailViewController::SonTask; }, 20000));
    auto *sons = qobject_cast<SonTaskViewController *>(release->tabScreen(TaskDetailViewController::SonTask));
    ASSERT_NE(sons, nullptr);
    EXPECT_EQ(sons->datas().size(), 12);
    // The children are requested by their parent's id in prId, and paging starts at 1, not 0.
    const GatewayRequest page = gateway.requests(SonTaskViewController::kListRequest).last();
    EXPECT_EQ(page.value("prId"), kRelease);
    EXPECT_EQ(page.value("page"), QStringLiteral("1"));
    // The list's scroll slides the detail's header away and back.
    static_cast<SonTaskHost *>(release)->sonTaskSetHeadHidden(true);
    EXPECT_TRUE(release->headHidden());
    static_cast<SonTaskHost *>(release)->sonTaskSetHeadHidden(false);
    EXPECT_FALSE(release->headHidden());

    // An empty list still opens on the sub-tasks.
    auto *meeting = open(kMeeting);
    ASSERT_TRUE(loaded(meeting));
    ASSERT_TRUE(waitUntil([&] { return meeting->currentTab() == TaskDetailViewController::SonTask; }, 20000));

    // A sub-task and an unread root never ask for sub-tasks.
    const qsizetype asked = gateway.requests(SonTaskViewController::kListRequest).size();
    // Task ids are decimal strings, so the next id is made by parsing, adding one and printing
    // again. The test relies on the fixture giving that id to a child of the release.
    const QString child = QString::number(kRelease.toLongLong() + 1);
    auto *son = open(child);
    ASSERT_TRUE(loaded(son));
    EXPECT_EQ(son->currentTab(), TaskDetailViewController::Progress);
    auto *unread = open(kRelease, QStringLiteral("isSonString"));
    ASSERT_TRUE(loaded(unread));
    EXPECT_EQ(unread->currentTab(), TaskDetailViewController::Progress);
    // A request sent late would slip past the count below, so pending work is allowed to finish
    // first.
    ScreenTestHelpers::settle();
    EXPECT_EQ(gateway.requests(SonTaskViewController::kListRequest).size(), asked);

    // No list at all: the progress tab.
    gateway.on(SonTaskViewController::kListRequest, [](const GatewayRequest &) { return QJsonObject{{"ret", -5}, {"msg", "稍后再试"}}; });
    auto *refused = open(kMeeting);
    ASSERT_TRUE(loaded(refused));
    // Two waits are needed. The first sees this screen's own request arrive, as asked already
    // counts the earlier ones; the second waits for the bottom bar that comes with the progress
    // tab. Reading the tab right after loaded() could happen before the refusal is back.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(SonTaskViewController::kListRequest).size() > asked; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return refused->bottomHeight() > 0; }, 20000));
    EXPECT_EQ(refused->currentTab(), TaskDetailViewController::Progress);
}

// The first sub-task page picks the opening tab; a tab the user taps while
// that page is on its way stays.
TEST_F(TaskDetailTest, ATabTappedBeforeTheFirstSubTaskPageStays)
{
    // The handler is held inside waitFor() while the test body goes on clicking, so the flags
    // shared between the two are atomic. asked tells the test that the page is under way, and
    // release lets the handler answer.
    std::atomic<bool> asked{false}, release{false};
    gateway.on(SonTaskViewController::kListRequest, [this, &asked, &release](const GatewayRequest &) {
        asked = true;
        // Holds the reply until the test sets release, for twenty seconds at most, so a test that
        // stops early does not block the gateway for good.
        gateway.waitFor(20000, [&release] { return release.load(); });
        return QJsonObject{{"ret", -5}, {"msg", "稍后再试"}};
    });
    auto *meeting = open(kMeeting);
    ASSERT_TRUE(loaded(meeting));
    ASSERT_TRUE(waitUntil([&] { return asked.load(); }, 20000));
    auto *members = meeting->findChild<Button *>(QStringLiteral("btnMan"));
    ASSERT_TRUE(members && members->isVisible());
    // A real mouse click is used instead of selectTab(), because the rule concerns a tab chosen by
    // the user.
    QTest::mouseClick(members, Qt::LeftButton, {}, members->rect().center());
    ASSERT_EQ(meeting->currentTab(), TaskDetailViewController::Man);

    // The flag is set before the waiters are woken. The other way round, the handler could wake,
    // still read false and go back to waiting. The wait that follows is meant to run out: a
    // passing test spends the full two seconds there, giving the refusal time to do its work.
    release = true;
    gateway.notifyWaiters();
    // The refusal would have opened the progress tab.
    EXPECT_FALSE(waitUntil([&] { return meeting->currentTab() != TaskDetailViewController::Man; }, 2000));
    EXPECT_TRUE(meeting->tabScreen(TaskDetailViewController::Man)->isVisible());
}

// Even when the task cannot be loaded, its unread messages must be marked as read, or they would
// keep counting for a task nobody can open.
TEST_F(TaskDetailTest, ARefusedLoadShowsTheServersWordsAndReadsTheTasksMessages)
{
    const QString gone = QStringLiteral("7000000999");
    TaskMessageHandle handle;
    const auto m = taskMessage(706, QJsonObject{{"tkId", gone}, {"rpId", "1"}, {"content", "进展"}, {"root", true}});
    ASSERT_TRUE(handle.handle(m));
    keep(m);
    // The single unread row is confirmed before the screen opens; without it, the zero expected at
    // the end would prove nothing.
    ASSERT_EQ(db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(gone)), 1);

    auto *screen = open(gone);
    // loaded() never turns true for a refused task, so the server's message appearing on the
    // screen is the sign that the reply was handled.
    ASSERT_TRUE(waitUntil([&] { return shows(screen, QStringLiteral("任务不存在或已被删除")); }, 20000));
    EXPECT_FALSE(screen->loaded());
    EXPECT_TRUE(waitUntil([&] { return db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(gone)) == 0; }, 2000));
}

// Walks one task through receive, complete and restart. Each step waits for the strip to change
// before the next begins, because a step is allowed or refused according to the status the server
// holds at that moment.
TEST_F(TaskDetailTest, StatusStepsGoToTheServerAndTheStripFollows)
{
    // zhangwei is the principal of lina's sales task, waiting at status 1.
    auto *sales = open(kSales);
    ASSERT_TRUE(loaded(sales));
    sales->receive(QStringLiteral("好的，收到"));
    ASSERT_TRUE(waitUntil([&] { return captions(sales).first() == QStringLiteral("已接收"); }, 20000));
    // The caption has already changed here, so the last recorded step is the receive. us carries
    // the wanted status, 2 in this case, and mCoId the company of the task.
    const GatewayRequest received = gateway.requests(TaskDetailViewController::kStepRequest).last();
    EXPECT_EQ(received.value("us"), QStringLiteral("2"));
    EXPECT_EQ(received.value("content"), QStringLiteral("好的，收到"));
    EXPECT_EQ(received.value("mCoId"), serverTask(kSales).value("coId").toString());
    EXPECT_EQ(captions(sales), (QStringList{"已接收", "完成", "待验收"}));

    sales->complete();
    ASSERT_TRUE(waitUntil([&] { return captions(sales).at(1) == QStringLiteral("重启"); }, 20000));
    EXPECT_EQ(interactive(sales), (QList<bool>{false, true, false}));  // the principal may not accept
    sales->restart();
    // The server's status is checked as well as the caption, which shows that the restart took the
    // task back to 2 and did not merely redraw the strip.
    ASSERT_TRUE(waitUntil([&] { return serverTask(kSales).value("status").toInt() == 2; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return captions(sales).at(1) == QStringLiteral("完成"); }, 20000));

    // A step the server refuses changes nothing: the principal cannot
    // receive twice.
    const int before = int(gateway.requests(TaskDetailViewController::kStepRequest).size());
    // An empty reply must leave the content key out of the request altogether, so the check looks
    // into pairs for the key and not at its value.
    sales->receive(QString());
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(TaskDetailViewController::kStepRequest).size() > before; }, 20000));
    EXPECT_FALSE(gateway.requests(TaskDetailViewController::kStepRequest).last().pairs.contains("content"));
    // A refusal changes nothing that could be waited for, so the test lets the reply be handled
    // and then confirms that the status is still 2.
    ScreenTestHelpers::settle();
    EXPECT_EQ(serverTask(kSales).value("status").toInt(), 2);
}

TEST_F(TaskDetailTest, TheCreatorAcceptsWithStarsAndUrgesInTheTasksCompany)
{
    // zhangwei's own site task waits for acceptance; a list copy is stored.
    const QString site = QStringLiteral("7000000004");
    // The stored copy is made from the server's own JSON, then given the member's id and temp =
    // false, which marks it as a row of the list and not a passing one.
    auto copy = RecordJson::decode<TaskData>(json(serverTask(site)));
    ASSERT_TRUE(copy);
    copy->setUserMid(kMid);
    copy->temp = false;
    ASSERT_TRUE(copy->inserToStorage());
    auto *screen = open(site);
    ASSERT_TRUE(loaded(screen));
    // These are the flags the strip gives a creator at status 3: restart and accept are open,
    // receive is over.
    EXPECT_EQ(interactive(screen), (QList<bool>{false, true, true}));
    screen->accept(3, QString());
    ASSERT_TRUE(waitUntil([&] { return captions(screen).at(2) == QStringLiteral("已验收"); }, 20000));
    const GatewayRequest accepted = gateway.requests(TaskDetailViewController::kStepRequest).last();
    EXPECT_EQ(accepted.value("us"), QStringLiteral("7"));
    EXPECT_EQ(accepted.value("starLevel"), QStringLiteral("3"));
    EXPECT_FALSE(accepted.pairs.contains("content"));
    const auto left = stored(site);
    // Acceptance has to remove the list copy. Rows with temp set may remain, and an empty result
    // passes too.
    EXPECT_TRUE(std::none_of(left.cbegin(), left.cend(), [](const auto &t) { return !t->temp; }));

    // The urge goes with the task's company and reaches the principal's
    // inbox through the gateway.
    auto *design = open(kMeeting);
    ASSERT_TRUE(loaded(design));
    design->rightBtnAction();
    // No urge was sent earlier in this test, so the first one recorded is the one just made.
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(TaskDetailViewController::kUrgeRequest).isEmpty(); }, 20000));
    const GatewayRequest urge = gateway.requests(TaskDetailViewController::kUrgeRequest).last();
    EXPECT_EQ(urge.value("mCoId"), serverTask(kMeeting).value("coId").toString());
    EXPECT_EQ(urge.value("memberId"), QStringLiteral("10003"));
    EXPECT_EQ(urge.value("shakeType"), QStringLiteral("25"));
}

// Each edit is followed to three places: the task held by the screen, the server's task and the
// local row. A refused edit must leave the old value in the screen's task and in the row.
TEST_F(TaskDetailTest, UrgencyAndMuteEditsReachServerTaskAndRow)
{
    // zhangwei created the meeting task: he may edit it.
    TaskMessageHandle handle;
    const auto m = taskMessage(704, serverTask(kMeeting));
    ASSERT_TRUE(handle.handle(m));
    // The handled message has to have created the local row, because the checks further down
    // dereference row(kMeeting) directly.
    ASSERT_TRUE(row(kMeeting));
    auto *screen = open(kMeeting);
    ASSERT_TRUE(loaded(screen));
    screen->changeUrgency();
    auto *sheet = window->findChild<ActionSheet *>();
    ASSERT_NE(sheet, nullptr);
    // The choice is found by its title, so the order of the sheet's entries does not matter here.
    sheet->clickButton(int(sheet->buttonTitles().indexOf(QStringLiteral("紧急任务"))));
    ASSERT_TRUE(waitUntil([&] { return screen->task()->tType == TaskData::kUrgent; }, 20000));
    const GatewayRequest edit = gateway.requests(TaskDetailViewController::kFieldRequest).last();
    // A field edit names its field in edName and sends the value under that same name: edName is
    // tType, and tType is 2.
    EXPECT_EQ(edit.value("edName"), QStringLiteral("tType"));
    EXPECT_EQ(edit.value("tType"), QStringLiteral("2"));
    EXPECT_EQ(serverTask(kMeeting).value("tType").toInt(), 2);
    EXPECT_EQ(row(kMeeting)->tType, TaskData::kUrgent);
    // The edit reloads the task, which lays the tab out again.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(TaskDetailViewController::kLoadRequest).size() >= 2; }, 20000));
    // Lets the new layout finish before the switch is used. For the same reason muteSwitch() is
    // asked for each time and no pointer to it is kept.
    ScreenTestHelpers::settle();

    // The switch turned on sends "2" and keeps it in the row.
    screen->selectTab(TaskDetailViewController::Detail);
    ASSERT_NE(screen->muteSwitch(), nullptr);
    screen->muteSwitch()->setOn(true);
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(TaskDetailViewController::kMuteRequest).isEmpty(); }, 20000));
    ASSERT_TRUE(waitUntil([&] { return row(kMeeting)->tmRemind == QStringLiteral("2"); }, 20000)) << qPrintable(row(kMeeting)->tmRemind);
    EXPECT_EQ(gateway.requests(TaskDetailViewController::kMuteRequest).last().value("tmRemind"), QStringLiteral("2"));

    // Refused: switch, task and row go back.
    gateway.on(731, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "拒绝"}}; });
    screen->muteSwitch()->setOn(false);
    // The line above turned the switch off, so its coming back on shows that the refusal has been
    // handled. Only then do task and row say anything about the way back, and both must still hold
    // 2.
    ASSERT_TRUE(waitUntil([&] { return screen->muteSwitch()->isOn(); }, 20000));
    EXPECT_EQ(screen->task()->tmRemind, QStringLiteral("2"));
    EXPECT_EQ(row(kMeeting)->tmRemind, QStringLiteral("2"));
}

// Holding the edit right is not enough: the field must also be one the server lets be edited. The
// title goes through, while the creator's id does not.
TEST_F(TaskDetailTest, AFieldEditNeedsRightsAndAKnownField)
{
    auto *screen = open(kSales);  // lina's: zhangwei is its principal
    ASSERT_TRUE(loaded(screen));
    screen->updateInfoToServer(QStringLiteral("title"), QStringLiteral("新标题"));
    ASSERT_TRUE(waitUntil([&] { return serverTask(kSales).value("title").toString() == QStringLiteral("新标题"); }, 20000));
    screen->updateInfoToServer(QStringLiteral("cId"), QStringLiteral("10001"));
    // The count of two includes the title edit. The screen does send the second edit, and it is
    // the server's task that must keep its old cId of 10002.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(TaskDetailViewController::kFieldRequest).size() == 2; }, 20000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(serverTask(kSales).value("cId").toString(), QStringLiteral("10002"));
}

// stateBtnAction() takes the step number, 1 for receive and 3 for accept. Each opens its own
// dialog, and the step is sent once that dialog is confirmed.
TEST_F(TaskDetailTest, ReceiveAndAcceptAskInTheirDialogs)
{
    // zhangwei receives lina's sales task with a ready reply.
    auto *sales = open(kSales);
    ASSERT_TRUE(loaded(sales));
    sales->stateBtnAction(1);
    ScreenTestHelpers::settle();
    auto *reply = window->findChild<ZTAlterVeiw *>();
    ASSERT_NE(reply, nullptr);
    // This button confirms with a prepared reply, which is why content is filled although no text
    // was typed.
    reply->btn2_Action();
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(TaskDetailViewController::kStepRequest).isEmpty(); }, 20000));
    const GatewayRequest received = gateway.requests(TaskDetailViewController::kStepRequest).last();
    EXPECT_EQ(received.value("us"), QStringLiteral("2"));
    EXPECT_EQ(received.value("content"), QStringLiteral("马上处理"));

    // zhangwei accepts his own finished task with three stars.
    auto *review = open(QStringLiteral("7000000004"));
    ASSERT_TRUE(loaded(review));
    review->stateBtnAction(3);
    ScreenTestHelpers::settle();
    auto *stars = window->findChild<ZTScoreAlterView *>();
    ASSERT_NE(stars, nullptr);
    // Star tags count up from kFirstStarTag, so adding 2 picks the third star and starLevel
    // becomes 3.
    stars->btScoreAction(ZTScoreAlterView::kFirstStarTag + 2);
    stars->makeAction();
    // The receive from the first half is already on record, so waiting for a non-empty list would
    // end at once. The wait asks for us = 7 in the latest request instead.
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(TaskDetailViewController::kStepRequest).last().value("us") == QStringLiteral("7"); }, 20000));
    EXPECT_EQ(gateway.requests(TaskDetailViewController::kStepRequest).last().value("starLevel"), QStringLiteral("3"));
}

TEST_F(TaskDetailTest, TheTimeRowsNeedTheEditRightAndSendThePickedTime)
{
    // The picker belongs to the control screens, which are registered before the tap that opens
    // it.
    ControlScreens::registerScreens();
    auto *meeting = open(kMeeting);  // zhangwei created it
    ASSERT_TRUE(loaded(meeting));
    meeting->selectTab(TaskDetailViewController::Detail);
    ScreenTestHelpers::settle();
    auto *tap = meeting->findChild<Button *>(QStringLiteral("cellEndTimeTap"));
    ASSERT_NE(tap, nullptr);
    ScreenTestHelpers::click(tap);
    ScreenTestHelpers::settle();
    auto *picker = qobject_cast<SelectTimeViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->navigationItem()->title(), QStringLiteral("结束时间"));
    // The time is read before the picker is confirmed, so the request and the task can be compared
    // with exactly what it offered.
    const QString stamp = picker->result().value(QStringLiteral("timestamp")).toString();
    picker->selectAction();
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(TaskDetailViewController::kFieldRequest).isEmpty(); }, 20000));
    const GatewayRequest edit = gateway.requests(TaskDetailViewController::kFieldRequest).last();
    EXPECT_EQ(edit.value("edName"), QStringLiteral("eDate"));
    EXPECT_EQ(edit.value("eDate"), stamp);
    EXPECT_TRUE(waitUntil([&] { return meeting->task()->eDate == stamp; }, 20000));

    // Neither creator nor principal nor administrator (a company the
    // member has no role in): no time pickers, and the SMS flag only shows.
    QJsonObject foreign = serverTask(kSales);
    // Every way to the edit right is closed: creator and principal are other members, and both
    // company ids name one where the member has no role. isSms is set so that the switch has an on
    // state to show.
    foreign.insert("cId", "20001");
    foreign.insert("prinId", "20002");
    foreign.insert("coId", "29999");
    foreign.insert("gCoId", "29999");
    foreign.insert("isSms", 1);
    gateway.on(TaskDetailViewController::kLoadRequest, [foreign](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"object", foreign}}; });
    auto *design = open(kSales);
    ASSERT_TRUE(loaded(design));
    design->selectTab(TaskDetailViewController::Detail);
    ScreenTestHelpers::settle();
    // Makes sure the made-up task really denies the right; otherwise the missing rows below would
    // have another cause.
    ASSERT_FALSE(design->task()->couldEdit());
    EXPECT_EQ(design->findChild<Button *>(QStringLiteral("cellBeginTimeTap")), nullptr);
    EXPECT_EQ(design->findChild<Button *>(QStringLiteral("cellEndTimeTap")), nullptr);
    // The method is called directly because there is no row to tap. It must refuse by itself, and
    // comparing the number of pickers before and after shows that none was opened.
    const qsizetype screens = window->findChildren<SelectTimeViewController *>().size();
    design->editBeginTime();
    ScreenTestHelpers::settle();
    EXPECT_EQ(window->findChildren<SelectTimeViewController *>().size(), screens);
    auto *sms = design->findChild<Switch *>(QStringLiteral("smsSwitch"));
    ASSERT_NE(sms, nullptr);
    // The switch still tells the truth about the task, on for isSms = 1, but cannot be changed.
    EXPECT_TRUE(sms->isOn());
    EXPECT_FALSE(sms->isEnabled());
}

TEST_F(TaskDetailTest, TheSourceRowOpensTheChatOrRefusesAStrangersDiscussion)
{
    // The tasks are found by originType, 1 for a chat and 2 for a discussion, so no ids are fixed
    // here. With several matches the last one is used.
    QString chatTask, discussTask;
    for (const QString &id : tasksGateway->taskIds()) {
        const QJsonObject t = serverTask(id);
        if (t.value("originType").toInt() == 1)
            chatTask = id;
        else if (t.value("originType").toInt() == 2)
            discussTask = id;
    }
    ASSERT_FALSE(chatTask.isEmpty());
    ASSERT_FALSE(discussTask.isEmpty());

    // The chat: the history with the other party, around the message.
    auto *chat = open(chatTask);
    ASSERT_TRUE(loaded(chat));
    chat->selectTab(TaskDetailViewController::Detail);
    ScreenTestHelpers::settle();
    ASSERT_NE(chat->findChild<Button *>(QStringLiteral("cellSourceTap")), nullptr);
    chat->turnToSource();
    ScreenTestHelpers::settle();
    ViewController *history = ScreenTestHelpers::topScreen(window.get());
    ASSERT_NE(history, nullptr);
    EXPECT_EQ(history->metaObject()->className(), QByteArray("TalkRemoteHistoryViewController"));
    const auto source = std::dynamic_pointer_cast<TaskSourceFromChat>(chat->task()->taskSource());
    ASSERT_NE(source, nullptr);
    // The history is opened with the other party: toMid when the member sent the message, fmMid
    // when he received it.
    EXPECT_EQ(history->property("friendMid").toString(), source->fmMid == kMid ? source->toMid : source->fmMid);
    EXPECT_EQ(history->property("selectId").toString(), source->sendNo);
    // prevId lies one above the message's own number, so a sendNo of 5 would give 6, while
    // selectId stays at the message itself.
    EXPECT_EQ(history->property("prevId").toString(), QString::number(source->sendNo.toLongLong() + 1));

    // A chat between two others opens nothing.
    chat->task()->originObject = QStringLiteral(R"({"fmMid":"1","toMid":"2","sendNo":"5"})");
    // The history opened above may still be in the window, so the number of such screens is
    // compared instead of expecting none.
    const int depth = int(window->findChildren<TalkRemoteHistoryViewController *>().size());
    chat->turnToSource();
    ScreenTestHelpers::settle();
    EXPECT_EQ(int(window->findChildren<TalkRemoteHistoryViewController *>().size()), depth);

    // A discussion the server does not return for the member.
    gateway.on(902, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "会议不存在"}}; });
    auto *discuss = open(discussTask);
    ASSERT_TRUE(loaded(discuss));
    discuss->turnToSource();
    EXPECT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("你不是会议参与人!"); }, 20000));
}

// The list must filter by task, sort by time and mark as read only what belongs to the opened
// task.
TEST_F(TaskDetailTest, TheMessagesButtonListsTheTasksMessagesNewestFirstAndReadsThem)
{
    // A static initialiser runs once per process, so the screens are not registered again if the
    // test is repeated.
    static const bool registered = [] {
        MessageRegistration::registerScreens();
        return true;
    }();
    Q_UNUSED(registered)
    // Two messages of the sales task (a task and a progress one) and one of
    // another task.
    const struct {
        // The rows are stored out of time order, with the other task's message falling between the
        // two in time. Neither insertion order nor a missing filter could therefore give the
        // expected 3000, 1000.
        QString tkId;
        int category;
        QString at;
    } kept[] = {{kSales, 3, "1000"}, {kSales, 4, "3000"}, {kMeeting, 3, "2000"}};
    for (const auto &k : kept) {
        auto m = taskMessage(704, serverTask(k.tkId), k.category);
        m->belongId = k.tkId;
        m->gmtCreate = k.at;
        keep(m);
    }
    ASSERT_EQ(db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(kSales)), 2);
    auto *screen = open(kSales);
    ASSERT_TRUE(loaded(screen));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("btnMsg")));
    ScreenTestHelpers::settle();
    auto *list = qobject_cast<PelmoMessageViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->datas().size(), 2);
    EXPECT_EQ(list->datas().at(0)->gmtCreate, QStringLiteral("3000"));
    EXPECT_EQ(list->datas().at(1)->gmtCreate, QStringLiteral("1000"));
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(kSales)), 0);
    // The other task's message must still be unread, which shows that reading was limited to the
    // opened task.
    EXPECT_EQ(db()->rowCount<PelmoMsgReceivedModel>(TaskMsgGroupData::unreadWhere(kMeeting)), 1);
}

// Checks that parts of the screen already drawn are refreshed: the header after a restart, and the
// reminder row after a choice made on another page.
TEST_F(TaskDetailTest, TheHeaderAndTheReminderRowFollowWhatChanged)
{
    // lina's urgent budget task, accepted; zhangwei is its principal.
    auto *budget = open(QStringLiteral("7000000005"));
    ASSERT_TRUE(loaded(budget));
    ASSERT_EQ(budget->timeLabel()->text(), QStringLiteral("已验收"));
    // Restarting from the button asks first, so nothing changes until the alert is confirmed.
    ScreenTestHelpers::click(budget->stateButton(2));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return budget->stateLabel(2)->text() == QStringLiteral("完成"); }, 20000));
    EXPECT_NE(budget->timeLabel()->text(), QStringLiteral("已验收"));

    // A reminder chosen from the information tab shows in its row.
    ASSERT_TRUE(waitUntil([&] { return budget->bottomHeight() > 0; }, 20000));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(budget, QStringLiteral("信息")));
    ScreenTestHelpers::settle();
    auto *value = budget->findChild<Label *>(QStringLiteral("cellAlertValue"));
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->text(), QStringLiteral("无提醒"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(budget, QStringLiteral("cellAlertCover")));
    ScreenTestHelpers::settle();
    ViewController *setting = ScreenTestHelpers::topScreen(window.get());
    ASSERT_EQ(setting->objectName(), QStringLiteral("alertSettingPage"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(setting, QStringLiteral("30分钟后")));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("确定")));
    // The label is looked up again on every poll, since the row may be rebuilt and the earlier
    // pointer would then be stale. The check is only that the text is neither empty nor 无提醒, so it
    // does not depend on how the reminder is worded.
    ASSERT_TRUE(waitUntil(
        [&] {
            auto *shown = budget->findChild<Label *>(QStringLiteral("cellAlertValue"));
            return shown && shown->text() != QStringLiteral("无提醒") && !shown->text().isEmpty();
        },
        20000));
}

// The order of the two times is checked on the screen itself, so a wrong end must bring up a
// message and never reach the gateway.
TEST_F(TaskDetailTest, AnEndPickedBeforeTheBeginIsRefusedWithoutSending)
{
    ControlScreens::registerScreens();
    // One day in milliseconds, 24 × 60 × 60 × 1000, the unit of the task's dates.
    const qint64 day = 86400000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QJsonObject later = serverTask(kMeeting);
    // The begin lies 40 days ahead and the end 50. Going back three months from there lands well
    // before the begin, whatever the current date.
    later.insert("bDate", QString::number(now + 40 * day));
    later.insert("eDate", QString::number(now + 50 * day));
    // Only the load reply is replaced, so the screen sees the moved dates while the gateway's own
    // task stays as it was.
    gateway.on(TaskDetailViewController::kLoadRequest, [later](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"object", later}}; });
    auto *meeting = open(kMeeting);
    ASSERT_TRUE(loaded(meeting));
    meeting->selectTab(TaskDetailViewController::Detail);
    ScreenTestHelpers::settle();
    auto *tap = meeting->findChild<Button *>(QStringLiteral("cellEndTimeTap"));
    ASSERT_NE(tap, nullptr);
    ScreenTestHelpers::click(tap);
    ScreenTestHelpers::settle();
    auto *picker = qobject_cast<SelectTimeViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_NE(picker, nullptr);
    // Three months back, the middle of the month: well before the begin.
    for (int i = 0; i < 3; ++i)
        ScreenTestHelpers::click(picker->calendar()->findChild<Button *>(QStringLiteral("previousMonth")));
    ScreenTestHelpers::click(picker->calendar()->findChild<Button *>(QStringLiteral("dayButton17")));
    // Confirms that the picked day really precedes the begin; if the calendar had not moved, the
    // refusal below would not be put to the test.
    ASSERT_LT(picker->result().value(QStringLiteral("timestamp")).toLongLong(), now + 40 * day);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("确定")));
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("结束时间不能小于开始时间~"));
    // An edit sent by mistake would need a moment to be recorded, so the empty list is checked
    // only after a short wait.
    QTest::qWait(300);
    EXPECT_TRUE(gateway.requests(TaskDetailViewController::kFieldRequest).isEmpty());
    EXPECT_EQ(meeting->task()->eDate, QString::number(now + 50 * day));
}

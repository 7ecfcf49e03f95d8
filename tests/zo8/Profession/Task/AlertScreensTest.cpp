// The reminder setting screen, its cycle picker and the in-app reminder
// pop-up, in a window of their own against the gateway's 715.

#include "TaskFixture.h"
#include "../../ChosenFontSizeFixture.h"

#include "Profession/Task/Screens/AlertSettingViewController.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/Task/Screens/TaskAlertView.h"
#include "Profession/Task/TaskLocalAlertHandle.h"

#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "component/control/ControlScreens.h"
#include "services/UserNotificationCenter.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"
#include "../../../platform/ui/HandInput.h"

#include <QTest>

namespace {

// A local time with no seconds or milliseconds, so that results can be compared for equality.
QDateTime moment(int y, int m, int d, int h, int min)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

}  // namespace

// Gives each test a window of its own, a clock that stands still and a notification center it can
// look into. Clock and center are handed to shared places outside the fixture, so what SetUp()
// installs there TearDown() has to take back.
class AlertScreensTest : public TaskTest {
protected:
    static void SetUpTestSuite()
    {
        TaskTest::SetUpTestSuite();
        // The initializer of a function's static runs once per process, so the screens are
        // registered once even if the suite is set up again.
        static bool once = [] {
            ControlScreens::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
    }

    void SetUp() override
    {
        TaskTest::SetUp();
        // The handle is shared by the whole process; from here on reminders are scheduled in this
        // test's own center, where they can be counted.
        TaskLocalAlertHandle::shareIntances()->setCenter(&center);
        // The clock is fixed before any screen opens, because the setting screen counts from the
        // moment of its opening.
        setClock(moment(2026, 6, 10, 10, 45));
        window = std::make_unique<Window>();
        home = new BaseNavViewController(new BaseViewController());
        window->setRootViewController(home);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }

    void TearDown() override
    {
        // Panels left on screen or waiting go with the window.
        while (TaskAlertView *shown = TaskAlertView::showing())
            shown->cancelClickAction();
        ScreenTestHelpers::settle();
        // The window goes first, while the fixed clock and the center are still in place for the
        // screens it holds.
        window.reset();
        ScreenTestHelpers::settle();
        // An empty function takes the fixed clock away again.
        AlertSettingViewController::setClock({});
        // The center is a member and dies with the fixture; the shared handle would otherwise keep
        // a pointer to it into the next test.
        TaskLocalAlertHandle::shareIntances()->setCenter(nullptr);
        TaskTest::TearDown();
    }

    void setClock(const QDateTime &now)
    {
        // The lambda holds a copy of the time, so each reading gives the same moment however long
        // the test takes.
        AlertSettingViewController::setClock([now] { return now; });
    }

    // The setting flow as the pop-up opens it: presented, "task" and
    // "cycleType" set by key.
    AlertSettingViewController *open(const std::shared_ptr<TaskData> &task, int cycleType = 0)
    {
        // The identifier gives a navigation controller, and the setting screen is the first one on
        // its stack.
        auto *nav = qobject_cast<NavigationController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(TaskAlertView::kSettingNavIdentifier));
        EXPECT_TRUE(nav);
        auto *screen = qobject_cast<AlertSettingViewController *>(nav->viewControllers().first());
        // The task travels as a pointer to its base model type inside the variant. Both keys are
        // set before presenting, since the opening screen reads them.
        screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(task)));
        screen->setProperty("cycleType", cycleType);
        home->presentViewController(nav, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    // A task that begins on 1 July 2026 at 8:30, which is what the BeginTime choice must return.
    // Dates are milliseconds written as text; the empty default for eDate stands for a task
    // without an end time.
    static std::shared_ptr<TaskData> task(const QString &tkId, const QString &eDate = QString())
    {
        auto t = std::make_shared<TaskData>();
        t->tkId = tkId;
        t->title = QStringLiteral("周报");
        t->bDate = QString::number(moment(2026, 7, 1, 8, 30).toMSecsSinceEpoch());
        t->eDate = eDate;
        return t;
    }
    // Reminders belong to a task and a member together, so both are in the condition. The result
    // is null when nothing is stored.
    std::shared_ptr<TaskAlertData> storedAlert(const QString &tkId) const
    {
        return db()->searchSingle<TaskAlertData>(QVRDBWhere(QStringLiteral("tkId=? and userMid=?"), {tkId, kMid}));
    }
    // Counts the 715 requests that reached the gateway, accepted or not.
    int sent715() const { return int(gateway.requests(715).size()); }
    ViewController *top() const { return ScreenTestHelpers::topScreen(window.get()); }
    // The screen's own back button in its bar.
    static bool back(ViewController *screen)
    {
        return ScreenTestHelpers::pressButton(screen->navigationController()->navigationBar(), QStringLiteral("backBtn"));
    }

    // A panel takes no taps while it is arriving. Wait for this before pressing one of its
    // buttons, or the press has no effect.
    static bool atRest(TaskAlertView *view)
    {
        return waitUntil([view] { return view->acceptsTaps(); }, 3000);
    }

    // Declared before the window, so it is also destroyed after it, should TearDown() not have run
    // to its end.
    UserNotificationCenter center;
    std::unique_ptr<Window> window;
    NavigationController *home = nullptr;
};

TEST_F(AlertScreensTest, QuickChoicesCountFromTheOpeningMoment)
{
    struct Case {
        QDateTime opened;
        int tag;
        QDateTime expected;
    };
    // Half an hour and the like are added to the opening minute without rounding: 10:45 gives
    // 11:15. Several cases cross a border: 23:50 runs into the next day, 30 June into July, 31
    // December into the new year. From 31 January the day after tomorrow is 2 February, and 2026
    // has no 29 February. BeginTime ignores the clock and takes the task's own date.
    const QList<Case> cases = {
        {moment(2026, 6, 10, 10, 45), AlertSettingViewController::HalfHour, moment(2026, 6, 10, 11, 15)},
        {moment(2026, 6, 10, 10, 30), AlertSettingViewController::HalfHour, moment(2026, 6, 10, 11, 0)},
        {moment(2026, 6, 10, 23, 50), AlertSettingViewController::HalfHour, moment(2026, 6, 11, 0, 20)},
        {moment(2026, 6, 10, 22, 40), AlertSettingViewController::ThreeHours, moment(2026, 6, 11, 1, 40)},
        {moment(2026, 6, 30, 23, 10), AlertSettingViewController::OneHour, moment(2026, 7, 1, 0, 10)},
        {moment(2026, 1, 31, 15, 0), AlertSettingViewController::DayAfter9, moment(2026, 2, 2, 9, 0)},
        {moment(2026, 12, 31, 15, 0), AlertSettingViewController::DayAfter12, moment(2027, 1, 2, 12, 0)},
        {moment(2026, 12, 31, 23, 59), AlertSettingViewController::Tomorrow1730, moment(2027, 1, 1, 17, 30)},
        {moment(2026, 2, 28, 8, 0), AlertSettingViewController::Tomorrow9, moment(2026, 3, 1, 9, 0)},
        {moment(2026, 6, 10, 10, 45), AlertSettingViewController::BeginTime, moment(2026, 7, 1, 8, 30)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 tag %2").arg(c.opened.toString(Qt::ISODate)).arg(c.tag).toStdString());
        // Set before open(), as a later change would no longer move the opening moment.
        setClock(c.opened);
        auto *screen = open(task(kSales));
        // Opening alone chooses nothing; timeSelect() turns true with the first choice, and the
        // chosen button is remembered.
        EXPECT_FALSE(screen->timeSelect());
        screen->btnClickAction(c.tag);
        EXPECT_EQ(screen->workingDate(), c.expected);
        EXPECT_TRUE(screen->timeSelect());
        EXPECT_EQ(screen->selectedButton(), screen->buttonWithTag(c.tag));
        // The flow is dismissed so that the next case opens from the plain home screen.
        home->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
    // The labels: time, then date, weekday and half of the day.
    setClock(moment(2026, 6, 10, 10, 45));
    auto *screen = open(task(kSales));
    screen->btnClickAction(AlertSettingViewController::ThreeHours);
    // 10:45 and three hours make 13:45, which falls in the afternoon half of the same Wednesday.
    EXPECT_EQ(screen->dateLable()->text(), QStringLiteral("13:45"));
    EXPECT_EQ(screen->dateTimeLabel()->text(), QStringLiteral("6月10日星期三下午"));
}

TEST_F(AlertScreensTest, OpeningShowsTheStoredCycleAndNoChosenTime)
{
    auto stored = std::make_shared<TaskAlertData>();
    stored->tkId = kSales;
    stored->rmType = 4;
    stored->rmDate = QString::number(moment(2026, 1, 5, 7, 0).toMSecsSinceEpoch());
    ASSERT_TRUE(db()->insertToDB(stored));
    // The screen is opened with cycle 2 while a reminder with cycle 4 is stored; the stored one
    // wins.
    auto *screen = open(task(kSales), 2);
    EXPECT_EQ(screen->cycleType(), 4);
    EXPECT_EQ(screen->cycleButton()->titleForState(Button::Normal), QStringLiteral("每周"));
    // The label shows the opening moment, not the stored 7:00 of 5 January. The old time is not
    // taken as a choice.
    EXPECT_EQ(screen->dateLable()->text(), QStringLiteral("10:45"));
    EXPECT_EQ(screen->title(), QStringLiteral("提醒设置"));
    // Finishing without a chosen time gives a toast, sends no request and leaves the screen open.
    screen->finishAction();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("未选定时间"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(sent715(), 0);
    EXPECT_EQ(top(), screen);
}

TEST_F(AlertScreensTest, ControlsThatChooseNoTimeKeepTheEarlierChoice)
{
    auto *screen = open(task(kSales));
    screen->btnClickAction(AlertSettingViewController::Tomorrow12);
    // Kept to compare at the end: the missing end time, the cycle picker and the abandoned time
    // picker must all leave it as it is.
    const QDateTime chosen = screen->workingDate();
    // No end time: a toast, nothing else changes.
    screen->btnClickAction(AlertSettingViewController::EndTime);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("该任务未设置截止时间"));
    // The cycle picker: a row changes the cycle only.
    screen->btnClickAction(AlertSettingViewController::Cycle);
    ScreenTestHelpers::settle();
    auto *cycle = qobject_cast<AlertCycleViewController *>(top());
    ASSERT_TRUE(cycle);
    EXPECT_EQ(cycle->title(), QStringLiteral("提醒周期"));
    EXPECT_EQ(cycle->markedRow(), 1);  // once
    // The rows count from 0 and the first is not cycle 0, yet row 3 gives cycle 3. The tap also
    // closes the picker, so the setting screen is on top again.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(cycle->tableView(), IndexPath{0, 3}));
    ScreenTestHelpers::settle();
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->cycleType(), 3);
    EXPECT_EQ(screen->cycleButton()->titleForState(Button::Normal), QStringLiteral("每工作日"));
    // The free time picker left by its back button.
    screen->btnClickAction(AlertSettingViewController::FreeTime);
    ScreenTestHelpers::settle();
    EXPECT_EQ(top()->title(), QStringLiteral("提醒时间"));
    ASSERT_TRUE(back(top()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(top(), screen);
    // Date and marked button are both checked, since either could be lost while the other stays.
    EXPECT_EQ(screen->workingDate(), chosen);
    EXPECT_EQ(screen->selectedButton(), screen->buttonWithTag(AlertSettingViewController::Tomorrow12));
    // With an end time the choice takes it.
    const QDateTime end = moment(2026, 8, 3, 18, 0);
    // The end time goes in as milliseconds in text form and must come back as the same moment.
    auto *withEnd = open(task(kMeeting, QString::number(end.toMSecsSinceEpoch())));
    withEnd->btnClickAction(AlertSettingViewController::EndTime);
    EXPECT_EQ(withEnd->workingDate(), end);
}

TEST_F(AlertScreensTest, CyclePickerMarksTheCurrentCycle)
{
    // Cycles 1 to 6 sit in the row of their own number and cycle 7 in row 0. For 0 and 9 there is
    // no row, so nothing is marked.
    for (const auto &[type, row] : QList<QPair<int, int>>{{0, -1}, {7, 0}, {6, 6}, {9, -1}}) {
        auto *picker = qobject_cast<AlertCycleViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(AlertCycleViewController::kIdentifier));
        picker->setProperty("cycleType", type);
        home->pushViewController(picker, false);
        ScreenTestHelpers::settle();
        EXPECT_EQ(picker->markedRow(), row) << type;
        int checked = -1;
        // Looks at the check marks themselves, to see that markedRow() and the cells agree. A row
        // may have no cell at the moment, hence the test for null.
        for (int r = 0; r < 7; ++r) {
            if (TableViewCell *cell = picker->tableView()->cellForRow(IndexPath{0, r});
                cell && cell->accessoryType() == TableViewCell::AccessoryType::Checkmark)
                checked = r;
        }
        EXPECT_EQ(checked, row) << type;
        // The picker is popped so that the next one is pushed from the same starting point.
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(AlertScreensTest, FreeTimeSavesAtOnceAndTheAcceptedReminderIsScheduled)
{
    // The time picked below is counted from the real present, so the screen's clock has to show
    // the same day.
    setClock(QDateTime::currentDateTime());
    auto *screen = open(task(kSales));
    QVariant finished;
    // The callback may bring an invalid value. It is replaced by true, so that a valid "finished"
    // means the call has come.
    screen->setFinishActionCallback([&](const QVariant &v) { finished = v.isValid() ? v : QVariant(true); });
    screen->btnClickAction(AlertSettingViewController::Cycle);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(qobject_cast<AlertCycleViewController *>(top())->tableView(), IndexPath{0, 2}));
    ScreenTestHelpers::settle();
    screen->btnClickAction(AlertSettingViewController::FreeTime);
    ScreenTestHelpers::settle();
    // The test does not turn the picker's wheels; it calls the callback that the setting screen
    // has hung on the picker, with the parts of a date.
    auto *picker = dynamic_cast<QVRViewControllerCommProtocol *>(top());
    ASSERT_TRUE(picker && picker->finishActionCallback());
    const QDateTime when = QDateTime::currentDateTime().addDays(3);
    const QTime t = when.time();
    picker->finishActionCallback()(QVariantMap{{"year", when.date().year()}, {"month", when.date().month()},
                                               {"day", when.date().day()}, {"hour", t.hour()}, {"minute", t.minute()}});
    // Sent at once; the flow closes without waiting for the answer.
    ASSERT_TRUE(waitUntil([&] { return sent715() == 1; }));
    const GatewayRequest r = gateway.requests(715).first();
    // The picker hands over nothing finer than minutes, so the expected time drops the seconds of
    // "when". Whole seconds times 1000 then give milliseconds ending in 000.
    const QDateTime minute(when.date(), QTime(t.hour(), t.minute()));
    EXPECT_EQ(r.value("remindDate"), QString::number(minute.toSecsSinceEpoch() * 1000));
    // Row 2 of the cycle picker arrives at the server as type 2, and the task travels without a
    // company id.
    EXPECT_EQ(r.value("remindType"), "2");
    EXPECT_EQ(r.value("tkId"), kSales);
    EXPECT_TRUE(r.value("mCoId").isEmpty());
    ASSERT_TRUE(waitUntil([&] { return finished.isValid(); }));
    ScreenTestHelpers::settle();
    // The whole presented flow is gone, not just the time picker, and the home screen is on top.
    EXPECT_EQ(top(), home->viewControllers().first());
    const auto alert = storedAlert(kSales);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->rmType, 2);
    EXPECT_EQ(alert->rmDate, QString::number(minute.toSecsSinceEpoch() * 1000));
    // The accepted reminder was stored and also handed to the center, once, for the exact minute.
    ASSERT_EQ(center.pendingNotifications().size(), 1);
    EXPECT_EQ(center.pendingNotifications().first().fireDate, minute);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("已添加一个提醒"));
    // The single-task copy the pop-up finds.
    EXPECT_TRUE(db()->searchSingle<TaskData>(QVRDBWhere(QStringLiteral("tkId=? and temp=1"), {kSales})));
    // The next full load returns what was set.
    bool loaded = false;
    TaskLocalAlertHandle::shareIntances()->setLoadFinished([&](bool ok) { loaded = ok; });
    TaskLocalAlertHandle::shareIntances()->loadAllTaskAlertFromServer();
    ASSERT_TRUE(waitUntil([&] { return loaded; }));
    // The handler refers to the local "loaded", so it must be gone before this function returns.
    TaskLocalAlertHandle::shareIntances()->setLoadFinished({});
    ASSERT_TRUE(storedAlert(kSales));
    EXPECT_EQ(storedAlert(kSales)->rmType, 2);
    // Compared with the copy read before the load: the server's answer must bring back the same
    // date, not merely some reminder.
    EXPECT_EQ(storedAlert(kSales)->rmDate, alert->rmDate);
}

TEST_F(AlertScreensTest, SavesAcceptedAndRefused)
{
    // A once reminder whose time passed: stored, nothing scheduled.
    setClock(moment(2026, 6, 10, 10, 45));
    auto *screen = open(task(kSales));
    // Counted from the fixed clock, this is 11 June 2026 at 9:00.
    screen->btnClickAction(AlertSettingViewController::Tomorrow9);
    screen->finishAction();
    // Storing follows the server's answer, so it has to be waited for after finishAction().
    ASSERT_TRUE(waitUntil([&] { return storedAlert(kSales) != nullptr; }));
    EXPECT_EQ(storedAlert(kSales)->rmType, 1);
    EXPECT_TRUE(center.pendingNotifications().isEmpty());

    // A task the member may not see: refused, nothing stored.
    const QString hidden =
        tasksGateway->apply(QJsonObject{{"action", "create"}, {"from", "10002"}, {"title", "私事"}, {"vb", 2}})
            .value("tkId")
            .toString();
    // If the creation had failed, the id would be empty and the refusal below would prove nothing
    // about hidden tasks.
    ASSERT_FALSE(hidden.isEmpty());
    auto *other = open(task(hidden));
    other->btnClickAction(AlertSettingViewController::OneHour);
    other->finishAction();
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("任务不存在或已被删除"); }));
    EXPECT_FALSE(storedAlert(hidden));
    // Bad types and dates are refused by the server as well.
    for (const auto &[type, date] :
         QList<QPair<QString, QString>>{{"0", "1781000000000"}, {"8", "1781000000000"}, {"1", "-5"}, {"1", "x"}}) {
        // These requests go straight to the network module, since the screen offers no way to
        // choose such values. Types 0 and 8 lie just outside the seven cycles; the last two dates
        // are negative and not a number.
        auto param = ServiceParam::param(AlertSettingViewController::kSetRequest);
        param->put("remindDate", date);
        param->put("remindType", type);
        param->put("tkId", kSales);
        // 0 means no answer yet, 1 accepted, -1 refused. Both callbacks write to this local, so
        // the wait must end before the pass does.
        int result = 0;
        PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
            param, [&](const QVRResponsePtr &) { result = 1; }, [&](const QVRResponsePtr &) { result = -1; });
        ASSERT_TRUE(waitUntil([&] { return result != 0; }));
        EXPECT_EQ(result, -1) << type.toStdString() << " " << date.toStdString();
    }
}

TEST_F(AlertScreensTest, ThePopUpTakesTheChosenSizeAndHoldsItsTexts)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // The size is chosen before the panel is made, so that its fonts and height are worked out
        // from it.
        ChosenFontSize chosen(c.size);
        TaskAlertView *view = TaskAlertView::newAlertView();
        // A long title, so that it has to wrap and the panel has to make room for it.
        view->setTitleText(QStringLiteral("整理季度销售报表并在周五例会前发给各部门负责人核对"));
        view->setTkId(kSales);
        view->show();
        ASSERT_TRUE(atRest(view));
        const QWidget *panel = view->panel();
        EXPECT_EQ(panel->height(), TaskAlertView::panelHeight());
        // bottom() is the last row inside a rectangle, so a panel flush with the lower edge ends
        // at height - 1.
        EXPECT_EQ(panel->geometry().bottom(), view->height() - 1);
        const auto *title = view->findChild<Label *>(QStringLiteral("taskAlertTitle"));
        ASSERT_TRUE(title);
        // The title has 17 pixels at size 16 and grows in proportion; at 16 the factor is 1.
        EXPECT_EQ(title->font().pixelSize(), qRound(17 * c.size / 16.0));
        // heightForWidth() tells how high the wrapped text needs to be at this width; one pixel is
        // allowed for rounding.
        EXPECT_GE(title->height(), title->heightForWidth(title->width()) - 1);
        for (const char *name : {"taskAlertOpen", "taskAlertLater", "taskAlertClose"}) {
            const auto *button = view->findChild<Button *>(QLatin1String(name));
            ASSERT_TRUE(button) << name;
            EXPECT_EQ(button->font().pixelSize(), qRound(16 * c.size / 16.0)) << name;
            EXPECT_EQ(button->shownTitle(), button->currentTitle()) << name;
            EXPECT_GE(button->height(), QFontMetrics(button->font()).height()) << name;
            // Each button must start below the title and end inside the panel, so a title that
            // grows pushes the buttons down instead of covering them.
            EXPECT_GE(button->geometry().top(), title->geometry().bottom()) << name;
            EXPECT_LE(button->geometry().bottom(), panel->height() - 1) << name;
        }
        if (c.size == 16) {
            EXPECT_EQ(panel->height(), TaskAlertView::kHeight);
        }
        ASSERT_TRUE(ScreenTestHelpers::pressButton(view, QStringLiteral("关闭")));
        // The panel must be gone before the next pass, or the next one would wait in the queue
        // instead of showing.
        ASSERT_TRUE(waitUntil([] { return !TaskAlertView::showing(); }, 3000));
    }
}

TEST_F(AlertScreensTest, PopUpsComeOneAfterTheOther)
{
    // Shows a reminder and returns it, whether it comes up at once or joins the queue.
    const auto popUp = [](const QString &tkId, const QString &title) {
        TaskAlertView *view = TaskAlertView::newAlertView();
        view->setTitleText(title);
        view->setTkId(tkId);
        view->setRmType(2);
        view->show();
        return view;
    };
    TaskAlertView *first = popUp("1", "甲");
    popUp("2", "乙");
    ScreenTestHelpers::settle();
    EXPECT_EQ(TaskAlertView::showing(), first);
    EXPECT_EQ(first->panel()->height(), TaskAlertView::kHeight);
    EXPECT_EQ(TaskAlertView::waitingCount(), 1);
    // Two for the same task while one shows: the newer stays.
    TaskAlertView *newer = popUp("3", "丙");
    popUp("3", "丙2");
    // One place is for "2" and one for "3": the second reminder for task 3 took the place of the
    // first and did not add to the queue.
    EXPECT_EQ(TaskAlertView::waitingCount(), 2);
    // This variable holds the panel that 丙2 has replaced, so it is not touched again.
    Q_UNUSED(newer)
    // Cancel: the next one at once, while the first still slides out.
    ASSERT_TRUE(atRest(first));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(first, QStringLiteral("关闭")));
    // Asked without any wait: the next panel counts as showing by the time the press returns.
    TaskAlertView *second = TaskAlertView::showing();
    ASSERT_TRUE(second);
    EXPECT_EQ(second->title()->text(), QStringLiteral("乙"));
    ScreenTestHelpers::settle();
    // A tap on the backdrop closes it and brings the next.
    ScreenTestHelpers::click(second, QPoint(10, 10));
    ASSERT_TRUE(TaskAlertView::showing());
    // Proves which of the two reminders for task 3 was kept, and with it the queue is empty.
    EXPECT_EQ(TaskAlertView::showing()->title()->text(), QStringLiteral("丙2"));
    EXPECT_EQ(TaskAlertView::waitingCount(), 0);
}

TEST_F(AlertScreensTest, LogoutTakesThePanelsAway)
{
    // Two panels, so that one is on screen and one is waiting when the member's alerts are
    // cancelled.
    for (const QString &tkId : {QStringLiteral("1"), QStringLiteral("2")}) {
        TaskAlertView *view = TaskAlertView::newAlertView();
        view->setTitleText(QStringLiteral("私密任务") + tkId);
        view->setTkId(tkId);
        view->show();
    }
    ScreenTestHelpers::settle();
    // A QPointer turns null when its object is deleted, so the check below proves that the panel
    // is destroyed and not merely hidden.
    QPointer<TaskAlertView> shown = TaskAlertView::showing();
    ASSERT_TRUE(shown);
    TaskLocalAlertHandle::shareIntances()->cancelAlertsOfMember(kMid);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(shown);
    EXPECT_EQ(TaskAlertView::showing(), nullptr);
    EXPECT_EQ(TaskAlertView::waitingCount(), 0);
    // The next reminder shows at once.
    TaskAlertView *next = TaskAlertView::newAlertView();
    next->setTkId(QStringLiteral("3"));
    next->show();
    // No waiting here: a reminder shown while nothing else is up takes the place at once, which
    // would fail if the cancelled ones still blocked the queue.
    EXPECT_EQ(TaskAlertView::showing(), next);
}

TEST_F(AlertScreensTest, PopUpOpensTheSettingAndItsLeavingBringsTheNext)
{
    // Three panels for three ways of leaving: the first by the setting's back button, the second
    // by a save, the third through the task's detail.
    TaskAlertView *first = TaskAlertView::newAlertView();
    first->setTitleText(QStringLiteral("周报"));
    first->setTkId(kSales);
    first->setRmType(3);
    first->show();
    TaskAlertView *second = TaskAlertView::newAlertView();
    second->setTkId(kMeeting);
    second->show();
    TaskAlertView *third = TaskAlertView::newAlertView();
    third->setTkId(kDesign);
    third->show();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(atRest(first));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(first, QStringLiteral("修改提醒")));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<AlertSettingViewController *>(top()) != nullptr; }, 3000));
    auto *screen = qobject_cast<AlertSettingViewController *>(top());
    // The panel knows just the task's id, and the setting screen must end up with that same task.
    EXPECT_EQ(screen->task()->tkId, kSales);
    EXPECT_EQ(TaskAlertView::showing(), nullptr);  // waits while the setting is open
    // Its back button brings the next panel.
    ASSERT_TRUE(back(screen));
    ScreenTestHelpers::settle();
    EXPECT_EQ(TaskAlertView::showing(), second);
    // A save closes the flow without its back callback: the next comes too.
    ASSERT_TRUE(atRest(second));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(second, QStringLiteral("修改提醒")));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<AlertSettingViewController *>(top()) != nullptr; }, 3000));
    auto *again = qobject_cast<AlertSettingViewController *>(top());
    again->btnClickAction(AlertSettingViewController::OneHour);
    again->finishAction();
    // No back button was pressed here; the end of the save alone has to bring the third panel.
    ASSERT_TRUE(waitUntil([&] { return TaskAlertView::showing() == third; }, 3000));
    // "查看任务" opens the task's detail; leaving it ends the queue.
    ASSERT_TRUE(atRest(third));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(third, QStringLiteral("查看任务")));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<TaskDetailViewController *>(top()) != nullptr; }, 3000));
    auto *detail = qobject_cast<TaskDetailViewController *>(top());
    EXPECT_EQ(detail->task()->tkId, kDesign);
    ASSERT_TRUE(back(detail));
    ASSERT_TRUE(waitUntil([&] { return top() == home->viewControllers().first(); }, 3000));
    // All three panels have been used up, so returning to the home screen brings nothing more.
    EXPECT_EQ(TaskAlertView::showing(), nullptr);
}

// A reminder that slides up as the member reaches for the tab bar: his tap
// lands where "修改提醒" now is, and must not open the setting he never saw.
TEST_F(AlertScreensTest, ATapAimedAtTheTabBarAsThePanelArrivesOpensNothing)
{
    // The tap point below is given in window coordinates and is right for this size alone.
    ASSERT_EQ(window->size(), QSize(375, 667));
    TaskAlertView *view = TaskAlertView::newAlertView();
    view->setTitleText(QStringLiteral("整理季度销售报表"));
    view->setTkId(kSales);
    view->show();
    // Waits for the panel to reach its final place, and deliberately not for atRest(): the tap has
    // to fall in the time between arriving and accepting taps.
    ASSERT_TRUE(waitUntil([view] { return view->panel()->y() == view->height() - TaskAlertView::kHeight; }, 3000));
    // Where the third tab (工作) sits.
    const QPoint work(233, 645);
    Button *later = nullptr;
    for (Button *b : view->findChildren<Button *>())
        if (b->currentTitle() == QStringLiteral("修改提醒"))
            later = b;
    ASSERT_TRUE(later);
    // Makes sure the tap point really lies on the button, after turning its corner into window
    // coordinates. Otherwise the test would pass just because the tap missed.
    ASSERT_TRUE(QRect(later->mapTo(window.get(), QPoint(0, 0)), later->size()).contains(work));
    HandInput::tap(window.get(), work);
    // Time for a wrongly accepted tap to open the setting, so that its absence means something.
    QTest::qWait(400);
    ScreenTestHelpers::settle();
    EXPECT_EQ(qobject_cast<AlertSettingViewController *>(top()), nullptr);
    // The early tap is ignored altogether: it does not close the panel either.
    EXPECT_EQ(TaskAlertView::showing(), view);

    // Once it is seen at rest, the same tap changes the reminder.
    ASSERT_TRUE(atRest(view));
    HandInput::tap(window.get(), work);
    // The same point now works, which shows that the first tap was refused for its timing and not
    // for its place.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<AlertSettingViewController *>(top()) != nullptr; }, 3000));
}

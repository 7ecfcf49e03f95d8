// Task reminders as local notifications, on a fake clock and a centre of
// the test's own: what each reminder type schedules, replacing and
// cancelling by member, the full load against the gateway, arrival and the
// pending list across a restart of the centre.

#include "TaskFixture.h"

#include "Profession/Task/TaskLocalAlertHandle.h"

#include "Core/Hub/AccountHooks.h"
#include "Profession/Account/UserModule.h"
#include "services/UserNotificationCenter.h"

#include <QTemporaryDir>

#include <tuple>

namespace {

using Repeat = LocalNotification::Repeat;

// Local time, at nine sharp unless a test needs another hour.
QDateTime at(int y, int m, int d, int h = 9, int min = 0, int s = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min, s));
}

// Reminder dates are stored as milliseconds since the epoch in text form, unlike registerTime,
// which is in whole seconds.
QString ms(const QDateTime &when)
{
    return QString::number(when.toMSecsSinceEpoch());
}

}  // namespace

// Gives the shared reminder handle a notification centre, a clock and a pop-up receiver that
// belong to one test. Reminders are scheduled through the handle, then checked in the centre's
// pending list and in the table. Time passes only when a test assigns clock and calls fireDue.
class TaskRemindersTest : public TaskTest {
protected:
    void SetUp() override
    {
        TaskTest::SetUp();
        // A Wednesday at ten in the morning, so the working days of its week lie on both sides of
        // now.
        clock = at(2026, 6, 10, 10, 0, 0);
        center = std::make_unique<UserNotificationCenter>();
        // The function reads the member on each call, so assigning clock later moves the centre,
        // and the handle below, at the same moment.
        center->setClock([this] { return clock; });
        center->setPresenter([this](const LocalNotification &n) { shown.append(n.identifier); });
        handle()->setCenter(center.get());
        handle()->setClock([this] { return clock; });
        handle()->setPopUp([this](const QString &title, const QString &tkId, int rmType) {
            popUps.append(QStringLiteral("%1|%2|%3").arg(title, tkId).arg(rmType));
        });
    }

    void TearDown() override
    {
        // The handle is shared and outlives the test, while its functions capture this and its
        // centre is a plain pointer. All of them are taken back before the centre is destroyed.
        handle()->setCenter(nullptr);
        handle()->setClock({});
        handle()->setPopUp({});
        handle()->setLoadFinished({});
        center.reset();
        TaskTest::TearDown();
    }

    static TaskLocalAlertHandle *handle() { return TaskLocalAlertHandle::shareIntances(); }

    static std::shared_ptr<TaskData> task(const QString &tkId, const QString &title = QStringLiteral("周报"))
    {
        auto t = std::make_shared<TaskData>();
        t->tkId = tkId;
        t->title = title;
        return t;
    }
    // Stores the reminder and hands the same object back for scheduling. The key is made of owner
    // and task id, so another call for the same pair means the same reminder, while another owner
    // has his own.
    std::shared_ptr<TaskAlertData> storedAlert(const QString &tkId, int type, const QDateTime &when,
                                               const QString &owner = kMid)
    {
        auto a = std::make_shared<TaskAlertData>();
        a->tkId = tkId;
        a->rmType = type;
        a->rmDate = ms(when);
        a->setUserMid(owner);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot be
        // used in a function that returns one. The same holds in load().
        EXPECT_TRUE(db()->insertToDB(a));
        return a;
    }
    // Looks only at the task id, so notifications of other members for the same task are counted
    // too. Sorting by date lets a test compare the result position by position.
    QList<LocalNotification> pendingOf(const QString &tkId) const
    {
        QList<LocalNotification> out;
        for (const LocalNotification &n : center->pendingNotifications()) {
            if (n.userInfo.value("tkId").toString() == tkId)
                out.append(n);
        }
        std::sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.fireDate < b.fireDate; });
        return out;
    }
    // Gives each row as task id and type, such as 900:2, in the order of the task ids, so that a
    // whole table can be compared with one list.
    QStringList rowsOf(const QString &owner) const
    {
        QStringList out;
        for (const auto &a : db()->search<TaskAlertData>(QVRDBWhere(QStringLiteral("userMid=?"), {owner}), "tkId"))
            out.append(QStringLiteral("%1:%2").arg(a->tkId).arg(a->rmType));
        return out;
    }
    // A notification scheduled by someone else (another member, or not a
    // task reminder at all).
    void foreign(const QString &id, const QVariantMap &info)
    {
        LocalNotification n;
        n.identifier = id;
        // A day ahead, so it stays pending unless something removes it or a test moves the clock
        // that far.
        n.fireDate = clock.addDays(1);
        n.userInfo = info;
        center->schedule(n);
    }
    bool load()
    {
        bool done = false, result = false;
        // Set before the load starts, so an answer cannot be missed. The returned value tells
        // whether the load succeeded; that it finished at all is checked separately.
        handle()->setLoadFinished([&](bool ok) {
            done = true;
            result = ok;
        });
        handle()->loadAllTaskAlertFromServer();
        EXPECT_TRUE(waitUntil([&] { return done; }));
        return result;
    }

    // The only time the centre and the handle know. The gateway's seeded data uses the real clock
    // instead.
    QDateTime clock;
    std::unique_ptr<UserNotificationCenter> center;
    QStringList shown, popUps;
};

TEST_F(TaskRemindersTest, EachTypeSchedulesItsNotifications)
{
    struct Case {
        int type;
        QDateTime date;
        QList<QDateTime> fireDates;
        Repeat repeat;
    };
    const QDateTime now = clock;
    const QDateTime past = now.addDays(-3);
    const QDateTime ahead = now.addSecs(60);
    // Type 1 is dropped once its date has passed, while a repeating type keeps its past date as
    // the start of the cycle. Type 8 is not known and is scheduled once even for the past; type 7
    // schedules nothing. Milliseconds are cut before the comparison, so now plus 900 ms becomes
    // now and still counts. Type 3 needs five weekly notifications, as there is no single repeat
    // for Monday to Friday.
    const QList<Case> cases = {
        {1, past, {}, Repeat::None},
        {1, ahead, {ahead}, Repeat::None},
        {1, now.addMSecs(900), {now}, Repeat::None},  // the current whole second is kept
        {2, past, {past}, Repeat::Day},
        {4, past, {past}, Repeat::Week},
        {5, ahead, {ahead}, Repeat::Month},
        {6, past, {past}, Repeat::Year},
        {7, ahead, {}, Repeat::None},
        {0, ahead, {ahead}, Repeat::None},
        {8, past, {past}, Repeat::None},
        // Wednesday 10 June 2026: Monday 8 to Friday 12, at 07:45:00.
        {3, at(2026, 6, 10, 7, 45, 31),
         {at(2026, 6, 8, 7, 45), at(2026, 6, 9, 7, 45), at(2026, 6, 10, 7, 45), at(2026, 6, 11, 7, 45), at(2026, 6, 12, 7, 45)},
         Repeat::Week},
    };
    int n = 0;
    for (const Case &c : cases) {
        // A task id for each case, from 500 upwards, keeps the notifications of earlier cases out
        // of the count.
        const QString tkId = QString::number(500 + n++);
        SCOPED_TRACE(QStringLiteral("type %1 at %2").arg(c.type).arg(c.date.toString(Qt::ISODate)).toStdString());
        handle()->schedulesAlert(storedAlert(tkId, c.type, c.date), task(tkId, "周报" + tkId));
        const QList<LocalNotification> pending = pendingOf(tkId);
        // Must stop the test on a mismatch, because the loop below reads both lists at the same
        // index.
        ASSERT_EQ(pending.size(), c.fireDates.size());
        for (qsizetype i = 0; i < pending.size(); ++i) {
            const LocalNotification &p = pending.at(i);
            EXPECT_EQ(p.fireDate, c.fireDates.at(i));
            EXPECT_EQ(p.repeat, c.repeat);
            EXPECT_EQ(p.body, "任务:周报" + tkId);
            EXPECT_EQ(p.title, QStringLiteral("查看"));
            const QVariantMap &info = p.userInfo;
            EXPECT_EQ(info.value("type").toString(), "taskAlert");
            EXPECT_EQ(info.value("mid").toString(), kMid);
            EXPECT_EQ(info.value("tkId").toString(), tkId);
            EXPECT_EQ(info.value("title").toString(), "周报" + tkId);
            EXPECT_EQ(info.value("rmType").toString(), QString::number(c.type));
            // The moment of scheduling on the fake clock, not the date of the reminder.
            EXPECT_EQ(info.value("registerTime").toLongLong(), now.toSecsSinceEpoch());
        }
    }
}

TEST_F(TaskRemindersTest, WorkingDaysAreTheWeekOfTheDateAcrossANewYear)
{
    // Thursday 1 January 2026 and Sunday 3 January 2027 (the week it starts).
    EXPECT_EQ(TaskLocalAlertHandle::workdayDates(at(2026, 1, 1, 18, 5, 59)),
              (QList<QDateTime>{at(2025, 12, 29, 18, 5), at(2025, 12, 30, 18, 5), at(2025, 12, 31, 18, 5),
                                at(2026, 1, 1, 18, 5), at(2026, 1, 2, 18, 5)}));
    // The week starts on Sunday, so a Sunday gives the five days after it, 4 to 8 January. With a
    // week starting on Monday the result would be the days from 28 December on.
    EXPECT_EQ(TaskLocalAlertHandle::workdayDates(at(2027, 1, 3, 8, 0)),
              (QList<QDateTime>{at(2027, 1, 4, 8, 0), at(2027, 1, 5, 8, 0), at(2027, 1, 6, 8, 0), at(2027, 1, 7, 8, 0),
                                at(2027, 1, 8, 8, 0)}));
    // Saturday 2 January 2027 belongs to the week of 27 December 2026.
    EXPECT_EQ(TaskLocalAlertHandle::workdayDates(at(2027, 1, 2, 8, 0)).first(), at(2026, 12, 28, 8, 0));
}

TEST_F(TaskRemindersTest, ReplacingAndCancellingTouchOnlyTheSignedInMember)
{
    const QString other = QStringLiteral("10002");
    // The other member's notification has the same task id, so only the mid in its info can keep
    // it from being removed along with ours.
    foreign("theirs", {{"type", "taskAlert"}, {"mid", other}, {"tkId", "900"}});
    storedAlert("900", 2, clock, other);
    handle()->schedulesAlert(storedAlert("900", 3, clock.addDays(1)), task("900"));
    // Five working days of the signed-in member and the one of the other member.
    EXPECT_EQ(pendingOf("900").size(), 6);
    // A new cycle replaces the member's five, never the other member's.
    handle()->schedulesAlert(storedAlert("900", 2, clock.addDays(1)), task("900"));
    // The one daily notification that took the place of the five, and again the other member's.
    EXPECT_EQ(pendingOf("900").size(), 2);
    // Type 7 still takes the old ones away.
    handle()->schedulesAlert(storedAlert("900", 7, clock.addDays(1)), task("900"));
    ASSERT_EQ(pendingOf("900").size(), 1);
    EXPECT_EQ(pendingOf("900").first().identifier, "theirs");

    // Type 7 left nothing of the member's to cancel, so one is scheduled again. Cancelling then
    // has to remove both the notification and the stored row.
    handle()->schedulesAlert(storedAlert("900", 1, clock.addDays(1)), task("900"));
    handle()->cancelAlertForTask(task("900"));
    EXPECT_TRUE(rowsOf(kMid).isEmpty());
    EXPECT_EQ(rowsOf(other), QStringList{"900:2"});
    ASSERT_EQ(pendingOf("900").size(), 1);
    EXPECT_EQ(pendingOf("900").first().identifier, "theirs");
}

TEST_F(TaskRemindersTest, FullLoadReplacesRowsAndNotifications)
{
    // Stored as daily here but answered differently by the server, so the list of rows below shows
    // that the server's version wins.
    storedAlert(kSales, 2, clock);
    storedAlert("123", 1, clock.addDays(1));
    // Task 123 is not in the server's answer. Both its row and its notification have to disappear,
    // although nothing cancels them by name.
    handle()->schedulesAlert(storedAlert("123", 1, clock.addDays(1)), task("123"));
    foreign("theirs", {{"type", "taskAlert"}, {"mid", "10002"}, {"tkId", "77"}});
    foreign("chat", {{"type", "other"}});

    ASSERT_TRUE(load());
    // Every seeded type of the member's: once, daily, working days, weekly,
    // monthly, yearly and never.
    EXPECT_EQ(rowsOf(kMid), (QStringList{"7000000001:1", "7000000002:2", "7000000003:3", "7000000004:4",
                                          "7000000005:5", "7000000006:6", "7000000007:7"}));
    QStringList ids;
    for (const LocalNotification &n : center->pendingNotifications())
        ids.append(n.identifier);
    EXPECT_FALSE(ids.contains("theirs"));  // every task reminder on the device goes first
    EXPECT_TRUE(ids.contains("chat"));
    EXPECT_TRUE(pendingOf("123").isEmpty());
    EXPECT_EQ(pendingOf(kSales).size(), 1);
    EXPECT_EQ(pendingOf(QStringLiteral("7000000003")).size(), 5);
    EXPECT_TRUE(pendingOf(QStringLiteral("7000000007")).isEmpty());
    // In order: the chat notification, once, daily, five working days, weekly, monthly, yearly,
    // and none for never, which makes 11.
    EXPECT_EQ(center->pendingNotifications().size(), 1 + 1 + 1 + 5 + 1 + 1 + 1 + 0);
    // The once reminder falls a minute after the answer (the real clock).
    const QDateTime once = pendingOf(kSales).first().fireDate;
    // The seeded date is counted from the real time of the answer, so it is compared with the
    // system clock and not with the fake one; five seconds either way allow for a slow run.
    EXPECT_NEAR(double(QDateTime::currentDateTime().secsTo(once)), 60.0, 5.0);
}

TEST_F(TaskRemindersTest, FullLoadTakesTheCarryingTaskAndSkipsWhatItCannotRead)
{
    const QDateTime when = clock.addDays(2);
    gateway.on(712, [when](const GatewayRequest &) {
        // The reminder names task 999 itself, but the row and the notification must go to the task
        // that carries it, 31 or 32.
        const QJsonObject remind{{"rmType", 2}, {"rmDate", ms(when)}, {"tkId", "999"}};
        return QJsonObject{
            {"ret", 0},
            {"list", QJsonArray{QJsonObject{{"tkId", "31"}, {"title", "甲"}, {"remind", remind}},
                                QJsonObject{{"tkId", "32"}, {"title", "乙"},
                                            {"remind", QString::fromUtf8(QJsonDocument(remind).toJson())}},
                                QJsonObject{{"tkId", "33"}, {"title", "丙"}, {"remind", "not json"}},
                                QJsonObject{{"tkId", "34"}, {"title", "丁"}}}}};
    });
    // An unreadable reminder or a missing one only skips its own task. The load as a whole still
    // succeeds, and the readable ones, as an object or as JSON text, are kept.
    ASSERT_TRUE(load());
    EXPECT_EQ(rowsOf(kMid), (QStringList{"31:2", "32:2"}));
    EXPECT_EQ(pendingOf("31").size(), 1);
    EXPECT_EQ(pendingOf("32").first().body, QStringLiteral("任务:乙"));
    EXPECT_TRUE(pendingOf("999").isEmpty());
}

TEST_F(TaskRemindersTest, ASecondFullLoadLeavesExactlyWhatItAnswers)
{
    // The second answer drops one task, moves one and renames one; the
    // member's notifications then are those it asks for, as after the first.
    const auto answer = [](const QList<std::tuple<QString, QString, int, QDateTime>> &tasks) {
        QJsonArray list;
        for (const auto &[tkId, title, type, when] : tasks)
            list.append(QJsonObject{{"tkId", tkId}, {"title", title},
                                    {"remind", QJsonObject{{"rmType", type}, {"rmDate", ms(when)}}}});
        return QJsonObject{{"ret", 0}, {"list", list}};
    };
    // Task 61 keeps its date a, 62 will be dropped, and 63 moves from c to the earlier b, so each
    // kind of change can be told from the others.
    const QDateTime a = clock.addDays(1), b = clock.addDays(2), c = clock.addDays(3);
    gateway.on(712, [&](const GatewayRequest &) {
        return answer({{"61", "甲", 2, a}, {"62", "乙", 3, b}, {"63", "丙", 1, c}});
    });
    ASSERT_TRUE(load());
    // One daily, five for the working days and one single reminder.
    EXPECT_EQ(center->pendingNotifications().size(), 1 + 5 + 1);
    gateway.on(712, [&](const GatewayRequest &) { return answer({{"61", "甲改", 2, a}, {"63", "丙", 1, b}}); });
    // Moved on by a minute so that registerTime shows the notification of 61 was made anew, even
    // though its date is the same in both answers.
    clock = clock.addSecs(60);
    ASSERT_TRUE(load());
    EXPECT_EQ(center->pendingNotifications().size(), 2);
    EXPECT_TRUE(pendingOf("62").isEmpty());
    ASSERT_EQ(pendingOf("61").size(), 1);
    EXPECT_EQ(pendingOf("61").first().body, QStringLiteral("任务:甲改"));
    EXPECT_EQ(pendingOf("61").first().userInfo.value("registerTime").toLongLong(), clock.toSecsSinceEpoch());
    ASSERT_EQ(pendingOf("63").size(), 1);
    EXPECT_EQ(pendingOf("63").first().fireDate, b);
    // Of the two left, 61 at a comes before 63 at b. A leftover from the first answer's working
    // days would also have shown up in the count above.
    EXPECT_EQ(center->nextFireDate(), a);
}

TEST_F(TaskRemindersTest, FailedOrEmptyFullLoad)
{
    storedAlert("41", 2, clock);
    handle()->schedulesAlert(storedAlert("41", 2, clock), task("41"));
    // A failed answer must not touch anything: the old row and its notification stay, so the
    // member keeps his reminders while the server is busy.
    gateway.on(712, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "忙"}}; });
    EXPECT_FALSE(load());
    EXPECT_EQ(rowsOf(kMid), QStringList{"41:2"});
    EXPECT_EQ(pendingOf("41").size(), 1);

    // An empty list with ret 0 is a proper answer that says there are no reminders, so here
    // everything is cleared and the load counts as successful.
    gateway.on(712, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"list", QJsonArray{}}}; });
    EXPECT_TRUE(load());
    EXPECT_TRUE(rowsOf(kMid).isEmpty());
    EXPECT_TRUE(center->pendingNotifications().isEmpty());
    // The request carries the member and no company, one page of 10000.
    ASSERT_FALSE(gateway.requests(712).isEmpty());
    const GatewayRequest r = gateway.requests(712).last();
    EXPECT_EQ(r.value("mid"), kMid);
    EXPECT_EQ(r.value("size"), "10000");
    EXPECT_TRUE(r.value("mCoId").isEmpty());
}

TEST_F(TaskRemindersTest, ArrivalRaisesThePopUpOnlyAfterFiveSeconds)
{
    // The two differ in the time from scheduling to arrival: 3 seconds for 51 and 30 for 52. Only
    // the second is past the five-second limit on its first arrival.
    handle()->schedulesAlert(storedAlert("51", 2, clock.addSecs(3)), task("51", "日报"));
    handle()->schedulesAlert(storedAlert("52", 2, clock.addSecs(30)), task("52", "周报"));
    // The centre delivers what is due and the handle decides whether a pop-up follows, as it would
    // for a real arrival.
    center->setHandler([](const LocalNotification &n) { handle()->didReceiveLocalNotification(n); });
    clock = clock.addSecs(3);  // 51 arrives three seconds after scheduling
    center->fireDue();
    EXPECT_TRUE(popUps.isEmpty());
    clock = clock.addSecs(27);
    center->fireDue();
    // Title, task id and type as the pop-up receives them. Task 51 was delivered earlier and does
    // not come again within the same day.
    EXPECT_EQ(popUps, QStringList{"周报|52|2"});
    // Once per delivery: the next day again.
    clock = clock.addDays(1);
    center->fireDue();
    // One from the first day and two more now: 51 was registered a day ago, so its second arrival
    // is no longer too early.
    EXPECT_EQ(popUps.size(), 3);
    // A reminder of a task whose row went raises nothing.
    popUps.clear();
    // Removes only the row. The notification stays pending and is delivered, so it is the missing
    // row that holds back the pop-up, while 51 still raises its own.
    db()->deleteWithClass(QVRRecordClass::of<TaskAlertData>(), QVRDBWhere(QStringLiteral("tkId=?"), {"52"}));
    clock = clock.addDays(1);
    center->fireDue();
    EXPECT_EQ(popUps, QStringList{"日报|51|2"});
}

TEST_F(TaskRemindersTest, LogoutCancelsTheLeavingMembersReminders)
{
    handle()->schedulesAlert(storedAlert("61", 2, clock.addDays(1)), task("61"));
    foreign("theirs", {{"type", "taskAlert"}, {"mid", "10002"}, {"tkId", "62"}});
    foreign("chat", {{"type", "other"}});
    UserModule *users = PelmoMainModule::mainModule()->userModule().get();
    ASSERT_TRUE(users);
    AccountHooks &hooks = AccountHooks::shared();
    // The hooks are shared by the whole process, so the old function is kept and put back after
    // the logout.
    const auto before = hooks.loginUser;
    const auto session = PelmoMainModule::mainModule()->loginUser();
    // Gives the logout the session captured beforehand, so that the leaving member is known while
    // his reminders are cancelled.
    hooks.loginUser = [session] { return session; };
    users->logout();
    // The logout flag sits on the shared user module and would otherwise carry over into what runs
    // after this.
    users->setIsLogout(false);
    hooks.loginUser = before;
    QStringList left;
    for (const LocalNotification &n : center->pendingNotifications())
        left.append(n.identifier);
    // Sorted so that the check does not depend on the order in which the centre lists its
    // notifications.
    left.sort();
    EXPECT_EQ(left, (QStringList{"chat", "theirs"}));
    // The rows stay for the next login's full load.
    EXPECT_EQ(rowsOf(kMid), QStringList{"61:2"});
}

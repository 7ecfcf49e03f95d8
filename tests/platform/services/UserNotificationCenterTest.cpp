// The local notification centre on a fake clock: repeats, the earliest-first
// timer, cancelling by user info, and the pending list across a restart.

#include "TestSupport.h"

#include "services/UserNotificationCenter.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Repeat = LocalNotification::Repeat;

// Local time, nine o'clock unless an hour is given.
QDateTime at(int y, int m, int d, int h = 9, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min));
}

// The body carries the identifier, so a test can tell whose text came back; the title is the same
// for all.
LocalNotification note(const QString &id, const QDateTime &fireDate, Repeat repeat = Repeat::None,
                       QVariantMap info = {})
{
    LocalNotification n;
    n.identifier = id;
    n.title = QStringLiteral("任务");
    n.body = QStringLiteral("任务:") + id;
    n.fireDate = fireDate;
    n.userInfo = std::move(info);
    n.repeat = repeat;
    return n;
}

// Moving the clock is just assigning time; nothing fires until fireDue() or restore() runs. Shown
// and handled are recorded apart because the two differ: fireDue() calls both callbacks, while
// restore() only presents what was missed.
struct FakeClockCenter {
    explicit FakeClockCenter(const QDateTime &start) : time(start)
    {
        center.setClock([this] { return time; });
        center.setPresenter([this](const LocalNotification &n) { shown.append(n.identifier); });
        center.setHandler([this](const LocalNotification &n) { handled.append(n.identifier); });
    }
    QDateTime time;
    QStringList shown, handled;
    // Declared last so that it is destroyed first, while the members its callbacks reach through
    // this still exist. Its destruction also writes pending changes to the file.
    UserNotificationCenter center;
};

TEST(UserNotificationCenterClockTest, RepeatsComeBackFromTheirFirstDate)
{
    struct Case {
        const char *name;
        Repeat repeat;
        QDateTime first;
        QList<QDateTime> following; // next fire dates after each firing; empty: gone
    };
    // Each repeat is counted from the first date, not from the last firing. From 31 January the
    // month case gives 28 February and then 31 March; counting on from February would give 28
    // March and lose the 31st for good.
    const QList<Case> cases = {
        {"once", Repeat::None, at(2026, 3, 10), {}},
        {"day", Repeat::Day, at(2026, 12, 31, 23, 30), {at(2027, 1, 1, 23, 30), at(2027, 1, 2, 23, 30)}},
        {"week", Repeat::Week, at(2026, 12, 28), {at(2027, 1, 4), at(2027, 1, 11)}},
        {"month from the 31st", Repeat::Month, at(2027, 1, 31), {at(2027, 2, 28), at(2027, 3, 31)}},
        {"year from 29 February", Repeat::Year, at(2028, 2, 29), {at(2029, 2, 28), at(2030, 2, 28)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A minute early, so the first fireDue() must leave the notification alone.
        FakeClockCenter f(c.first.addSecs(-60));
        f.center.schedule(note(QStringLiteral("n"), c.first, c.repeat));
        f.center.fireDue();
        EXPECT_TRUE(f.handled.isEmpty());
        // Exactly the fire date: a notification is due at that moment, not only after it.
        f.time = c.first;
        f.center.fireDue();
        EXPECT_EQ(f.handled, QStringList{QStringLiteral("n")});
        EXPECT_EQ(f.shown, f.handled);
        if (c.following.isEmpty()) {
            EXPECT_TRUE(f.center.pendingNotifications().isEmpty());
            // An invalid date stands for nothing pending.
            EXPECT_FALSE(f.center.nextFireDate().isValid());
            continue;
        }
        EXPECT_EQ(f.center.nextFireDate(), c.following[0]);
        f.time = c.following[0];
        f.center.fireDue();
        EXPECT_EQ(f.handled.size(), 2);
        // Each repeating case lists exactly two following dates, which this index relies on.
        EXPECT_EQ(f.center.nextFireDate(), c.following[1]);
        // The first date is what the notification still says.
        EXPECT_EQ(f.center.pendingNotifications().value(0).fireDate, c.first);
    }
}

TEST(UserNotificationCenterClockTest, FiresDueOnesEarliestFirstAndJumpsOverMissedRepeats)
{
    // Scheduled out of order on purpose, so the firing order has to come from the dates and not
    // from the order of the calls.
    FakeClockCenter f(at(2027, 5, 1, 8));
    f.center.schedule(note(QStringLiteral("late"), at(2027, 5, 3)));
    f.center.schedule(note(QStringLiteral("daily"), at(2027, 5, 1, 8, 30), Repeat::Day));
    f.center.schedule(note(QStringLiteral("early"), at(2027, 5, 1, 8, 10)));
    f.center.schedule(note(QStringLiteral("gone"), at(2027, 5, 1, 8, 5)));
    f.center.cancel(QStringLiteral("gone"));
    // "gone" would have been first at 8:05; once cancelled it must not hold the next date back.
    EXPECT_EQ(f.center.nextFireDate(), at(2027, 5, 1, 8, 10));

    // The clock jumps a week (a suspended machine): each due one fires once,
    // in order, and the daily one goes on from the next day after now.
    f.time = at(2027, 5, 8, 12);
    f.center.fireDue();
    EXPECT_EQ(f.handled, (QStringList{QStringLiteral("early"), QStringLiteral("daily"), QStringLiteral("late")}));
    EXPECT_EQ(f.center.pendingNotifications().size(), 1);
    // The daily one missed 8:30 on each day from 1 to 8 May, yet fired once. At noon on the 8th
    // that day's 8:30 has passed, so the next is on the 9th.
    EXPECT_EQ(f.center.nextFireDate(), at(2027, 5, 9, 8, 30));
}

TEST(UserNotificationCenterClockTest, CancelsByUserInfoValues)
{
    FakeClockCenter f(at(2027, 1, 1));
    // Takes variants so that the same id can be stored as a number in one notification and as text
    // in another.
    auto info = [](const QVariant &tkId, const QVariant &mid, const char *type = "taskAlert") {
        return QVariantMap{{QStringLiteral("type"), QString::fromLatin1(type)},
                           {QStringLiteral("tkId"), tkId},
                           {QStringLiteral("mid"), mid}};
    };
    const QDateTime later = at(2027, 2, 1);
    f.center.schedule(note(QStringLiteral("number"), later, Repeat::Week, info(12, QStringLiteral("10001"))));
    f.center.schedule(note(QStringLiteral("text"), later, Repeat::None, info(QStringLiteral("12"), 10001)));
    f.center.schedule(note(QStringLiteral("other member"), later, Repeat::None, info(12, QStringLiteral("10002"))));
    f.center.schedule(note(QStringLiteral("other task"), later, Repeat::None, info(120, QStringLiteral("10001"))));
    f.center.schedule(note(QStringLiteral("other type"), later, Repeat::None, info(12, QStringLiteral("10001"), "attend")));
    f.center.schedule(note(QStringLiteral("no info"), later));

    // Every given key has to match, and 12 equals "12" whichever side holds the text, so "number"
    // and "text" go. Task 120 stays, as a value that merely starts the same is no match.
    EXPECT_EQ(f.center.cancelMatching(info(QStringLiteral("12"), QStringLiteral("10001"))), 2);
    QStringList left;
    for (const LocalNotification &n : f.center.pendingNotifications())
        left.append(n.identifier);
    // Sorted so that the check does not depend on the order of the pending list.
    left.sort();
    EXPECT_EQ(left, (QStringList{QStringLiteral("no info"), QStringLiteral("other member"),
                                 QStringLiteral("other task"), QStringLiteral("other type")}));
    // Those named to keep stay, whatever they hold.
    EXPECT_EQ(f.center.cancelMatching({{QStringLiteral("type"), QStringLiteral("taskAlert")}},
                                      {QStringLiteral("other task"), QStringLiteral("no info")}),
              1);
    // Two of the four left are of type taskAlert: "other member" goes, and "other task" stays
    // because it is named. Without the list of names, the next call takes it too.
    EXPECT_EQ(f.center.pendingNotifications().size(), 3);
    EXPECT_EQ(f.center.cancelMatching({{QStringLiteral("type"), QStringLiteral("taskAlert")}}), 1);
    EXPECT_EQ(f.center.pendingNotifications().size(), 2);
}

TEST(UserNotificationCenterClockTest, SchedulingAnIdentifierAgainReplacesItAtItsNewTime)
{
    FakeClockCenter f(at(2027, 1, 1));
    f.center.schedule(note(QStringLiteral("a"), at(2027, 1, 2)));
    f.center.schedule(note(QStringLiteral("b"), at(2027, 1, 3)));
    // The same time with new content (as a reload does), then a daily one
    // taken again after it moved on, then one moved behind the other.
    LocalNotification again = note(QStringLiteral("a"), at(2027, 1, 2));
    again.body = QStringLiteral("new text");
    // Replaces the pending "a"; adding it instead would leave three and fire it twice.
    f.center.schedule(again);
    ASSERT_EQ(f.center.pendingNotifications().size(), 2);
    EXPECT_EQ(f.center.nextFireDate(), at(2027, 1, 2));
    f.center.schedule(note(QStringLiteral("a"), at(2027, 1, 4)));
    // "a" has moved from 2 to 4 January, so "b" on the 3rd is now the earliest; a date left over
    // from the old "a" would show here.
    EXPECT_EQ(f.center.nextFireDate(), at(2027, 1, 3));
    f.center.schedule(note(QStringLiteral("d"), at(2027, 1, 1, 12), Repeat::Day));
    f.time = at(2027, 1, 1, 13);
    f.center.fireDue();
    // The noon firing on 1 January moved "d" to the 2nd. Scheduling it next for that same time,
    // without a repeat, has to end the daily series.
    EXPECT_EQ(f.center.nextFireDate(), at(2027, 1, 2, 12));
    f.center.schedule(note(QStringLiteral("d"), at(2027, 1, 2, 12)));

    f.time = at(2027, 1, 5);
    f.center.fireDue();
    // "d" fired on the 1st and then once more for the 2nd, followed by "b" of the 3rd and "a" of
    // the 4th. Had "d" stayed daily, it would still be pending afterwards.
    EXPECT_EQ(f.handled, (QStringList{QStringLiteral("d"), QStringLiteral("d"), QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_TRUE(f.center.pendingNotifications().isEmpty());
}

TEST(UserNotificationCenterClockTest, ReplacedContentIsWhatFiresAndIsKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("pending.json"));
    {
        FakeClockCenter f(at(2027, 1, 1));
        // The file does not exist yet: restoring starts with an empty list and sets where later
        // changes are written.
        f.center.restore(path);
        f.center.schedule(note(QStringLiteral("a"), at(2027, 1, 2), Repeat::Week));
        // Same identifier and time, but another repeat and body, so a replacement that looked only
        // at the time would keep the old content.
        LocalNotification again = note(QStringLiteral("a"), at(2027, 1, 2), Repeat::Day);
        again.body = QStringLiteral("new text");
        f.center.schedule(again);
        // Writes now; otherwise the change would wait for the event loop, which this test does not
        // run.
        f.center.flush();
    }
    FakeClockCenter f(at(2027, 1, 1));
    f.center.restore(path);
    ASSERT_EQ(f.center.pendingNotifications().size(), 1);
    EXPECT_EQ(f.center.pendingNotifications().first().body, QStringLiteral("new text"));
    EXPECT_EQ(f.center.pendingNotifications().first().repeat, Repeat::Day);
    EXPECT_EQ(f.center.nextFireDate(), at(2027, 1, 2));
}

// Gives an empty array when the file is missing, unreadable or not the expected JSON, so it can be
// polled before the first write has happened.
QJsonArray storedList(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("pending")).toArray();
}

TEST(UserNotificationCenterClockTest, PendingListOutlivesARestartAndMissedOnesShowOnce)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("pending-notifications.json"));
    const QDateTime start = at(2027, 6, 1, 10);
    const QVariantMap info{{QStringLiteral("type"), QStringLiteral("taskAlert")}, {QStringLiteral("tkId"), 7}};
    {
        FakeClockCenter f(start);
        f.center.restore(path);
        // A batch of many changes is written once, on the next turn of the loop.
        for (int i = 0; i < 2000; ++i)
            f.center.schedule(note(QStringLiteral("bulk%1").arg(i), start.addDays(30 + i % 50)));
        // The loop has not turned since the first schedule(), so none of the 2000 changes has
        // reached the disk.
        EXPECT_FALSE(QFile::exists(path));
        EXPECT_TRUE(waitUntil([&] { return storedList(path).size() == 2000; }));
        // Matching looks at the user info only. Each bulk notification has this title, but as its
        // own field, with empty user info.
        EXPECT_EQ(f.center.cancelMatching({{QStringLiteral("title"), QStringLiteral("任务")}}), 0);
        f.center.cancelAll();
        f.center.schedule(note(QStringLiteral("missed once"), start.addSecs(3600), Repeat::None, info));
        f.center.schedule(note(QStringLiteral("missed daily"), start.addSecs(7200), Repeat::Day, info));
        f.center.schedule(note(QStringLiteral("future"), start.addDays(5), Repeat::Month, info));
        // Leaving writes what the loop has not written yet.
    }
    // No flush() was called: the three were written when the center was destroyed, and the
    // cancelled bulk entries are gone from the file.
    EXPECT_EQ(storedList(path).size(), 3);

    // 3 June, 10:00. "missed once" was due on 1 June at 11:00, the daily one at 12:00 on the 1st
    // and again on the 2nd.
    QDateTime reopened = start.addDays(2);
    {
        FakeClockCenter f(reopened);
        f.center.restore(path);
        // The presenter is set in the constructor, before restore(), and so receives what came due
        // in the meantime: one showing each, earliest first, although the daily one missed two.
        EXPECT_EQ(f.shown, (QStringList{QStringLiteral("missed once"), QStringLiteral("missed daily")}));
        EXPECT_TRUE(f.handled.isEmpty());
        EXPECT_EQ(f.center.pendingNotifications().size(), 2);
        // 3 June at 12:00, the first daily time after the restart.
        EXPECT_EQ(f.center.nextFireDate(), start.addDays(2).addSecs(7200));
        // Falls back to an empty notification, so a missing one fails the checks below and does
        // not crash the test.
        const LocalNotification future = [&] {
            for (const LocalNotification &n : f.center.pendingNotifications())
                if (n.identifier == QLatin1String("future"))
                    return n;
            return LocalNotification{};
        }();
        EXPECT_EQ(future.repeat, Repeat::Month);
        EXPECT_EQ(future.userInfo.value(QStringLiteral("tkId")).toInt(), 7);
        EXPECT_EQ(future.body, QStringLiteral("任务:future"));
    }
    // A second start at the same moment shows nothing again.
    FakeClockCenter again(reopened);
    again.center.restore(path);
    // This holds only if the run before saved that the one-off was gone and the daily one had
    // moved on.
    EXPECT_TRUE(again.shown.isEmpty());
    EXPECT_EQ(again.center.pendingNotifications().size(), 2);
}

TEST(UserNotificationCenterClockTest, TextAndValuesSurviveTheFileAsTheyWere)
{
    QTemporaryDir root;
    const QString path = root.filePath(QStringLiteral("pending-notifications.json"));
    const QDateTime start = at(2027, 6, 1, 10);
    // A quote, a backslash, a newline, a tab and a control character all need escaping in JSON,
    // and the emoji takes two UTF-16 units. It serves as identifier, title, part of the body and a
    // user info value.
    const QString awkward = QStringLiteral("引号\" 反斜杠\\ 换行\n制表\t\u0001 😀");
    // One value of each kind: text, a large integer, digits kept as text, a boolean, a fraction
    // and a mixed list.
    const QVariantMap info{{QStringLiteral("type"), QStringLiteral("taskAlert")},
                           {QStringLiteral("title"), awkward},
                           {QStringLiteral("registerTime"), qint64(1781234567)},
                           {QStringLiteral("tkId"), QStringLiteral("7000000001")},
                           {QStringLiteral("flag"), true},
                           {QStringLiteral("ratio"), 0.25},
                           {QStringLiteral("list"), QVariantList{1, QStringLiteral("二")}}};
    {
        FakeClockCenter f(start);
        f.center.restore(path);
        LocalNotification n = note(awkward, start.addDays(3), Repeat::Week, info);
        n.title = awkward;
        n.soundName = QStringLiteral("default");
        f.center.schedule(n);
        f.center.flush();
    }
    FakeClockCenter f(start);
    f.center.restore(path);
    // ASSERT, because first() below must not be called on an empty list.
    ASSERT_EQ(f.center.pendingNotifications().size(), 1);
    const LocalNotification back = f.center.pendingNotifications().first();
    EXPECT_EQ(back.identifier, awkward);
    EXPECT_EQ(back.title, awkward);
    EXPECT_EQ(back.body, QStringLiteral("任务:") + awkward);
    EXPECT_EQ(back.soundName, QStringLiteral("default"));
    EXPECT_EQ(back.fireDate, start.addDays(3));
    EXPECT_EQ(back.repeat, Repeat::Week);
    EXPECT_EQ(back.userInfo.value(QStringLiteral("title")).toString(), awkward);
    EXPECT_EQ(back.userInfo.value(QStringLiteral("registerTime")).toLongLong(), 1781234567);
    EXPECT_EQ(back.userInfo.value(QStringLiteral("tkId")).toString(), QStringLiteral("7000000001"));
    EXPECT_TRUE(back.userInfo.value(QStringLiteral("flag")).toBool());
    // 0.25 is exact in binary, so no rounding comes from the value itself.
    EXPECT_DOUBLE_EQ(back.userInfo.value(QStringLiteral("ratio")).toDouble(), 0.25);
    // value(1) gives an empty variant if the list came back too short, so the check fails without
    // an out-of-range access.
    EXPECT_EQ(back.userInfo.value(QStringLiteral("list")).toList().value(1).toString(), QStringLiteral("二"));
}

} // namespace

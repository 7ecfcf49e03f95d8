// The notification coalescer on a fake clock.

#include "Profession/Message/PelmoNotificaitonModule.h"

#include "foundation/NotificationCenter.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

// Blocks scheduled for a time; advance() runs the due ones in time order.
struct FakeClock {
    // Moves only in advance(), so posting times are exact milliseconds from the start of a test.
    qint64 now = 0;
    QList<std::pair<qint64, std::function<void()>>> pending;

    PelmoNotificaitonModule::Scheduler scheduler()
    {
        // The due time is fixed at the moment of the call, from now plus msec. The closure keeps
        // the this pointer, so the clock has to outlive whoever holds the scheduler.
        return [this](int msec, std::function<void()> block) { pending.append({now + msec, std::move(block)}); };
    }
    void advance(qint64 ms)
    {
        now += ms;
        for (;;) {
            auto due = std::find_if(pending.begin(), pending.end(), [&](const auto &p) { return p.first <= now; });
            if (due == pending.end())
                return;
            // The block is moved out and erased before it runs, because it may schedule another
            // one. That append could invalidate the iterator, which is also why each round
            // searches afresh.
            auto block = std::move(due->second);
            pending.erase(due);
            block();
        }
    }
};

class CoalescerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        token = NotificationCenter::defaultCenter().addObserver(kName, [this](const Notification &n) {
            posts.append({clock.now, n.object});
        });
    }
    void TearDown() override { NotificationCenter::defaultCenter().removeObserver(token); }

    const QString kName = QStringLiteral("PelmoViewControllerUpdateNotification");
    FakeClock clock;
    // Has to stay below clock: members are built in declaration order, and the scheduler passed
    // here points at clock.
    PelmoNotificaitonModule module{clock.scheduler()};
    NotificationCenter::Token token{};
    QList<std::pair<qint64, QVariant>> posts;
};

TEST_F(CoalescerTest, BurstOfOneKeyPostsOnceTwoSecondsAfterTheFirst)
{
    for (int i = 0; i < 10; ++i) {
        module.willPostNotification(kName, 4);
        clock.advance(100);
    }
    EXPECT_TRUE(posts.isEmpty());
    clock.advance(1000);
    ASSERT_EQ(posts.size(), 1);
    // The first request, at 0, sets the time. The nine that follow, the last at 900, neither add a
    // post nor push it back.
    EXPECT_EQ(posts.first().first, 2000);
    EXPECT_EQ(posts.first().second.toInt(), 4);
    EXPECT_FALSE(module.isPending(PelmoNotificaitonModule::keyFor(kName, 4)));

    // A request after the post starts a new period.
    clock.advance(100);
    module.willPostNotification(kName, 4);
    clock.advance(2000);
    EXPECT_EQ(posts.size(), 2);
}

TEST_F(CoalescerTest, KeysSeparateNumbersButNotOtherObjects)
{
    EXPECT_EQ(PelmoNotificaitonModule::keyFor(kName, 8), kName + QStringLiteral("-8"));
    EXPECT_EQ(PelmoNotificaitonModule::keyFor(kName, QStringLiteral("x")), kName);
    EXPECT_EQ(PelmoNotificaitonModule::keyFor(kName, QVariant()), kName);

    module.willPostNotification(kName, 4);
    module.willPostNotification(kName, 8);
    module.willPostNotification(kName, QStringLiteral("first"));
    // Text objects are not part of the key, so this request falls under the same bare name as
    // "first" and is absorbed, while 4 and 8 have keys of their own.
    module.willPostNotification(kName, QStringLiteral("second"));
    module.willPostNotification(QString(), 4);
    clock.advance(2000);
    ASSERT_EQ(posts.size(), 3);
    QStringList objects;
    for (const auto &post : posts)
        objects.append(post.second.toString());
    objects.sort();
    EXPECT_EQ(objects, (QStringList{"4", "8", "first"}));
}

}  // namespace

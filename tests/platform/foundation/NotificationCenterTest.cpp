/*
 * Checks how NotificationCenter picks observers for a post, and how it copes with registrations
 * that change during a delivery or on other threads. Observers run inside post(), so the tests can
 * compare what the callbacks recorded as soon as the call returns. Most tests build their own
 * center; the last one uses the shared instance and has to clean up after itself.
 */
#include "foundation/NotificationCenter.h"

#include <QStringList>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

TEST(NotificationCenterTest, DeliversByNameWithObjectAndUserInfo)
{
    NotificationCenter center;
    QStringList seen;
    Notification last;
    center.addObserver(QStringLiteral("a"), [&](const Notification &n) {
        seen << QStringLiteral("a:") + n.name;
        last = n;
    });
    center.addObserver(QStringLiteral("b"), [&](const Notification &n) { seen << QStringLiteral("b:") + n.name; });
    // An empty name observes posts of whatever name. So "a" reaches the first observer and this
    // one, "c" reaches this one alone, and "b" is never posted.
    center.addObserver(QString(), [&](const Notification &n) { seen << QStringLiteral("*:") + n.name; });

    center.post(QStringLiteral("a"), QVariant(7), {{QStringLiteral("k"), QStringLiteral("v")}});
    center.post(QStringLiteral("c"));
    EXPECT_EQ(seen, QStringList({"a:a", "*:a", "*:c"}));
    EXPECT_EQ(last.object.toInt(), 7);
    EXPECT_EQ(last.userInfo.value(QStringLiteral("k")).toString(), QStringLiteral("v"));
}

TEST(NotificationCenterTest, RemovedObserversAreNotCalled)
{
    NotificationCenter center;
    int calls = 0;
    const auto token = center.addObserver(QStringLiteral("n"), [&](const Notification &) { ++calls; });
    // Token 0 is not handed out for a registration, which lets 0 stand for "none".
    EXPECT_NE(token, 0u);
    center.post(QStringLiteral("n"));
    center.removeObserver(token);
    center.removeObserver(token);  // twice is harmless
    center.removeObserver(9999);
    center.post(QStringLiteral("n"));
    EXPECT_EQ(calls, 1);
}

TEST(NotificationCenterTest, RemovalDuringDeliveryIsSafe)
{
    NotificationCenter center;
    QStringList calls;
    NotificationCenter::Token self = 0;
    NotificationCenter::Token later = 0;
    // Captures by reference, because self and later get their values only after this callback has
    // been created.
    self = center.addObserver(QStringLiteral("n"), [&](const Notification &) {
        calls << QStringLiteral("self");
        center.removeObserver(self);   // removes itself
        center.removeObserver(later);  // and one not yet called in this delivery
    });
    center.addObserver(QStringLiteral("n"), [&](const Notification &) {
        calls << QStringLiteral("middle");
        // Observers added during a delivery wait for the next post.
        center.addObserver(QStringLiteral("n"), [&](const Notification &) { calls << QStringLiteral("added"); });
    });
    later = center.addObserver(QStringLiteral("n"), [&](const Notification &) { calls << QStringLiteral("later"); });

    center.post(QStringLiteral("n"));
    // The first observer removed "later" before its turn, so it is skipped although it was
    // registered when the post began.
    EXPECT_EQ(calls, QStringList({"self", "middle"}));
    calls.clear();
    center.post(QStringLiteral("n"));
    // The observer added in the first post now runs. "middle" adds another one here, which has to
    // wait in turn, so "added" appears once.
    EXPECT_EQ(calls, QStringList({"middle", "added"}));
}

TEST(NotificationCenterTest, DeliversOnThePostingThreadAndIsThreadSafe)
{
    NotificationCenter center;
    std::atomic<bool> onPoster{true};
    std::atomic<int> delivered{0};
    // Each thread has its own copy, and the callback reads the copy of the thread it runs on.
    // Posters use 1 to 4, so a delivery on a thread that set no marker would read 0 and fail to
    // match.
    thread_local int postingMarker = 0;
    center.addObserver(QStringLiteral("n"), [&](const Notification &n) {
        if (postingMarker != n.object.toInt())
            onPoster = false;
        ++delivered;
    });
    std::vector<std::thread> threads;
    for (int t = 1; t <= 4; ++t) {
        threads.emplace_back([&, t] {
            postingMarker = t;
            for (int i = 0; i < 200; ++i) {
                // Churn registrations while others post.
                const auto token = center.addObserver(QStringLiteral("other"), [](const Notification &) {});
                center.post(QStringLiteral("n"), QVariant(t));
                center.removeObserver(token);
            }
        });
    }
    for (auto &thread : threads)
        thread.join();
    EXPECT_TRUE(onPoster.load());
    // 4 threads with 200 posts each, and one observer for "n".
    EXPECT_EQ(delivered.load(), 800);
}

TEST(NotificationCenterTest, DefaultCenterIsShared)
{
    EXPECT_EQ(&NotificationCenter::defaultCenter(), &NotificationCenter::defaultCenter());
    int calls = 0;
    const auto token = NotificationCenter::defaultCenter().addObserver(QStringLiteral("shared-test"),
                                                                       [&](const Notification &) { ++calls; });
    NotificationCenter::defaultCenter().post(QStringLiteral("shared-test"));
    // The shared center outlives this test, and the callback refers to the local calls, so it must
    // not stay registered.
    NotificationCenter::defaultCenter().removeObserver(token);
    EXPECT_EQ(calls, 1);
}

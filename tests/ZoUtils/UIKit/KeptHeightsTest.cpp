#include "UIKit/KeptHeights.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

TEST(KeptHeights, MeasuresEachKeyOnceUntilItIsForgotten)
{
    KeptHeights kept(2);
    int measured = 0;
    auto height = [&](const QString &key, double value) {
        return kept.value(key, [&] {
            ++measured;
            return value;
        });
    };
    EXPECT_EQ(height(QStringLiteral("a"), 10), 10);
    EXPECT_EQ(height(QStringLiteral("a"), 99), 10);
    EXPECT_EQ(measured, 1);
    // Over its capacity the store forgets the oldest key, never the answer.
    height(QStringLiteral("b"), 20);
    height(QStringLiteral("c"), 30);
    EXPECT_EQ(height(QStringLiteral("c"), 99), 30);
    EXPECT_EQ(measured, 3);
    kept.clear();
    EXPECT_EQ(height(QStringLiteral("c"), 31), 31);
    EXPECT_EQ(measured, 4);
}

TEST(KeptHeights, TwoThreadsMeasuringTheSameRowsGetTheirHeights)
{
    // Few slots against many keys, so the two threads evict what the other kept.
    KeptHeights kept(50);
    std::atomic<int> wrong = 0;
    auto play = [&](bool reverse) {
        for (int n = 0; n < 20000; ++n) {
            const int i = reverse ? 19999 - n : n;
            const double h = kept.value(QString::number(i % 500), [i] { return double(i % 500); });
            if (h != double(i % 500))
                ++wrong;
        }
    };
    std::thread other(play, true);
    play(false);
    other.join();
    EXPECT_EQ(wrong, 0);
}

#include "TestSupport.h"

#include "foundation/AppFolders.h"

#include <QDir>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

TEST(TestMain, DataRootIsAFreshTemporaryFolder)
{
    const QString root = AppFolders::dataRoot();
    ASSERT_FALSE(root.isEmpty());
    EXPECT_TRUE(QDir(root).exists());
    EXPECT_FALSE(root.startsWith(QDir::homePath() + "/.local"));
    EXPECT_TRUE(root.startsWith(QDir::tempPath()));
    EXPECT_EQ(qgetenv("QTWEBENGINE_DISABLE_SANDBOX"), QByteArray("1"));
}

TEST(WaitUntil, SpinsTheEventLoopUntilThePredicateHolds)
{
    bool fired = false;
    QTimer::singleShot(50, [&] { fired = true; });
    EXPECT_TRUE(waitUntil([&] { return fired; }));

    int calls = 0;
    EXPECT_FALSE(waitUntil([&] { ++calls; return false; }, 50));
    EXPECT_GE(calls, 2);  // asked again at the deadline
}

} // namespace

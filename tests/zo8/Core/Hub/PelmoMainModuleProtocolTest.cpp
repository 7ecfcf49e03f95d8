#include "FakeMainModule.h"

#include <gtest/gtest.h>

TEST(PelmoMainModuleProtocol, LoggedOutValuesWithoutAHub)
{
    ASSERT_EQ(PelmoMainModuleProtocol::mainModule(), nullptr);
    EXPECT_EQ(PelmoMainModuleProtocol::currentMid(), QStringLiteral("0"));
    EXPECT_TRUE(PelmoMainModuleProtocol::currentCoId().isNull());
    EXPECT_TRUE(PelmoMainModuleProtocol::currentKey().isNull());
}

TEST(PelmoMainModuleProtocol, RegisteredHubAnswersUntilItGoes)
{
    {
        FakeMainModule hub;
        hub.login(QStringLiteral("10001"), QStringLiteral("20002"), QStringLiteral("k"));
        EXPECT_EQ(PelmoMainModuleProtocol::mainModule(), &hub);
        EXPECT_EQ(PelmoMainModuleProtocol::currentMid(), QStringLiteral("10001"));
        EXPECT_EQ(PelmoMainModuleProtocol::currentCoId(), QStringLiteral("20002"));
        EXPECT_EQ(PelmoMainModuleProtocol::currentKey(), QStringLiteral("k"));
    }
    // A destroyed hub never stays registered.
    EXPECT_EQ(PelmoMainModuleProtocol::mainModule(), nullptr);
    EXPECT_EQ(PelmoMainModuleProtocol::currentMid(), QStringLiteral("0"));
}

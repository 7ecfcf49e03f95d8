// The whole program against the seeded gateway: lina has the colleague list
// of a company she founded open (1位同事), 张伟 applies to join it and the
// company agrees. With no input from her, the open list takes him in once
// the message that he joined is pulled, and the contacts tab lists him too.

#include "../JoinCompanyE2eWorld.h"


#include "TestSupport.h"

#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using JoinCompanyE2e::kLina;
using JoinCompanyE2e::kZhang;

bool showsRowOf(TableView *table, const QString &name)
{
    for (const QString &row : ScreenTestHelpers::tableRowTexts(table))
        if (row.contains(name))
            return true;
    return false;
}

}  // namespace

TEST(JoinedColleagueWholeProgram, AnAdmittedMemberShowsOnTheOpenColleagueListOfAnotherMember)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    const JoinCompanyE2e::World world = JoinCompanyE2e::install(run);

    const QString coName = QStringLiteral("同事加入测试公司");
    const QString coId = JoinCompanyE2e::found(gateway, kLina, coName).value(QStringLiteral("coId")).toVariant().toString();
    ASSERT_FALSE(coId.isEmpty());

    ASSERT_TRUE(run.logIn(QStringLiteral("lina"), QStringLiteral("lina123")));
    PelmoWindow *window = run.window();
    E2eLaunch::waitForQuiet(gateway);
    ContactViewController *list = JoinCompanyE2e::openColleagueList(window, coId, 1);
    ASSERT_TRUE(list);
    E2eLaunch::waitForQuiet(gateway);
    EXPECT_EQ(list->title(), coName);
    EXPECT_EQ(list->contactCount()->text(), QStringLiteral("1位同事"));
    EXPECT_FALSE(showsRowOf(list->tableView(), QStringLiteral("张伟")));

    // 张伟 applies; the company agrees as lina's 同意 on 新的同事 does.
    ASSERT_EQ(E2eLaunch::asMember(gateway, GatewayCompanies::kCreateOrApply,
                                  {{QStringLiteral("mid"), kZhang}, {QStringLiteral("coId"), coId},
                                   {QStringLiteral("joinReason"), QStringLiteral("我是张伟")}})
                  .value(QStringLiteral("ret"))
                  .toInt(-1),
              0);
    ASSERT_TRUE(JoinCompanyE2e::agree(gateway, world, kLina, coId, kZhang));

    EXPECT_TRUE(waitUntil([&] {
        return list->contactCount()->text() == QStringLiteral("2位同事")
               && showsRowOf(list->tableView(), QStringLiteral("张伟"));
    }, 30000)) << list->contactCount()->text().toStdString() << " "
               << ScreenTestHelpers::tableRowTexts(list->tableView()).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ScreenTestHelpers::topScreen(window), list) << "the list stays where she left it";
    E2eLaunch::waitForQuiet(gateway);
}

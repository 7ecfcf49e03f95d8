// A program of its own, as it leaves a stored login behind.
// The whole program against the seeded gateway: lina founds a company,
// 张伟 applies to join it by its number from the work bench's company list,
// lina agrees, and 张伟 taps 进入佩莫 on the screen the application left
// him on, which logs him in again. His own new login is no login elsewhere:
// he stays logged in, on the main tabs, with the company among his.

#include "../JoinCompanyE2eWorld.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Company/CompanyListViewController.h"
#include "Profession/WorkBench/WorkCurrentCompanyTableViewCell.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "FakeGateway.h"
#include "TestSupport.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

using JoinCompanyE2e::kLina;
using JoinCompanyE2e::kZhang;

LoginUserDataPtr loginUser()
{
    auto *hub = PelmoMainModule::mainModule();
    return hub ? hub->loginUser() : nullptr;
}

// Requests the gateway refused as signed with a session a later login
// replaced and that were not sent again and taken after it ("357 830").
// The member look-up (320) that an answer starts on the transfer thread
// cannot wait for the login's answer there; it is asked again when the
// member is next needed.
std::string refusedAndNotTakenAgain(const FakeGateway &gateway)
{
    const QList<GatewayRequest> all = gateway.requests();
    QStringList lost;
    for (qsizetype i = 0; i < all.size(); ++i) {
        if (!all[i].error.contains(QStringLiteral("replaced")) || all[i].itype == 320)
            continue;
        bool taken = false;
        for (qsizetype j = i + 1; j < all.size() && !taken; ++j)
            taken = all[j].accepted() && all[j].itype == all[i].itype && all[j].endpoint == all[i].endpoint
                    && all[j].value(QStringLiteral("urls")) == all[i].value(QStringLiteral("urls"));
        if (!taken)
            lost << QString::number(all[i].itype);
    }
    return lost.join(QLatin1Char(' ')).toStdString();
}

}  // namespace

TEST(JoinCompanyWholeProgram, EnteringAfterTheApprovalLogsInAgainWithoutBeingForcedOffline)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    const JoinCompanyE2e::World world = JoinCompanyE2e::install(run);
    GatewayCompanies &companies = world.companies;

    // lina founds the company 张伟 will ask to join.
    const QJsonObject company = JoinCompanyE2e::found(gateway, kLina, QStringLiteral("加入测试有限公司"));
    const QString coId = company.value(QStringLiteral("coId")).toVariant().toString();
    const QString coNo = company.value(QStringLiteral("coNo")).toVariant().toString();
    ASSERT_FALSE(coNo.isEmpty());

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    E2eLaunch::waitForQuiet(gateway);

    // 工作 → 切换 → 加入企业, the number, 申请.
    CoCompleteViewController *done = JoinCompanyE2e::applyByNumber(window, coNo);
    ASSERT_TRUE(done);
    ASSERT_EQ(done->type(), 4);
    ASSERT_EQ(companies.membership(kZhang, coId).value(QStringLiteral("status")).toInt(), 2);

    // lina agrees (消息 → 新的同事 → 同意 on her side).
    const qsizetype seenBefore = gateway.requests().size();
    ASSERT_TRUE(JoinCompanyE2e::agree(gateway, world, kLina, coId, kZhang));
    ASSERT_EQ(companies.membership(kZhang, coId).value(QStringLiteral("status")).toInt(), 3);
    // 张伟's client takes what the agreement told him and says so; he
    // stays on the screen the application left him on (取消).
    ASSERT_TRUE(waitUntil([&] {
        AlertView *told = ScreenTestHelpers::visibleAlert(window);
        return told && told->message().contains(QStringLiteral("通过你的申请"));
    }, 20000));
    ASSERT_GT(gateway.requests().size(), seenBefore);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window));

    const QString oldKey = loginUser() ? loginUser()->key : QString();
    ASSERT_FALSE(oldKey.isEmpty());
    auto *enter = qobject_cast<Button *>(ScreenTestHelpers::findButton(done, QStringLiteral("进入佩莫")));
    ASSERT_TRUE(enter);
    QTest::mouseClick(enter, Qt::LeftButton);
    ASSERT_TRUE(waitUntil([&] {
        return qobject_cast<MainViewController *>(window->rootViewController()) != nullptr && loginUser()
               && loginUser()->key != oldKey;
    }, 30000));
    E2eLaunch::waitForQuiet(gateway);

    AlertView *alert = ScreenTestHelpers::visibleAlert(window);
    EXPECT_FALSE(alert && alert->message().contains(QStringLiteral("别处登录"))) << alert->message().toStdString();
    EXPECT_EQ(refusedAndNotTakenAgain(gateway), "");
    ASSERT_TRUE(loginUser());
    EXPECT_EQ(loginUser()->mid, kZhang);
    EXPECT_TRUE(qobject_cast<MainViewController *>(window->rootViewController()));

    // The company is among his on the list.
    WorkCurrentCompanyTableViewCell *header = JoinCompanyE2e::workHeader(window);
    ASSERT_TRUE(header);
    header->switchCorporationAction();
    auto *list = E2eLaunch::waitForTop<CompanyListViewController>(window, 20000);
    ASSERT_TRUE(list);
    EXPECT_TRUE(waitUntil([&] {
        for (const auto &c : list->coInfos())
            if (c->coId() == coId && c->status != CoInfoData::kStatusApplied)
                return true;
        return false;
    }, 20000));
    E2eLaunch::waitForQuiet(gateway);
    EXPECT_EQ(refusedAndNotTakenAgain(gateway), "");
}

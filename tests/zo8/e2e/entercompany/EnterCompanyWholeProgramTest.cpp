// The whole program against the seeded gateway: wangqiang applies to join a
// company lina founded and waits on 申请已提交; lina agrees. The alert that
// tells him so offers 进入企业, and tapping it takes him into that company:
// the screens of the application leave and the 工作 tab shows it, and his
// colleague list of it holds lina and himself.

#include "../JoinCompanyE2eWorld.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kWang = QStringLiteral("10003");

QString sessionCoId()
{
    auto *hub = PelmoMainModule::mainModule();
    return hub && hub->loginUser() ? hub->loginUser()->coId() : QString();
}

}  // namespace

TEST(EnterCompanyWholeProgram, EnteringFromTheApprovalAlertShowsTheCompanyOnTheWorkTab)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    const JoinCompanyE2e::World world = JoinCompanyE2e::install(run);
    const QString coName = QStringLiteral("进入测试有限公司");
    const QJsonObject company = JoinCompanyE2e::found(gateway, JoinCompanyE2e::kLina, coName);
    const QString coId = company.value(QStringLiteral("coId")).toVariant().toString();
    const QString coNo = company.value(QStringLiteral("coNo")).toVariant().toString();
    ASSERT_FALSE(coNo.isEmpty());

    ASSERT_TRUE(run.logIn(QStringLiteral("wangqiang"), QStringLiteral("wang123")));
    PelmoWindow *window = run.window();
    E2eLaunch::waitForQuiet(gateway);
    const QString before = sessionCoId();
    ASSERT_FALSE(before.isEmpty());
    ASSERT_NE(before, coId);
    CoCompleteViewController *done = JoinCompanyE2e::applyByNumber(window, coNo);
    ASSERT_TRUE(done);

    ASSERT_TRUE(JoinCompanyE2e::agree(gateway, world, JoinCompanyE2e::kLina, coId, kWang));
    ASSERT_TRUE(waitUntil([&] {
        AlertView *told = ScreenTestHelpers::visibleAlert(window);
        return told && told->message().contains(QStringLiteral("通过你的申请"));
    }, 20000));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("进入企业"), window));
    ScreenTestHelpers::settle();
    E2eLaunch::waitForQuiet(gateway);
    EXPECT_EQ(sessionCoId(), coId);
    // The application's screens leave: the 工作 tab shows the company.
    EXPECT_TRUE(waitUntil([&] { return qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window)); }, 10000))
        << ScreenTestHelpers::topScreen(window)->metaObject()->className();
    WorkCurrentCompanyTableViewCell *header = JoinCompanyE2e::workHeader(window);
    ASSERT_TRUE(header);
    EXPECT_TRUE(waitUntil([&] { return header->name()->text() == coName; }, 10000)) << header->name()->text().toStdString();

    // His colleague list of it holds lina and himself.
    ContactViewController *list = JoinCompanyE2e::openColleagueList(window, coId, 2);
    ASSERT_TRUE(list);
    EXPECT_EQ(list->contactCount()->text(), QStringLiteral("2位同事"));
    E2eLaunch::waitForQuiet(gateway);
}

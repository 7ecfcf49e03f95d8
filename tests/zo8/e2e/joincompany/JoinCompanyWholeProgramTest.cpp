// A program of its own, as it leaves a stored login behind.
// The whole program against the seeded gateway: lina founds a company,
// 张伟 applies to join it by its number from the work bench's company list,
// lina agrees, and 张伟 taps 进入佩莫 on the screen the application left
// him on, which logs him in again. His own new login is no login elsewhere:
// he stays logged in, on the main tabs, with the company among his.

#include "../ContactsE2eWorld.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Company/CoCompleteViewController.h"
#include "Profession/Company/CoInfoDetailViewController.h"
#include "Profession/Company/CompanyListViewController.h"
#include "Profession/Company/JoinCoViewController.h"
#include "Profession/WorkBench/WorkCurrentCompanyTableViewCell.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "FakeGateway.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/SearchBar.h"
#include "ui/TextField.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kLina = QStringLiteral("10002");
const QString kZhang = QStringLiteral("10001");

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
    run.install<GatewayWorkBench>();
    const ContactsE2e::Answers answers = ContactsE2e::install(run, true);
    GatewayCompanies &companies = *answers.companies;
    GatewayJoinApplications &applications = answers.applications;

    // lina founds the company 张伟 will ask to join.
    const QJsonObject made = E2eLaunch::asMember(gateway, GatewayCompanies::kCreateOrApply,
                                                 {{QStringLiteral("mid"), kLina},
                                                  {QStringLiteral("coName"), QStringLiteral("加入测试有限公司")}});
    const QJsonObject company = made.value(QStringLiteral("object")).toObject();
    const QString coId = company.value(QStringLiteral("coId")).toVariant().toString();
    const QString coNo = company.value(QStringLiteral("coNo")).toVariant().toString();
    ASSERT_FALSE(coNo.isEmpty()) << QJsonDocument(made).toJson().constData();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    E2eLaunch::waitForQuiet(gateway);

    // 工作 → 切换 → 加入企业, the number, 申请.
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    main->setSelectedIndex(2);
    WorkViewController *work = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window));
        return work && work->collectionView()->findChild<WorkCurrentCompanyTableViewCell *>();
    }, 30000));
    work->collectionView()->findChild<WorkCurrentCompanyTableViewCell *>()->switchCorporationAction();
    auto *list = E2eLaunch::waitForTop<CompanyListViewController>(window, 20000);
    ASSERT_TRUE(list);
    ScreenTestHelpers::settle();
    list->btnJoinCompany();
    auto *join = E2eLaunch::waitForTop<JoinCoViewController>(window, 20000);
    ASSERT_TRUE(join);
    join->searchBar()->setText(coNo);
    join->searchBarSearchButtonClicked();
    auto *detail = E2eLaunch::waitForTop<CoInfoDetailViewController>(window, 20000);
    ASSERT_TRUE(detail);
    ASSERT_TRUE(waitUntil([&] { return detail->coInfo() != nullptr; }, 20000));
    detail->btnAddCoinfo();
    ASSERT_TRUE(detail->dialogShown());
    detail->canButt();
    auto *done = E2eLaunch::waitForTop<CoCompleteViewController>(window, 20000);
    ASSERT_TRUE(done);
    ASSERT_EQ(done->type(), 4);
    ASSERT_EQ(companies.membership(kZhang, coId).value(QStringLiteral("status")).toInt(), 2);

    // lina agrees (消息 → 新的同事 → 同意 on her side).
    QString applicationId;
    for (const QJsonValue &v : applications.applications(coId))
        if (v[QStringLiteral("mid")].toVariant().toString() == kZhang)
            applicationId = v[QStringLiteral("id")].toVariant().toString();
    ASSERT_FALSE(applicationId.isEmpty());
    const qsizetype seenBefore = gateway.requests().size();
    const QJsonObject agreed = E2eLaunch::asMember(gateway, GatewayJoinApplications::kDecide,
                                                   {{QStringLiteral("mid"), kLina},
                                                    {QStringLiteral("mCoId"), coId},
                                                    {QStringLiteral("id"), applicationId},
                                                    {QStringLiteral("optype"), QStringLiteral("1")}});
    ASSERT_GE(agreed.value(QStringLiteral("ret")).toInt(-1), 0) << QJsonDocument(agreed).toJson().constData();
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
    main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_TRUE(main);
    main->setSelectedIndex(2);
    ASSERT_TRUE(waitUntil([&] {
        work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window));
        return work && work->collectionView()->findChild<WorkCurrentCompanyTableViewCell *>();
    }, 30000));
    work->collectionView()->findChild<WorkCurrentCompanyTableViewCell *>()->switchCorporationAction();
    list = E2eLaunch::waitForTop<CompanyListViewController>(window, 20000);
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

// The whole program against the seeded gateway: lina has the colleague list
// of a company she founded open (1位同事), 张伟 applies to join it and the
// company agrees. With no input from her, the open list takes him in once
// the message that he joined is pulled, and the contacts tab lists him too.

#include "../E2eLaunch.h"

#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/Screens/ContactViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"

#include "FakeGateway.h"
#include "GatewayCompanies.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayJoinApplications.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kLina = QStringLiteral("10002");
const QString kZhang = QStringLiteral("10001");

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
    GatewayMessages &messages = run.install<GatewayMessages>();
    GatewayContacts &contacts = run.install<GatewayContacts>();
    GatewayContactMessages &contactMessages = run.install<GatewayContactMessages>(contacts, messages);
    GatewayCompanies &companies = run.install<GatewayCompanies>(&contacts, &contactMessages);
    GatewayJoinApplications &applications = run.install<GatewayJoinApplications>(contacts, messages, contactMessages);
    companies.useApplications(applications, contacts);
    E2eLaunch::usePushWakeUp(gateway);

    const QString coName = QStringLiteral("同事加入测试公司");
    const QJsonObject made = E2eLaunch::asMember(gateway, GatewayCompanies::kCreateOrApply,
                                                 {{QStringLiteral("mid"), kLina}, {QStringLiteral("coName"), coName}});
    const QString coId = made.value(QStringLiteral("object"))[QStringLiteral("coId")].toVariant().toString();
    ASSERT_FALSE(coId.isEmpty());

    ASSERT_TRUE(run.logIn(QStringLiteral("lina"), QStringLiteral("lina123")));
    PelmoWindow *window = run.window();
    window->activateWindow();
    run.mainTabs()->tapTab(1);
    FriendContactsViewController *tab = nullptr;
    int at = -1;
    ASSERT_TRUE(waitUntil([&] {
        tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        if (!tab)
            return false;
        const auto companiesShown = tab->coInfos();
        for (int i = 0; i < companiesShown.size(); ++i)
            if (companiesShown.at(i)->coId() == coId)
                at = i;
        return at >= 0;
    }, 30000));
    E2eLaunch::waitForQuiet(gateway);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(tab->tableView(), IndexPath{1, at}));
    ContactViewController *list = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<ContactViewController *>(ScreenTestHelpers::topScreen(window));
        return list && list->contacts().size() == 1;
    }, 20000));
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
    QString applicationId;
    for (const QJsonValue &v : applications.applications(coId))
        if (v[QStringLiteral("mid")].toVariant().toString() == kZhang)
            applicationId = v[QStringLiteral("id")].toVariant().toString();
    ASSERT_FALSE(applicationId.isEmpty());
    const QJsonObject agreed = E2eLaunch::asMember(gateway, GatewayJoinApplications::kDecide,
                                                   {{QStringLiteral("mid"), kLina},
                                                    {QStringLiteral("mCoId"), coId},
                                                    {QStringLiteral("id"), applicationId},
                                                    {QStringLiteral("optype"), QStringLiteral("1")}});
    ASSERT_GE(agreed.value(QStringLiteral("ret")).toInt(-1), 0);

    EXPECT_TRUE(waitUntil([&] {
        return list->contactCount()->text() == QStringLiteral("2位同事")
               && showsRowOf(list->tableView(), QStringLiteral("张伟"));
    }, 30000)) << list->contactCount()->text().toStdString() << " "
               << ScreenTestHelpers::tableRowTexts(list->tableView()).join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(ScreenTestHelpers::topScreen(window), list) << "the list stays where she left it";
    E2eLaunch::waitForQuiet(gateway);
}

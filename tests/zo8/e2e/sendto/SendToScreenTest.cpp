// The whole program against the seeded world: the send-to screen opened on
// its own follows the member's conversations while it is open.

#include "../E2eLaunch.h"

#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Share/Picker/ExteriorShareRootViewController.h"

#include "FakeGateway.h"
#include "GatewayChat.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

// The send-to screen opened on its own, as the window's root: a colleague's
// messages that come while it is open reach his recent row with no input,
// and a search typed on the screen stays with its rows.
TEST(SendToE2e, AColleaguesMessagesReachTheOpenScreenWithItsSearchKept)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    // The colleagues too: a row is found by its partner's name.
    ASSERT_TRUE(run.startMessaging());
    run.install<GatewayChat>(run.messages());

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    const QString me = QStringLiteral("10001");
    const QString lina = QStringLiteral("10002");
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    ASSERT_TRUE(waitUntil(
        [&] {
            return db->searchSingle<PelmoMsgGroupData>(
                       QVRDBWhere(QStringLiteral("userMid=? and dataType=1 and friendId=?"), {me, lina}))
                != nullptr;
        },
        40000));
    E2eLaunch::waitForQuiet(gateway);

    PelmoWindow *window = run.window();
    auto *picker = qobject_cast<ExteriorShareRootViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(ExteriorShareRootViewController::kIdentifier));
    ASSERT_TRUE(picker);
    auto item = std::make_shared<TalkData>();
    item->contentType = 0;
    item->content = QStringLiteral("转给你");
    picker->setProperty("sendTalkData", QVariant::fromValue<QVRJsonModelPtr>(item));
    window->setRootViewController(new BaseNavViewController(picker));
    ScreenTestHelpers::settle();
    ASSERT_EQ(ScreenTestHelpers::topScreen(window), picker);

    const auto rowsShowing = [&](const QString &text) {
        for (const QString &row : ScreenTestHelpers::tableRowTexts(picker->tableView()))
            if (row.contains(text))
                return true;
        return false;
    };
    const auto linaSays = [&](const QString &text) {
        const QString content = QString::fromUtf8(
            QJsonDocument(QJsonObject{{"type", "0"},
                                      {"content", text},
                                      {"time", QString::number(QDateTime::currentMSecsSinceEpoch())}})
                .toJson(QJsonDocument::Compact));
        return E2eLaunch::asMember(gateway, 601, {{"mid", lina}, {"toMan", me}, {"content", content}})
            .value(QStringLiteral("ret"))
            .toInt(-1);
    };

    const QString first = QStringLiteral("报表我看过了，没问题");
    ASSERT_FALSE(rowsShowing(first));
    ASSERT_EQ(linaSays(first), 0);
    EXPECT_TRUE(waitUntil([&] { return rowsShowing(first); }, 20000))
        << ScreenTestHelpers::tableRowTexts(picker->tableView()).join(QLatin1Char('|')).toStdString();

    // A search typed on the screen: the next message shows among its rows,
    // and the search stays.
    QWidget *field = ScreenTestHelpers::findTextInput(picker->searchBar(), QStringLiteral("搜索"));
    ASSERT_TRUE(field);
    ASSERT_TRUE(ScreenTestHelpers::typeText(field, QStringLiteral("李娜")));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(picker->searching());
    ASSERT_EQ(picker->searchDatas.size(), 1);
    const QString second = QStringLiteral("明天上午九点见");
    ASSERT_EQ(linaSays(second), 0);
    EXPECT_TRUE(waitUntil([&] { return rowsShowing(second); }, 20000))
        << ScreenTestHelpers::tableRowTexts(picker->tableView()).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(picker->searching());
    EXPECT_EQ(picker->searchBar()->text(), QStringLiteral("李娜"));
    EXPECT_EQ(ScreenTestHelpers::tableRowTexts(picker->tableView()).size(), 1);
    E2eLaunch::waitForQuiet(gateway);
    NetworkUtil::setStatusOverride({});
}

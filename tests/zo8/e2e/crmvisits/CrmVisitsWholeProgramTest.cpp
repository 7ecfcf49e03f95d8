// A program of its own, as it leaves a stored login behind.
// The whole program against the seeded world: a colleague's record made
// through the control route, and the schedule's reply and like, reach the
// "客户" conversation row, which opens the CRM message list with them.
// With ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/CRM/Visit/Screens/CRMMsgGroupViewController.h"
#include "Profession/Home/PelmoConversationOpening.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayCrm.h"
#include "GatewayCrmVisits.h"
#include "GatewayMessages.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

// Follows CRM messages from the gateway to the screen: a record is posted as another member, the
// program stores the resulting messages in its database, the conversation row counts them and the
// opened list shows them. Only the database step is polled; the row and the list are read once, so
// they depend on that wait having passed. The lower bounds leave room for further messages from
// the schedule.
TEST(CrmVisitsWholeProgram, RecordsRepliesAndLikesReachTheClientsRow)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    // Installed before the visits part, which takes both the messages and the clients by
    // reference.
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayWorkBench>();
    GatewayCrm &crm = run.install<GatewayCrm>();
    run.install<GatewayCrmVisits>(crm, messages);
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();

    QString clientId;
    for (const QJsonObject &c : crm.clients())
        if (clientId.isEmpty() && c.value("mids").toString().split(',').contains(QStringLiteral("10001")))
            clientId = c.value("customerId").toString();
    // Speaks to the gateway directly, past the program, as member 10003. The answer's ret is 0 on
    // success, and its msgId is the key for finding this record's message in the database.
    const QJsonObject made = E2eLaunch::postControl(
        gateway, QStringLiteral("crm"),
        {{"from", "10003"}, {"action", "record"}, {"customerId", clientId}, {"content", "控制台新建的拜访记录"}});
    ASSERT_EQ(made.value("ret").toInt(), 0) << qPrintable(made.value("msg").toString());
    const QString msgId = made.value("msgId").toString();

    // The record's two copies, and the schedule's reply and like on his own record.
    QVRDBHelper *db = QVRDBHelper::shareDBHelper();
    // Four is the sum of two copies, one reply and one like. At least four is asked, as more may
    // arrive while polling, and a timeout prints the number reached.
    ASSERT_TRUE(waitUntil([&] {
        return db->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("msgType=?"), {23})) >= 4;
    }, 60000)) << db->rowCount<PelmoMsgReceivedModel>(QVRDBWhere(QStringLiteral("msgType=?"), {23}));
    // Although the record comes in two copies, only one stored message may carry this identifier.
    EXPECT_EQ(db->rowCount(QVRRecordClass::of<PelmoMsgReceivedModel>(),
                           QVRDBWhere(QStringLiteral("belongId=?"), {msgId})),
              1);

    auto row = db->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {QStringLiteral("10001"), 11}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->title, QStringLiteral("客户"));
    // Has to come before the read below, so that the count is worked out from the messages stored
    // by now.
    row->calculateUnReadCount();
    EXPECT_GE(row->unReadCount, 3);

    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_TRUE(main);
    // Selects the first tab before its navigation stack is fetched, since that stack is where the
    // conversation opens.
    main->setSelectedIndex(0);
    auto *stack = qobject_cast<NavigationController *>(main->selectedViewController());
    ASSERT_TRUE(stack);
    PelmoConversationOpening opening;
    opening.nav = stack;
    // The cast also checks the choice of screen: a row opened as any other kind gives null.
    auto *list = qobject_cast<CRMMsgGroupViewController *>(opening.open(row));
    ASSERT_TRUE(list);
    ScreenTestHelpers::settle();
    ASSERT_GE(list->datas().size(), 3);
    EXPECT_EQ(list->tableView()->numberOfRowsInSection(0), list->datas().size());
    // Newest first, compared as numbers and pair by pair from the second entry. Equal times pass,
    // so messages made in the same moment may stand in either order.
    for (int i = 1; i < list->datas().size(); ++i)
        EXPECT_GE(list->datas().at(i - 1)->gmtCreate.toLongLong(), list->datas().at(i)->gmtCreate.toLongLong());
    // Gives the opened list time to finish drawing before the picture is taken.
    QTest::qWait(600);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("crm-messages"));
    E2eLaunch::waitForQuiet(gateway);
}

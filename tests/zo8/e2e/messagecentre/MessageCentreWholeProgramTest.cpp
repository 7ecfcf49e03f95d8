// A program of its own, as it leaves a stored login behind.
// The whole program against the seeded world: the timeline's external
// messages reach the client, the message-centre row counts them and the
// message centre lists them; the service's own page opens with the ticket
// of 364. With ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Public/BrowseViewController.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayMessages.h"
#include "GatewayWeb.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
void save(QWidget *window, const QString &name)
{
    QTest::qWait(600);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

QList<std::shared_ptr<PelmoMsgReceivedModel>> centreMessages(const PelmoMsgGroupData &row)
{
    const auto where = row.whereForDataType();
    return where ? QVRDBHelper::shareDBHelper()->search<PelmoMsgReceivedModel>(*where, QStringLiteral("gmtCreate+0 desc"))
                 : QList<std::shared_ptr<PelmoMsgReceivedModel>>();
}
}

TEST(MessageCentreWholeProgram, TimelineMessagesReachTheMessageCentre)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    run.install<GatewayMessages>();
    run.install<GatewayWeb>();
    run.install<GatewayWorkBench>();
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();

    // The three external messages of the timeline (the last 22 s after the first pull).
    const auto externals = [] {
        return QVRDBHelper::shareDBHelper()->rowCount<PelmoMsgReceivedModel>(
            QVRDBWhere(QStringLiteral("msgType=? and couldInterMsgCenter=?"), {14, 1}));
    };
    ASSERT_TRUE(waitUntil([&] { return externals() >= 3; }, 60000)) << externals();

    // The conversation tab makes the built-in rows and recounts them.
    PelmoMsgGroupData::createModel();
    auto row = QVRDBHelper::shareDBHelper()->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {QStringLiteral("10001"), 7}));
    ASSERT_TRUE(row);
    row->calculateUnReadCount();
    EXPECT_GE(row->unReadCount, 3);
    const auto rows = centreMessages(*row);
    ASSERT_GE(rows.size(), 3);
    // The preview is the newest message's text and the row takes its time.
    EXPECT_EQ(row->currentTime, rows.first()->gmtCreate);
    QStringList alerts;
    for (const auto &m : rows)
        if (m->gmtCreate == rows.first()->gmtCreate)
            alerts.append(m->alert());
    EXPECT_TRUE(alerts.contains(row->lastMessage)) << qPrintable(row->lastMessage);
    auto *centre = qobject_cast<PelmoMessageViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PelmoMessageViewController")));
    ASSERT_TRUE(centre);
    centre->setDatas(rows);
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_TRUE(main);
    auto *stack = qobject_cast<NavigationController *>(main->selectedViewController());
    ASSERT_TRUE(stack);
    stack->pushViewController(centre, false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(centre->tableView()->numberOfRowsInSection(0), rows.size());
    save(window, QStringLiteral("message-centre"));

    // The maintenance notice points at the service's own page: it opens
    // with the ticket.
    int notice = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i)->warn_content.startsWith(QStringLiteral("系统通知")))
            notice = i;
    ASSERT_GE(notice, 0);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(centre->tableView(), {0, notice}));
    BrowseViewController *browser = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        browser = qobject_cast<BrowseViewController *>(ScreenTestHelpers::topScreen(window));
        return browser != nullptr;
    }, 20000));
    EXPECT_TRUE(browser->url().endsWith(QStringLiteral("/web/notice.html?ticket=demo-ticket-1"))) << qPrintable(browser->url());
    QTest::qWait(2500);
    save(window, QStringLiteral("message-centre-notice"));
}

// The whole program: wallet notices for zhangwei (the test's own) arrive, the entry
// "我的钱包" opens the notice list; the chat with 李娜 opens its details,
// background picker and history search, and the general settings open the
// chat settings. Screenshots with ZO_E2E_SCREENSHOT_DIR.

#include "../E2eLaunch.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Profession/Chat/Settings/ChatSettingsViewController.h"
#include "Profession/Chat/Settings/TalkBackgroundViewController.h"
#include "Profession/Chat/Settings/TalkDetailViewController.h"
#include "Profession/Chat/Settings/TalkSearchViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Wallet/Model/WalletRefundData.h"
#include "Profession/Wallet/Screens/WalletNewMsgViewController.h"

#include "GatewayAccount.h"
#include "GatewayChat.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayWallet.h"
#include "SourceTree.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/BarButtonItem.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"

#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QTest>

// Takes the program through the wallet notices and then through the screens around a chat, using a
// single navigation stack from beginning to end. The notices are put into the gateway's timeline
// before login and are followed from the local database to the conversation row and on to the
// notice list. The chat screens are partly reached through their own controls and partly created
// by identifier, given their partner as a property and pushed. Each of them is left again in
// reverse order, since the next step expects the screen below it on top.
TEST(WalletWholeProgram, NoticesListAndTheChatSideScreensOpen)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    run.install<GatewayChat>(messages);
    // The seeded world has no wallet notices: the test brings its own.
    QFile noticeFile(sourceFile(QStringLiteral("tests/zo8/e2e/wallet/wallet-notices.json")));
    ASSERT_TRUE(noticeFile.open(QIODevice::ReadOnly));
    // Stands before the login so that the notices are already waiting when the client first asks
    // for messages. The current time is passed along as the base for the notices.
    messages.addTimeline(
        GatewayWallet::notices(QJsonDocument::fromJson(noticeFile.readAll()).object(), QDateTime::currentMSecsSinceEpoch()));
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    const QString me = QStringLiteral("10001");
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    // Five notices, two of one withdrawal: four records.
    ASSERT_TRUE(waitUntil(
        [&] { return db->rowCount<WalletRefundData>(QVRDBWhere(QStringLiteral("userMid=?"), {me})) == 4; }, 60000));

    // Goes down from the window to the tab controller, the selected tab's navigation stack and the
    // conversation list on top of it. A failed cast gives null, so each level is asserted before
    // the next one is read.
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_TRUE(main);
    auto *stack = qobject_cast<NavigationController *>(main->selectedViewController());
    ASSERT_TRUE(stack);
    auto *list = qobject_cast<PelmoViewController *>(stack->topViewController());
    ASSERT_TRUE(list);
    int walletRow = -1;
    // The records in the database do not prove that the conversation list shows them yet, so the
    // row is polled for separately. Its index is not fixed and is found by the row's type.
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto rows = list->datas();
            for (int i = 0; i < rows.size(); ++i) {
                if (rows.at(i)->dataType == PelmoMsgGroupData::kTypeWallet)
                    walletRow = i;
            }
            return walletRow >= 0;
        },
        20000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("wallet-entry"));
    // Brings the row into view first, as other conversations may have pushed it outside the
    // visible part.
    list->tableView()->scrollToRow({0, walletRow});
    ScreenTestHelpers::tapRow(list->tableView(), {0, walletRow});
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<WalletNewMsgViewController *>(stack->topViewController()); }, 10000));
    auto *notices = qobject_cast<WalletNewMsgViewController *>(stack->topViewController());
    ASSERT_TRUE(waitUntil([&] { return notices->datas.size() == 4; }, 10000));
    // Fixes the order as well as the content: this trade number has to be in the last place.
    EXPECT_EQ(notices->datas.last()->tradeno, QStringLiteral("R202612170003"));
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("wallet-notices"));
    // Moves to the upper end of the list so that the second picture shows its first rows.
    notices->tableView()->setContentOffsetY(0);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("wallet-notices-top"));
    stack->popViewController(false);
    ScreenTestHelpers::settle();

    // The chat with 李娜: its details button opens the details.
    auto *talk = qobject_cast<TalkViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(TalkViewController::kIdentifier));
    ASSERT_TRUE(talk);
    // The partner is handed over as a property before the push, so the chat knows whom it belongs
    // to when it appears.
    talk->setProperty("mid", QStringLiteral("10002"));
    stack->pushViewController(talk, false);
    ScreenTestHelpers::settle();
    // The button is asserted first because the next line triggers it through the pointer.
    ASSERT_TRUE(talk->navigationItem()->rightBarButtonItem());
    talk->navigationItem()->rightBarButtonItem()->trigger();
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<TalkDetailViewController *>(stack->topViewController()); }, 10000));
    auto *details = qobject_cast<TalkDetailViewController *>(stack->topViewController());
    // The switch may not exist yet when the screen comes up, so the wait covers both its creation
    // and its being on.
    ASSERT_TRUE(waitUntil([&] { return details->switchSound() && details->switchSound()->isChecked(); }, 10000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("chat-details"));

    auto *picker = qobject_cast<TalkBackgroundViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(TalkBackgroundViewController::kIdentifier));
    ASSERT_TRUE(picker);
    // This screen takes the partner under the name friendMid, whereas the chat above takes it as
    // mid. A property set under another name would raise no error, as QObject accepts it as a
    // dynamic property.
    picker->setProperty("friendMid", QStringLiteral("10002"));
    stack->pushViewController(picker, false);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("chat-background-picker"));
    // Uncovers the chat details again, on which the search screen is pushed next.
    stack->popViewController(false);
    ScreenTestHelpers::settle();

    auto *search = qobject_cast<TalkSearchViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(TalkSearchViewController::kIdentifier));
    ASSERT_TRUE(search);
    search->setProperty("friendMid", QStringLiteral("10002"));
    stack->pushViewController(search, false);
    ScreenTestHelpers::settle();
    search->searchBar()->setText(QStringLiteral("发"));
    search->searchBarSearchButtonClicked();
    // The flag tells a finished search from one still running; an empty result list alone could
    // mean either.
    ASSERT_TRUE(waitUntil([&] { return search->searchComplete; }, 10000));
    EXPECT_EQ(search->datas.size(), 2);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("chat-history-search"));
    stack->popViewController(false);
    // With the search gone, the details and then the chat are closed through their own back
    // actions. The order matters, because each one has to be the top screen when it goes back.
    details->backAction();
    ScreenTestHelpers::settle();
    talk->backAction();
    ScreenTestHelpers::settle();

    // The general settings' chat-background row opens the chat settings.
    ViewController *general =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("SettingGeneralViewController"));
    ASSERT_TRUE(general);
    stack->pushViewController(general, false);
    ScreenTestHelpers::settle();
    // Section 0, row 1 is the second row of the table. It is tapped by position, so a change in
    // the order of the settings has to be followed here.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(ScreenTestHelpers::findTable(general), {0, 1}));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<ChatSettingsViewController *>(stack->topViewController()); }, 10000));
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("chat-settings"));
    E2eLaunch::waitForQuiet(gateway);
    // The override is set through a static call and is not tied to the run object, so it is reset
    // with an empty value at the end.
    NetworkUtil::setStatusOverride({});
}

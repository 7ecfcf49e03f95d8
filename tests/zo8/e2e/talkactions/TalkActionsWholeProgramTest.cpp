// The whole program: in the conversation with 王强 an own message is
// withdrawn, a received one deleted and a failed one resent; then the
// server history opens from the chat and pages both ways.

#include "../ChatE2eWorld.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Chat/History/TalkRemoteHistoryViewController.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"

#include "GatewayAccount.h"
#include "GatewayChat.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QTest>

namespace {

// Returns the first message whose content equals the text exactly, or null when none does, so
// callers assert the result before using it. What comes back refers to the message in the chat's
// own list, which lets the test keep it and watch its status or type change later.
KDTalkTableCellDelegate::Message find(const TalkViewController *talk, const QString &content)
{
    for (const auto &m : talk->chatArray)
        if (m->content == content)
            return m;
    return nullptr;
}

}  // namespace

// Takes the chat through its message actions first and opens the server history last, because the
// final checks look there for what the actions left: the withdrawn message as a notice and the
// resent one as the newest entry. Each sent message is looked up once by its text, then the same
// object is polled as its state changes. The network override is switched to offline and back to
// online around the failing send.
TEST(TalkActionsWholeProgram, WithdrawDeleteResendThenTheServerHistoryBothWays)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(ChatE2e::logIn(run));
    PelmoWindow *window = run.window();

    // The conversation must be in the local store before the chat opens; the wait after the push
    // expects the same seven messages on the screen.
    ASSERT_TRUE(ChatE2e::storedWithWang(7));

    auto *talk = qobject_cast<TalkViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(TalkViewController::kIdentifier));
    ASSERT_TRUE(talk);
    // The partner is set by property before the push, so the screen already knows whose
    // conversation to load when it appears.
    talk->setProperty("mid", ChatE2e::kWang);
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_TRUE(main);
    auto *stack = qobject_cast<NavigationController *>(main->selectedViewController());
    ASSERT_TRUE(stack);
    stack->pushViewController(talk, false);
    ASSERT_TRUE(waitUntil([&] { return talk->chatArray.size() >= 7; }, 10000));

    // Withdraw an own message.
    talk->sendTextMassage(QStringLiteral("这条发错了"));
    auto wrong = find(talk, QStringLiteral("这条发错了"));
    ASSERT_TRUE(wrong);
    // The withdrawal waits until the message counts as sent, so it acts on one that has gone out.
    ASSERT_TRUE(waitUntil([&] { return wrong->dataStatu == PelmoIMModel::StatuDone; }, 20000));
    talk->talkTableCellChehuiAction(nullptr, wrong);
    // The message is not removed: the same object changes its type to a display line.
    ASSERT_TRUE(waitUntil([&] { return wrong->contentType == PelmoIMModel::DisplayText; }, 20000));

    // Delete a received one.
    const auto received = find(talk, QStringLiteral("报表我看过了，没问题"));
    ASSERT_TRUE(received);
    const qsizetype before = talk->chatArray.size();
    talk->talkTableCellDeleteAction(nullptr, received);
    // The deletion shows in the list at once, with no wait: from 8 messages it must be down to 7
    // when the call returns.
    EXPECT_EQ(talk->chatArray.size(), before - 1);

    // Resend one that failed offline.
    NetworkUtil::setStatusOverride([] { return false; });
    talk->sendTextMassage(QStringLiteral("网络断了也要发"));
    auto failed = find(talk, QStringLiteral("网络断了也要发"));
    ASSERT_TRUE(failed);
    ASSERT_TRUE(waitUntil([&] { return failed->dataStatu == PelmoIMModel::StatuFailed; }, 20000));
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("talk-actions-failed"));
    // Forces the online state instead of dropping the override, and does so before the retry,
    // which would otherwise still meet the offline answer.
    NetworkUtil::setStatusOverride([] { return true; });
    talk->talkTableCellSendRetry(nullptr, failed);
    // The retry reuses the failed message, so its own status must move from failed to done.
    ASSERT_TRUE(waitUntil([&] { return failed->dataStatu == PelmoIMModel::StatuDone; }, 20000));
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("talk-actions-done"));

    // The server history before the first shown message: the archive's newest page.
    talk->lookRemoteHistoryRecords();
    ScreenTestHelpers::settle();
    auto *history = qobject_cast<TalkRemoteHistoryViewController *>(stack->topViewController());
    ASSERT_TRUE(history);
    ASSERT_TRUE(waitUntil([&] { return history->chatArray.size() >= 20; }, 20000));
    EXPECT_EQ(history->title(), QStringLiteral("王强"));
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("talk-history-first"));
    // The size is kept before loading at the head, as the wait below only asks for growth: with 20
    // messages first, 21 are enough.
    const qsizetype first = history->chatArray.size();
    history->refreshControlBeginLoad(history->headView());
    ASSERT_TRUE(waitUntil([&] { return history->chatArray.size() > first; }, 20000));
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("talk-history-earlier"));
    // Later: the messages sent above, the withdrawn one as its line.
    ASSERT_TRUE(waitUntil([&] { return !history->footView()->loading(); }, 20000));
    // Passing the foot view instead of the head view asks for later messages. The wait above makes
    // sure no foot load is still running when this one starts.
    history->refreshControlBeginLoad(history->footView());
    ASSERT_TRUE(waitUntil([&] {
        // last() needs a non-empty list, which the earlier wait for 20 messages ensures. The
        // resent text was the final one sent, so its arrival at the end means the later pages have
        // caught up.
        const auto &last = history->chatArray.last();
        return last->content == QStringLiteral("网络断了也要发");
    }, 20000));
    bool withdrawnShown = false;
    for (const auto &m : history->chatArray)
        withdrawnShown = withdrawnShown || m->content == QStringLiteral("撤回了一条消息");
    EXPECT_TRUE(withdrawnShown);
    // Rows count from 0, so 41 messages give row 40. The size is a qsizetype and is cast because
    // braces do not allow narrowing to int.
    history->tableView()->scrollToRow(IndexPath{0, int(history->chatArray.size()) - 1}, TableView::ScrollPosition::Bottom, false);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("talk-history-later"));

    // The screens are left in the reverse order of opening, the history first and then the chat
    // beneath it.
    history->backAction();
    ScreenTestHelpers::settle();
    talk->backAction();
    ScreenTestHelpers::settle();
    E2eLaunch::waitForQuiet(gateway);
    // Drops the forced online state, which was set through a static call and would otherwise
    // outlast this test.
    NetworkUtil::setStatusOverride({});
}

// The whole program forwarding a chat message to a discussion that has no
// conversation yet: after the send and the echo of it pulled back, the
// discussion leads the sender's conversation list, as shown and as stored
// for the next start.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Profession/Chat/Cells/KDTalkTableViewCell.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Profession/Discuss/List/DiscussViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Share/Picker/ExteriorShareRootViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayChat.h"
#include "GatewayContacts.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionDelivery.h"
#include "GatewayDiscussionList.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/AlertView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

// The row showing `text`, -1 when none is shown.
int shownRow(TableView *table, const QString &text)
{
    // Callers hand the index straight to tapRow as a row of section 0, so it has to count rows the
    // way the table does.
    const QStringList rows = ScreenTestHelpers::tableRowTexts(table);
    // A row's text can hold more than the wanted words, so a substring is enough; with several
    // matches the topmost wins.
    for (int i = 0; i < rows.size(); ++i)
        if (rows.at(i).contains(text))
            return i;
    return -1;
}

}  // namespace

// The forwarded line is followed through three places in turn: the gateway's own record of the
// discussion, the rows the list shows, and the stored conversation row. A failure therefore tells
// which stage lost it.
TEST(ForwardToMeetingE2e, ItsConversationLeadsTheSendersListAlsoAfterTheEcho)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    // Chat and discussion are both built on this one object, so the inbox checked after the send
    // is the same one the discussion's deliveries go through.
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayChat>(messages);
    run.install<GatewayContacts>();
    GatewayDiscussion &discussion = run.install<GatewayDiscussion>(messages);
    run.install<GatewayDiscussionList>(discussion);
    // The delivery object is a temporary that is gone after this statement; the test relies on
    // what install() leaves behind in the gateway.
    ASSERT_GT(GatewayDiscussionDelivery(gateway, discussion, messages).install(), 0);
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_TRUE(main);
    // The wait below looks at the top screen only, so the conversation tab has to be in front or
    // its list would never be found.
    main->setSelectedIndex(0);
    const QString me = QStringLiteral("10001");
    const QString release = QStringLiteral("30112");  // a discussion with no conversation yet
    const QString line = QStringLiteral("下午的会议改到三点");
    PelmoViewController *list = nullptr;
    // The screen can be up before its rows have arrived, so both are awaited together. The pointer
    // is kept: the way back at the end is finished only when this very screen is on top again.
    ASSERT_TRUE(waitUntil(
        [&] {
            list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
            return list && shownRow(list->tableView(), line) >= 0;
        },
        60000));

    // Her line, held, forwarded to a discussion picked from the list.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), {0, shownRow(list->tableView(), line)}));
    TalkViewController *talk = nullptr;
    KDTalkTableViewCell *bubble = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            talk = qobject_cast<TalkViewController *>(ScreenTestHelpers::topScreen(window));
            if (!talk)
                return false;
            // Cells without talk data are skipped before their content is read. The loop does not
            // stop at a match, so if the line is visible twice the last cell is the one held.
            for (TableViewCell *cell : talk->tableView()->visibleCells())
                if (auto *row = qobject_cast<KDTalkTableViewCell *>(cell); row && row->talkData()
                    && row->talkData()->content == line)
                    bubble = row;
            return bubble != nullptr;
        },
        10000));
    QWindow *screen = window->windowHandle();
    ASSERT_TRUE(screen);
    // Events sent to a QWindow use its own coordinates, hence the mapping up to the top-level
    // widget. A 200x40 bubble at (60, 300) in the window has its centre at (99, 19), which gives
    // (159, 319).
    const QPoint at = bubble->backView()->mapTo(window, bubble->backView()->rect().center());
    QTest::mousePress(screen, Qt::LeftButton, {}, at);
    // qWait keeps the event loop running while the button is down, so a long-press timer can fire;
    // a plain sleep would block it.
    QTest::qWait(900);
    QTest::mouseRelease(screen, Qt::LeftButton, {}, at);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("转发"), window));
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<ExteriorShareRootViewController *>(ScreenTestHelpers::topScreen(window)); }, 5000));
    TableView *targets = ScreenTestHelpers::topScreen(window)->findChild<TableView *>();
    ASSERT_TRUE(targets);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(targets, {0, shownRow(targets, QStringLiteral("选择会议"))}));
    DiscussViewController *meetings = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            // Waiting for the row as well as the screen keeps the tap below from being given -1.
            meetings = qobject_cast<DiscussViewController *>(ScreenTestHelpers::topScreen(window));
            return meetings && shownRow(meetings->tableView(), QStringLiteral("版本发布 12")) >= 0;
        },
        10000));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(meetings->tableView(), {0, shownRow(meetings->tableView(), QStringLiteral("版本发布 12"))}));
    // Picking the discussion only brings up a question; the message is expected at the gateway
    // after it is confirmed.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleAlert(window) != nullptr; }, 10000));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window));

    // Sent, and its echo pulled back from the server.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const QJsonObject &m : discussion.messages(release))
                if (m.value(QStringLiteral("content")).toString() == line)
                    return true;
            return false;
        },
        20000));
    // This has to follow the wait above: before the send arrives the inbox may be empty simply
    // because no echo has been queued yet.
    ASSERT_TRUE(waitUntil([&] { return messages.inbox(me).isEmpty(); }, 20000));
    // An empty inbox is the gateway's view. The pause gives the client time to store the echo and
    // update its list, which is the moment the order could go wrong.
    QTest::qWait(1000);
    ScreenTestHelpers::settle();

    // Back on the list, as a restart reads it: the discussion comes first.
    for (int i = 0; i < 6 && ScreenTestHelpers::topScreen(window) != list; ++i) {
        // Each pass leaves one screen, six at most. The navigation bar's back is tried first, and
        // the "返回" button only if there is no bar or its back did not work. ADD_FAILURE does not
        // end the test, so later passes still run and name the screen they are stuck on.
        ViewController *top = ScreenTestHelpers::topScreen(window);
        NavigationController *nav = top->navigationController();
        if (!(nav && ScreenTestHelpers::pressBack(nav)) && !ScreenTestHelpers::pressButton(nav ? static_cast<QWidget *>(nav) : top, QStringLiteral("返回")))
            ADD_FAILURE() << "no way back from " << top->metaObject()->className();
        QTest::qWait(500);
        ScreenTestHelpers::settle();
    }
    // Leaving the tab and returning makes the list appear anew before its rows are read.
    main->setSelectedIndex(1);
    ScreenTestHelpers::settle();
    main->setSelectedIndex(0);
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == list; }, 5000));
    const QStringList shown = ScreenTestHelpers::tableRowTexts(list->tableView());
    // first() on an empty list is undefined, so emptiness has to end the test here.
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.first().contains(QStringLiteral("版本发布 12"))) << qPrintable(shown.join(QLatin1Char('\n')));
    // The "+0" makes the database compare sortIndex as a number: as text "9" would come before
    // "10" in descending order. Equal indexes fall back to the later currentTime, and only the
    // leading row is fetched.
    const auto stored = PelmoMainModule::mainModule()->dbModule()->search<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=?"), {me}), QStringLiteral("sortIndex+0 desc,currentTime desc"), 0, 1);
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first()->entityId, release);
    E2eLaunch::waitForQuiet(gateway);
    // The override is set through a static call and would carry over into later tests of the same
    // process, so it is cleared once the traffic has ended.
    NetworkUtil::setStatusOverride({});
}

// A program of its own, as it leaves a stored login behind.
// The whole program against the seeded world: a post, a reply and a praise
// made through the gateway's control reach zhangwei as colleague-circle
// messages, the work bench's circle entry counts them and the message
// centre lists them. With ZO_E2E_SCREENSHOT_DIR set, the screens are saved.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Company/PelmoModulePlugData.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/Message/MessageCentre/PelmoMessageViewController.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Weibo/Model/WeiboData.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayColleagueCircle.h"
#include "GatewayMessages.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
// Logs a user in against a fake gateway, injects colleague-circle events from other accounts and
// follows them into the local database and on to the unread count and the message list. The events
// are posted after login, and the database is then polled until their rows arrive, so the later
// checks start from a store that already holds them. The same query feeds the polling and the
// list, which makes the store the link between delivery and display.
QList<std::shared_ptr<PelmoMsgReceivedModel>> circleMessages()
{
    // Category 1 holds posts, category 2 replies and praises, as the waits below show. Adding 0
    // makes the database sort gmtCreate as a number: as text, 9 would come before 10 in descending
    // order.
    return QVRDBHelper::shareDBHelper()->search<PelmoMsgReceivedModel>(
        QVRDBWhere(QStringLiteral("userMid=? and couldInterMsgCenter=? and (msgType=? or msgType=?)"),
                   {QStringLiteral("10001"), 1, 1, 2}),
        QStringLiteral("gmtCreate+0 desc"));
}
}  // namespace

TEST(ColleagueCircleWholeProgram, PostReplyAndPraiseReachTheMessageCentre)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayWorkBench>();
    // Needs the messages part that the earlier install returned, so GatewayMessages has to be
    // installed first.
    run.install<GatewayColleagueCircle>(messages);
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();

    const QJsonObject posted = E2eLaunch::postControl(
        gateway, QStringLiteral("colleague_circle"),
        {{"from", "10002"}, {"action", "post"}, {"content", QStringLiteral("@张伟 下午的评审改到四点")}});
    ASSERT_EQ(posted.value("ret").toInt(), 0) << qPrintable(posted.value("msg").toString());
    // Both actions name their target as latestOf:10001 instead of a fixed message id. Each answer
    // is checked before the next action is posted, so a refused one fails here and not as a
    // timeout in the waits below.
    for (const QJsonObject &action :
         {QJsonObject{{"from", "10003"}, {"action", "reply"}, {"msgId", "latestOf:10001"}, {"content", QStringLiteral("收到")}},
          QJsonObject{{"from", "10002"}, {"action", "praise"}, {"msgId", "latestOf:10001"}}}) {
        const QJsonObject answer = E2eLaunch::postControl(gateway, QStringLiteral("colleague_circle"), action);
        ASSERT_EQ(answer.value("ret").toInt(), 0) << qPrintable(answer.value("msg").toString());
    }
    // Queries the store again on every call, so a polling wait sees rows that arrived since its
    // last try.
    const auto has = [](int category, const QString &alertPart) {
        for (const auto &m : circleMessages())
            if (m->msgType == category && m->alert().contains(alertPart))
                return true;
        return false;
    };
    ASSERT_TRUE(waitUntil([&] { return has(1, QStringLiteral("李娜发布了同事圈")); }, 60000));
    ASSERT_TRUE(waitUntil([&] { return has(2, QStringLiteral("王强评论了你")); }, 30000));
    ASSERT_TRUE(waitUntil([&] { return has(2, QStringLiteral("李娜赞了你的同事圈")); }, 30000));
    // The new post is stored twice; the praised post's message copy was fetched.
    const auto posts = QVRDBHelper::shareDBHelper()->search<WeiboData>(
        QVRDBWhere(QStringLiteral("userMid=? and msgId=?"), {QStringLiteral("10001"), posted.value("msgId").toString()}));
    EXPECT_EQ(posts.size(), 2);

    // The work bench's circle entry counts the alerting messages.
    auto entry = PelmoModulePlugData::plugData(1, 1);
    entry->calculateUnReadCount();
    // The post, the reply and the praise make three; a lower bound lets other messages in the
    // store count too.
    EXPECT_GE(entry->unReadCount(), 3);

    // Read once, so the rows given to the list and the number expected of it agree even if another
    // message arrives meanwhile.
    const auto rows = circleMessages();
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
    QTest::qWait(600);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("colleague-circle-messages"));
}

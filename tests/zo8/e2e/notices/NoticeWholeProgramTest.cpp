// The whole program against the seeded world: a notice published through
// the gateway's control endpoint reaches the "公告" row of the conversation
// tab, and the row opens the notice messages list with it; the scheduled
// notice of the timeline follows. With ZO_E2E_SCREENSHOT_DIR set, the
// screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Notice/Model/NoticeData.h"
#include "Profession/Notice/Screens/NoticeMessageViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "GatewayNotice.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Follows a notice from a control request to the conversation row's unread count and on to the
// list that the row opens. The control posts stand in for colleagues, while the client's side is
// watched by polling, because messages arrive in their own time. The row is looked up afresh in
// each poll, so a row that is missing at first or has moved is still found. The reply to the first
// post is kept to the end, where its id identifies the stored notice. Screenshots are taken after
// a short wait, so that the screen has time to finish drawing.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(300);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

// Returns the first row of the notice type, or null when there is none; in that case index keeps
// the caller's value. The position found doubles as the table row to tap in section 0.
std::shared_ptr<PelmoMsgGroupData> noticeRow(PelmoViewController *list, int *index = nullptr)
{
    const auto rows = list->datas();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->dataType == PelmoMsgGroupData::kTypeNotice) {
            if (index)
                *index = i;
            return rows.at(i);
        }
    }
    return nullptr;
}

}  // namespace

TEST(NoticeWholeProgram, APublishedNoticeReachesTheRowAndTheMessagesList)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    run.install<GatewayNotice>(messages);
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);
    main->setSelectedIndex(0);
    // Filled by the poll below and used to the end: the row lookups, the tap and the check after
    // going back all rely on this same screen.
    PelmoViewController *list = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
            return list != nullptr;
        },
        30000));

    // wangqiang (role 2) publishes to the whole company; lina may not.
    const QJsonObject made = E2eLaunch::postControl(
        gateway, QStringLiteral("notice"), {{"from", "10003"}, {"title", "停电通知"}, {"content", "周六上午停电检修。"}});
    ASSERT_EQ(made.value("ret").toInt(), 0);
    // A refusal is a negative ret; a reply without one reads as 0 and fails here. Were this notice
    // delivered after all, its title would also break the exact comparison of the list below.
    EXPECT_LT(E2eLaunch::postControl(gateway, QStringLiteral("notice"), {{"from", "10002"}, {"title", "无权"}})
                  .value("ret")
                  .toInt(),
              0);
    // The null test comes first because the row may not exist before the first notice arrives.
    ASSERT_TRUE(waitUntil([&] { return noticeRow(list) && noticeRow(list)->unReadCount >= 1; }, 30000));
    EXPECT_EQ(noticeRow(list)->title, QStringLiteral("公告"));
    // The timeline's notice follows.
    ASSERT_TRUE(waitUntil([&] { return noticeRow(list)->unReadCount >= 2; }, 40000));
    save(window, QStringLiteral("notice-conversation-row"));

    int index = -1;
    // The position is taken right before the tap, as incoming messages may have reordered the rows
    // since the earlier polls.
    ASSERT_TRUE(noticeRow(list, &index));
    ScreenTestHelpers::tapRow(list->tableView(), {0, index});
    NoticeMessageViewController *cards = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            cards = qobject_cast<NoticeMessageViewController *>(ScreenTestHelpers::topScreen(window));
            return cards != nullptr;
        },
        10000));
    QStringList titles;
    for (const auto &notice : cards->datas())
        titles.append(notice->title);
    // Newest first: the timeline's notice came second and so stands on top, with the published one
    // last. That order is why last() is compared with the id from the reply, which arrives as a
    // string and is converted.
    EXPECT_EQ(titles, (QStringList{"新员工入职培训", "停电通知"}));
    EXPECT_EQ(cards->datas().last()->id, made.value("id").toString().toLongLong());
    save(window, QStringLiteral("notice-messages-list"));
    cards->backAction();
    // Compares pointers, so the very screen the tap started from must be back on top, not a new
    // one of the same class.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::topScreen(window) == list; }, 10000));
    E2eLaunch::waitForQuiet(gateway);
}

// The whole program against the seeded world: a delivered discussion shows
// in the conversation tab and opens from its row; its history pages in from
// the server; text, places and links go out and a member's reply comes
// back; an own message is withdrawn; the server history and its search
// open. With ZO_E2E_SCREENSHOT_DIR set, the screens are saved there.

#include "../E2eLaunch.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Profession/Discuss/Screens/DiscussProgressSearchViewController.h"
#include "Profession/Discuss/Screens/DiscussProgressViewController.h"
#include "Profession/Discuss/Screens/DiscussRemoteProgressViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRAutoRefreshHeadControl.h"
#include "ui/SearchBar.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayDiscussion.h"
#include "GatewayDiscussionDelivery.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

void save(QWidget *window, const QString &name)
{
    QTest::qWait(300);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, name);
}

int rowOf(PelmoViewController *list, const QString &dId)
{
    const auto rows = list->datas();
    for (int i = 0; i < rows.size(); ++i) {
        if (rows.at(i)->dataType == PelmoMsgGroupData::kTypeDiscuss && rows.at(i)->entityId == dId)
            return i;
    }
    return -1;
}

bool hasContent(const DiscussProgressViewController *chat, const QString &text)
{
    for (const auto &m : chat->chatArray) {
        if (m->content == text)
            return true;
    }
    return false;
}

}  // namespace

TEST(DiscussChatWholeProgram, OpensFromTheConversationTabSendsAndBrowses)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    run.install<GatewayContacts>();
    GatewayDiscussion &discussion = run.install<GatewayDiscussion>(messages);
    ASSERT_GT(GatewayDiscussionDelivery(gateway, discussion, messages).install(), 0);
    E2eLaunch::usePushWakeUp(gateway);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_NE(main, nullptr);
    main->setSelectedIndex(0);

    const QString weekly = QStringLiteral("30001");
    PelmoViewController *list = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            list = qobject_cast<PelmoViewController *>(ScreenTestHelpers::topScreen(window));
            return list && rowOf(list, weekly) >= 0 && rowOf(list, QStringLiteral("30002")) >= 0;
        },
        60000));
    save(window, QStringLiteral("discuss-conversation-rows"));

    // Open it from its row, as a tap does.
    ScreenTestHelpers::tapRow(list->tableView(), {0, rowOf(list, weekly)});
    DiscussProgressViewController *chat = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            chat = qobject_cast<DiscussProgressViewController *>(ScreenTestHelpers::topScreen(window));
            return chat && !chat->chatArray.isEmpty();
        },
        10000));
    // The store holds the delivered message only: the next pull asks the server.
    ASSERT_TRUE(waitUntil(
        [&] {
            chat->refreshControlBeginLoad(chat->headView());
            return chat->chatArray.size() >= 10;
        },
        20000));
    save(window, QStringLiteral("discuss-chat-history"));

    // Text, then a generated colleague's scripted reply.
    ASSERT_TRUE(chat->sendTextAction(QStringLiteral("好的，周五见")));
    ASSERT_TRUE(waitUntil([&] { return hasContent(chat, QStringLiteral("收到，周五见。")); }, 30000));
    auto place = std::make_shared<PelmoAddressModel>();
    place->addr = QStringLiteral("上海市浦东新区世纪大道100号");
    place->adName = QStringLiteral("世纪大道100号");
    place->pointx = QStringLiteral("31.2397");
    place->pointy = QStringLiteral("121.4998");
    chat->sendPlaceMessage(place);
    auto link = std::make_shared<PelmoURLModel>();
    link->url = QStringLiteral("https://example.com/weekly");
    link->title = QStringLiteral("周报模板");
    chat->sendURLMessage(link);
    // Each went out once: the posts reach the gateway on its own threads,
    // so count them by what they carry, not by when they arrived.
    const auto postsWith = [&](const QString &key, const QString &part) {
        qsizetype n = 0;
        for (const GatewayRequest &r : gateway.requests(906))
            n += r.pairs.value(key).contains(part) ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(waitUntil(
        [&] {
            return chat->chatArray.last()->dataStatu == PelmoIMModel::StatuDone
                   && postsWith(QStringLiteral("locusContent"), QStringLiteral("世纪大道100号")) == 1
                   && postsWith(QStringLiteral("link"), QStringLiteral("weekly")) == 1;
        },
        20000));
    save(window, QStringLiteral("discuss-chat-sent"));

    // Withdraw the text just sent.
    std::shared_ptr<DiscussProgressData> mine;
    for (const auto &m : chat->chatArray) {
        if (m->content == QStringLiteral("好的，周五见"))
            mine = std::dynamic_pointer_cast<DiscussProgressData>(m);
    }
    ASSERT_TRUE(mine && !mine->rpId.isEmpty());
    chat->talkTableCellChehuiAction(nullptr, mine);
    ASSERT_TRUE(waitUntil([&] { return mine->type == 1; }, 10000));
    // The gateway's withdraw notice comes back too: whenever it lands, the
    // row reads as withdrawn.
    QTest::qWait(1500);
    for (const auto &m : chat->chatArray) {
        const auto *p = dynamic_cast<const DiscussProgressData *>(m.get());
        if (p && p->rpId == mine->rpId) {
            EXPECT_EQ(p->content, QStringLiteral("撤回了一条消息"));
        }
    }
    save(window, QStringLiteral("discuss-chat-withdrawn"));

    // The server's history and a search in it.
    chat->lookRemoteHistoryRecords();
    DiscussRemoteProgressViewController *browser = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            browser = qobject_cast<DiscussRemoteProgressViewController *>(ScreenTestHelpers::topScreen(window));
            return browser && !browser->downing();
        },
        10000));
    // It pages below the oldest message the chat shows; pulling later ones
    // brings the newest back.
    ASSERT_TRUE(waitUntil(
        [&] {
            browser->refreshControlBeginLoad(browser->footView());
            return browser->chatArray.size() >= 10;
        },
        20000));
    save(window, QStringLiteral("discuss-history"));
    browser->searchAction();
    DiscussProgressSearchViewController *search = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            search = qobject_cast<DiscussProgressSearchViewController *>(ScreenTestHelpers::topScreen(window));
            return search != nullptr;
        },
        5000));
    search->searchBar()->setText(QStringLiteral("周五"));
    search->searchBarSearchButtonClicked();
    ASSERT_TRUE(waitUntil([&] { return search->searchComplete && !search->datas.isEmpty(); }, 10000));
    save(window, QStringLiteral("discuss-search"));
    ScreenTestHelpers::tapRow(search->tableView(), {0, 0});
    ASSERT_TRUE(waitUntil(
        [&] {
            auto *hit = qobject_cast<DiscussRemoteProgressViewController *>(ScreenTestHelpers::topScreen(window));
            return hit && hit != browser && !hit->chatArray.isEmpty() && hit->chatArray.last()->selected;
        },
        10000));
    save(window, QStringLiteral("discuss-search-hit"));
}

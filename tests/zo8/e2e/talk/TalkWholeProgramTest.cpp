// The whole program: the seeded conversation with 王强 arrives through the
// timeline and opens in the chat screen with every kind of content; a text
// written with the bar is sent and answered.

#include "../ChatE2eWorld.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Chat/InputBar/FaceToolBar.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "component/control/emoji/KDEmojiPageView.h"
#include "component/text/UIExpandingTextView.h"

#include "GatewayAccount.h"
#include "GatewayChat.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QSet>
#include <QTest>

TEST(TalkWholeProgram, TheSeededConversationWithWangQiangOpensWithEveryKind)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(ChatE2e::logIn(run));
    PelmoWindow *window = run.window();

    const QString wang = ChatE2e::kWang;
    ASSERT_TRUE(ChatE2e::storedWithWang(8));

    // Opened from its row on the conversation tab.
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ASSERT_TRUE(main);
    main->setSelectedIndex(0);
    auto *stack = qobject_cast<NavigationController *>(main->selectedViewController());
    ASSERT_TRUE(stack);
    PelmoViewController *list = nullptr;
    int row = -1;
    ASSERT_TRUE(waitUntil([&] {
        list = qobject_cast<PelmoViewController *>(stack->topViewController());
        if (!list)
            return false;
        const auto rows = list->datas();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i)->dataType == PelmoMsgGroupData::kTypeChat && rows.at(i)->friendId == wang)
                row = i;
        return row >= 0;
    }, 30000));
    list->didSelectRow(list->tableView(), IndexPath{0, row});
    TalkViewController *talk = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (talk = qobject_cast<TalkViewController *>(stack->topViewController())); }, 10000));
    EXPECT_EQ(talk->mid, wang);
    ASSERT_TRUE(waitUntil([&] { return talk->chatArray.size() >= 8; }, 10000));
    EXPECT_EQ(PelmoMainModule::mainModule()->isChat(), wang);

    QSet<int> kinds;
    for (const auto &m : talk->chatArray)
        kinds.insert(m->contentType);
    for (int kind : {PelmoIMModel::Text, PelmoIMModel::Image, PelmoIMModel::Voice, PelmoIMModel::Place, PelmoIMModel::File,
                     PelmoIMModel::Link, PelmoIMModel::Video})
        EXPECT_TRUE(kinds.contains(kind)) << kind;
    EXPECT_EQ(talk->fName(), QStringLiteral("王强"));
    // The pictures come from the gateway.
    QTest::qWait(2500);
    E2eLaunch::saveScreenshot(window, QStringLiteral("talk-wangqiang"));
    talk->tableView()->setContentOffsetY(0);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("talk-wangqiang-top"));


    // Playing 王强's voice note tells him it was heard.
    std::shared_ptr<TalkData> voice;
    for (const auto &m : talk->chatArray)
        if (m->contentType == PelmoIMModel::Voice)
            voice = std::dynamic_pointer_cast<TalkData>(m);
    ASSERT_TRUE(voice);
    EXPECT_FALSE(voice->soundHeard);
    // No sound server here: the note cannot play, so it says so and stays
    // unheard, and no 603 goes out for it.
    talk->talkTableCellPalySoundAction(nullptr, voice, {});
    ASSERT_TRUE(waitUntil([&] { return !ScreenTestHelpers::visibleToastText().isEmpty(); }, 20000));
    EXPECT_FALSE(voice->soundHeard);
    talk->talkTableCellStopPalySoundAction(nullptr, voice);

    // Writing: a text with a face from the emoji pages goes out through the
    // bar, is sent, and 王强's automatic answer arrives in the open chat.
    talk->tableView()->setContentOffsetY(talk->tableView()->contentHeight());
    FaceToolBar *bar = talk->faceToolBar();
    ASSERT_TRUE(bar);
    bar->setShowType(2);
    ASSERT_TRUE(bar->scrollView());
    auto *pages = qobject_cast<KDEmojiPageView *>(bar->scrollView());
    ASSERT_TRUE(pages);
    bar->textView()->setText(QStringLiteral("图表收到了"));
    pages->iconClick(KDEmojiPageView::kFirstTag);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("talk-emoji-pages"));
    const qsizetype before = talk->chatArray.size();
    pages->sendButtonClick();
    ASSERT_EQ(talk->chatArray.size(), before + 1);
    const auto sent = talk->chatArray.last();
    EXPECT_TRUE(sent->content.startsWith(QStringLiteral("图表收到了[")));
    ASSERT_TRUE(waitUntil([&] { return sent->dataStatu == PelmoIMModel::StatuDone; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return talk->chatArray.last()->content == QStringLiteral("收到，我稍后回复你。"); }, 30000));
    bar->dismissKeyBoard();
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("talk-sent-and-answered"));
    bar->setShowType(3);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("talk-tool-board"));
    bar->setShowType(4);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("talk-hold-to-talk"));

    // Leaving goes back to the conversation tab.
    talk->backAction();
    ScreenTestHelpers::settle();
    EXPECT_TRUE(PelmoMainModule::mainModule()->isChat().isEmpty());
    E2eLaunch::waitForQuiet(gateway);
    NetworkUtil::setStatusOverride({});
}

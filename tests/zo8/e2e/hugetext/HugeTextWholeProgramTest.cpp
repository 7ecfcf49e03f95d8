// The whole program receiving a 10 MB chat text from the gateway: the text
// is stored cut to the receive limit and acknowledged, the conversation row
// and the chat bubble lay out a bounded prefix, and the bubble's "全文"
// opens the whole stored text. The times from the pull to the
// acknowledgement and to the painted screens, and the longest stall of the
// main thread, are printed (not checked: speed belongs to benchmarks).

#include "../ChatE2eWorld.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainViewController.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "UIKit/RichText/QVRCoreLabel.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayChat.h"
#include "GatewayContacts.h"
#include "GatewayMessages.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QElapsedTimer>
#include <QJsonObject>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>

namespace {

bool acknowledgedHuge(const FakeGateway &gateway, const QString &sendNo)
{
    for (const GatewayRequest &r : gateway.requests(372))
        if (r.value(QStringLiteral("sendNos")).split(',').contains(sendNo))
            return true;
    return false;
}

}  // namespace

TEST(HugeTextWholeProgram, ATenMegabyteTextIsCutOnReceiptAndLaidOutInPart)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(ChatE2e::logIn(run));
    GatewayMessages &messages = run.messages();
    PelmoWindow *window = run.window();
    MainViewController *main = run.mainTabs();
    ASSERT_NE(main, nullptr);
    main->setSelectedIndex(0);
    ASSERT_TRUE(waitUntil([&] { return !gateway.requests(371).isEmpty(); }, 30000));
    E2eLaunch::waitForQuiet(gateway);

    // 10 MB of text from 王强.
    const QString me = ChatE2e::kMe;
    const QString wang = ChatE2e::kWang;
    QString huge = QStringLiteral("周报全文 ");
    while (huge.size() < (10 << 20))
        huge += QStringLiteral("the weekly report, part %1; ").arg(huge.size());

    const qsizetype pullsBefore = gateway.requests(371).size();
    const QString sendNo = QString::number(messages.queue(
        me, {{"btype", 601},
             {"warn_type", 1},
             {"voiceType", 0},
             {"warn_content", "王强：周报全文"},
             {"belongId", wang},
             {"content", QJsonObject{{"friend_id", wang}, {"me_id", me}, {"type", "0"}, {"content", huge},
                                     {"sendTime", ""}, {"time", ""}, {"vs", 0}}}}));

    // The client's main thread, from the queueing on: its longest pause.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTick = 0, longestStall = 0;
    QTimer heartbeat;
    heartbeat.setInterval(5);
    QObject::connect(&heartbeat, &QTimer::timeout, [&] {
        const qint64 now = clock.elapsed();
        longestStall = qMax(longestStall, now - lastTick);
        lastTick = now;
    });
    heartbeat.start();
    qint64 pulled = -1;
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    ASSERT_TRUE(waitUntil([&] {
        if (pulled < 0 && gateway.requests(371).size() > pullsBefore)
            pulled = clock.elapsed();
        return acknowledgedHuge(gateway, sendNo);
    }, 120000));
    const qint64 acknowledged = clock.elapsed();
    const auto talk = db->searchSingle<TalkData>(QVRDBWhere(QStringLiteral("userMid=? and sendNo=?"), {me, sendNo}));
    ASSERT_NE(talk, nullptr);
    EXPECT_EQ(talk->content, huge.left(PelmoMsgReceivedModel::kTextLimit));

    // The conversation row shows a bounded prefix.
    auto *stack = qobject_cast<NavigationController *>(main->selectedViewController());
    ASSERT_NE(stack, nullptr);
    auto *list = qobject_cast<PelmoViewController *>(stack->topViewController());
    ASSERT_NE(list, nullptr);
    int row = -1;
    ASSERT_TRUE(waitUntil([&] {
        const auto rows = list->datas();
        for (int i = 0; i < rows.size(); ++i)
            if (rows.at(i)->dataType == PelmoMsgGroupData::kTypeChat && rows.at(i)->friendId == wang
                && rows.at(i)->lastMessage.contains(QStringLiteral("周报全文")))
                row = i;
        return row >= 0;
    }, 30000));
    window->grab();
    const qint64 rowPainted = clock.elapsed();

    // The chat's bubble: a bounded prefix and the "全文" link.
    list->didSelectRow(list->tableView(), IndexPath{0, row});
    TalkViewController *screen = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (screen = qobject_cast<TalkViewController *>(stack->topViewController())); }));
    // A late reload of the chat (receipts, stored rows measured again) can
    // replace the row's cell, so the bubble is looked up again before use.
    const auto visibleBubble = [&]() -> QVRCoreLabel * {
        for (QVRCoreLabel *label : screen->findChildren<QVRCoreLabel *>())
            if (label->isVisible() && label->match() && label->match()->source() == talk->content)
                return label;
        return nullptr;
    };
    QVRCoreLabel *bubble = nullptr;
    ASSERT_TRUE(waitUntil([&] { return (bubble = visibleBubble()) != nullptr; }, 20000));
    window->grab();
    const qint64 bubblePainted = clock.elapsed();
    heartbeat.stop();
    ASSERT_TRUE(bubble->match()->isCut());
    EXPECT_LE(bubble->match()->attrString().length(), MatchParser::kLaidOutChars + 4);  // "… 全文"
    E2eLaunch::saveScreenshot(window, QStringLiteral("huge-text-bubble"));
    ASSERT_EQ(bubble->match()->links().last().lineType, MatchParser::LinkTypeFullText);
    ASSERT_TRUE(waitUntil([&] {
        if (bubble->fullScreenView() && bubble->fullScreenView()->isVisible())
            return true;
        if (!(bubble = visibleBubble()))
            return false;
        const auto more = bubble->match()->links().last();
        return more.lineType == MatchParser::LinkTypeFullText && bubble->tapAction(more.rects.first().center())
               && bubble->fullScreenView() && bubble->fullScreenView()->isVisible();
    }, 20000));
    EXPECT_EQ(bubble->fullScreenTextView()->toPlainText(), talk->content);
    E2eLaunch::saveScreenshot(window, QStringLiteral("huge-text-full"));
    bubble->handlesingleClickTapFrom();

    std::cout << "[ figures  ] 10 MB text: pull asked at " << pulled << " ms, acknowledged at " << acknowledged
              << " ms, conversation row painted at " << rowPainted << " ms, chat bubble painted at " << bubblePainted
              << " ms (from the queueing); longest main-thread stall " << longestStall << " ms" << std::endl;
    RecordProperty("acknowledgedAfterPullMs", int(acknowledged - pulled));
    RecordProperty("longestStallMs", int(longestStall));
    NetworkUtil::setStatusOverride({});
}

/*
 * Drives chat rows through the calls a user's press would cause and checks the outcome on a
 * recording fake screen and in the test window. A message is configured into a row; its content
 * type, side, status and kind of talk then decide the menu, the marks beside the bubble and the
 * layout. Chosen titles go from the row to its controller, which must be set first, or to the
 * clipboard. Sheets, alerts and toasts are looked up in one window, so a case has to close its own
 * before the next one looks.
 */
#include "ChatCellFixture.h"

#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Profession/Chat/Cells/KDTalkTableViewFileCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewImageCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewTextCell.h"
#include "Profession/Chat/Cells/KDTalkTableViewURLCell.h"
#include "component/control/KDActivityIndicatorView.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "foundation/NotificationCenter.h"
#include "Core/Screens/PelmoImage.h"
#include "ui/ActionSheet.h"
#include "ui/OverlayView.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"

#include <QApplication>
#include <QClipboard>

namespace {

// The caller owns the new row; own messages sit in a right row, others' in a left one.
std::unique_ptr<KDTalkTableViewCell> rowFor(int type, bool fromSelf)
{
    if (type == PelmoIMModel::Text) {
        if (fromSelf)
            return std::make_unique<KDTalkTableViewTextRightCell>();
        return std::make_unique<KDTalkTableViewTextLeftCell>();
    }
    if (fromSelf)
        return std::make_unique<KDTalkTableViewURLRightCell>();
    return std::make_unique<KDTalkTableViewURLLeftCell>();
}

}  // namespace

TEST_F(ChatCellTest, LongPressMenuByContentTypeSideStatusAndDeleteRight)
{
    const QStringList textItems{"复制", "转发", "分享到同事圈", "新建任务", "分享到"};
    // Status 5 is a message being sent and 6 a failed one. A failed text and a failed picture
    // offer the same three items, even without the delete right, while the sending message and the
    // envelope offer nothing. The delete right alone is not enough: an own text in a discussion
    // has it and still gets no 删除, though another's place there does.
    struct Case {
        const char *name;
        int type;
        bool fromSelf;
        int status;
        bool couldDelete;
        bool discussion;
        QStringList items;
    } cases[] = {
        {"own chat text", 0, true, 0, true, false, textItems + QStringList{"撤回", "删除"}},
        {"own discussion text", 0, true, 0, true, true, textItems + QStringList{"撤回"}},
        {"other's text", 0, false, 0, true, false, textItems + QStringList{"删除"}},
        {"other's text, no delete right", 0, false, 0, false, false, textItems},
        {"failed text, no delete right", 0, true, 6, false, false, {"复制", "重发", "删除"}},
        {"failed picture", 1, true, 6, true, false, {"复制", "重发", "删除"}},
        {"other's picture", 1, false, 0, true, false, {"转发", "分享到", "删除"}},
        {"own picture", 1, true, 0, true, false, {"转发", "分享到", "撤回", "删除"}},
        {"other's place", 3, false, 0, true, true, {"转发", "删除"}},
        {"own video", 4, true, 0, false, false, {"转发"}},
        {"other's file", 5, false, 0, false, false, {"转发"}},
        {"own link in a discussion", 6, true, 0, true, true, {"转发", "撤回"}},
        {"read notice", 7, false, 0, true, true, {"转发", "删除"}},
        {"envelope", 8, false, 0, true, false, {}},
        {"sending", 0, true, 5, true, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<PelmoIMModel> message;
        if (c.discussion)
            message = std::make_shared<FakeDiscussMessage>();
        else
            message = std::make_shared<TalkData>();
        message->contentType = c.type;
        message->fromSelf = c.fromSelf;
        message->dataStatu = c.status;
        // The row is a text row in every case, so the differing menus come from the message and
        // the delete right, not from the row's class.
        auto row = rowFor(PelmoIMModel::Text, c.fromSelf);
        row->setCouldDelete(c.couldDelete);
        row->configuration(message);
        EXPECT_EQ(row->menuItems(), c.items);

        // The sheet offers exactly these, after a press that began.
        row->longPressAction(1);
        ActionSheet *sheet = ScreenTestHelpers::visibleActionSheet(window.get());
        if (c.items.isEmpty()) {
            EXPECT_EQ(sheet, nullptr);
            // Neither empty case opens a sheet, yet the row being sent reports an action state of
            // true and the envelope false.
            EXPECT_EQ(row->actionState(), c.status == 5);
        } else {
            ASSERT_NE(sheet, nullptr);
            // The sheet lists the items in the same order and ends with 取消: an own chat text gives
            // 5 + 2 + 1 = 8 buttons.
            EXPECT_EQ(sheet->buttonTitles(), c.items + QStringList{"取消"});
            EXPECT_TRUE(row->actionState());
            sheet->clickButton(sheet->cancelButtonIndex());
        }
        ScreenTestHelpers::settle();
    }
}

TEST_F(ChatCellTest, MenuItemsReachTheScreenByTitle)
{
    KDTalkTableViewTextLeftCell row;
    row.setController(screen);
    auto message = talk(PelmoIMModel::Text, false, QStringLiteral("复制我"));
    row.configuration(message);

    row.actionSheetClicked(QStringLiteral("复制"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("复制我"));
    row.actionSheetClicked(QStringLiteral("转发"));
    row.actionSheetClicked(QStringLiteral("新建任务"));
    row.actionSheetClicked(QStringLiteral("重发"));
    // Copying leaves no entry here: the row fills the clipboard itself, and the other three titles
    // reach the screen in the order chosen.
    EXPECT_EQ(screen->calls, (QStringList{"forward", "task", "retry"}));
    EXPECT_EQ(screen->lastMessage, message);

    // Delete asks first; cancelling keeps the message.
    screen->calls.clear();
    row.actionSheetClicked(QStringLiteral("删除"));
    AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("确定要删除吗?"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
    EXPECT_TRUE(screen->calls.isEmpty());
    row.actionSheetClicked(QStringLiteral("删除"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    EXPECT_EQ(screen->calls, QStringList{"delete"});

    // Without a screen nothing happens.
    row.setController(nullptr);
    row.actionSheetClicked(QStringLiteral("转发"));
    EXPECT_EQ(screen->calls, QStringList{"delete"});
}

TEST_F(ChatCellTest, WithdrawLimitIsTwoMinutesInWholeSeconds)
{
    const qint64 now = 1700000500;
    QVRTimeUtil::setClock([now] { return now; });
    // The age is cut to whole seconds after subtracting, not before. With 120999 ms the message's
    // time is 1700000379.001 s; cutting that first would give an age of 121 s and a refusal,
    // whereas 120.999 s cut afterwards is 120 and passes. At 121000 ms the limit is exceeded.
    struct Case {
        qint64 sentMsAgo;
        bool passed;
    } cases[] = {{120000, true}, {120999, true}, {121000, false}, {0, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.sentMsAgo);
        screen->calls.clear();
        KDTalkTableViewTextRightCell row;
        row.setController(screen);
        auto message = talk(PelmoIMModel::Text, true, QStringLiteral("x"));
        message->time = QString::number(now * 1000 - c.sentMsAgo);
        row.configuration(message);
        row.actionSheetClicked(QStringLiteral("撤回"));
        EXPECT_EQ(screen->calls, c.passed ? QStringList{"withdraw"} : QStringList{});
        EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()),
                  c.passed ? QString() : QStringLiteral("发送时间超过两分钟不能撤回"));
        ScreenTestHelpers::settle();
        // A toast left in the window would be read by the next case: the refused one is followed
        // by a case that expects no text.
        for (auto *overlay : window->findChildren<OverlayView *>())
            delete overlay;
    }
    // The clock is shared by the process; passing an empty function takes out the one that returns
    // the fixed `now`.
    QVRTimeUtil::setClock({});
}

TEST_F(ChatCellTest, SentMarksFollowStatusAndOnlyTheOwnMessageRedraws)
{
    KDTalkTableViewTextRightCell first;
    KDTalkTableViewTextRightCell second;
    first.setController(screen);
    auto a = talk(PelmoIMModel::Text, true, QStringLiteral("a"));
    auto b = talk(PelmoIMModel::Text, true, QStringLiteral("b"));
    a->dataStatu = b->dataStatu = PelmoIMModel::StatuSending;
    first.configuration(a);
    second.configuration(b);
    EXPECT_FALSE(first.indicator()->isHidden());
    EXPECT_TRUE(first.btnFailed()->isHidden());
    // 5 points left of the bubble, centred on its height.
    const QRect bubble = first.backView()->geometry();
    // The 15-point indicator starts 20 left of the bubble and so ends 5 short of it. For a bubble
    // 40 high it sits (40 - 15) / 2 = 12 down, the half being cut.
    EXPECT_EQ(first.indicator()->geometry(),
              QRect(bubble.x() - 20, bubble.y() + (bubble.height() - 15) / 2, 15, 15));
    // QRect::right() is one less than the true edge, hence the + 1 here and below; an own bubble
    // ends 55 points from the right of a 375-point screen.
    EXPECT_EQ(bubble.right() + 1, 375 - 55);

    // Both change; only the notified message's row follows.
    a->dataStatu = b->dataStatu = PelmoIMModel::StatuFailed;
    NotificationCenter::defaultCenter().post(PelmoIMModel::kStatuChangeNotification,
                                             QVariant::fromValue(QVRJsonModelPtr(a)));
    EXPECT_FALSE(first.btnFailed()->isHidden());
    EXPECT_TRUE(first.indicator()->isHidden());
    // The second message has failed too, but no notification named it, so its row still shows the
    // old state.
    EXPECT_TRUE(second.btnFailed()->isHidden());
    EXPECT_EQ(first.btnFailed()->geometry().right() + 1, first.backView()->x() - 5);

    // The failed button's sheet: resend, and delete without asking.
    first.failedSheetClicked(QStringLiteral("重发"));
    first.failedSheetClicked(QStringLiteral("删除"));
    EXPECT_EQ(screen->calls, (QStringList{"retry", "delete"}));
    // A message already being sent must not be sent again: the same title now adds no call.
    a->dataStatu = PelmoIMModel::StatuSending;
    first.failedSheetClicked(QStringLiteral("重发"));
    EXPECT_EQ(screen->calls.size(), 2);

    // Receipts: read, delivered, and a stored chat message without receipt.
    struct Receipt {
        int reach;
        qint64 talkId;
        QString picture;
    } receipts[] = {{2, -1, "yidu.png"}, {1, -1, "fachu.png"}, {0, 12, "fachu.png"}, {0, -1, ""}};
    // With a receipt of 0, a talkId of 12 still gives the delivered picture, while -1 leaves the
    // message without a mark. Receipts 1 and 2 show their picture even with a talkId of -1.
    for (const Receipt &r : receipts) {
        SCOPED_TRACE(r.reach);
        KDTalkTableViewTextRightCell row;
        auto message = talk(PelmoIMModel::Text, true, QStringLiteral("r"));
        message->reachStatu = r.reach;
        message->talkId = r.talkId;
        row.configuration(message);
        EXPECT_EQ(row.receiptView()->isHidden(), r.picture.isEmpty());
        if (!r.picture.isEmpty()) {
            EXPECT_EQ(PelmoImage::imageName(row.receiptView()), r.picture);
        }
    }
    // In a discussion a done message without receipt shows no mark.
    KDTalkTableViewTextRightCell row;
    auto discussion = std::make_shared<FakeDiscussMessage>();
    discussion->contentType = PelmoIMModel::Text;
    discussion->fromSelf = true;
    discussion->talkId = 12;
    row.configuration(discussion);
    EXPECT_TRUE(row.receiptView()->isHidden());
}

TEST_F(ChatCellTest, TextBubbleGeometryAndTimeHeader)
{
    KDTalkTableViewTextLeftCell chat;
    auto empty = talk(PelmoIMModel::Text, false, QString());
    chat.configuration(empty);
    // Empty text still gets a box of 42 by 20, and the bubble adds 20 each way, giving 62 by 40.
    EXPECT_EQ(chat.content()->size(), QSize(42, 20));
    EXPECT_EQ(chat.backView()->geometry(), QRect(55, 0, 62, 40));
    EXPECT_EQ(chat.mLogo()->y(), 0);
    EXPECT_TRUE(chat.timeView()->isHidden());

    KDTalkTableViewTextLeftCell discussion(QStringLiteral("textLeftCell"), 1);
    auto line = std::make_shared<FakeDiscussMessage>();
    line->contentType = PelmoIMModel::Text;
    line->showTime = true;
    line->time = QStringLiteral("1700000000000");
    discussion.configuration(line);
    // Under a time header the sender's name starts at 40 and the bubble 20 below it, at 60.
    EXPECT_EQ(discussion.backView()->geometry(), QRect(55, 60, 63, 40));
    EXPECT_EQ(discussion.nameLabel()->y(), 40);
    EXPECT_EQ(discussion.mLogo()->y(), 44);
    EXPECT_FALSE(discussion.timeView()->isHidden());
    // The plate is 8 points wider than the text and centred.
    const QRect plate = discussion.timeBackView()->geometry();
    EXPECT_EQ(plate, discussion.timeLabel()->geometry());
    // The middle is 187.5 and QRect holds whole points, so an exact match is impossible.
    EXPECT_NEAR(plate.center().x(), 375 / 2.0, 1.5);
    EXPECT_FALSE(discussion.timeLabel()->text().isEmpty());
}

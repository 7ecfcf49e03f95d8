#include "ChatCellFixture.h"

#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Profession/Chat/Cells/KDTalkCellFactory.h"
#include "Profession/Chat/Cells/KDTalkTableViewSoundCell.h"

#include "foundation/NotificationCenter.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "Core/Screens/PelmoImage.h"
#include "ui/ActionSheet.h"
#include "ui/TableView.h"

namespace {

// A chat screen that holds the players' answers until the test gives them.
class VoiceScreen : public FakeTalkScreen {
public:
    QList<std::function<void(bool)>> pending;
    void talkTableCellPalySoundAction(KDTalkTableViewCell *, const Message &m, std::function<void(bool)> ready) override
    {
        record("play", m);
        pending << ready;
    }
    void talkTableCellStopPalySoundAction(KDTalkTableViewCell *, const Message &m) override { record("stop", m); }
};

std::shared_ptr<TalkData> voice(bool fromSelf, float vs, qint64 talkId)
{
    auto message = talk(PelmoIMModel::Voice, fromSelf);
    message->vs = vs;
    message->talkId = talkId;
    return message;
}

class VoiceRowsTest : public ChatCellTest {
protected:
    void SetUp() override
    {
        ChatCellTest::SetUp();
        delete screen;
        screen = voiceScreen = new VoiceScreen;
    }
    template <class Cell>
    std::unique_ptr<Cell> row(const std::shared_ptr<TalkData> &message)
    {
        auto cell = std::make_unique<Cell>();
        cell->setController(screen);
        cell->configuration(message);
        return cell;
    }
    VoiceScreen *voiceScreen = nullptr;
};

TEST_F(VoiceRowsTest, BubbleGrowsWithTheLengthAndShowsWholeSeconds)
{
    struct Case {
        float vs;
        int width;
        const char *label;
    } cases[] = {{0, 70, "0''"}, {1, 73, "1''"}, {4.4f, 86, "4''"}, {10, 106, "10''"}, {60, 190, "60''"}, {65, 189, "65''"}};
    for (const Case &c : cases) {
        auto sent = row<KDTalkTableViewSoundRightCell>(voice(true, c.vs, 1));
        auto received = row<KDTalkTableViewSoundLeftCell>(voice(false, c.vs, 2));
        EXPECT_EQ(sent->backView()->geometry().size(), QSize(c.width, 41)) << c.vs;
        EXPECT_EQ(sent->backView()->x(), 375 - 55 - c.width) << c.vs;
        EXPECT_EQ(received->backView()->geometry(), QRect(55, received->backView()->y(), c.width, 41)) << c.vs;
        EXPECT_EQ(sent->sound()->timedurationlabel()->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(received->sound()->timedurationlabel()->text(), QString::fromUtf8(c.label));
        EXPECT_EQ(received->sound()->timedurationlabel()->x(), c.width + 60);
    }
}

TEST_F(VoiceRowsTest, TapPlaysStopsAndASecondVoiceStopsTheFirst)
{
    auto first = voice(true, 3, 1);
    auto second = voice(false, 5, 2);
    auto a = row<KDTalkTableViewSoundRightCell>(first);
    auto b = row<KDTalkTableViewSoundLeftCell>(second);

    a->sound()->tapAction();
    ASSERT_EQ(voiceScreen->pending.size(), 1);
    voiceScreen->pending.takeFirst()(true);
    EXPECT_EQ(first->soundStatu, 2);
    EXPECT_TRUE(a->sound()->speakerAnimating());

    // The other row's tap stops this one through the stop notification.
    b->sound()->tapAction();
    EXPECT_EQ(first->soundStatu, 0);
    EXPECT_FALSE(a->sound()->speakerAnimating());
    EXPECT_EQ(voiceScreen->calls, (QStringList{"play", "stop", "play"}));
    voiceScreen->pending.takeFirst()(true);
    EXPECT_TRUE(b->sound()->speakerAnimating());

    // The finish of another message leaves the row alone; its own ends it.
    auto other = voice(false, 1, 99);
    NotificationCenter::defaultCenter().post(KDTalkSoundParts::kFinishPlayAudioNotification,
                                             QVariant::fromValue<QVRJsonModelPtr>(other));
    EXPECT_TRUE(b->sound()->speakerAnimating());
    second->soundStatu = 0;
    NotificationCenter::defaultCenter().post(KDTalkSoundParts::kFinishPlayAudioNotification,
                                             QVariant::fromValue<QVRJsonModelPtr>(second));
    EXPECT_FALSE(b->sound()->speakerAnimating());

    // Tapping a playing voice stops it.
    voiceScreen->calls.clear();
    a->sound()->tapAction();
    voiceScreen->pending.takeFirst()(true);
    a->sound()->tapAction();
    EXPECT_EQ(first->soundStatu, 0);
    EXPECT_FALSE(a->sound()->speakerAnimating());
    EXPECT_EQ(voiceScreen->calls.last(), QStringLiteral("stop"));
}

TEST_F(VoiceRowsTest, UnavailableVoiceReturnsToIdle)
{
    auto message = voice(true, 3, 1);
    auto cell = row<KDTalkTableViewSoundRightCell>(message);
    cell->sound()->tapAction();
    voiceScreen->pending.takeFirst()(false);
    EXPECT_EQ(message->soundStatu, 0);
    EXPECT_FALSE(cell->sound()->speakerAnimating());
    EXPECT_EQ(PelmoImage::imageName(cell->sound()->speaker()), QStringLiteral("SenderVoiceNodePlaying@2x.png"));
}

TEST_F(VoiceRowsTest, UnheardDotStaysUntilTheNoteIsHeard)
{
    auto message = voice(false, 3, 1);
    auto cell = row<KDTalkTableViewSoundLeftCell>(message);
    EXPECT_FALSE(cell->unheard()->isHidden());
    // A tap only asks to play: the note may yet fail.
    cell->sound()->tapAction();
    EXPECT_FALSE(cell->unheard()->isHidden());
    message->soundHeard = true; // the screen marks it heard once it plays
    cell->configuration(message);
    EXPECT_TRUE(cell->unheard()->isHidden());
}

TEST_F(VoiceRowsTest, VoiceBeingRecordedPulsesWithoutSpeakerAndIgnoresTaps)
{
    auto message = voice(true, 0, 1);
    message->soundStatu = 1;
    auto cell = row<KDTalkTableViewSoundRightCell>(message);
    EXPECT_TRUE(cell->sound()->speaker()->isHidden());
    EXPECT_TRUE(cell->sound()->bubbleAnimating());
    EXPECT_TRUE(cell->sound()->timedurationlabel()->text().isEmpty());
    cell->sound()->tapAction();
    EXPECT_TRUE(voiceScreen->calls.isEmpty());

    message->soundStatu = 0; // sent
    message->vs = 4;
    cell->configuration(message);
    EXPECT_FALSE(cell->sound()->bubbleAnimating());
    EXPECT_EQ(cell->backView()->imageName(), QStringLiteral("SenderTextNodeBkg"));
    EXPECT_EQ(cell->sound()->timedurationlabel()->text(), QStringLiteral("4''"));
}

TEST_F(VoiceRowsTest, MenusOfferNoRouteItemsHere)
{
    auto own = row<KDTalkTableViewSoundRightCell>(voice(true, 3, 1));
    EXPECT_EQ(own->sound()->menuItems(), (QStringList{"撤回", "删除"}));
    auto received = row<KDTalkTableViewSoundLeftCell>(voice(false, 3, 2));
    EXPECT_EQ(received->sound()->menuItems(), QStringList{"删除消息"});
    received->setCouldDelete(false);
    EXPECT_TRUE(received->sound()->menuItems().isEmpty());

    // "删除消息" deletes at once; "取消" changes nothing.
    received->setCouldDelete(true);
    received->sound()->actionSheetClicked(QStringLiteral("取消"));
    EXPECT_TRUE(voiceScreen->calls.isEmpty());
    received->sound()->actionSheetClicked(QStringLiteral("删除消息"));
    EXPECT_EQ(voiceScreen->calls, QStringList{"delete"});

    // A voice being sent gets no menu.
    auto sending = voice(true, 3, 3);
    sending->dataStatu = PelmoIMModel::StatuSending;
    auto busy = row<KDTalkTableViewSoundRightCell>(sending);
    busy->longPressAction(1);
    EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(window.get()), nullptr);
}

TEST_F(VoiceRowsTest, FactoryMakesVoiceRowsBySide)
{
    TableView table;
    const auto sent = voice(true, 2, 1);
    const auto received = voice(false, 2, 2);
    EXPECT_EQ(KDTalkCellFactory::reuseIdentifier(*sent), QStringLiteral("soundRightCell"));
    std::unique_ptr<TableViewCell> a(KDTalkCellFactory::dequeueCell(&table, *sent, 0));
    std::unique_ptr<TableViewCell> b(KDTalkCellFactory::dequeueCell(&table, *received, 1));
    EXPECT_NE(dynamic_cast<KDTalkTableViewSoundRightCell *>(a.get()), nullptr);
    EXPECT_NE(dynamic_cast<KDTalkTableViewSoundLeftCell *>(b.get()), nullptr);
}

} // namespace

// Voice notes in the chat: a tapped note plays through the screen's player,
// is reported heard once, and continuous playback goes on with the next
// unheard received note even when its row is out of view.

#include "ChatScreenFixture.h"
#include "../../Voice/VoiceFakes.h"

#include "Profession/Voice/AmrWavConversion.h"
#include "Profession/Voice/PlayAudio.h"
#include "Profession/Voice/RecordAudio.h"

#include "Profession/Chat/Cells/KDTalkTableViewSoundCell.h"

#include "ui/ImageView.h"
#include "ui/TableView.h"

namespace {

class ChatVoicePlaybackTest : public ChatScreenTest {
protected:
    // Stored messages: texts with received notes among them, a minute apart.
    void store(const QList<int> &types)
    {
        const QByteArray amr = convertCafToAmr(QByteArray(8000 * 2, '\x10'), 1, 16);
        for (int i = 0; i < types.size(); ++i) {
            auto t = std::make_shared<TalkData>();
            t->friendId = kFriend;
            t->contentType = types.at(i);
            t->content = types.at(i) == PelmoIMModel::Voice ? QStringLiteral("voice/%1.amr").arg(i)
                                                             : QStringLiteral("消息 %1").arg(i);
            t->vs = 2;
            t->time = QString::number(1700000000000 + i * 60000);
            t->sendNo = QString::number(3000 + i);
            t->setUserMid(kMid);
            t->talkId = db()->newIdforTable(QStringLiteral("TalkData"));
            t->inserToStorage();
            fetcher->cache.insert(t->content, amr);
        }
    }

    TalkViewController *open()
    {
        return openTalk(667, [this](TalkViewController *talk) {
            talk->setPalyaudio(new PlayAudio(nullptr, playback, std::make_shared<FakeAudioSession>(), fetcher));
        });
    }

    static KDTalkTableCellDelegate::Message voiceAt(TalkViewController *talk, int index)
    {
        int seen = 0;
        for (const auto &m : talk->chatArray)
            if (m->contentType == PelmoIMModel::Voice && seen++ == index)
                return m;
        return nullptr;
    }

    std::shared_ptr<FakeAudioPlayback> playback = std::make_shared<FakeAudioPlayback>();
    std::shared_ptr<FakeVoiceFetcher> fetcher = std::make_shared<FakeVoiceFetcher>();
};

TEST_F(ChatVoicePlaybackTest, ContinuousPlaybackFollowsTheMessagesOffScreenToo)
{
    using T = PelmoIMModel;
    // Two received notes far apart: the second one's row is out of view
    // when the first is played at the top.
    store({T::Voice, T::Image, T::Image, T::Image, T::Image, T::Text, T::Text, T::Text, T::Voice, T::Text});
    TalkViewController *talk = open();
    ASSERT_TRUE(waitUntil([&] { return talk->chatArray.size() == 10; }, 10000));
    const auto first = voiceAt(talk, 0), second = voiceAt(talk, 1);
    ASSERT_TRUE(first && second);
    talk->tableView()->setContentOffsetY(0);
    ScreenTestHelpers::settle();
    ASSERT_FALSE(talk->tableView()->cellForRow(IndexPath{0, int(talk->chatArray.indexOf(second))}));

    talk->talkTableCellPalySoundAction(nullptr, first, [&](bool ready) { first->soundStatu = ready ? 2 : 0; });
    EXPECT_EQ(talk->playData, first);
    EXPECT_TRUE(talk->isSound);
    EXPECT_TRUE(waitUntil([&] { return first->soundHeard; }));
    // Heard is reported to the partner (one-to-one chat).
    const auto heardReports = [&](const QString &sendNo) {
        int n = 0;
        for (const auto &r : gateway.requests(603))
            n += r.value("content") == sendNo + QStringLiteral("|3");
        return n;
    };
    const QString firstNo = std::dynamic_pointer_cast<TalkData>(first)->sendNo;
    ASSERT_TRUE(waitUntil([&] { return heardReports(firstNo) == 1; }, 10000));

    ASSERT_TRUE(playback->last);
    playback->last->finish();
    EXPECT_EQ(first->soundStatu, 0);
    ASSERT_TRUE(waitUntil([&] { return talk->playData == second; }, 5000));
    EXPECT_EQ(second->soundStatu, 2);
    ASSERT_TRUE(waitUntil([&] { return playback->created == 2; }));
    // Played again, it is not reported again.
    talk->talkTableCellStopPalySoundAction(nullptr, second);
    talk->talkTableCellPalySoundAction(nullptr, first, {});
    talk->talkTableCellStopPalySoundAction(nullptr, first);
    waitUntil([] { return false; }, 300);
    EXPECT_EQ(heardReports(firstNo), 1);
    const int before = playback->created;
    talk->talkTableCellPalySoundAction(nullptr, second, {});
    ASSERT_TRUE(waitUntil([&] { return playback->created == before + 1; }));

    // The last unheard note ends the chain.
    const int made = playback->created;
    playback->last->finish();
    waitUntil([] { return false; }, 1300);
    EXPECT_FALSE(talk->isSound);
    EXPECT_EQ(playback->created, made);
}

TEST_F(ChatVoicePlaybackTest, ANoteThatCannotPlaySaysSoAndStaysUnheard)
{
    using T = PelmoIMModel;
    store({T::Voice, T::Voice});
    TalkViewController *talk = open();
    ASSERT_TRUE(waitUntil([&] { return talk->chatArray.size() == 2; }, 10000));
    const auto note = voiceAt(talk, 0);
    const QString sendNo = std::dynamic_pointer_cast<TalkData>(note)->sendNo;
    const auto heardReports = [&] {
        int n = 0;
        for (const auto &r : gateway.requests(603))
            n += r.value("content") == sendNo + QStringLiteral("|3");
        return n;
    };

    // The row's red dot marks the note unheard.
    const auto row = [&] {
        return qobject_cast<KDTalkTableViewSoundLeftCell *>(
            talk->tableView()->cellForRow(IndexPath{0, int(talk->chatArray.indexOf(note))}));
    };
    ASSERT_TRUE(row());
    EXPECT_FALSE(row()->unheard()->isHidden());

    // No sound output: a tap on the row gives a toast, the note stays
    // unheard with its dot, nothing is reported and the next note does not
    // start.
    waitUntil([] { return false; }, 300);
    const int before = heardReports();
    playback->refuse = true;
    row()->sound()->tapAction();
    ASSERT_TRUE(waitUntil([&] { return !ScreenTestHelpers::visibleToastText(window.get()).isEmpty(); }));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QString::fromUtf8(PlayAudio::kCannotPlayToast));
    EXPECT_FALSE(note->soundHeard);
    EXPECT_EQ(note->soundStatu, 0);
    EXPECT_FALSE(talk->isSound);
    ASSERT_TRUE(row());
    EXPECT_FALSE(row()->unheard()->isHidden()) << "a note that did not play keeps its dot";
    waitUntil([] { return false; }, 1300);
    EXPECT_EQ(heardReports(), before);
    EXPECT_EQ(playback->created, 1);

    // Once it plays it is heard and reported, and its dot goes.
    playback->refuse = false;
    row()->sound()->tapAction();
    ASSERT_TRUE(waitUntil([&] { return note->soundHeard; }, 10000));
    EXPECT_EQ(playback->created, 2);
    ASSERT_TRUE(waitUntil([&] { return row() && row()->unheard()->isHidden(); }, 2000)) << "a played note keeps its dot";
}

TEST_F(ChatVoicePlaybackTest, AStopOrLeavingEndsTheChain)
{
    using T = PelmoIMModel;
    store({T::Voice, T::Voice, T::Voice});
    TalkViewController *talk = open();
    ASSERT_TRUE(waitUntil([&] { return talk->chatArray.size() == 3; }, 10000));
    talk->talkTableCellPalySoundAction(nullptr, voiceAt(talk, 0), {});
    talk->talkTableCellStopPalySoundAction(nullptr, voiceAt(talk, 0));
    EXPECT_FALSE(talk->isSound);
    EXPECT_FALSE(talk->playData);

    // Leaving while a note plays: nothing starts a second later.
    talk->talkTableCellPalySoundAction(nullptr, voiceAt(talk, 1), {});
    ASSERT_TRUE(talk->isSound);
    static_cast<ViewController *>(talk)->beginAppearanceTransition(false, false);
    EXPECT_FALSE(talk->isSound);
    const int made = playback->created;
    waitUntil([] { return false; }, 1300);
    EXPECT_EQ(playback->created, made);

    // Recording stops a chain as well.
    talk->talkTableCellPalySoundAction(nullptr, voiceAt(talk, 1), {});
    talk->setRecord(new RecordAudio(nullptr, std::make_shared<FakeAudioCapture>(), std::make_shared<FakeAudioSession>()));
    talk->voiceRecordBeginRecord(nullptr);
    EXPECT_FALSE(talk->isSound);
    talk->voiceRecordCancelRecord(nullptr);
}

}  // namespace

// The voice player against fake audio services and a fake file source.

#include "Profession/Voice/AmrWavConversion.h"
#include "Profession/Voice/PlayAudio.h"
#include "Profession/Voice/VoiceLevel.h"
#include "VoiceFakes.h"
#include "VoiceFixtures.h"

#include "TestSupport.h"

#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QApplication>
#include <QThread>
#include <atomic>

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the voice player through fake playback, session and fetcher objects and reads what it did
// from their counters and from a delegate log. Audio comes in directly or by key from the fetcher,
// is converted to WAV on another thread, and is then handed to a fake audio player on the main
// thread. A test therefore has to wait for decoding to end before it looks at the current player.
// In the log, "status:0" marks a start, "status:1" an ending and "status:2" a failure.
class PlayAudioTest : public ::testing::Test {
protected:
    PlayAudioTest()
    {
        player.setDelegate(&log);
        fetcher->cache.insert(QStringLiteral("cached"), note);
    }

    // The player made last by the shared playback service, whichever PlayAudio asked for it. A
    // later play may destroy it, so fetch it again after playing.
    FakeAudioPlayer *current() { return playback->last; }
    // Plays and lets the conversion come back.
    void playNow(const QByteArray &audio, PlayAudio *on = nullptr)
    {
        PlayAudio &target = on ? *on : player;
        target.play(audio);
        // A failed ASSERT here leaves this helper but not the calling test, which carries on to
        // its own checks.
        ASSERT_TRUE(waitUntil([&] { return !target.isDecoding(); }));
    }
    bool settled() { return waitUntil([&] { return !player.isDecoding(); }); }

    // Half a second encodes to 25 frames, so the tests that play this also run a real conversion.
    QByteArray note = convertCafToAmr(VoiceFixtures::tone(0.5), 1, 16);
    std::shared_ptr<FakeAudioPlayback> playback = std::make_shared<FakeAudioPlayback>();
    std::shared_ptr<FakeAudioSession> session = std::make_shared<FakeAudioSession>();
    std::shared_ptr<FakeVoiceFetcher> fetcher = std::make_shared<FakeVoiceFetcher>();
    // Members are built in the order declared, so the three services must stay above the player
    // that receives them.
    PlayAudio player{nullptr, playback, session, fetcher};
    VoiceDelegateLog log;
};

}  // namespace

TEST_F(PlayAudioTest, CachedNoteIsReadyBeforeItStarts)
{
    // Writing the callback into the delegate's log puts both in one list, which is what proves
    // their order: ready first, then the start.
    player.play(QStringLiteral("cached"), [this](bool ready) { log.events.append(QStringLiteral("ready:%1").arg(ready)); });
    // The conversion runs off the main thread: nothing plays yet.
    EXPECT_EQ(log.events, QStringList({"ready:1"}));
    EXPECT_TRUE(player.isDecoding());
    ASSERT_TRUE(settled());
    EXPECT_EQ(log.events, QStringList({"ready:1", "status:0"}));
    ASSERT_TRUE(current());
    EXPECT_EQ(current()->data, convertAmrToWav(note));
    EXPECT_TRUE(player.playStatu());
    EXPECT_TRUE(session->active);
    EXPECT_EQ(session->categorySets, 1);
    EXPECT_DOUBLE_EQ(player.getPlayerDuration(), 0.5);
}

TEST_F(PlayAudioTest, DownloadedNotePlaysWhenItArrives)
{
    QList<bool> ready;
    // With nothing cached the callback waits for the download; deliver() below triggers it before
    // returning, while the start still waits for the conversion.
    player.play(QStringLiteral("remote"), [&](bool value) { ready.append(value); });
    EXPECT_TRUE(ready.isEmpty());
    EXPECT_TRUE(log.events.isEmpty());
    fetcher->deliver(QStringLiteral("remote"), note);
    EXPECT_EQ(ready, QList<bool>({true}));
    ASSERT_TRUE(settled());
    EXPECT_EQ(log.events, QStringList({"status:0"}));

    // Not to be had: NO, and no status at all.
    player.play(QStringLiteral("missing"), [&](bool value) { ready.append(value); });
    // Empty data stands for a failed download. The callback gets false and the delegate hears
    // nothing, unlike audio passed in directly that cannot play, which reports "status:2".
    fetcher->deliver(QStringLiteral("missing"), QByteArray());
    EXPECT_EQ(ready, QList<bool>({true, false}));
    EXPECT_EQ(log.events, QStringList({"status:0"}));
}

TEST_F(PlayAudioTest, NewPlayReplacesTheOldOneSilentlyAndDropsALateDownload)
{
    player.play(QStringLiteral("cached"), nullptr);
    ASSERT_TRUE(settled());
    // Valid until the next player replaces it, so it is read once more below and then left alone.
    FakeAudioPlayer *first = current();
    player.play(QStringLiteral("slow"), nullptr);
    // The earlier playback goes on until the new audio is at hand.
    EXPECT_TRUE(first->playing);
    // Asking for another note cancels the pending download of "slow".
    player.play(QStringLiteral("cached"), nullptr);
    ASSERT_TRUE(settled());
    EXPECT_EQ(fetcher->cancelled, QStringList({"slow"}));
    // The first player is gone (replaced), not read again.
    EXPECT_EQ(playback->created, 2);
    // Two starts with no "status:1" between them: replacing a playback is not reported as an
    // ending.
    EXPECT_EQ(log.events, QStringList({"status:0", "status:0"}));
    FakeAudioPlayer *second = current();
    // Data for a cancelled request may still arrive; it must neither replace the current player
    // nor create a third.
    fetcher->deliver(QStringLiteral("slow"), note);
    EXPECT_EQ(current(), second);
    EXPECT_EQ(playback->created, 2);
}

TEST_F(PlayAudioTest, StatusesThroughPauseStopFinishAndDecodeError)
{
    playNow(note);
    player.pausePlay();
    EXPECT_EQ(current()->pauses, 1);
    // A paused note still counts as playing, and neither pausing nor continuing adds a status to
    // the log.
    EXPECT_TRUE(player.playStatu());
    player.ZTVoiceContinue();
    // One play from the start and one from continuing the same player.
    EXPECT_EQ(current()->plays, 2);
    player.pausePlay();
    player.stopPlay();
    EXPECT_EQ(log.events, QStringList({"status:0", "status:1"}));
    EXPECT_FALSE(player.playStatu());
    EXPECT_FALSE(session->active);

    log.events.clear();
    playNow(note);
    current()->finish();
    EXPECT_EQ(log.events, QStringList({"status:0", "status:1"}));
    // One from the stop above and one from this natural finish, which gives the session back in
    // the same way.
    EXPECT_EQ(session->notifiedDeactivations, 2);

    log.events.clear();
    playNow(note);
    current()->failDecoding();
    // A decoding error stops the audio player, but unlike an ending it leaves playStatu() true and
    // the session active.
    EXPECT_EQ(log.events, QStringList({"status:0", "status:2"}));
    EXPECT_TRUE(player.playStatu());
    EXPECT_TRUE(session->active);
    EXPECT_GE(current()->stops, 1);
}

TEST_F(PlayAudioTest, AudioThatCannotPlaySaysSo)
{
    // Toasts are read from a visible window, so it must be up before the first failure.
    Window window;
    window.resize(375, 667);
    window.show();
    window.makeKeyAndVisible();
    struct Case {
        const char *name;
        QByteArray audio;
        bool refuse;
        const char *toast;
    };
    const QList<Case> cases = {
        {"not audio", QByteArray("not audio at all, neither AMR nor 3GP, but long enough to be looked at"), false,
         PlayAudio::kCannotPlayToast},
        {"no output", note, true, PlayAudio::kCannotPlayToast},
        {"too long", VoiceFixtures::noDataNote(AmrWav::kMaxNoteFrames + 1), false, PlayAudio::kTooLongToast},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        log.events.clear();
        // Set for each case, so the refusal in "no output" does not carry over into "too long".
        playback->refuse = c.refuse;
        playNow(c.audio);
        // A single failure with no "status:0" before it: the start is not announced until an audio
        // player really runs.
        EXPECT_EQ(log.events, QStringList({"status:2"}));
        EXPECT_FALSE(player.playStatu());
        EXPECT_FALSE(session->active);
        EXPECT_EQ(ScreenTestHelpers::visibleToastText(&window), QString::fromUtf8(c.toast));
        // The first two cases expect the same text, so a toast left standing would let the second
        // pass without showing its own.
        ProgressHUD::hideAllHUDsForView(&window, false);
    }
    // Gives a level timer time to fire, if a failed play had left one running.
    QTest::qWait(120);
    EXPECT_TRUE(log.levels.isEmpty());

    // A note that cannot be had says so as well.
    player.play(QStringLiteral("missing"), nullptr);
    fetcher->deliver(QStringLiteral("missing"), QByteArray());
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(&window), QString::fromUtf8(PlayAudio::kCannotPlayToast));
}

TEST_F(PlayAudioTest, ConversionRunsOffTheMainThreadAndAStopDropsIt)
{
    // Written on the conversion thread and read on the main one, hence atomic.
    std::atomic<bool> offMain{false};
    std::atomic<int> conversions{0};
    player.setDecoder([&](const QByteArray &amr, bool *tooLong) {
        offMain = QThread::currentThread() != qApp->thread();
        ++conversions;
        return convertAmrToWav(amr, tooLong);
    });
    playNow(note);
    EXPECT_TRUE(offMain.load());
    EXPECT_EQ(log.events, QStringList({"status:0"}));

    // A stop while converting: the ending is reported, nothing starts.
    log.events.clear();
    const int made = playback->created;
    player.play(note);
    player.stopPlay();
    // The counter rises before the second conversion begins, so the pause after this gives the
    // result time to come back and be dropped. By then the decoder has also finished with the
    // locals it holds by reference.
    ASSERT_TRUE(waitUntil([&] { return conversions.load() == 2; }));
    QTest::qWait(50);
    EXPECT_EQ(playback->created, made);
    EXPECT_EQ(log.events, QStringList({"status:1"}));
}

TEST_F(PlayAudioTest, IdlePlayerOnlyGivesTheSessionBack)
{
    EXPECT_DOUBLE_EQ(player.getPlayerCurrentTime(), 0);
    EXPECT_DOUBLE_EQ(player.getPlayerDuration(), 0);
    player.stopPlay();
    EXPECT_TRUE(log.events.isEmpty());
    // Stopping with nothing playing still releases the session, but reports no ending.
    EXPECT_EQ(session->notifiedDeactivations, 1);
}

TEST_F(PlayAudioTest, LevelsFollowThePlayedPeak)
{
    playNow(note);
    current()->peak = -6;
    // A peak of -6 dB maps to level 5, as in the table below. Asking for two entries shows that
    // levels keep coming during playback.
    ASSERT_TRUE(waitUntil([&] { return log.levels.size() >= 2 && log.levels.last() == 5; }, 5000));
    EXPECT_EQ(log.lastSender, &player);
    const int heard = log.levels.size();
    player.pausePlay();
    QTest::qWait(110);
    // No further levels may arrive while paused.
    EXPECT_EQ(log.levels.size(), heard);
}

TEST(VoiceLevelTest, PeakPowerTable)
{
    // The values probe the edges of the steps: -20 is still level 1 and -19.9 already 2, while -2
    // gives 7 and -1.4 gives 8. Silence at -160 stays at 1, so there is no level 0 here.
    const QList<QPair<float, int>> cases = {{-160, 1}, {-20, 1}, {-19.9f, 2}, {-14, 2}, {-10.5f, 3},
                                            {-8, 4},   {-6, 5},  {-4, 6},     {-2, 7},  {-1.4f, 8}, {0, 8}};
    for (const auto &[decibels, level] : cases)
        EXPECT_EQ(voiceLevelForPeakPower(decibels), level) << decibels;
}

TEST_F(PlayAudioTest, RouteAndVolumeByDevice)
{
    struct Case {
        const char *model;
        QStringList ports;
        bool near;
        bool speaker;
    };
    // On an iPhone, headphones keep their route and the built-in speaker is overridden; the device
    // held near is not. The desktop model is overridden even with headphones.
    const QList<Case> cases = {
        {"Desktop", {"Headphones"}, false, true},
        {"iPhone", {"Speaker"}, false, true},
        {"iPhone", {"Headphones"}, false, false},
        {"iPhone", {}, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.model);
        session->model = QString::fromLatin1(c.model);
        session->ports = c.ports;
        session->near = c.near;
        const int before = session->speakerOverrides;
        playNow(note);
        // The counter runs on across the cases, so the difference from before the play is
        // compared.
        EXPECT_EQ(session->speakerOverrides - before, c.speaker ? 1 : 0);
    }
    session->volume = 0.25f;
    playNow(note);
    // Kept before the second PlayAudio plays, because current() then returns the other one's
    // player.
    FakeAudioPlayer *mine = current();
    EXPECT_FLOAT_EQ(mine->volumeSet, 0.25f);
    // Every player follows the system volume until it goes.
    auto other = std::make_unique<PlayAudio>(nullptr, playback, session, fetcher);
    playNow(note, other.get());
    FakeAudioPlayer *otherPlayer = current();
    session->changeVolume(0.75f);
    EXPECT_FLOAT_EQ(otherPlayer->volumeSet, 0.75f);
    EXPECT_FLOAT_EQ(mine->volumeSet, 0.75f);
    other.reset();
    // One handler belongs to one PlayAudio, not to one play: the remaining object has played five
    // times. The destroyed one must have removed its own, or the next volume change would call
    // into freed memory.
    EXPECT_EQ(session->volumeHandlers.size(), 1);
}

TEST_F(PlayAudioTest, SharedPlayerIsOne)
{
    EXPECT_EQ(PlayAudio::sharePlayAudio(), PlayAudio::sharePlayAudio());
}

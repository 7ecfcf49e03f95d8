// A note from a (test) microphone plays back, and a note from the gateway
// plays, through the program's own voice file source.

#include "FakeGateway.h"
#include "Profession/Voice/AmrWavConversion.h"
#include "Profession/Voice/PlayAudio.h"
#include "Profession/Voice/RecordAudio.h"
#include "VoiceFakes.h"
#include "VoiceFixtures.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// The player gets fake audio output but no voice file source, so it falls back on its own.
// `playback` and `session` are declared before `player` because its initializer uses them.
class VoiceRoundTripTest : public ::testing::Test {
protected:
    VoiceRoundTripTest() { player.setDelegate(&log); }

    std::shared_ptr<FakeAudioPlayback> playback = std::make_shared<FakeAudioPlayback>();
    std::shared_ptr<FakeAudioSession> session = std::make_shared<FakeAudioSession>();
    PlayAudio player{nullptr, playback, session};
    VoiceDelegateLog log;
};

}  // namespace

TEST_F(VoiceRoundTripTest, RecordedNotePlaysBack)
{
    const QByteArray pcm = VoiceFixtures::tone(1.0, 500, 9000);
    auto capture = std::make_shared<FakeAudioCapture>();
    capture->pcm = pcm;
    RecordAudio recorder(nullptr, capture, session);
    ASSERT_TRUE(recorder.startRecord());
    const QString path = recorder.stopRecordByFilePath();
    ASSERT_FALSE(path.isEmpty());

    bool ready = false;
    // For a recorded file the answer comes before play() returns; the status after it has to be
    // waited for.
    player.play(path, [&](bool value) { ready = value; });
    EXPECT_TRUE(ready);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.events.isEmpty(); }, 5000));
    EXPECT_EQ(log.events, QStringList({"status:0"}));
    ASSERT_TRUE(playback->last);
    // Skips the 48 bytes in front of the samples. One second is 50 whole frames of 20 ms, so the
    // decoded size equals the recorded 16000 bytes.
    const QByteArray played = playback->last->data.mid(48);
    EXPECT_EQ(played.size(), pcm.size());
    // AMR is lossy, so loudness is compared instead of samples: within 40 percent, leaving out the
    // first 800 samples (0.1 s) on both sides.
    EXPECT_NEAR(VoiceFixtures::rms(played, 800) / VoiceFixtures::rms(pcm, 800), 1.0, 0.4);

    // Only the recorder's own folder is read as a path.
    log.events.clear();
    // `ready` is still true from the first note, so finding it false proves that the callback ran
    // and refused.
    player.play(QStringLiteral("/etc/hostname"), [&](bool value) { ready = value; });
    QTest::qWait(20);
    EXPECT_FALSE(ready);
    EXPECT_TRUE(log.events.isEmpty());
}

TEST_F(VoiceRoundTripTest, GatewayNotePlaysAndReplaysFromTheCache)
{
    FakeGateway gateway;
    ASSERT_TRUE(gateway.start());
    const QByteArray amr = convertCafToAmr(VoiceFixtures::tone(0.6), 1, 16);
    gateway.addFile(QStringLiteral("voice/note.amr"), amr, QStringLiteral("audio/amr"));
    const QString url = gateway.fileUrl(QStringLiteral("voice/note.amr"));

    QList<bool> ready;
    player.play(url, [&](bool value) { ready.append(value); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !ready.isEmpty(); }, 5000));
    EXPECT_EQ(ready, QList<bool>({true}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !log.events.isEmpty(); }, 5000));
    EXPECT_EQ(log.events, QStringList({"status:0"}));
    EXPECT_EQ(playback->last->data, convertAmrToWav(amr));

    // The replay must answer at once and leave this count unchanged, which shows that the note
    // came from the cache.
    const int downloads = gateway.requestCount();
    player.play(url, [&](bool value) { ready.append(value); });
    EXPECT_EQ(ready, QList<bool>({true, true}));
    EXPECT_EQ(gateway.requestCount(), downloads);
    // Waits for the second status here, so that it cannot arrive late and be taken for one caused
    // by the failed download below.
    ASSERT_TRUE(QTest::qWaitFor([&] { return log.events.size() == 2; }, 5000));

    gateway.failDownload(QStringLiteral("voice/gone.amr"), 404);
    player.play(gateway.fileUrl(QStringLiteral("voice/gone.amr")), [&](bool value) { ready.append(value); });
    ASSERT_TRUE(QTest::qWaitFor([&] { return ready.size() == 3; }, 5000));
    EXPECT_FALSE(ready.last());
    EXPECT_EQ(log.events.size(), 2);
}

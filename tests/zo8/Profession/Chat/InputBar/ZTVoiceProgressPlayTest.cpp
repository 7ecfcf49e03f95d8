/*
 * Tests the voice player view over fake playback, session and fetcher, with the playback time set
 * by hand. The fixture caches a two-second AMR note and gives the view a player built on the
 * fakes. The cases tap the play button, move the fake's time, call display() themselves and read
 * back the bar, the label and the button.
 */
#include "../../Voice/VoiceFakes.h"
#include "../../Voice/VoiceFixtures.h"

#include "Profession/Chat/VoiceProgress/ZTVoiceProgressPlay.h"
#include "Profession/Voice/AmrWavConversion.h"
#include "Profession/Voice/PlayAudio.h"

#include "ui/Window.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class ZTVoiceProgressPlayTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(375, 667);
        window.makeKeyAndVisible();
        // Cached under the path set below, so playing it needs no deliver() call, unlike the
        // missing voice in the last case.
        fetcher->cache.insert(QStringLiteral("voice-1"), note);
        view = new ZTVoiceProgressPlay;
        view->setPalyaudio(new PlayAudio(nullptr, playback, session, fetcher));
        view->setVoiceFilePath(QStringLiteral("voice-1"));
        view->showInView(&window);
    }

    Window window;
    QByteArray note = convertCafToAmr(VoiceFixtures::tone(2.0), 1, 16);
    std::shared_ptr<FakeAudioPlayback> playback = std::make_shared<FakeAudioPlayback>();
    std::shared_ptr<FakeAudioSession> session = std::make_shared<FakeAudioSession>();
    std::shared_ptr<FakeVoiceFetcher> fetcher = std::make_shared<FakeVoiceFetcher>();
    ZTVoiceProgressPlay *view = nullptr;
};

TEST(ZTVoiceProgressTimeTest, ElapsedTimeReadsTwoDigitSecondsUpToSixty)
{
    const struct {
        double t;
        // Seconds round to the nearest, 9.4 to 9 and 9.6 to 10, but from 59.0 on the text stays at
        // 00:60 and never turns to 01:00.
        const char *text;
    } cases[] = {{0, "00:00"}, {9.4, "00:09"}, {9.6, "00:10"}, {58.7, "00:59"}, {59.0, "00:60"}, {75, "00:60"}};
    for (const auto &c : cases)
        EXPECT_EQ(ZTVoiceProgressPlay::timeText(c.t), QString::fromLatin1(c.text)) << c.t;
}

TEST_F(ZTVoiceProgressPlayTest, PlayFillsTheBarAndTheEndEmptiesIt)
{
    PlayAudio *player = view->palyaudio();
    view->showInView(&window);
    EXPECT_EQ(view->palyaudio(), player); // no second player

    view->btnKsbf()->click();
    EXPECT_TRUE(view->btnKsbf()->isChecked());
    EXPECT_TRUE(view->displayLinkRunning());
    // Playback may start some time after the tap, and last is null until then; the lines below
    // dereference it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return playback->last != nullptr; }, 5000));

    playback->last->time = 1.0;
    view->display();
    // 1.0 s of the two-second note is half the bar.
    EXPECT_EQ(view->paceTarget(), ZTVoiceProgressPlay::barLength() / 2);
    EXPECT_EQ(view->timeLab()->text(), QStringLiteral("00:01"));
    playback->last->time = 2.0;
    view->display();
    EXPECT_EQ(view->paceTarget(), 245); // the whole bar on a 375-point screen

    playback->last->finish();
    EXPECT_FALSE(view->btnKsbf()->isChecked());
    EXPECT_FALSE(view->displayLinkRunning());
    EXPECT_EQ(view->ProgressView()->width(), 0);
}

TEST_F(ZTVoiceProgressPlayTest, SecondTapStopsAndAMissingVoiceGoesBackToIdle)
{
    view->btnKsbf()->click();
    view->btnKsbf()->click();
    EXPECT_FALSE(view->btnKsbf()->isChecked());
    EXPECT_FALSE(view->displayLinkRunning());
    // Leaves time for a start still under way from the first tap to show itself. Either no
    // playback was made or the one made is not playing.
    QTest::qWait(50);
    EXPECT_TRUE(!playback->last || !playback->last->playing);

    view->setVoiceFilePath(QStringLiteral("gone"));
    view->btnKsbf()->click();
    // The voice is not in the cache, so the button stays on while the fetch is open; the empty
    // delivery is what ends it.
    EXPECT_TRUE(view->btnKsbf()->isChecked());
    fetcher->deliver(QStringLiteral("gone"), QByteArray());
    EXPECT_FALSE(view->btnKsbf()->isChecked());
    EXPECT_FALSE(view->displayLinkRunning());
}

} // namespace

// The voice panel on the offscreen platform: a whole record, play, pause
// and delete cycle, a too-short note, the 60-second limit on the panel's
// own clock (its timer ticks driven by hand), levels and no microphone.

#include "Profession/Voice/PlayAudio.h"
#include "Profession/Voice/RecordAudio.h"
#include "Profession/Voice/ZTVoiceView.h"
#include "Profession/Voice/ZTVoiceViewDelete.h"
#include "VoiceFakes.h"
#include "VoiceFixtures.h"
#include "TestSupport.h"

#include "Core/Screens/PelmoImage.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Writes down the panel's calls in order. The path is read inside the cancel call, since the panel
// may clear it right afterwards, as it does for a note that is too short.
class PanelOwner : public QObject, public ZTVoiceViewDelete {
public:
    void ZTVoiceRecordBeginRecord(ZTVoiceView *) override { events.append(QStringLiteral("begin")); }
    void ZTVoiceRecordCancelRecord(ZTVoiceView *view) override
    {
        events.append(QStringLiteral("cancel"));
        pathAtCancel = view->VoiceFilePath();
    }
    void ZTVoiceRecordDeleteRecord(ZTVoiceView *) override { events.append(QStringLiteral("delete")); }
    QStringList events;
    QString pathAtCancel;
};

// Drives a real panel, recorder and player over fake audio services, inside a shown window so that
// clicks, toasts and alerts work as on screen.
class ZTVoiceViewTest : public ::testing::Test {
protected:
    ZTVoiceViewTest()
    {
        // Two seconds of sound, whatever number of ticks a test drives. The panel's clock and the
        // recorded audio are independent of each other here.
        capture->pcm = VoiceFixtures::tone(2.0);
        window.resize(Window::kPhoneWidth, Window::kPhoneHeight);
        window.setRootViewController(root);
        window.makeKeyAndVisible();
        panel = new ZTVoiceView;
        panel->setDelegate(&owner);
        // The recorder and the player are children of the panel, so Qt deletes them along with it.
        panel->setRecorder(new RecordAudio(panel, capture, session));
        panel->setPlayer(new PlayAudio(panel, playback, session));
        panel->showInView(root, QRect(0, root->height() - ZTVoiceView::kHeight, root->width(), ZTVoiceView::kHeight),
                          nullptr);
        // The slide runs on the animation timer, which lags under load.
        waitUntil([&] { return panel->geometry().y() == root->height() - ZTVoiceView::kHeight; }, 5000);
    }

    ~ZTVoiceViewTest() override
    {
        // Deleted by hand because a hidden panel has no parent any more, so no other widget would
        // delete it. It also has to go before `owner` and the fakes it uses.
        delete panel;
        ScreenTestHelpers::settle();
    }

    void tap() { ScreenTestHelpers::click(panel->voiceImg()); }
    // Five ticks make one second of the panel's clock, so a minute of recording passes without
    // waiting.
    void ticks(int count)
    {
        for (int i = 0; i < count; ++i)
            panel->timeAction();
    }
    QString buttonImage() const { return PelmoImage::imageName(panel->voiceImg()); }
    QString toast() const { return ScreenTestHelpers::visibleToastText(panel); }
    // An empty text stands for no overlay, so a comparison fails cleanly instead of reading
    // through a null pointer.
    QString countdown() const { return panel->countdownOverlay() ? panel->countdownOverlay()->labelText() : QString(); }

    // Pictures for a person to look at, when a folder is given.
    void screenshot(const QString &name)
    {
        const QString folder = qEnvironmentVariable("ZO_SCREENSHOT_DIR");
        if (!folder.isEmpty())
            window.grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png"));
    }

    std::shared_ptr<FakeAudioCapture> capture = std::make_shared<FakeAudioCapture>();
    std::shared_ptr<FakeAudioSession> session = std::make_shared<FakeAudioSession>();
    std::shared_ptr<FakeAudioPlayback> playback = std::make_shared<FakeAudioPlayback>();
    Window window;
    ViewController *root = new ViewController;
    ZTVoiceView *panel = nullptr;
    PanelOwner owner;
};

}  // namespace

TEST_F(ZTVoiceViewTest, RecordPlayPauseAndDelete)
{
    EXPECT_TRUE(panel->showing());
    EXPECT_EQ(panel->geometry(), QRect(0, root->height() - 216, root->width(), 216));
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Empty);
    EXPECT_FALSE(panel->deleteVoice()->isVisible());
    EXPECT_FALSE(panel->timeLab()->isVisible());
    EXPECT_EQ(buttonImage(), QStringLiteral("icon_yuyinrenwu.png"));
    screenshot(QStringLiteral("voice_panel_empty"));

    tap();
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Recording);
    EXPECT_EQ(owner.events, QStringList({"begin"}));
    EXPECT_TRUE(panel->record()->isRecording());
    EXPECT_TRUE(panel->isButtonAnimating());
    EXPECT_TRUE(panel->deleteVoice()->isVisible());
    // Ten ticks are two seconds, long enough for the note to be kept. Two ticks are not, as the
    // test of the short note shows.
    ticks(10);
    EXPECT_EQ(panel->timeLab()->text(), QStringLiteral("00:02"));
    // Raises the level pictures, so that finding picture 1 after the stop shows they were reset.
    panel->updateMeters(nullptr, 5);
    screenshot(QStringLiteral("voice_panel_recording"));

    tap();
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Recorded);
    EXPECT_EQ(owner.events, QStringList({"begin", "cancel"}));
    EXPECT_TRUE(QFileInfo::exists(panel->VoiceFilePath()));
    // The path must already be set when the owner hears of the stop, since that is where an owner
    // would pick it up.
    EXPECT_EQ(owner.pathAtCancel, panel->VoiceFilePath());
    EXPECT_FALSE(panel->record()->isRecording());
    EXPECT_FALSE(panel->isButtonAnimating());
    EXPECT_EQ(buttonImage(), QStringLiteral("btn_baofang"));
    EXPECT_EQ(PelmoImage::imageName(panel->yingliangImage1()), QStringLiteral("bg_yingliang_1@3x"));

    tap();
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Playing);
    // The tap changes the state at once, but the player is made later, so `last` has to be waited
    // for before it is used.
    ASSERT_TRUE(waitUntil([&] { return playback->last != nullptr; }));
    // Two seconds are 100 frames of 20 ms. Each decodes to 160 samples, or 320 bytes, behind a
    // header of 48.
    EXPECT_EQ(playback->last->data.size(), 48 + 100 * 320);
    EXPECT_TRUE(panel->isPlayingDisplayLinked());
    EXPECT_EQ(buttonImage(), QStringLiteral("btn_baofangguocheng"));
    // The fake's position moves only by hand. Its data lasts 2.0 seconds, so 0.5 fills a quarter
    // of the ring.
    playback->last->time = 0.5;
    panel->display();
    EXPECT_FLOAT_EQ(panel->ringProgress(), 0.25f);
    screenshot(QStringLiteral("voice_panel_playing"));

    tap();
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Paused);
    EXPECT_EQ(playback->last->pauses, 1);
    EXPECT_FALSE(panel->isPlayingDisplayLinked());
    EXPECT_EQ(panel->ringProgress(), 0.0f);
    tap();
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Playing);
    // The second play on the same fake shows that the tap resumed the paused player instead of
    // making a new one.
    EXPECT_EQ(playback->last->plays, 2);

    // The end of playback returns the panel to the recorded note.
    playback->last->finish();
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Recorded);
    EXPECT_FALSE(panel->isPlayingDisplayLinked());

    ScreenTestHelpers::pressButton(panel, QStringLiteral("deleteVoice"));
    ASSERT_TRUE(ScreenTestHelpers::visibleAlert(&window));
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(&window)->title(), QStringLiteral("确定删除语音内容？"));
    // The first button of the alert must leave the recorded note alone; only the second deletes
    // it.
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), &window));
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Recorded);
    ScreenTestHelpers::pressButton(panel, QStringLiteral("deleteVoice"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), &window));
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Empty);
    EXPECT_EQ(panel->VoiceFilePath(), QString(""));
    // Needed besides the comparison above, because Qt treats a null and an empty string as equal.
    // After a deletion the path is empty but not null.
    EXPECT_FALSE(panel->VoiceFilePath().isNull());
    EXPECT_EQ(panel->timeLab()->text(), QStringLiteral("00:00"));
    EXPECT_EQ(owner.events.last(), QStringLiteral("delete"));

    bool hidden = false;
    panel->hide([&] { hidden = true; });
    // showing() turns false as soon as hide() is called, while the callback and the removal from
    // the parent come when the slide has ended.
    EXPECT_FALSE(panel->showing());
    EXPECT_TRUE(waitUntil([&] { return hidden; }, 5000));
    EXPECT_EQ(panel->parentWidget(), nullptr);
}

TEST_F(ZTVoiceViewTest, PlayingTimeLabel)
{
    tap();
    // Four seconds, enough to keep the note. The following two taps stop the recording and start
    // playback.
    ticks(20);
    tap();
    tap();
    ASSERT_TRUE(waitUntil([&] { return playback->last != nullptr; }));
    struct Case {
        double time;
        const char *label;
    };
    // The position is rounded to the nearest second: 9.4 reads 00:09 and 9.6 reads 00:10. At 59.0
    // the label already shows the full 00:60.
    for (const Case &c : {Case{0.4, "00:00"}, Case{9.4, "00:09"}, Case{9.6, "00:10"}, Case{12.2, "00:12"},
                          Case{59.0, "00:60"}}) {
        playback->last->time = c.time;
        panel->display();
        EXPECT_EQ(panel->timeLab()->text(), QString::fromLatin1(c.label)) << c.time;
    }
}

TEST_F(ZTVoiceViewTest, TooShortNoteIsDiscarded)
{
    tap();
    // Two ticks are 0.4 seconds.
    ticks(2);
    tap();
    EXPECT_EQ(owner.events, QStringList({"begin", "cancel"}));
    // The owner is told of the stop while the note still has a path; the path is cleared only
    // after that.
    EXPECT_FALSE(owner.pathAtCancel.isEmpty());
    EXPECT_EQ(toast(), QStringLiteral("录音时间太短~"));
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Empty);
    EXPECT_EQ(panel->VoiceFilePath(), QString(""));
    EXPECT_EQ(buttonImage(), QStringLiteral("icon_yuyinrenwu.png"));
}

TEST_F(ZTVoiceViewTest, SixtySecondLimitAndCountdown)
{
    tap();
    // 259 ticks are 51.8 seconds, and the label cuts this to 51. The next tick completes second
    // 52, which leaves 8 and brings up the countdown.
    ticks(259);
    EXPECT_EQ(panel->timeLab()->text(), QStringLiteral("00:51"));
    EXPECT_FALSE(panel->countdownOverlay());
    ticks(1);
    EXPECT_EQ(countdown(), QStringLiteral("录音时间还剩下8秒"));
    // The overlay stays for a single tick: it is gone at tick 261 and back at tick 265, when 53
    // seconds leave 7.
    ticks(1);
    EXPECT_FALSE(panel->countdownOverlay());
    ticks(4);
    EXPECT_EQ(countdown(), QStringLiteral("录音时间还剩下7秒"));
    // Brings the count to 299, one tick short of the 60 seconds, where the panel must still be
    // recording.
    ticks(34);
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Recording);
    ticks(1);  // the 300th tick
    EXPECT_EQ(panel->timeLab()->text(), QStringLiteral("00:60"));
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Recorded);
    // Reaching the limit reports to the owner exactly as a tap on the button does.
    EXPECT_EQ(owner.events, QStringList({"begin", "cancel"}));
    EXPECT_FALSE(panel->countdownOverlay());
    EXPECT_FALSE(panel->record()->isRecording());
    EXPECT_TRUE(QFileInfo::exists(panel->VoiceFilePath()));
}

TEST_F(ZTVoiceViewTest, StoppingDuringTheCountdownRemovesIt)
{
    tap();
    // 275 ticks are exactly 55 seconds, so the overlay is up at the moment of the tap.
    ticks(275);
    EXPECT_EQ(countdown(), QStringLiteral("录音时间还剩下5秒"));
    tap();
    EXPECT_FALSE(panel->countdownOverlay());
    ScreenTestHelpers::settle();
    // Looks through the whole window, since an overlay left behind might no longer be known to the
    // panel.
    EXPECT_TRUE(ProgressHUD::allHUDsForView(&window).isEmpty());

    // Delete while recording: the recorder is cancelled and the panel empty.
    ScreenTestHelpers::pressButton(panel, QStringLiteral("deleteVoice"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), &window));
    tap();
    // 40 seconds without a countdown, then 60 more ticks to reach it at 260. This shows that the
    // clock began again from zero after the first note.
    ticks(200);
    EXPECT_FALSE(panel->countdownOverlay());
    ticks(60);
    EXPECT_TRUE(panel->countdownOverlay());
    ScreenTestHelpers::pressButton(panel, QStringLiteral("deleteVoice"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), &window));
    EXPECT_FALSE(panel->record()->isRecording());
    EXPECT_FALSE(panel->countdownOverlay());
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Empty);
    EXPECT_EQ(owner.events.last(), QStringLiteral("delete"));
}

TEST_F(ZTVoiceViewTest, LevelImages)
{
    // Level 0 still shows picture 1, and level 8 shows picture 6. Both images must show the same
    // picture.
    for (const auto &[level, shown] : QList<QPair<int, int>>{{8, 6}, {7, 7}, {3, 3}, {0, 1}}) {
        panel->updateMeters(nullptr, level);
        EXPECT_EQ(PelmoImage::imageName(panel->yingliangImage1()), QStringLiteral("bg_yingliang_%1@3x").arg(shown));
        EXPECT_EQ(PelmoImage::imageName(panel->yingliangImage2()), QStringLiteral("bg_yingliang_%1@3x").arg(shown));
    }
}

TEST_F(ZTVoiceViewTest, NoMicrophoneKeepsThePanelEmpty)
{
    // Works although the recorder is already built, because the fake capture reads the flag when a
    // recording is started.
    capture->microphone = false;
    tap();
    EXPECT_EQ(panel->voiceState(), ZTVoiceView::Empty);
    // The owner hears nothing of a start that failed, not even "begin".
    EXPECT_TRUE(owner.events.isEmpty());
    // This toast is looked for in the window, while the one for a short note is found on the
    // panel.
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(&window), QStringLiteral("录音失败~"));
    EXPECT_FALSE(panel->deleteVoice()->isVisible());
}

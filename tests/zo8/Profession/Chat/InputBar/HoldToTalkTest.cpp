/*
 * Checks a hold-to-talk button and its recording overlay with a fake microphone and a clock moved
 * by hand. The fixture's cases call the touch handlers and timeAction() directly, then compare the
 * words that RecordLog collected from the delegate calls. The microphone sits in a shared slot,
 * which SetUp() fills before the button is made and TearDown() clears. The overlay has a plain
 * test of its own, and the last case uses mouse events with the microphone absent.
 */
#include "Profession/Chat/InputBar/QVRVoiceRecordButton.h"
#include "Profession/Chat/InputBar/QVRVoiceRecordButtonDelegate.h"
#include "Profession/Chat/InputBar/QVRVoiceRecordProgressView.h"

#include "services/AudioCapture.h"
#include "services/AudioRecorder.h"
#include "ui/AlertView.h"
#include "ui/ScreenTestHelpers.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

class RecordLog : public QVRVoiceRecordButtonDelegate {
public:
    QStringList events;
    float duration = 0;
    void voiceRecordBeginRecord(QVRVoiceRecordButton *) override { events << "begin"; }
    void voiceRecordEndRecord(QVRVoiceRecordButton *, float d) override
    {
        events << "end";
        // Holds the latest end report only; clearing events does not reset it.
        duration = d;
    }
    void voiceRecordCancelRecord(QVRVoiceRecordButton *) override { events << "cancel"; }
    void voiceRecordContinueRecord(QVRVoiceRecordButton *) override { events << "continue"; }
    void voiceRecordWillCancelRecord(QVRVoiceRecordButton *) override { events << "willCancel"; }
    void voiceRecordRecordTimeSmall(QVRVoiceRecordButton *) override { events << "small"; }
    void voiceRecordRecordTimeBig(QVRVoiceRecordButton *) override { events << "big"; }
};

// A microphone, or none; the button only asks whether there is one.
class Microphone : public AudioCapture {
public:
    explicit Microphone(bool there) : m_there(there) {}
    std::unique_ptr<AudioRecorder> createRecorder(const QString &) override { return nullptr; }
    bool hasMicrophone() const override { return m_there; }

private:
    bool m_there;
};

// The button on a hand-driven clock: ticks are called, not timed.
class HoldToTalkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AudioCapture::setShared(std::make_shared<Microphone>(true));
        window.resize(375, 667);
        button = QVRVoiceRecordButton::newButton(375, &window);
        // With the timer off, waiting in a test adds no ticks, so the recorded time depends only
        // on the calls to ticks().
        button->setTimerEnabled(false);
        // No pause after a refused recording, which is why a wait of 1 ms is enough for the
        // caption to come back.
        button->setPauseMs(0);
        button->setDelegate(&log);
    }
    void TearDown() override { AudioCapture::setShared(nullptr); }
    // One tick counts as 0.2 s of recording, so five make a second.
    void ticks(int n)
    {
        for (int i = 0; i < n; ++i)
            button->timeAction();
    }

    QWidget window;
    QVRVoiceRecordButton *button = nullptr;
    RecordLog log;
};

TEST_F(HoldToTalkTest, ReleaseSendsTooShortOrCancelsByTimeAndBox)
{
    EXPECT_EQ(button->geometry(), QRect(44, 5, 240, 33));
    // The first two rows sit on either side of the shortest length allowed, between 0.4 s and 0.6
    // s. The moves leave the box once to the right, at x 200, and once by a single point above it.
    const struct {
        int ticks;
        QPoint moveTo;
        const char *report;
    } cases[] = {
        {2, QPoint(10, 10), "small"}, // 0.4 s
        {3, QPoint(10, 10), "end"},   // 0.6 s
        {17, QPoint(10, 10), "end"},
        {17, QPoint(200, 10), "cancel"}, // the box is 196 wide, the button 240
        {1, QPoint(10, -1), "cancel"},   // cancel wins over too short
    };
    for (const auto &c : cases) {
        // One button serves all the rows, so each row also shows that the release before it left
        // the button ready for a new press.
        log.events.clear();
        button->touchesBegan();
        EXPECT_EQ(button->caption(), QStringLiteral("松开 结束"));
        ticks(c.ticks);
        button->touchesMoved(c.moveTo);
        button->touchesEnded();
        // Only the last report is compared, because leaving the box logs willCancel before the
        // release is reported.
        EXPECT_EQ(log.events.last(), QString::fromLatin1(c.report)) << c.ticks;
        QTest::qWait(1); // the pause after a refused recording
        EXPECT_EQ(button->caption(), QStringLiteral("按住 说话"));
    }
    // 17 ticks is about 3.4 seconds; the message gets one more.
    log.events.clear();
    button->touchesBegan();
    ticks(17);
    button->touchesEnded();
    // The duration is a float, so 4.4 is matched within a tolerance.
    EXPECT_NEAR(log.duration, 4.4, 0.001);
}

TEST_F(HoldToTalkTest, OutAndBackInSendsAndASecondPressStartsNothing)
{
    button->touchesBegan();
    button->touchesBegan();
    ticks(10);
    // The button is 33 high, so y 40 is below it and y 20 is back inside. The ten ticks before
    // make 2 s, long enough for the release to send.
    button->touchesMoved(QPoint(10, 40));
    button->touchesMoved(QPoint(10, 20));
    button->touchesEnded();
    EXPECT_EQ(log.events, (QStringList{"begin", "willCancel", "continue", "end"}));

    // A system cancel is a release.
    log.events.clear();
    button->touchesBegan();
    ticks(5);
    button->touchesCancelled();
    EXPECT_EQ(log.events, (QStringList{"begin", "end"}));
}

TEST_F(HoldToTalkTest, CountdownFromFiftyTwoSecondsAndEndAtFiftyNine)
{
    button->touchesBegan();
    // 259 ticks are 51.8 s, just short of the countdown. The next makes 52.0 s and leaves 7 of the
    // 59 seconds; five more make 53.0 s and leave 6. At 294 ticks, or 58.8 s, it still reads 1,
    // and the 295th reaches 59.0 s.
    ticks(259);
    EXPECT_TRUE(button->countdownText().isEmpty());
    ticks(1);
    EXPECT_EQ(button->countdownText(), QStringLiteral("录音时间还剩下7秒"));
    ticks(5);
    EXPECT_EQ(button->countdownText(), QStringLiteral("录音时间还剩下6秒"));
    ticks(29);
    EXPECT_EQ(button->countdownText(), QStringLiteral("录音时间还剩下1秒"));
    EXPECT_TRUE(button->isRecord());
    ticks(1); // the 295th
    EXPECT_FALSE(button->isRecord());
    // Reaching the limit reports big and no end, so a delegate has to finish the recording on
    // either of them.
    EXPECT_EQ(log.events, (QStringList{"begin", "big"}));
    EXPECT_TRUE(button->countdownText().isEmpty());
    button->touchesEnded(); // lifting afterwards does nothing
    EXPECT_EQ(log.events.size(), 2);
}

TEST(RecordOverlayTest, LooksAndLevels)
{
    QWidget window;
    window.resize(375, 667);
    auto *overlay = QVRVoiceRecordProgressView::shareButton();
    EXPECT_EQ(QVRVoiceRecordProgressView::shareButton(), overlay);
    overlay->setPauseMs(0);
    overlay->show(&window);
    // Centred in the window with halves dropped: (375 - 160) / 2 gives 107 and (667 - 160) / 2
    // gives 253.
    EXPECT_EQ(overlay->geometry(), QRect(107, 253, 160, 160));
    EXPECT_EQ(overlay->labelText(), QStringLiteral("手指上划,取消发送"));
    // Despite its name this leaves the overlay up and switches it to the cancel look, which
    // reShow() takes back.
    overlay->willHide();
    EXPECT_TRUE(overlay->cancelShown());
    EXPECT_EQ(overlay->labelText(), QStringLiteral("放开手指,取消发送"));
    overlay->reShow();
    EXPECT_FALSE(overlay->cancelShown());

    const struct {
        int level;
        const char *image;
    } levels[] = {{0, "RecordingSignal001"}, {5, "RecordingSignal005"}, {9, "RecordingSignal008"}};
    // Levels outside the images are held to the nearest one: 0 shows the first and 9 the eighth.
    for (const auto &l : levels) {
        overlay->setStrength(l.level);
        EXPECT_EQ(overlay->progressImageName(), QString::fromLatin1(l.image));
    }

    overlay->recordTimeSmall();
    EXPECT_TRUE(overlay->alertShown());
    EXPECT_EQ(overlay->labelText(), QStringLiteral("录音时间太短"));
    QTest::qWait(1);
    // The overlay is shared, while the window is local and a QWidget deletes its children, so the
    // overlay must have left the window before this test returns.
    EXPECT_EQ(overlay->parentWidget(), nullptr); // hidden by itself
}

} // namespace

TEST_F(HoldToTalkTest, WithNoMicrophoneAPressSaysSoAndStartsNothing)
{
    // Swapped after the button was made, so the button has to ask for the microphone at the press
    // and not keep an earlier answer.
    AudioCapture::setShared(std::make_shared<Microphone>(false));
    window.show();
    const QPoint at = button->rect().center();
    QTest::mousePress(button, Qt::LeftButton, {}, at);
    QTest::qWait(300);
    AlertView *alert = ScreenTestHelpers::visibleAlert(&window);
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), QVRVoiceRecordButton::kNoMicrophoneTitle);
    EXPECT_EQ(button->caption(), QStringLiteral("按住 说话"));
    // The release that follows a refused press must stay silent too, without an end, cancel or
    // small report.
    QTest::mouseRelease(button, Qt::LeftButton, {}, at);
    EXPECT_TRUE(log.events.isEmpty());
    ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), &window);
}

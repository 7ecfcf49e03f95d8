// The voice recorder against a fake microphone.

#include "Profession/Voice/AmrWavConversion.h"
#include "Profession/Voice/RecordAudio.h"
#include "VoiceFakes.h"
#include "VoiceFixtures.h"

#include "foundation/AppFolders.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class RecordAudioTest : public ::testing::Test {
protected:
    RecordAudioTest()
    {
        capture->pcm = VoiceFixtures::tone(1.0);
        recorder.setDelegate(&log);
        // The data root is shared by the tests of this program.
        QDir(voiceFolder()).removeRecursively();
    }

    QString voiceFolder() const
    {
        return AppFolders::documents() + QLatin1Char('/') + QString::fromLatin1(RecordAudio::kVoiceFolder);
    }

    std::shared_ptr<FakeAudioCapture> capture = std::make_shared<FakeAudioCapture>();
    std::shared_ptr<FakeAudioSession> session = std::make_shared<FakeAudioSession>();
    RecordAudio recorder{nullptr, capture, session};
    VoiceDelegateLog log;
};

}  // namespace

TEST_F(RecordAudioTest, StopWritesANewAmrNote)
{
    ASSERT_TRUE(recorder.startRecord());
    EXPECT_TRUE(recorder.isRecording());
    EXPECT_TRUE(session->active);
    EXPECT_DOUBLE_EQ(capture->last->limit, 65.0);
    const QString tmp = recorder.recordedTmpFile();
    EXPECT_TRUE(tmp.startsWith(AppFolders::temporary()));
    EXPECT_TRUE(tmp.endsWith(QStringLiteral(".caf")));

    const QString path = recorder.stopRecordByFilePath();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).absolutePath(), voiceFolder());
    EXPECT_TRUE(path.endsWith(QStringLiteral("record.amr")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray amr = file.readAll();
    EXPECT_EQ(amr.size(), 1606);
    EXPECT_EQ(amr, convertCafToAmr(VoiceFixtures::tone(1.0), 1, 16));
    EXPECT_FALSE(QFileInfo::exists(tmp));
    EXPECT_FALSE(session->active);
    EXPECT_FALSE(recorder.isRecording());
    // Nothing runs any more.
    EXPECT_TRUE(recorder.stopRecordByFilePath().isNull());
    EXPECT_TRUE(recorder.stopRecord().isNull());

    // A second note never takes the first one's place.
    ASSERT_TRUE(recorder.startRecord());
    const QString second = recorder.stopRecordByFilePath();
    ASSERT_FALSE(second.isEmpty());
    EXPECT_NE(second, path);
    EXPECT_EQ(QDir(voiceFolder()).entryList(QDir::Files).size(), 2);
}

TEST_F(RecordAudioTest, LevelsTwentyTimesASecond)
{
    capture->peak = -6;
    ASSERT_TRUE(recorder.startRecord());
    QTest::qWait(130);
    ASSERT_GE(log.levels.size(), 2);
    EXPECT_EQ(log.levels.first(), 5);
    EXPECT_EQ(log.lastSender, &recorder);
    recorder.cancelRecord();
    const int heard = log.levels.size();
    QTest::qWait(110);
    EXPECT_EQ(log.levels.size(), heard);
}

TEST_F(RecordAudioTest, CancelKeepsNothing)
{
    ASSERT_TRUE(recorder.startRecord());
    const QString tmp = recorder.recordedTmpFile();
    recorder.cancelRecord();
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(QFileInfo::exists(tmp));
    EXPECT_FALSE(session->active);
    EXPECT_EQ(session->notifiedDeactivations, 1);
    EXPECT_TRUE(QDir(voiceFolder()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(recorder.stopRecordByFilePath().isNull());
    // Without a recording: the session is given back all the same.
    recorder.cancelRecord();
    EXPECT_EQ(session->notifiedDeactivations, 2);
}

TEST_F(RecordAudioTest, NoMicrophoneRecordsNothingAndSaysSo)
{
    Window window;
    window.show();
    capture->microphone = false;
    EXPECT_FALSE(recorder.startRecord());
    EXPECT_FALSE(recorder.isRecording());
    EXPECT_FALSE(session->active);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(&window), QStringLiteral("录音失败~"));
    EXPECT_FALSE(QFileInfo::exists(recorder.recordedTmpFile()));
    EXPECT_TRUE(recorder.stopRecordByFilePath().isNull());
}

TEST_F(RecordAudioTest, FailuresGiveNull)
{
    // A recording that ended by itself gives nothing on stop.
    ASSERT_TRUE(recorder.startRecord());
    capture->last->endBySelf();
    EXPECT_FALSE(session->active);
    EXPECT_TRUE(recorder.stopRecord().isNull());

    // A recording without a whole frame converts to the bare header; no
    // audio data at all gives null.
    capture->pcm = QByteArray();
    ASSERT_TRUE(recorder.startRecord());
    EXPECT_TRUE(recorder.stopRecordByFilePath().isNull());

    // The voice folder cannot be made: no path, not one that was never written.
    QFile blocker(voiceFolder());
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    capture->pcm = VoiceFixtures::tone(0.2);
    ASSERT_TRUE(recorder.startRecord());
    EXPECT_TRUE(recorder.stopRecordByFilePath().isNull());
    QFile::remove(voiceFolder());
}

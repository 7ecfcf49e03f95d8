/*
 * Drives a recorder from m_capture into a temporary CAF file and turns the result into AMR.
 * startRecord() activates the audio session, starts the recorder and then a timer whose ticks send
 * the level to the delegate; stopRecord() undoes this in reverse and converts the file, and
 * stopRecordByFilePath() saves those bytes under a new name. Stopping and cancelling both remove
 * the file that m_tmpFile names, so it must not change while a recording runs.
 */
#include "RecordAudio.h"

#include "AmrWavConversion.h"
#include "RecordAudioDelegate.h"
#include "VoiceLevel.h"

#include "Foundation/BaseTimeUtil.h"
#include "UIKit/DialogUtil.h"
#include "foundation/AppFolders.h"
#include "foundation/Log.h"
#include "services/AudioCapture.h"
#include "services/AudioRecorder.h"
#include "services/AudioSession.h"
#include "ui/Window.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTimer>

namespace {
// Milliseconds between 1970 and 1 January 2001, the reference date of the
// temporary names.
constexpr qint64 kReferenceDateMs = 978307200000LL;
}  // namespace

RecordAudio::RecordAudio(QObject *parent, std::shared_ptr<AudioCapture> capture, std::shared_ptr<AudioSession> session)
    : QObject(parent)
    , m_capture(capture ? std::move(capture) : AudioCapture::shared())
    , m_session(session ? std::move(session) : AudioSession::shared())
{
}

// The recorder is stopped and its file removed while the members are still alive; with nothing
// running, the session is left alone.
RecordAudio::~RecordAudio()
{
    if (isRecording())
        cancelRecord();
}

bool RecordAudio::startRecord()
{
    // Must come before m_tmpFile gets its new path, since cancelRecord() removes the file that
    // m_tmpFile names.
    if (isRecording())
        cancelRecord();
    beginRecord();
    m_tmpFile = newTemporaryPath();
    m_recorder = m_capture->createRecorder(m_tmpFile);
    QPointer<RecordAudio> self(this);
    m_recorder->setFinishedHandler([self](bool) {
        if (self)
            self->endRecord();
    });
    if (!m_recorder->record(kMaxSeconds)) {
        m_recorder.reset();
        QFile::remove(m_tmpFile);
        endRecord();
        stopTimer();
        if (Window *window = Window::keyWindow())
            DialogUtil::sharedInstance()->showDlgTextOnly(window, QString::fromUtf8(kFailureToast));
        return false;
    }
    // A timer left from an earlier recording would otherwise tick beside the new one.
    stopTimer();
    m_timer = new QTimer(this);
    m_timer->setInterval(kLevelIntervalMs);
    connect(m_timer, &QTimer::timeout, this, &RecordAudio::updateMeters);
    m_timer->start();
    return true;
}

// The delegate is called last, so it may stop the recording from here. A peak of -6 dB is an
// amplitude of about 0.50 and gives level 5.
void RecordAudio::updateMeters()
{
    if (!m_recorder)
        return;
    m_recorder->updateMeters();
    const int level = voiceLevelForPeakPower(m_recorder->peakPowerForChannel(0));
    if (auto *delegate = dynamic_cast<RecordAudioDelegate *>(m_delegate.data()))
        delegate->updateMeters(this, level);
}

QByteArray RecordAudio::stopRecord()
{
    stopTimer();
    if (!isRecording())
        return {};
    const QString path = m_tmpFile;
    m_recorder->stop();
    endRecord();
    QByteArray recording;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly))
        recording = file.readAll();
    file.close();
    const QByteArray amr = convertCafToAmr(recording, 1, 16);
    QFile::remove(path);
    return amr;
}

QString RecordAudio::stopRecordByFilePath()
{
    const QByteArray amr = stopRecord();
    if (amr.isNull())
        return {};
    const QString folder = AppFolders::documentsSubfolder(QString::fromLatin1(kVoiceFolder));
    if (folder.isEmpty())
        return {};
    const QString path = newVoiceFilePath(folder);
    if (path.isEmpty())
        return {};
    // The name is already held by an empty file, which commit() replaces only after the full
    // write; on failure that placeholder is removed.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly) || out.write(amr) != amr.size() || !out.commit()) {
        Log::warning(QStringLiteral("voice: the recording could not be written"));
        QFile::remove(path);
        return {};
    }
    return path;
}

void RecordAudio::cancelRecord()
{
    if (isRecording()) {
        m_recorder->stop();
        QFile::remove(m_tmpFile);
    }
    endRecord();
    stopTimer();
}

bool RecordAudio::isRecording() const
{
    return m_recorder && m_recorder->isRecording();
}

void RecordAudio::beginRecord()
{
    m_session->setActive(true);
}

void RecordAudio::endRecord()
{
    m_session->setActive(false, true);
}

void RecordAudio::stopTimer()
{
    if (!m_timer)
        return;
    m_timer->stop();
    // Deletion is deferred because the delegate can get here from inside the timer's own timeout
    // signal.
    m_timer->deleteLater();
    m_timer = nullptr;
}

// An epoch time of 978307201500 ms gives the name 1500.caf.
QString RecordAudio::newTemporaryPath()
{
    const qint64 ms = QDateTime::currentMSecsSinceEpoch() - kReferenceDateMs;
    return AppFolders::temporary() + QStringLiteral("/%1.caf").arg(ms);
}

QString RecordAudio::newVoiceFilePath(const QString &folder)
{
    // A name is taken by creating its file, so an earlier note is never
    // overwritten even when two names come out alike.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString path = folder + QLatin1Char('/') + BaseTimeUtil::nowStringWithRandom() + QStringLiteral("record.amr");
        QFile file(path);
        // NewOnly fails on an existing file, so the next pass asks for a fresh name; a folder that
        // takes no files ends in a null path after 100 passes.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
    }
    return {};
}

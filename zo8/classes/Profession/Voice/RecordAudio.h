#pragma once

// Records a voice note: 8 kHz mono 16-bit PCM into a temporary file while
// the delegate hears the level twenty times a second; on stop the recording
// becomes AMR (12.2 kbit/s), as bytes or as a new file in the voice folder
// "QVRVedioCache" of the documents. One recording at a time; main thread.

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

class AudioCapture;
class AudioRecorder;
class AudioSession;
class QTimer;

class RecordAudio : public QObject {
    Q_OBJECT
public:
    static constexpr int kLevelIntervalMs = 50;
    // Above the 59 and 60 seconds of the screens that record.
    static constexpr double kMaxSeconds = 65.0;
    static constexpr const char *kVoiceFolder = "QVRVedioCache";
    static constexpr const char *kFailureToast = "录音失败~";

    explicit RecordAudio(QObject *parent = nullptr, std::shared_ptr<AudioCapture> capture = {},
                         std::shared_ptr<AudioSession> session = {});
    ~RecordAudio() override;

    // Any QObject implementing RecordAudioDelegate.
    void setDelegate(QObject *delegate) { m_delegate = delegate; }
    QObject *delegate() const { return m_delegate; }

    // False when nothing records (no microphone, the device refused): the
    // failure toast shows at once and nothing is kept.
    bool startRecord();
    // The AMR bytes of the running recording; null when none runs or it
    // holds no audio. The temporary file goes either way.
    QByteArray stopRecord();
    // The path of the AMR file written from the running recording; null when
    // stopRecord() gave null or the file could not be written.
    QString stopRecordByFilePath();
    // Ends a running recording and keeps nothing.
    void cancelRecord();
    bool isRecording() const;

    // The temporary recording of the current or last recording.
    QString recordedTmpFile() const { return m_tmpFile; }
    // One level tick (what the timer runs).
    void updateMeters();

private:
    void beginRecord();
    void endRecord();
    void stopTimer();
    static QString newTemporaryPath();
    static QString newVoiceFilePath(const QString &folder);

    std::shared_ptr<AudioCapture> m_capture;
    std::shared_ptr<AudioSession> m_session;
    std::unique_ptr<AudioRecorder> m_recorder;
    QTimer *m_timer = nullptr;
    QPointer<QObject> m_delegate;
    QString m_tmpFile;
};

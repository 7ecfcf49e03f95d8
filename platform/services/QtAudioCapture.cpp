/*
 * Records the default microphone into a file of bare 8 kHz mono 16-bit samples, without a header.
 * record() opens the device and the file; from then on readyRead drives take(), which mixes,
 * resamples, cuts to the limit, measures and writes each block. A recording that reaches its limit
 * or fails ends through endBySelf(), which reports the outcome through the relay.
 */
#include "QtAudioCapture.h"

#include "AudioEventRelay.h"
#include "AudioRecorder.h"
#include "PcmResampler.h"
#include "foundation/Log.h"

#include <QAudioDevice>
#include <QAudioSource>
#include <QFile>
#include <QMediaDevices>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace {

constexpr float kCaptureSilenceDb = -160.0f;

class QtAudioRecorder : public AudioRecorder {
public:
    explicit QtAudioRecorder(const QString &path) : m_file(path) {}

    ~QtAudioRecorder() override
    {
        if (m_source) {
            // Disconnecting first keeps the state change caused by stop() from reaching a recorder
            // that is being destroyed.
            QObject::disconnect(m_source.get(), nullptr, m_relay.context(), nullptr);
            m_source->stop();
        }
    }

    bool record(double maxSeconds) override
    {
        // Ends a recording that still runs, so that its file is closed before it is truncated and
        // opened again.
        stop();
        const QAudioDevice device = QMediaDevices::defaultAudioInput();
        if (device.isNull()) {
            Log::info(QStringLiteral("voice: no microphone"));
            return false;
        }
        QAudioFormat format;
        format.setSampleRate(PcmResampler::kTargetRate);
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!device.isFormatSupported(format))
            format = device.preferredFormat();
        if (!format.isValid() || !m_file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;

        m_format = format;
        m_resampler.emplace(format.sampleRate());
        // Counted in output samples, so the device's own rate does not matter: 60 seconds give
        // 480000.
        m_limitSamples = qint64(maxSeconds * PcmResampler::kTargetRate);
        m_written = 0;
        m_peak = 0;
        m_source = std::make_unique<QAudioSource>(device, format);
        m_input = m_source->start();
        if (!m_input || m_source->error() != QAudio::NoError) {
            Log::info(QStringLiteral("voice: the microphone refused to start"));
            m_source.reset();
            m_file.close();
            return false;
        }
        QObject::connect(m_input, &QIODevice::readyRead, m_relay.context(), [this] { take(); });
        QObject::connect(m_source.get(), &QAudioSource::stateChanged, m_relay.context(), [this](QAudio::State state) {
            if (state == QAudio::StoppedState && m_source && m_source->error() != QAudio::NoError)
                endBySelf(false);
        });
        return true;
    }

    void stop() override
    {
        if (!m_source)
            return;
        take();
        QObject::disconnect(m_source.get(), nullptr, m_relay.context(), nullptr);
        m_source->stop();
        m_source.reset();
        m_input = nullptr;
        m_file.close();
    }

    bool isRecording() const override { return m_source != nullptr; }

    void updateMeters() override
    {
        // The peak since the previous call, in decibels below full scale: 0.5 gives about -6. Zero
        // is caught first because its logarithm is not finite.
        m_peakDb = m_peak <= 0 ? kCaptureSilenceDb : std::max(kCaptureSilenceDb, 20.0f * std::log10(m_peak));
        m_peak = 0;
    }

    float peakPowerForChannel(int) const override { return m_peakDb; }

private:
    void take()
    {
        if (!m_input)
            return;
        const QByteArray bytes = m_input->readAll();
        const int frameBytes = m_format.bytesPerFrame();
        const int channels = m_format.channelCount();
        const int sampleBytes = m_format.bytesPerSample();
        if (bytes.isEmpty() || frameBytes <= 0)
            return;
        std::vector<float> mono;
        mono.reserve(size_t(bytes.size() / frameBytes));
        // Takes whole frames only and averages their channels: stereo 0.5 and 0.1 become 0.3,
        // which keeps the result between -1 and 1.
        for (qsizetype at = 0; at + frameBytes <= bytes.size(); at += frameBytes) {
            float sum = 0;
            for (int c = 0; c < channels; ++c)
                sum += m_format.normalizedSampleValue(bytes.constData() + at + c * sampleBytes);
            mono.push_back(sum / float(channels));
        }
        QByteArray pcm = m_resampler->push(mono.data(), qsizetype(mono.size()));
        // Bytes left before the limit, at two per sample: a limit of 8000 with 7900 written leaves
        // 200.
        const qint64 room = (m_limitSamples - m_written) * 2;
        // A block that fills the room exactly counts as full too, so the recording ends now and
        // not with the next block.
        const bool full = pcm.size() >= room;
        if (full)
            pcm.truncate(qsizetype(std::max<qint64>(0, room)));
        // Measured after the cut, so the level covers just the samples that reach the file.
        for (qsizetype at = 0; at + 1 < pcm.size(); at += 2)
            m_peak = std::max(m_peak, std::abs(qFromLittleEndian<qint16>(pcm.constData() + at) / 32768.0f));
        m_file.write(pcm);
        m_written += pcm.size() / 2;
        if (full)
            endBySelf(true);
    }

    void endBySelf(bool successfully)
    {
        // Device and file are closed before the report is handed over, so a listener finds
        // isRecording() false and the file complete.
        stop();
        m_relay.post([this, successfully] { reportFinished(successfully); });
    }

    QFile m_file;
    QAudioFormat m_format;
    std::optional<PcmResampler> m_resampler;
    std::unique_ptr<QAudioSource> m_source;
    QIODevice *m_input = nullptr;
    AudioEventRelay m_relay;
    qint64 m_limitSamples = 0;
    qint64 m_written = 0;
    float m_peak = 0;
    float m_peakDb = kCaptureSilenceDb;
};

}  // namespace

std::unique_ptr<AudioRecorder> QtAudioCapture::createRecorder(const QString &filePath)
{
    return std::make_unique<QtAudioRecorder>(filePath);
}

bool QtAudioCapture::hasMicrophone() const
{
    return !QMediaDevices::audioInputs().isEmpty();
}

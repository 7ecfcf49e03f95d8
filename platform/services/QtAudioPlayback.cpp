/*
 * Parses a WAV image into a format and bare samples and plays them from memory through a sink. The
 * player serves the samples to the sink through m_buffer and reads the same bytes again for the
 * duration and the levels. The position comes from the sink while there is one, else from
 * m_playedAtStop. The end of the sound and device errors are reported through the relay, while
 * stop() disconnects first and reports nothing.
 */
#include "QtAudioPlayback.h"

#include "AudioEventRelay.h"
#include "AudioPlayer.h"

#include <QAudioDevice>
#include <QAudioSink>
#include <QBuffer>
#include <QMediaDevices>
#include <QPointer>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

constexpr float kSilenceDb = -160.0f;
// The stretch of samples one level reading looks at.
constexpr double kMeterWindowSeconds = 0.05;

float toDecibels(float linear)
{
    // 0.1 gives -20 dB. Zero is caught first because its logarithm is not finite.
    return linear <= 0 ? kSilenceDb : std::max(kSilenceDb, 20.0f * std::log10(linear));
}

class QtAudioPlayer : public AudioPlayer {
public:
    QtAudioPlayer(const QAudioFormat &format, QByteArray samples) : m_format(format), m_samples(std::move(samples))
    {
        m_buffer.setData(m_samples);
        m_buffer.open(QIODevice::ReadOnly);
    }

    ~QtAudioPlayer() override
    {
        if (m_sink) {
            QObject::disconnect(m_sink.get(), nullptr, m_relay.context(), nullptr);
            m_sink->stop();
        }
    }

    bool play() override
    {
        // A paused sink goes on where it was; in any other state a new sink is built below.
        if (m_sink && m_sink->state() == QAudio::SuspendedState) {
            m_sink->resume();
            return m_sink->error() == QAudio::NoError;
        }
        const QAudioDevice device = QMediaDevices::defaultAudioOutput();
        if (device.isNull() || !device.isFormatSupported(m_format))
            return false;
        // After a sound has played to its end the sink would find nothing to read, so it starts
        // over.
        if (m_buffer.atEnd())
            m_buffer.seek(0);
        m_sink = std::make_unique<QAudioSink>(device, m_format);
        // The volume may have been set before there was a sink, so each new one is given it.
        m_sink->setVolume(m_volume);
        QObject::connect(m_sink.get(), &QAudioSink::stateChanged, m_relay.context(), [this](QAudio::State state) {
            // The sink goes idle whenever it runs out of data. Only with the buffer read to its
            // end is the sound over; otherwise it is a gap in the supply.
            if (state == QAudio::IdleState && m_buffer.atEnd())
                finish(true);
            else if (state == QAudio::StoppedState && m_sink->error() != QAudio::NoError)
                finish(false);
        });
        m_sink->start(&m_buffer);
        // start() with a device returns nothing, so success is read from the error and the state.
        return m_sink->error() == QAudio::NoError && m_sink->state() != QAudio::StoppedState;
    }

    void pause() override
    {
        if (m_sink)
            m_sink->suspend();
    }

    void stop() override
    {
        if (!m_sink)
            return;
        QObject::disconnect(m_sink.get(), nullptr, m_relay.context(), nullptr);
        m_sink->stop();
        m_playedAtStop = currentTime();
        m_sink.reset();
    }

    bool isPlaying() const override { return m_sink && m_sink->state() == QAudio::ActiveState; }

    double currentTime() const override
    {
        if (!m_sink)
            return m_playedAtStop;
        return std::min(duration(), double(m_sink->processedUSecs()) / 1e6);
    }

    double duration() const override
    {
        // The argument is in microseconds, so this is one second of audio. At 8 kHz mono 16-bit
        // that is 16000 bytes, and 40000 bytes of samples last 2.5 seconds.
        const int bytesPerSecond = m_format.bytesForDuration(1000000);
        return bytesPerSecond > 0 ? double(m_samples.size()) / bytesPerSecond : 0;
    }

    void setVolume(float volume) override
    {
        m_volume = std::clamp(volume, 0.0f, 1.0f);
        if (m_sink)
            m_sink->setVolume(m_volume);
    }

    float volume() const override { return m_volume; }

    void updateMeters() override
    {
        const int frameBytes = m_format.bytesPerFrame();
        if (frameBytes <= 0) {
            m_peak = kSilenceDb;
            return;
        }
        // The window ends at the playing position and reaches back 50 ms: one second into 8 kHz
        // mono 16-bit sound it covers bytes 15200 to 16000. The bounds keep it inside the samples.
        const qint64 end = std::min<qint64>(m_format.bytesForDuration(qint64(currentTime() * 1e6)), m_samples.size());
        const qint64 begin = std::max<qint64>(0, end - m_format.bytesForDuration(qint64(kMeterWindowSeconds * 1e6)));
        float peak = 0;
        // Starts on a frame boundary, since a read from mid-frame would mix up channels or bytes.
        // The level is that of each frame's first channel.
        for (qint64 at = begin - begin % frameBytes; at + frameBytes <= end; at += frameBytes)
            peak = std::max(peak, std::abs(m_format.normalizedSampleValue(m_samples.constData() + at)));
        m_peak = toDecibels(peak);
    }

    float peakPowerForChannel(int) const override { return m_peak; }

private:
    void finish(bool successfully)
    {
        m_relay.post([this, successfully] { reportFinished(successfully); });
    }

    QAudioFormat m_format;
    QByteArray m_samples;
    QBuffer m_buffer;
    std::unique_ptr<QAudioSink> m_sink;
    AudioEventRelay m_relay;
    float m_volume = 1.0f;
    float m_peak = kSilenceDb;
    double m_playedAtStop = 0;
};

}  // namespace

bool QtAudioPlayback::readWav(const QByteArray &data, QAudioFormat *format, QByteArray *samples)
{
    if (data.size() < 12 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE")
        return false;
    const char *p = data.constData();
    const qsizetype length = data.size();
    qsizetype pos = 12;
    bool haveFormat = false;
    while (pos + 8 <= length) {
        const QByteArray id(p + pos, 4);
        const quint32 size = qFromLittleEndian<quint32>(p + pos + 4);
        const qsizetype body = pos + 8;
        // A chunk that claims more bytes than the image holds is clipped to what is there, so a
        // cut-off recording still plays.
        const qsizetype available = std::min<qsizetype>(size, length - body);
        if (id == "fmt ") {
            if (available < 16)
                return false;
            const quint16 audioFormat = qFromLittleEndian<quint16>(p + body);
            const quint16 channels = qFromLittleEndian<quint16>(p + body + 2);
            const quint32 rate = qFromLittleEndian<quint32>(p + body + 4);
            const quint16 bits = qFromLittleEndian<quint16>(p + body + 14);
            // Format 1 is plain PCM; anything else would need decoding.
            if (audioFormat != 1 || channels == 0 || channels > 8 || rate == 0 || rate > 192000
                || (bits != 8 && bits != 16))
                return false;
            format->setSampleRate(int(rate));
            format->setChannelCount(channels);
            // WAV stores 8-bit samples unsigned and 16-bit samples signed.
            format->setSampleFormat(bits == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
            haveFormat = true;
        } else if (id == "data") {
            // The format has to come before the data, because the frame size is needed to cut the
            // samples.
            if (!haveFormat)
                return false;
            // The checks above keep this between 1 and 16, so the remainder is defined. It drops
            // an incomplete last frame: 1003 bytes in 4-byte frames become 1000.
            const int frame = format->bytesPerFrame();
            *samples = data.mid(body, available - available % frame);
            return true;
        }
        // Chunks are padded to an even length: a body of 5 bytes moves on by 6.
        pos = body + available + (available & 1);
    }
    // No data chunk was found; the format may have been filled in all the same.
    return false;
}

std::unique_ptr<AudioPlayer> QtAudioPlayback::createPlayer(const QByteArray &data)
{
    QAudioFormat format;
    QByteArray samples;
    if (!readWav(data, &format, &samples))
        return nullptr;
    return std::make_unique<QtAudioPlayer>(format, std::move(samples));
}

/*
 * Converts voice notes in memory between AMR-NB and PCM. Playback unwraps a 3GP container if there
 * is one, walks the frames once to count and check them, then decodes them into a WAV buffer of
 * exactly that size. Recording goes the other way: the CAF header is skipped and the PCM is cut
 * into 160-sample frames for the encoder. Both directions rest on the frame size tables and the
 * constants in the AmrWav namespace.
 */
#include "AmrWavConversion.h"

#include "foundation/Log.h"
#include "services/AmrNbCodec.h"

#include <QtEndian>
#include <cstring>
#include <limits>

// The decoder writes qint16 values straight into the WAV buffer, and WAV samples are
// little-endian; on a big-endian machine every sample would have its bytes swapped.
static_assert(Q_BYTE_ORDER == Q_LITTLE_ENDIAN, "decoded samples are appended as they lie in memory");

namespace {

const QByteArray kAmrMagic = QByteArrayLiteral("#!AMR\n");
// Must equal the length of kAmrMagic, as the frame walk starts at this offset.
constexpr int kMagicBytes = 6;

// Bit rates of the speech frame types 0 to 7.
constexpr int kBitRates[8] = {4750, 5150, 5900, 6700, 7400, 7950, 10200, 12200};
// Payload bytes of every frame type in the storage format: speech 0-7,
// comfort noise 8-11, reserved 12-14 (-1), no data 15.
constexpr int kStoragePayload[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, 6, 5, 5, -1, -1, -1, 0};
// Header of a no-data frame: the decoder fills the gap of a frame it cannot
// read (comfort noise of another codec) so that the timing holds.
constexpr uchar kNoDataHeader = 0x7C;

// The type sits in bits 3 to 6 of the header byte: 0x3C gives 7 (12.2 kbit/s) and 0x7C gives 15
// (no data). The mask keeps the result within the 16 entries of kStoragePayload.
int frameType(uchar header)
{
    return (header >> 3) & 0x0F;
}

quint32 readBig32(const char *p)
{
    return qFromBigEndian<quint32>(p);
}

quint64 readBig64(const char *p)
{
    return qFromBigEndian<quint64>(p);
}

void appendLittle16(QByteArray &out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void appendLittle32(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

}  // namespace

QByteArray AmrWav::wavHeader(qint64 frames)
{
    if (frames < 0)
        return {};
    const qint64 dataBytes = frames * kSamplesPerFrame * 2;
    // The RIFF size counts everything behind its own 8 bytes: 48 - 8 = 40 header bytes plus the
    // samples. For 50 frames that is 16000 sample bytes and a RIFF size of 16040.
    if (40 + dataBytes > qint64(std::numeric_limits<quint32>::max()))
        return {};
    QByteArray out;
    out.reserve(kWavHeaderBytes);
    out.append("RIFF", 4);
    appendLittle32(out, quint32(40 + dataBytes));
    out.append("WAVE", 4);
    out.append("fmt ", 4);
    // The usual 16 bytes of PCM format and 4 zero bytes. With 12 bytes of RIFF start and two
    // 8-byte chunk heads this makes 48, which kWavHeaderBytes must match.
    appendLittle32(out, 20);
    appendLittle16(out, 1);      // PCM
    appendLittle16(out, 1);      // mono
    appendLittle32(out, 8000);
    appendLittle32(out, 16000);  // byte rate
    appendLittle16(out, 2);      // block align
    appendLittle16(out, 16);
    appendLittle32(out, 0);      // end of the 20-byte format chunk
    out.append("data", 4);
    appendLittle32(out, quint32(dataBytes));
    return out;
}

namespace {

// One frame of 160 samples from interleaved PCM of the given layout.
void takePcmFrame(qint16 *samples, const uchar *bytes, int channels, int bits)
{
    for (int i = 0; i < AmrWav::kSamplesPerFrame; ++i) {
        if (bits == 8) {
            samples[i] = qint16(bytes[i * channels] * 128);
        } else if (channels == 1) {
            samples[i] = qFromLittleEndian<qint16>(bytes + i * 2);
        } else {
            // Added as int, because two loud samples can exceed qint16: 30000 + 20000 is 50000
            // before halving brings it to 25000. The floor shows with 3 and -6, which give -2.
            const int left = qFromLittleEndian<qint16>(bytes + i * 4);
            const int right = qFromLittleEndian<qint16>(bytes + i * 4 + 2);
            samples[i] = qint16((left + right) >> 1);  // floor of the mean
        }
    }
}

QByteArray encodePcmAsAmr(const uchar *bytes, qsizetype length, int channels, int bits)
{
    QByteArray out = kAmrMagic;
    // 320 bytes for 16-bit mono, 640 for 16-bit stereo. The callers' check of channels and bits
    // keeps this above zero, and it is a divisor below.
    const qsizetype inputFrame = qsizetype(AmrWav::kSamplesPerFrame) * channels * (bits / 8);
    out.reserve(kMagicBytes + (length / inputFrame) * AmrNbEncoder::kMaxFrameBytes);
    // One encoder serves the whole recording, since AMR codes a frame with the help of the ones
    // before it.
    AmrNbEncoder encoder;
    qint16 samples[AmrWav::kSamplesPerFrame];
    uchar frame[AmrNbEncoder::kMaxFrameBytes];
    // A remainder shorter than a frame is dropped: 1000 bytes of 16-bit mono give three frames and
    // lose 40 bytes. Input below one frame yields the magic alone.
    for (qsizetype pos = 0; pos + inputFrame <= length; pos += inputFrame) {
        takePcmFrame(samples, bytes + pos, channels, bits);
        std::memset(frame, 0, sizeof frame);
        const int size = encoder.encode12k2(samples, frame);
        out.append(reinterpret_cast<const char *>(frame), size);
    }
    return out;
}

}  // namespace

int AmrWav::amrFrameBytes(uchar header)
{
    const int type = frameType(header);
    const int rate = type < 8 ? kBitRates[type] : 0;
    // A frame lasts 20 ms, so rate / 400 is its size in bytes, rounded up here by the added half:
    // 12200 / 400 = 30.5 becomes 31, plus the header byte 32. Types from 8 on have rate 0 and come
    // out as 1.
    return int(rate / 400.0 + 0.5) + 1;
}

int AmrWav::storageFrameBytes(uchar header)
{
    const int payload = kStoragePayload[frameType(header)];
    // 0 tells the frame walk to stop, which keeps it apart from a no-data frame, whose size is 1.
    return payload < 0 ? 0 : payload + 1;
}

QByteArray AmrWav::unwrap3gpAmr(const QByteArray &data)
{
    // Also makes sure that the fixed 16 bytes read below exist.
    if (data.size() < 50 || data.mid(4, 4) != "ftyp") {
        Log::debug(QStringLiteral("not android 3gp"));
        return data;
    }
    const char *p = data.constData();
    const qsizetype length = data.size();
    const quint32 ftypSize = readBig32(p);
    // The box starts with size, type, brand and version, 16 bytes, followed by 4-byte compatible
    // brands. A size of 24 means two brands and puts the next box at 24.
    qsizetype pos = 16;
    if (ftypSize > 16)
        pos += qsizetype((ftypSize - 16) / 4) * 4;
    if (pos + 8 > length)
        return {};
    // The box directly behind is taken as the one holding the frames. Its size includes its own
    // 8-byte head, so a smaller value is refused before the subtraction below could wrap.
    const quint32 boxSize = readBig32(p + pos);
    if (boxSize < 8 || boxSize > quint64(length - pos))
        return {};
    QByteArray out;
    out.reserve(kMagicBytes + boxSize - 8);
    out.append(kAmrMagic);
    out.append(p + pos + 8, boxSize - 8);
    return out;
}

qsizetype AmrWav::cafAudioOffset(const QByteArray &data)
{
    // 0 is no error for the caller: the data then counts as bare PCM from its first byte.
    if (data.size() < 8 || !data.startsWith("caff"))
        return 0;
    const char *p = data.constData();
    const qsizetype length = data.size();
    qsizetype pos = 8;
    for (const char *expected : {"desc", "free", "data"}) {
        // Each chunk has a 12-byte head: a 4-byte type and an 8-byte size. With a 32-byte desc and
        // a 100-byte free chunk the heads lie at 8, 52 and 164, and the samples start at 180.
        if (pos + 12 > length || std::memcmp(p + pos, expected, 4) != 0)
            return 0;
        const quint32 size = quint32(readBig64(p + pos + 4));  // the low 32 bits
        if (size == 0)
            return 0;
        pos += 12;
        if (std::strcmp(expected, "data") == 0)
            return pos + 4;  // behind the edit count
        pos += size;
    }
    return 0;
}

QByteArray convertAmrToWav(const QByteArray &amr, bool *tooLong)
{
    if (tooLong)
        *tooLong = false;
    if (amr.isEmpty())
        return {};
    QByteArray data = amr;
    if (!data.startsWith(kAmrMagic)) {
        data = AmrWav::unwrap3gpAmr(data);
        if (!data.startsWith(kAmrMagic))
            return {};
    }
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    const qsizetype length = data.size();
    qsizetype pos = kMagicBytes;

    // The first frame must be speech and whole, or the file is passed on.
    if (pos >= length)
        return data;
    // A first frame of type 8 or above gives 1 and a cut-off one runs past the end; both hand the
    // AMR data back as it is.
    const int firstSize = AmrWav::amrFrameBytes(bytes[pos]);
    if (firstSize <= 1 || pos + firstSize > length)
        return data;

    // Count the frames first, so that the samples go straight into a buffer
    // of the right size; the count stops as soon as the note is too long.
    qint64 frames = 0;
    // Ends up behind the last whole frame. A reserved type or a truncated frame later in the file
    // ends the note there, and what came before is still played.
    qsizetype end = pos;
    while (end < length) {
        const int size = AmrWav::storageFrameBytes(bytes[end]);
        if (size == 0 || end + size > length)
            break;
        if (++frames > AmrWav::kMaxNoteFrames) {
            Log::warning(QStringLiteral("voice: a note longer than %1 s is refused").arg(AmrWav::kMaxNoteSeconds));
            if (tooLong)
                *tooLong = true;
            return {};
        }
        end += size;
    }

    // Cannot be null here: at least the checked first frame was counted and at most 3250, or
    // 1,040,000 sample bytes.
    QByteArray out = AmrWav::wavHeader(frames);
    out.resize(AmrWav::kWavHeaderBytes + frames * AmrWav::kSamplesPerFrame * 2);
    // Taken after resize, which may move the buffer.
    auto *samples = reinterpret_cast<qint16 *>(out.data() + AmrWav::kWavHeaderBytes);
    AmrNbDecoder decoder;
    // Steps by the same sizes as the count did, so it decodes exactly the counted frames and the
    // last one ends at the end of the buffer.
    for (; pos < end; samples += AmrWav::kSamplesPerFrame) {
        const uchar header = bytes[pos];
        const int type = frameType(header);
        // Types 9 to 11 are comfort noise of other codecs. They still take up 160 samples, filled
        // from the no-data header, so the speech behind them keeps its place in time.
        if (type >= 9 && type <= 11)
            decoder.decode(&kNoDataHeader, samples);
        else
            decoder.decode(bytes + pos, samples);
        pos += AmrWav::storageFrameBytes(header);
    }
    return out;
}

QByteArray convertCafToAmr(const QByteArray &recording, int channels, int bitsPerSample)
{
    if (recording.isNull())
        return {};
    // Refused before encoding, since the frame size computed from these values is used as a
    // divisor.
    if ((channels != 1 && channels != 2) || (bitsPerSample != 8 && bitsPerSample != 16))
        return {};
    const qsizetype offset = AmrWav::cafAudioOffset(recording);
    // Covers an empty recording that is not null, with offset 0 and size 0, and a CAF file whose
    // data chunk holds nothing.
    if (offset >= recording.size())
        return {};
    return encodePcmAsAmr(reinterpret_cast<const uchar *>(recording.constData()) + offset,
                          recording.size() - offset, channels, bitsPerSample);
}

// AMR and WAV conversion on data made in the test.

#include "Profession/Voice/AmrWavConversion.h"
#include "VoiceFixtures.h"

#include <QList>
#include <limits>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace VoiceFixtures;

namespace {

// Builds voice notes in memory and checks both conversion directions: sample bytes to AMR, and AMR
// to WAV. Helpers at the top produce tones, single frames and small 3GP and CAF containers, and
// the tests feed these through the converters. The sizes rest on one relation: 20 ms is 160
// samples at 8000 Hz, so 320 bytes of 16-bit mono become one AMR frame, and one frame becomes 320
// bytes behind a 48-byte WAV header. A null result stands for refused input, which differs from an
// empty or unchanged one.
const QByteArray kMagic = QByteArrayLiteral("#!AMR\n");

QByteArray encodedTone(double seconds)
{
    return convertCafToAmr(tone(seconds), 1, 16);
}

// The first 12.2 kbit/s frame of an encoded tone.
QByteArray speechFrame()
{
    // 0.02 s is exactly one frame, so the encoded note is 38 bytes: 6 of magic, which are skipped,
    // and the 32 returned here.
    return encodedTone(0.02).mid(6, 32);
}

// The payload length excludes the header byte, so frameOfType(8, 5) is 6 bytes long. The type sits
// in bits 3 to 6 and 0x04 sets the quality bit; type 15 gives 0x7C.
QByteArray frameOfType(int type, int payload)
{
    QByteArray frame(1 + payload, '\x55');
    frame[0] = char((type << 3) | 0x04);
    return frame;
}

QByteArray big32(quint32 value)
{
    QByteArray out(4, Qt::Uninitialized);
    qToBigEndian(value, out.data());
    return out;
}

QByteArray big64(quint64 value)
{
    QByteArray out(8, Qt::Uninitialized);
    qToBigEndian(value, out.data());
    return out;
}

// A 3GP file as the other client writes it: "ftyp" with two brands, then
// one box whose payload is the AMR frames.
QByteArray threeGp(const QByteArray &frames, quint32 boxSizeOverride = 0, quint32 ftypSizeOverride = 0)
{
    // 24 is the true length of this box: six fields of 4 bytes. An override of 0 means "use the
    // true size", so a size field of 0 cannot be made through these parameters.
    QByteArray out = big32(ftypSizeOverride ? ftypSizeOverride : 24) + "ftyp" + "3gp4" + big32(0) + "isom" + "3gp4";
    out += big32(boxSizeOverride ? boxSizeOverride : quint32(8 + frames.size())) + "mdat" + frames;
    return out;
}

// The chunk list sets the order, so a test can leave out or insert chunks. Chunks other than
// "data" carry 8 filler bytes.
QByteArray caf(const QByteArray &pcm, const QList<const char *> &chunkTypes = {"desc", "free", "data"})
{
    QByteArray out = QByteArray("caff") + QByteArray("\x00\x01\x00\x00", 4);
    for (const char *type : chunkTypes) {
        // The data size counts the 4-byte edit count as well as the samples, hence the + 4.
        if (QByteArray(type) == "data")
            out += QByteArray(type) + big64(quint64(pcm.size() + 4)) + QByteArray(4, '\0') + pcm;
        else
            out += QByteArray(type) + big64(8) + QByteArray(8, '\x11');
    }
    return out;
}

}  // namespace

TEST(AmrWavConversionTest, ToneSurvivesEncodingAndDecoding)
{
    const QByteArray pcm = tone(1.0);
    const QByteArray amr = convertCafToAmr(pcm, 1, 16);
    // One second is 16000 bytes of samples, or 50 frames of 320.
    ASSERT_EQ(amr.size(), 6 + 50 * 32);
    EXPECT_TRUE(amr.startsWith(kMagic));
    // 0x3C is type 7 with the quality bit set: (7 << 3) | 4.
    EXPECT_EQ(uchar(amr[6]), 0x3C);

    const QByteArray wav = convertAmrToWav(amr);
    ASSERT_EQ(wav.size(), 48 + 50 * 320);
    const QByteArray decoded = wav.mid(48);
    // The codec needs a few frames to settle; after that the level holds.
    const double ratio = rms(decoded, 800) / rms(pcm, 800);
    EXPECT_GT(ratio, 0.6);
    EXPECT_LT(ratio, 1.4);
    // Silence must stay near silence; the ratio above could not show noise added by the codec.
    EXPECT_LT(rms(convertAmrToWav(convertCafToAmr(QByteArray(16000, '\0'), 1, 16)).mid(48)), 50);
}

TEST(AmrWavConversionTest, WavHeaderFields)
{
    const QByteArray wav = convertAmrToWav(kMagic + speechFrame());
    ASSERT_EQ(wav.size(), 368);
    EXPECT_EQ(wav.left(4), "RIFF");
    // The RIFF size leaves out its own 8 leading bytes: 368 - 8 = 360.
    EXPECT_EQ(le32(wav, 4), 360u);
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    // The format chunk is 20 bytes, not the usual 16 for PCM. Its four extra zero bytes lie at 36,
    // which moves "data" to 40 and the samples to 48.
    EXPECT_EQ(le32(wav, 16), 20u);
    EXPECT_EQ(le16(wav, 20), 1);
    EXPECT_EQ(le16(wav, 22), 1);
    EXPECT_EQ(le32(wav, 24), 8000u);
    EXPECT_EQ(le32(wav, 28), 16000u);
    EXPECT_EQ(le16(wav, 32), 2);
    EXPECT_EQ(le16(wav, 34), 16);
    EXPECT_EQ(le32(wav, 36), 0u);
    EXPECT_EQ(wav.mid(40, 4), "data");
    EXPECT_EQ(le32(wav, 44), 320u);
}

TEST(AmrWavConversionTest, FrameSizes)
{
    // Sizes include the header byte. amrFrameBytes knows the eight speech modes and answers 1 for
    // the other types, while storageFrameBytes below also gives the real length of comfort noise
    // and 0 where a walk has to end.
    const int speech[8] = {13, 14, 16, 18, 20, 21, 27, 32};
    for (int type = 0; type < 16; ++type) {
        const uchar header = uchar(type << 3);
        SCOPED_TRACE(type);
        EXPECT_EQ(AmrWav::amrFrameBytes(header), type < 8 ? speech[type] : 1);
    }
    EXPECT_EQ(AmrWav::storageFrameBytes(0x3C), 32);
    EXPECT_EQ(AmrWav::storageFrameBytes(8 << 3), 6);   // comfort noise
    EXPECT_EQ(AmrWav::storageFrameBytes(9 << 3), 7);
    EXPECT_EQ(AmrWav::storageFrameBytes(15 << 3), 1);  // no data
    EXPECT_EQ(AmrWav::storageFrameBytes(12 << 3), 0);  // reserved
}

TEST(AmrWavConversionTest, EdgesOfTheFrameWalk)
{
    struct Case {
        const char *name;
        QByteArray input;
        int frames;           // decoded frames; -1: returned unchanged
    };
    const QByteArray frame = speechFrame();
    // The first frame decides whether anything is decoded: it must be a complete speech frame,
    // otherwise the input comes back as it was. Later frames may be of other types, and a partial
    // or reserved one ends the walk but keeps what came before.
    const QList<Case> cases = {
        {"magic only", kMagic, -1},
        {"first frame truncated", kMagic + frame.left(31), -1},
        {"first frame no data", kMagic + frameOfType(15, 0) + frame, -1},
        {"first frame comfort noise", kMagic + frameOfType(8, 5) + frame, -1},
        {"last frame ends at the end", kMagic + frame + frame + frame, 3},
        {"trailing partial frame", kMagic + frame + frame + frame.left(10), 2},
        // Every frame read by its own header: modes, comfort noise and
        // no-data frames all count, so the length in time holds.
        {"mixed modes", kMagic + frame + frameOfType(0, 12) + frameOfType(8, 5) + frameOfType(15, 0)
                            + frameOfType(9, 6) + frameOfType(6, 26) + frame, 7},
        {"reserved type ends", kMagic + frame + frame + frameOfType(13, 0) + frame, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray out = convertAmrToWav(c.input);
        if (c.frames < 0) {
            EXPECT_EQ(out, c.input);
        } else {
            // The mixed case has frames of 32, 13, 6, 1, 7, 27 and 32 bytes, yet each yields 320
            // bytes: 48 + 7 * 320 = 2288.
            ASSERT_EQ(out.size(), 48 + c.frames * 320);
            EXPECT_EQ(le32(out, 44), quint32(c.frames * 320));
        }
    }
}

TEST(AmrWavConversionTest, NotesLongerThanTheLimitAreRefusedBeforeAnyDecoding)
{
    struct Case {
        const char *name;
        qint64 frames;
        bool refused;
    };
    const QList<Case> cases = {
        {"one frame", 1, false},
        {"at the limit", AmrWav::kMaxNoteFrames, false},
        {"one frame over", AmrWav::kMaxNoteFrames + 1, true},
        // A 1 MB note of one-byte no-data frames would decode to 335 MB.
        {"hostile 1 MB", 1024 * 1024, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The flag starts as the opposite of the expected value, so the test fails unless the
        // conversion writes it on success as well as on refusal.
        bool tooLong = !c.refused;
        const QByteArray out = convertAmrToWav(noDataNote(c.frames), &tooLong);
        EXPECT_EQ(tooLong, c.refused);
        if (c.refused) {
            EXPECT_TRUE(out.isNull());
        } else {
            ASSERT_EQ(out.size(), 48 + c.frames * 320);
            EXPECT_EQ(le32(out, 4), quint32(40 + c.frames * 320));
            EXPECT_EQ(le32(out, 44), quint32(c.frames * 320));
        }
    }
    // A frame lasts 20 ms, so both sides are the limit in milliseconds. The two constants must be
    // changed together.
    EXPECT_EQ(AmrWav::kMaxNoteFrames * 20, qint64(AmrWav::kMaxNoteSeconds) * 1000);
}

TEST(AmrWavConversionTest, WavHeaderSizesNeverWrap)
{
    // 320 bytes a frame: the 32-bit fields hold up to 13,421,772 frames.
    const qint64 lastFitting = (qint64(std::numeric_limits<quint32>::max()) - 40) / 320;
    struct Case {
        qint64 frames;
        bool fits;
    };
    // The RIFF size is the larger field and sets the bound: 40 + 13,421,772 * 320 = 4,294,967,080
    // still fits in 32 bits. With 2^40 frames the byte count is a multiple of 2^32, so cut to 32
    // bits it would read as 0 and look like an empty note.
    const QList<Case> cases = {{0, true}, {3250, true}, {lastFitting, true}, {lastFitting + 1, false},
                               {qint64(1) << 40, false}, {-1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.frames);
        const QByteArray header = AmrWav::wavHeader(c.frames);
        if (!c.fits) {
            EXPECT_TRUE(header.isNull());
            continue;
        }
        ASSERT_EQ(header.size(), AmrWav::kWavHeaderBytes);
        // The expected value is kept in 64 bits, so a wrapped header field could not match it by
        // wrapping the same way.
        EXPECT_EQ(le32(header, 4), quint64(40 + c.frames * 320));
        EXPECT_EQ(le32(header, 44), quint64(c.frames * 320));
    }
}

TEST(AmrWavConversionTest, NotAmrIsNull)
{
    EXPECT_TRUE(convertAmrToWav(QByteArray()).isNull());
    EXPECT_TRUE(convertAmrToWav("#!AM").isNull());
    EXPECT_TRUE(convertAmrToWav(QByteArray(200, 'x')).isNull());
    // A 3GP file of 49 bytes is not unwrapped.
    const QByteArray small = threeGp(speechFrame()).left(49);
    // The uncut file is 24 + 8 + 32 = 64 bytes; the cut keeps both box headers and 17 bytes of the
    // frame.
    EXPECT_TRUE(convertAmrToWav(small).isNull());
}

TEST(AmrWavConversionTest, ThreeGpIsUnwrapped)
{
    const QByteArray frames = encodedTone(0.2).mid(6);
    // The reference result for the ten frames, against which the wrapped forms are compared. The
    // 40 bytes of 0x7C appended in the last check are valid no-data frames, so reading past the
    // box would lengthen the WAV by 40 frames.
    const QByteArray plain = convertAmrToWav(kMagic + frames);
    EXPECT_EQ(AmrWav::unwrap3gpAmr(threeGp(frames)), kMagic + frames);
    EXPECT_EQ(convertAmrToWav(threeGp(frames)), plain);
    // A box that ends before the data does: only its payload counts.
    EXPECT_EQ(convertAmrToWav(threeGp(frames) + QByteArray(40, '\x7C')), plain);
}

TEST(AmrWavConversionTest, HostileThreeGpBoxesGiveNull)
{
    const QByteArray frames = encodedTone(0.2).mid(6);
    struct Case {
        const char *name;
        QByteArray input;
    };
    // The file is 24 + 8 + 320 = 352 bytes. A box size of 329 overruns by one byte, 4 is less than
    // the 8-byte box header, and an "ftyp" size of 352 puts the next box exactly at the end.
    // 0x7FFFFFF0 plus the offset 24 exceeds a signed 32-bit integer, so the bounds check must not
    // add in that width.
    const QList<Case> cases = {
        {"box larger than the data", threeGp(frames, 0x7FFFFFF0)},
        {"box one byte too large", threeGp(frames, quint32(8 + frames.size() + 1))},
        {"box smaller than its header", threeGp(frames, 4)},
        {"ftyp past the end", threeGp(frames, 0, 0xFFFFFFF0)},
        {"ftyp leaves no room for a box header", threeGp(frames, 0, quint32(24 + 8 + frames.size()))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(AmrWav::unwrap3gpAmr(c.input).isNull());
        EXPECT_TRUE(convertAmrToWav(c.input).isNull());
    }
}

TEST(AmrWavConversionTest, CafOffsetRules)
{
    const QByteArray pcm = tone(0.04);
    // magic 8, desc 12 + 8, free 12 + 8, data header 12, edit count 4.
    EXPECT_EQ(AmrWav::cafAudioOffset(caf(pcm)), 8 + 20 + 20 + 12 + 4);
    // Samples inside the container must encode to the same bytes as the bare samples.
    EXPECT_EQ(convertCafToAmr(caf(pcm), 1, 16), convertCafToAmr(pcm, 1, 16));

    QByteArray zeroSize = caf(pcm);
    // Bytes 8 to 11 hold the "desc" type and 12 to 19 its size, so this zeroes the first chunk's
    // size.
    zeroSize.replace(12, 8, big64(0));
    // An offset of 0 means no header was recognised. The layout must be "desc", "free", "data";
    // the cut at 30 bytes ends two bytes into the second chunk's type.
    const QList<QByteArray> notCaf = {
        caf(pcm, {"desc", "kuki", "data"}), caf(pcm, {"desc", "data"}), zeroSize, caf(pcm).left(30),
        QByteArray("caf"), pcm};
    for (const QByteArray &input : notCaf)
        EXPECT_EQ(AmrWav::cafAudioOffset(input), 0);
    // Another chunk in between: the whole file is taken as samples.
    const QByteArray other = caf(pcm, {"desc", "kuki", "free", "data"});
    // The container is 84 bytes of headers and 640 of samples: 724 / 320 gives 2 whole frames, so
    // 70 bytes of AMR.
    EXPECT_EQ(convertCafToAmr(other, 1, 16).size(), 6 + (other.size() / 320) * 32);
}

TEST(AmrWavConversionTest, EncodingBoundaries)
{
    EXPECT_TRUE(convertCafToAmr(QByteArray(), 1, 16).isNull());
    // One byte short of a frame is not an error: the result is the bare magic, while empty input
    // gives null.
    EXPECT_EQ(convertCafToAmr(QByteArray(319, '\0'), 1, 16), kMagic);
    // 639 bytes hold one whole frame; the other 319 are dropped, not padded, leaving 6 + 32.
    EXPECT_EQ(convertCafToAmr(tone(0.1).left(639), 1, 16).size(), 38);
    // Nothing behind the CAF header.
    EXPECT_TRUE(convertCafToAmr(caf(QByteArray()), 1, 16).isNull());
    EXPECT_TRUE(convertCafToAmr(tone(0.1), 1, 24).isNull());
    EXPECT_TRUE(convertCafToAmr(tone(0.1), 3, 16).isNull());
}

TEST(AmrWavConversionTest, SampleLayouts)
{
    const QByteArray left = tone(0.2, 440, 9000);
    const QByteArray right = tone(0.2, 700, -7001);
    const qsizetype count = left.size() / 2;

    QByteArray stereo(count * 4, Qt::Uninitialized);
    QByteArray mean(count * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        const int l = sampleAt(left, i);
        const int r = sampleAt(right, i);
        qToLittleEndian(qint16(l), stereo.data() + i * 4);
        qToLittleEndian(qint16(r), stereo.data() + i * 4 + 2);
        // The 16-bit stereo mix rounds down, not toward zero: -3 and 0 average to -2, where
        // integer division would give -1.
        qToLittleEndian(qint16(int(std::floor((l + r) / 2.0))), mean.data() + i * 2);
    }
    EXPECT_EQ(convertCafToAmr(stereo, 2, 16), convertCafToAmr(mean, 1, 16));

    // 8-bit: the (first channel's) byte as unsigned, times 128.
    QByteArray mono8(count, Qt::Uninitialized);
    QByteArray stereo8(count * 2, Qt::Uninitialized);
    QByteArray widened(count * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        // A sample of 5120 becomes 128 + 20 = 148, which widens to 148 * 128 = 18944. The largest
        // byte, 255, gives 32640 and still fits 16 bits.
        const auto byte = uchar(128 + sampleAt(left, i) / 256);
        mono8[i] = char(byte);
        stereo8[i * 2] = char(byte);
        // The second channel mirrors the first, so averaging the channels, as the 16-bit path
        // does, or taking the wrong one would change the result.
        stereo8[i * 2 + 1] = char(255 - byte);
        qToLittleEndian(qint16(byte * 128), widened.data() + i * 2);
    }
    const QByteArray expected = convertCafToAmr(widened, 1, 16);
    EXPECT_EQ(convertCafToAmr(mono8, 1, 8), expected);
    EXPECT_EQ(convertCafToAmr(stereo8, 2, 8), expected);
    // The comparisons above would also hold if the outputs were all silent, so this checks that a
    // signal came through.
    EXPECT_GT(rms(convertAmrToWav(expected).mid(48), 800), 1000);
}

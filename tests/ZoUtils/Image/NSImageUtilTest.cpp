/*
 * Checks how pictures are decoded, shrunk, rounded and cached, and how a still is taken from a
 * video. The size tests run tables of input and expected sizes through both the full limit, which
 * recompresses, and the direct roads, which decode or scale straight to the limit, and expect the
 * same sizes from each. Pixel comparisons then tell the two apart. PNG files built by hand
 * announce large dimensions in few bytes, to test the refusal of oversized pictures. The cache
 * test follows one key from absence through disk and memory to clearing.
 */
#include "ImageTestKit.h"

#include "Foundation/QVRFoundationString.h"
#include "Image/NSImageUtil.h"
#include "Image/QVRDefaultImageCache.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>
#include <zlib.h>

#include "TestSupport.h"

TEST(NSImageUtilTest, SizeLimitHalvesBigPicturesAndFitsOthers)
{
    struct Case {
        QSize in;
        QSize out;
    };
    // Fitting uses one factor for both sides: 600 x 1500 takes the smaller of 720/600 and
    // 1280/1500, about 0.853, and becomes 512 x 1280.
    const Case cases[] = {
        {{1440, 1000}, {720, 500}},    // crushed and halved
        {{1439, 1000}, {720, 500}},    // fitted into 720 x 1280 (720 x 500.3)
        {{3000, 4000}, {1500, 2000}},  // halving alone, not also bound to 720 x 1280
        {{300, 200}, {300, 200}},      // small: size kept
        {{500, 2560}, {250, 1280}},    // tall enough for the halving
        {{600, 1500}, {512, 1280}},    // fitted by height
    };
    for (const Case &c : cases) {
        const QImage out = NSImageUtil::limitSizeImage(makePicture(c.in.width(), c.in.height()), 2097152);
        EXPECT_EQ(out.size(), c.out) << c.in.width() << "x" << c.in.height();
    }
}

TEST(NSImageUtilTest, DecodingStraightToTheLimitGivesTheSizeLimitsSize)
{
    struct Case {
        QSize in;
        qreal scale;
        QSize out;
    };
    // The scale is divided out before a rule is chosen. 2000 x 1000 at scale 2 counts as 1000 x
    // 500, and 720/1000 makes it 720 x 360; taken as plain pixels it would be halved to 1000 x
    // 500.
    const Case cases[] = {
        {{1440, 1000}, 1, {720, 500}},    // halved
        {{1439, 1000}, 1, {720, 500}},    // fitted into 720 x 1280
        {{3000, 4000}, 1, {1500, 2000}},  // halving alone
        {{300, 200}, 1, {300, 200}},      // small: size kept
        {{600, 1500}, 1, {512, 1280}},    // fitted by height
        {{2000, 1000}, 2, {720, 360}},    // "@2x": 1000 x 500 points, fitted
        {{400, 300}, 2, {200, 150}},      // "@2x" and small: its size in points
    };
    for (const Case &c : cases) {
        const QImage picture = makePicture(c.in.width(), c.in.height());
        QImage withScale = picture;
        withScale.setDevicePixelRatio(c.scale);
        for (const QByteArray &bytes : {jpegBytes(picture), pngBytes(picture)}) {
            const QImage out = NSImageUtil::limitedImageWithData(bytes, c.scale);
            EXPECT_EQ(out.size(), c.out) << c.in.width() << "x" << c.in.height() << " @" << c.scale;
            // The result is in points even for a scaled input, so its pixel size and its shown
            // size are the same.
            EXPECT_EQ(out.devicePixelRatio(), 1.0);
        }
        // Here the scale comes from the picture's own device pixel ratio instead of an argument.
        EXPECT_EQ(NSImageUtil::limitedImage(withScale).size(), c.out);
        EXPECT_EQ(NSImageUtil::limitSizeImage(withScale, 0).size(), c.out) << "the same size as the full limit";
    }
    // Unreadable and empty data both give a null picture.
    EXPECT_TRUE(NSImageUtil::limitedImageWithData(QByteArray("not a picture")).isNull());
    EXPECT_TRUE(NSImageUtil::limitedImageWithData(QByteArray()).isNull());
}

TEST(NSImageUtilTest, DecodingStraightToTheLimitFollowsTheStoredTurn)
{
    // Stored 1000 x 3000 with a quarter turn: shown 3000 x 1000, so halved to
    // 1500 x 500 (unturned it would be 500 x 1500). Stored 1000 x 1439: shown
    // 1439 x 1000, fitted to 720 x 500 by the decoder's fast road.
    struct Case {
        QSize stored;
        QSize shown;
        QSize out;
    };
    for (const Case &c : {Case{{1000, 3000}, {3000, 1000}, {1500, 500}}, Case{{1000, 1439}, {1439, 1000}, {720, 500}}}) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "jpeg");
        // The pixels are written as they are and the turn is only noted in the file, so a reader
        // has to swap width and height before it picks a rule.
        writer.setTransformation(QImageIOHandler::TransformationRotate90);
        ASSERT_TRUE(writer.write(makePicture(c.stored.width(), c.stored.height())));
        const QImage shown = NSImageUtil::imageWithData(bytes);
        // If the turn had been lost, the check below would measure an ordinary upright picture.
        ASSERT_EQ(shown.size(), c.shown) << "the writer stored the turn";
        EXPECT_EQ(NSImageUtil::limitedImageWithData(bytes).size(), c.out) << c.stored.width() << "x" << c.stored.height();
    }
}

TEST(NSImageUtilTest, LimitedImageKeepsAFittingPictureUntouched)
{
    QImage image(64, 64, QImage::Format_RGB32);
    // Black and white alternate at every pixel, a pattern JPEG cannot keep exactly, so equality
    // below rules out a JPEG round trip.
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, ((x + y) % 2) ? 0xFFFFFFFF : 0xFF000000);
    EXPECT_EQ(NSImageUtil::limitedImage(image), image) << "no recompression";
    // QImage equality also compares the format, and the decoder may choose another one than RGB32.
    EXPECT_EQ(NSImageUtil::limitedImageWithData(pngBytes(image)).convertToFormat(QImage::Format_RGB32), image);
}

TEST(NSImageUtilTest, SizeLimitWorksInPointsForRetinaPictures)
{
    QImage image = makePicture(2000, 1000);
    image.setDevicePixelRatio(2.0);  // 1000 x 500 points: fitted, not halved
    EXPECT_EQ(NSImageUtil::limitSizeImage(image, 0).size(), QSize(720, 360));
}

TEST(NSImageUtilTest, SmallPictureIsStillRecompressed)
{
    // A sharp-edged picture loses exactness through JPEG at quality 0.5.
    QImage image(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, ((x + y) % 2) ? 0xFFFFFFFF : 0xFF000000);
    const QImage out = NSImageUtil::limitSizeImage(image, 0);
    EXPECT_EQ(out.size(), image.size());
    // The size alone would not show the recompression; the changed pixels do.
    EXPECT_NE(out.convertToFormat(QImage::Format_RGB32), image);
}

TEST(NSImageUtilTest, LimitSizeFitsAndGuardsZero)
{
    // A zero side has no usable ratio, so the answer is an empty size.
    EXPECT_EQ(NSImageUtil::limitSize(QSizeF(0, 100), QSizeF(100, 100)), QSizeF(0, 0));
    EXPECT_EQ(NSImageUtil::limitSize(QSizeF(200, 100), QSizeF(100, 100)), QSizeF(100, 50));
    // The tighter side decides: 100/100 is 1 and 200/400 is 0.5, so both sides are halved.
    EXPECT_EQ(NSImageUtil::limitSize(QSizeF(100, 400), QSizeF(100, 200)), QSizeF(50, 200));
    // A size that already fits is not enlarged.
    EXPECT_EQ(NSImageUtil::limitSize(QSizeF(50, 40), QSizeF(100, 200)), QSizeF(50, 40));
}

TEST(NSImageUtilTest, RoundedCornersFollowTheMask)
{
    // The source has no alpha channel, so a transparent pixel in a result can come only from the
    // rounding.
    const QImage source = makePicture(100, 80, Qt::red);
    auto alphaAt = [](const QImage &image, int x, int y) { return qAlpha(image.pixel(x, y)); };
    // An empty mask rounds nothing, whatever the radius.
    const QImage square = NSImageUtil::roundedRectImage(source, 20, 0);
    EXPECT_EQ(square.size(), QSize(100, 80));
    EXPECT_EQ(alphaAt(square, 0, 0), 255);
    EXPECT_EQ(alphaAt(square, 99, 79), 255);

    const QImage all = NSImageUtil::roundedRectImage(source, 20, NSImageUtil::AllCorners);
    // With radius 20 the centre of a corner pixel lies about 27.6 from the centre of the arc, well
    // outside it, so its alpha is exactly 0 even with smoothed edges.
    for (QPoint corner : {QPoint(0, 0), QPoint(99, 0), QPoint(99, 79), QPoint(0, 79)})
        EXPECT_EQ(alphaAt(all, corner.x(), corner.y()), 0) << corner.x() << "," << corner.y();
    EXPECT_EQ(alphaAt(all, 50, 40), 255);

    // One flag must cut its own corner and leave the other three opaque.
    const QImage topRight = NSImageUtil::roundedRectImage(source, 20, NSImageUtil::TopRight);
    EXPECT_EQ(alphaAt(topRight, 99, 0), 0);
    EXPECT_EQ(alphaAt(topRight, 0, 0), 255);
    EXPECT_EQ(alphaAt(topRight, 0, 79), 255);
    EXPECT_EQ(alphaAt(topRight, 99, 79), 255);
}

TEST(NSImageUtilTest, DecodingAndResolutionSuffix)
{
    // The suffix is found although an extension and a query follow it.
    EXPECT_EQ(NSImageUtil::scaleForAddress(QStringLiteral("http://h/a/pic@2x.png?x=1")), 2.0);
    EXPECT_EQ(NSImageUtil::scaleForAddress(QStringLiteral("pic@3x.jpg")), 3.0);
    EXPECT_EQ(NSImageUtil::scaleForAddress(QStringLiteral("http://h/a/pic.png")), 1.0);
    EXPECT_TRUE(NSImageUtil::imageWithData(QByteArray("not a picture")).isNull());
    // Twenty bytes hold the PNG signature but end inside the header chunk, so the type is
    // recognised and the decoding still has to fail.
    EXPECT_TRUE(NSImageUtil::imageWithData(pngBytes(makePicture(10, 10)).left(20)).isNull());
    // Loaded at scale 2, the picture keeps its 8 x 6 pixels but comes out with ratio 1.
    const QImage decoded = NSImageUtil::decodedImageWithImage(NSImageUtil::imageWithData(pngBytes(makePicture(8, 6)), 2));
    EXPECT_EQ(decoded.size(), QSize(8, 6));
    EXPECT_EQ(decoded.devicePixelRatio(), 1.0);
    EXPECT_EQ(decoded.format(), QImage::Format_ARGB32_Premultiplied);
}

// A video's still comes later, through no event loop of its own (a screen
// left meanwhile was used after its deletion), and only to a caller that is
// still there.
TEST(NSImageUtil, AVideosStillComesLaterToWhoeverIsStillThere)
{
    // A backend chosen in the environment is kept. The variable has to be set before Qt Multimedia
    // loads its backend.
    if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
        qputenv("QT_MEDIA_BACKEND", "ffmpeg");
    struct Asked {
        bool answered = false;
        QImage still;
    };
    // The callback writes through a reference, so each Asked must outlive the request made with
    // it.
    const auto ask = [](const QString &path, QObject *context, Asked &asked) {
        NSImageUtil::getVideoThumbnailImage(path, context, [&asked](const QImage &still) {
            asked.answered = true;
            asked.still = still;
        });
        // Returned at once, nothing handed over yet.
        EXPECT_FALSE(asked.answered);
    };
    QObject caller;
    Asked none;
    // An empty path is still answered, later and with a null picture, so a caller is not left
    // waiting.
    ask(QString(), &caller, none);
    ASSERT_TRUE(waitUntil([&] { return none.answered; }));
    EXPECT_TRUE(none.still.isNull());

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("clip.mp4"));
    if (!makeTestClip(path, QStringLiteral("testsrc=size=320x240:rate=10:duration=3")))
        GTEST_SKIP() << "no ffmpeg to draw a video with";

    Asked taken;
    ask(path, &caller, taken);
    auto *leaving = new QObject;
    Asked gone;
    ask(path, leaving, gone);
    // Deleted while its request is pending; the callback must then never run.
    delete leaving;
    ASSERT_TRUE(waitUntil([&] { return taken.answered; }, 20000));
    ASSERT_FALSE(taken.still.isNull());
    // The 4:3 shape is kept: 320 x 240 times 0.625 is 200 x 150.
    EXPECT_EQ(taken.still.size(), QSize(200, 150));
    // The deleted caller asked after the other one, so its answer gets extra time to appear
    // wrongly.
    QTest::qWait(300);
    EXPECT_FALSE(gone.answered);
}

namespace {

QByteArray pngChunk(const char *type, const QByteArray &data)
{
    QByteArray chunk;
    // The length counts the data alone, without type or checksum, and goes highest byte first: the
    // 13 bytes of IHDR give 0, 0, 0, 13.
    const quint32 length = quint32(data.size());
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.append(char((length >> shift) & 0xFF));
    // The checksum covers type and data but not the length, so these two are joined first.
    const QByteArray body = QByteArray(type, 4) + data;
    chunk.append(body);
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    for (int shift = 24; shift >= 0; shift -= 8)
        chunk.append(char((crc >> shift) & 0xFF));
    return chunk;
}

// A valid one-bit grey PNG of the given size, all black: a few kilobytes
// that decode to width x height pixels.
QByteArray blankPng(quint32 width, quint32 height)
{
    QByteArray header;
    for (quint32 v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            header.append(char((v >> shift) & 0xFF));
    // One bit per pixel and greyscale, then the default compression and filter methods and no
    // interlacing.
    header.append(char(1)).append(char(0)).append(char(0)).append(char(0)).append(char(0));
    // Each row is a filter byte and the pixels packed eight to a byte, rounded up: 300 pixels need
    // 1 + 38 bytes, so 200 rows take 7800. Zeros mean no filter and black.
    const QByteArray rows(qsizetype(height) * (1 + (width + 7) / 8), '\0');
    const QByteArray zlib = qCompress(rows, 9).mid(4);  // drop Qt's length prefix
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + pngChunk("IHDR", header) + pngChunk("IDAT", zlib)
           + pngChunk("IEND", QByteArray());
}

}  // namespace

TEST(NSImageUtilTest, PicturesAnnouncingMoreThanTheLimitAreRefused)
{
    const QImage small = NSImageUtil::imageWithData(blankPng(300, 200));
    EXPECT_EQ(small.size(), QSize(300, 200)) << "the hand-made picture is valid";
    // 10,240 x 10,240 one-bit pixels: 13 MB once decoded, from 13 KB.
    EXPECT_TRUE(NSImageUtil::imageWithData(blankPng(10240, 10240)).isNull());
}

TEST(QVRDefaultImageCacheTest, FilesAndMemoryUnderTheKeysDigest)
{
    QVRDefaultImageCache cache;
    const QString key = QStringLiteral("http://example.invalid/a.png");
    // The digest serves as file name, so the slashes and colons of an address do not end up in the
    // path.
    EXPECT_EQ(cache.filePath(key), cache.folder() + QLatin1Char('/') + QVRFoundationString::md5(key));
    EXPECT_FALSE(cache.cached(key));
    EXPECT_TRUE(cache.diskCachedObject(key).isEmpty());

    // Written on the main thread: handed to a background queue.
    const QByteArray bytes = pngBytes(makePicture(4, 4));
    // True here means the write was accepted, not that the file exists yet.
    EXPECT_TRUE(cache.storeToDiskCache(bytes, key));
    ASSERT_TRUE(waitUntil([&] { return cache.cached(key); }));
    // The file being there does not prove that it is complete, so the contents are waited for as
    // well.
    ASSERT_TRUE(waitUntil([&] { return cache.diskCachedObject(key) == bytes; }));

    // Text is not a picture: it is refused and leaves no file behind.
    EXPECT_FALSE(cache.storeObjectToDiskCache(QStringLiteral("text"), QStringLiteral("k2")));
    EXPECT_FALSE(cache.cached(QStringLiteral("k2")));
    EXPECT_FALSE(cache.storeToMemoryCache(QVariant(), key));
    EXPECT_TRUE(cache.storeToMemoryCache(QVariant::fromValue(makePicture(3, 3)), key));
    EXPECT_EQ(cache.memoryCachedObject(key).value<QImage>().size(), QSize(3, 3));

    // Off the main thread the write is done before the answer.
    QThread *writer = QThread::create([&] {
        cache.storeObjectToDiskCache(QVariant::fromValue(makePicture(5, 5)), QStringLiteral("k3"));
    });
    writer->start();
    writer->wait();
    delete writer;
    EXPECT_TRUE(cache.cached(QStringLiteral("k3")));
    // A picture given as an object is stored encoded, so the bytes read back must decode again.
    EXPECT_EQ(NSImageUtil::imageWithData(cache.diskCachedObject(QStringLiteral("k3"))).size(), QSize(5, 5));

    // Clearing empties the disk and the memory side together; the checks below look at both.
    cache.clearCache();
    EXPECT_FALSE(cache.cached(key));
    EXPECT_FALSE(cache.cached(QStringLiteral("k3")));
    EXPECT_FALSE(cache.memoryCachedObject(key).isValid());
}

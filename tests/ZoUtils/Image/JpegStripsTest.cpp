#include "Image/JpegStrips.h"
#include "Image/NSImageUtil.h"

#include <QBuffer>
#include <QImage>
#include <QMutex>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Noise over a gradient: every block differs, so a wrong DC prediction or a
// shifted strip shows in the pixels.
QImage busyPicture(int width, int height, quint32 seed)
{
    QRandomGenerator random(seed);
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int noise = int(random.bounded(60));
            line[x] = qRgb((x * 255 / width + noise) % 256, (y * 255 / height + noise) % 256, (x + y + noise) % 256);
        }
    }
    return image;
}

QImage decoded(const QByteArray &jpeg)
{
    return QImage::fromData(jpeg, "JPEG").convertToFormat(QImage::Format_RGB32);
}

QByteArray inStrips(const QImage &image, int parts)
{
    const int rows = JpegStrips::stripRows(image.height(), parts);
    QList<QByteArray> strips;
    for (int y = 0; y < image.height(); y += rows)
        strips.append(JpegStrips::encodeStrip(image, y, qMin(rows, image.height() - y), 50));
    return JpegStrips::join(strips, image.width(), image.height(), rows);
}

}  // namespace

TEST(JpegStripsTest, JoinedStripsDecodeToThePixelsOfOnePass)
{
    struct Case {
        int width;
        int height;
        int parts;
    };
    const Case cases[] = {
        {720, 540, 4},  // last strip partial (540 is not a multiple of 16)
        {721, 97, 3},   // odd width, partial blocks on both sides
        {300, 48, 3},   // whole blocks only
        {40, 10, 4},    // lower than one block: a single strip
        {16, 400, 9},   // more strips than restart markers (they wrap at 8)
    };
    for (const Case &c : cases) {
        const QImage image = busyPicture(c.width, c.height, quint32(c.width * 7 + c.height));
        const QByteArray joined = inStrips(image, c.parts);
        ASSERT_FALSE(joined.isEmpty()) << c.width << "x" << c.height;
        const QImage ours = decoded(joined);
        const QImage onePass = decoded(NSImageUtil::jpegData(image, 0.5f));
        ASSERT_EQ(ours.size(), image.size()) << c.width << "x" << c.height;
        EXPECT_TRUE(ours == onePass) << c.width << "x" << c.height;
    }
}

TEST(JpegStripsTest, MalformedStripsAreRefused)
{
    const QImage image = busyPicture(64, 64, 1);
    const QByteArray top = JpegStrips::encodeStrip(image, 0, 32, 50);
    const QByteArray bottom = JpegStrips::encodeStrip(image, 32, 32, 50);
    ASSERT_FALSE(top.isEmpty());
    EXPECT_FALSE(JpegStrips::join({top, bottom}, 64, 64, 32).isEmpty());
    EXPECT_TRUE(JpegStrips::join({top, bottom.left(bottom.size() - 1)}, 64, 64, 32).isEmpty());  // no end marker
    EXPECT_TRUE(JpegStrips::join({top, bottom.mid(2)}, 64, 64, 32).isEmpty());                   // no start marker
    EXPECT_TRUE(JpegStrips::join({top.left(40), bottom}, 64, 64, 32).isEmpty());                 // cut in the header
    EXPECT_TRUE(JpegStrips::join({top, bottom}, 64, 64, 30).isEmpty());  // strips not whole blocks
    EXPECT_TRUE(JpegStrips::join({top, bottom}, 80, 64, 32).isEmpty());  // strips of another width
    EXPECT_TRUE(JpegStrips::join({top, bottom}, 64, 96, 32).isEmpty());  // rows missing
    EXPECT_TRUE(JpegStrips::join({top, bottom, bottom}, 64, 96, 16).isEmpty());  // a strip of other height
    EXPECT_TRUE(JpegStrips::encodeStrip(image.convertToFormat(QImage::Format_RGB888), 0, 32, 50).isEmpty());
    EXPECT_TRUE(JpegStrips::encodeStrip(image, 40, 32, 50).isEmpty());
}

TEST(JpegStripsTest, LimitedJpegIsTheSizeLimitsPicture)
{
    // The upload's bytes decode to what the size limit shows.
    struct Case {
        QSize in;
        QSize out;
    };
    const Case cases[] = {{{800, 600}, {720, 540}}, {{600, 1500}, {512, 1280}}, {{300, 200}, {300, 200}}};
    for (const Case &c : cases) {
        const QImage image = busyPicture(c.in.width(), c.in.height(), 5);
        QSize size;
        const QByteArray jpeg = NSImageUtil::limitSizeJpeg(image, &size);
        EXPECT_EQ(size, c.out);
        const QImage ours = decoded(jpeg);
        const QImage limited = NSImageUtil::limitSizeImage(image, 0).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(ours.size(), limited.size());
        qint64 difference = 0;
        for (int y = 0; y < ours.height(); ++y) {
            for (int x = 0; x < ours.width(); ++x) {
                const QRgb a = ours.pixel(x, y);
                const QRgb b = limited.pixel(x, y);
                difference += qAbs(qRed(a) - qRed(b)) + qAbs(qGreen(a) - qGreen(b)) + qAbs(qBlue(a) - qBlue(b));
            }
        }
        // Strips draw the same scaling; rounding may move a value by one.
        EXPECT_LE(double(difference) / (3.0 * ours.width() * ours.height()), 0.05) << c.in.width();
    }
}

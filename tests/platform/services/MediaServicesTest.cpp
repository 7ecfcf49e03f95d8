// The desktop media library, the ffmpeg runner and the MPEG-4 exporter on
// real files (movies are made with ffmpeg's test source; skipped without it).

#include "services/FfmpegTool.h"
#include "services/MediaLibrary.h"
#include "services/MovieExporter.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The suffix of name picks the encoder, because save() gets no format: "A.jpg" is written as JPEG
// and "b.png" as PNG. One flat colour is enough here, since the tests using it look at names and
// sizes and not at the pixels.
QString picture(const QString &folder, const QString &name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkBlue);
    const QString path = QDir(folder).filePath(name);
    image.save(path);
    return path;
}

// A movie of the given length from ffmpeg's test pattern.
QString movie(const QString &folder, const QString &name, double seconds)
{
    // The pattern runs at 10 frames a second, so 2.5 seconds give 25 frames. -nostdin keeps ffmpeg
    // away from the test's own input, and -y lets it overwrite without asking.
    const QString path = QDir(folder).filePath(name);
    const auto run = FfmpegTool::run(
        QStringLiteral("ffmpeg"),
        {"-nostdin", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
         QStringLiteral("testsrc=size=160x120:rate=10:duration=%1").arg(seconds), "-pix_fmt", "yuv420p",
         FfmpegTool::fileInput(path)},
        60000);
    // An empty path stands for a failed run, so callers assert on it before they use the clip.
    return run.ok() ? path : QString();
}

TEST(MediaLibrary, AlbumsAreMediaSubfoldersThenTheRootAndAssetsAreFilteredByKind)
{
    QTemporaryDir root;
    picture(root.path(), "b.png", 10, 10);
    picture(root.path(), "A.jpg", 10, 10);
    // Opening for writing creates the file, and the temporary closes it at once. The clip stays
    // empty and is still listed below, so a listing goes by the name and not by the content.
    QFile(root.filePath("clip.mp4")).open(QIODevice::WriteOnly);
    QFile(root.filePath("notes.txt")).open(QIODevice::WriteOnly);
    // Trips holds no picture of its own, only the folder Beach does. Neither Trips nor Empty may
    // turn up as an album.
    QDir(root.path()).mkpath("Trips/Beach");
    picture(root.filePath("Trips/Beach"), "sea.png", 10, 10);
    QDir(root.path()).mkpath("Empty");

    QStringList albums;
    for (const QString &a : MediaLibrary::albums(root.path()))
        albums << QDir(root.path()).relativeFilePath(a);
    // Relative paths keep the expectation free of the temporary folder's name; the root itself
    // becomes "." and comes last.
    EXPECT_EQ(albums, (QStringList{"Trips/Beach", "."}));

    QStringList all;
    for (const QString &f : MediaLibrary::mediaFiles(root.path()))
        all << QFileInfo(f).fileName();
    EXPECT_EQ(all, (QStringList{"A.jpg", "b.png", "clip.mp4"}));
    // Links to files count, hidden files and folders named like pictures do not.
    QFile::link(root.filePath("b.png"), root.filePath("c-link.PNG"));
    picture(root.path(), ".hidden.png", 10, 10);
    QDir(root.path()).mkpath("folder.jpg");
    all.clear();
    // Relative paths show that a link is listed under its own name and not under that of its
    // target b.png. Its suffix PNG also shows that capitals in the suffix do not matter.
    for (const QString &f : MediaLibrary::mediaFiles(root.path()))
        all << QDir(root.path()).relativeFilePath(f);
    EXPECT_EQ(all, (QStringList{"A.jpg", "b.png", "c-link.PNG", "clip.mp4"}));
    // The extras go away again so that the counts by kind below see just A.jpg and b.png as
    // pictures and clip.mp4 as the video.
    QFile::remove(root.filePath("c-link.PNG"));
    QFile::remove(root.filePath(".hidden.png"));
    QDir(root.path()).rmdir("folder.jpg");
    EXPECT_EQ(MediaLibrary::mediaFiles(root.path(), MediaLibrary::Pictures).size(), 2);
    EXPECT_EQ(MediaLibrary::mediaFiles(root.path(), MediaLibrary::Videos).size(), 1);

    // The answer follows from what the path is: an existing folder is authorized, a missing path
    // is not determined, and a plain file is restricted.
    EXPECT_EQ(MediaLibrary::authorization(root.path()), MediaLibrary::Authorization::Authorized);
    EXPECT_EQ(MediaLibrary::authorization(root.filePath("missing")), MediaLibrary::Authorization::NotDetermined);
    EXPECT_EQ(MediaLibrary::authorization(root.filePath("notes.txt")), MediaLibrary::Authorization::Restricted);
    EXPECT_TRUE(MediaLibrary::albums(root.filePath("notes.txt")).isEmpty());
}

TEST(MediaLibrary, PicturesDecodeScaledFittedOrWholeAndTheWholeReadPutsTheLimitBack)
{
    QTemporaryDir root;
    // A picture twice as wide as high tells the two scalings apart: the thumbnail fills its 100 x
    // 100 square, while fitting into 300 x 300 scales by 300 / 1200 and gives 300 x 150.
    const QString wide = picture(root.path(), "wide.png", 1200, 600);
    EXPECT_EQ(MediaLibrary::thumbnail(wide, 100).size(), QSize(100, 100));
    EXPECT_EQ(MediaLibrary::fittedImage(wide, QSize(300, 300)).size(), QSize(300, 150));
    EXPECT_EQ(MediaLibrary::fittedImage(wide, QSize(5000, 5000)).size(), QSize(1200, 600)) << "never enlarged";
    EXPECT_TRUE(MediaLibrary::thumbnail(root.filePath("none.png"), 100).isNull());

    // The limit is one static value for the whole process, so it is kept here and put back at the
    // end; otherwise later tests would decode under 1 MB.
    const int before = QImageReader::allocationLimit();
    QImageReader::setAllocationLimit(1);  // 1 MB: the 2.9 MB picture passes it
    // This failing read proves that the limit bites. The full read after it can then only succeed
    // by lifting the limit itself.
    QImageReader limited(wide);
    EXPECT_TRUE(limited.read().isNull());
    EXPECT_EQ(MediaLibrary::fullResolutionImage(wide).size(), QSize(1200, 600));
    // The value to find is the 1 set above, not Qt's default: the full read has to restore
    // whatever its caller had set.
    EXPECT_EQ(QImageReader::allocationLimit(), 1);
    QImageReader::setAllocationLimit(before);
}

// A photo-like JPEG: smooth colour ramps with a few hard-edged shapes, so a
// shifted, stretched or discoloured thumbnail shows.
static QString photo(const QString &folder, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y) {
        // Writing a row as QRgb values works because Format_RGB32 stores 32 bits for a pixel.
        QRgb *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Each ramp multiplies before it divides, as x / w alone would be 0 in integers. Red and
        // green run from 0 to at most 254; blue starts at 255 in the top left corner and falls
        // towards the bottom right.
        for (int x = 0; x < w; ++x)
            line[x] = qRgb(255 * x / w, 255 * y / h, 255 - 255 * (x + y) / (w + h));
    }
    QPainter painter(&image);
    // The shapes are placed by fractions of the size, so each photo shows the same scene: at 900 x
    // 600 the rectangle starts at (300, 150) and measures 180 x 200.
    painter.fillRect(QRect(w / 3, h / 4, w / 5, h / 3), QColor(230, 20, 40));
    painter.setBrush(QColor(20, 40, 200));
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPoint(w * 2 / 3, h * 2 / 3), w / 8, h / 8);
    painter.end();
    // The size in the name keeps the photos of one folder apart.
    const QString path = QDir(folder).filePath(QStringLiteral("photo%1x%2.jpg").arg(w).arg(h));
    image.save(path, "JPEG", 90);
    return path;
}

// Mean and largest difference of any channel over two images of one size.
static std::pair<double, int> difference(const QImage &a, const QImage &b)
{
    // The loops take their bounds from a and read b at the same places, so callers must make sure
    // of equal sizes first. The images must not be empty either, because the sum is divided by the
    // number of samples, 30000 for 100 x 100 pixels.
    double sum = 0;
    int largest = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            for (const int d : {qRed(p) - qRed(q), qGreen(p) - qGreen(q), qBlue(p) - qBlue(q)}) {
                sum += std::abs(d);
                largest = std::max(largest, std::abs(d));
            }
        }
    return {sum / (3.0 * a.width() * a.height()), largest};
}

TEST(MediaLibrary, JpegThumbnailsLookLikeTheFullPictureCroppedAndScaled)
{
    QTemporaryDir root;
    // Each size takes another decoder scale for a cell of 100: 1/8, 1/4,
    // 1/2, none; and a portrait one.
    const QSize sizes[] = {{1700, 1000}, {900, 600}, {500, 300}, {150, 120}, {1000, 1700}};
    // The shorter edge decides the scale: 1000 / 8 = 125 still covers the cell, 600 / 8 = 75 would
    // not, so that one takes 1/4 with 150. 300 / 2 = 150 suffices, while 120 / 2 = 60 falls short
    // and is decoded whole.
    for (const QSize &size : sizes) {
        const QString path = photo(root.path(), size.width(), size.height());
        const QImage thumbnail = MediaLibrary::thumbnail(path, 100);
        // This must stop the test on a mismatch, because difference() reads both images at the
        // same coordinates.
        ASSERT_EQ(thumbnail.size(), QSize(100, 100)) << size.width() << "x" << size.height();
        const QImage full = MediaLibrary::fullResolutionImage(path);
        const int edge = std::min(full.width(), full.height());
        // The expected picture is the centred square, scaled: for 1700 x 1000 the edge is 1000 and
        // the crop starts at (350, 0). Both sides come from the same JPEG, so its compression loss
        // does not count as a difference.
        const QImage expected = full.copy((full.width() - edge) / 2, (full.height() - edge) / 2, edge, edge)
                                    .scaled(100, 100, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const auto [mean, largest] = difference(thumbnail.convertToFormat(QImage::Format_RGB32),
                                                expected.convertToFormat(QImage::Format_RGB32));
        // The mean catches a shift or a wrong colour over the whole picture. The largest
        // difference gets a wider bound, since two ways of scaling may disagree on single pixels
        // along the hard edges.
        EXPECT_LT(mean, 2.5) << size.width() << "x" << size.height() << " largest " << largest;
        EXPECT_LT(largest, 90) << size.width() << "x" << size.height() << " mean " << mean;
    }
}

TEST(MediaLibrary, CameraTurnsAreAppliedToEveryDecode)
{
    QTemporaryDir root;
    const QString path = root.filePath("turned.jpg");
    QImage landscape(400, 200, QImage::Format_RGB32);
    landscape.fill(Qt::darkGreen);
    // Red on the left of the stored pixels: on top once turned right.
    QPainter(&landscape).fillRect(QRect(0, 0, 200, 200), QColor(220, 20, 20));
    // The JPEG is made in memory so that a block can be put inside it before it reaches the disk.
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(landscape.save(&buffer, "JPEG"));
    }
    // An EXIF block right after the start marker: orientation 6, "turn right".
    const QByteArray tiff = QByteArray("MM\0*\0\0\0\x08", 8) + QByteArray("\0\x01", 2)
                            + QByteArray("\x01\x12\0\x03\0\0\0\x01\0\x06\0\0", 12) + QByteArray(4, '\0');
    const QByteArray exif = QByteArray("Exif\0\0", 6) + tiff;
    // A JPEG segment length counts its own two bytes but not the marker: 32 bytes of EXIF make 34,
    // written below with the high byte first.
    const int length = exif.size() + 2;
    const QByteArray app1 = QByteArray("\xFF\xE1", 2) + char(length >> 8) + char(length & 0xFF) + exif;
    // Offset 2 lies just behind the two-byte start marker.
    jpeg.insert(2, app1);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpeg);
    file.close();
    QImageReader plain(path);
    // With turning off, the reader shows the stored shape. The 200 x 400 expected next can then
    // only come from applying the orientation.
    plain.setAutoTransform(false);
    ASSERT_EQ(plain.read().size(), QSize(400, 200)) << "the pixels are stored unturned";
    EXPECT_EQ(MediaLibrary::fullResolutionImage(path).size(), QSize(200, 400));
    // The box applies to the turned picture: 200 x 400 scaled by 100 / 400 gives 50 x 100. Fitting
    // before the turn would go by the wrong edges.
    EXPECT_EQ(MediaLibrary::fittedImage(path, QSize(100, 100)).size(), QSize(50, 100));
    const QImage thumbnail = MediaLibrary::thumbnail(path, 40);
    ASSERT_EQ(thumbnail.size(), QSize(40, 40));
    // The square crop keeps rows 100 to 299 of the turned picture, and the colours meet at row
    // 200, which is row 20 of the thumbnail. Rows 5 and 35 lie well inside the two halves, away
    // from blended pixels.
    EXPECT_GT(qRed(thumbnail.pixel(20, 5)), 180) << "the red half is on top";
    EXPECT_LT(qRed(thumbnail.pixel(20, 35)), 60) << "the green half below";
    EXPECT_GT(qGreen(thumbnail.pixel(20, 35)), 60);
}

TEST(MediaLibrary, VideoPicturesAreTheFirstFrameMadeOnce)
{
    if (!FfmpegTool::available())
        GTEST_SKIP() << "ffmpeg missing";
    QTemporaryDir root;
    const QString clip = movie(root.path(), "clip.mp4", 1);
    ASSERT_FALSE(clip.isEmpty());
    const QImage frame = MediaLibrary::videoFirstFrame(clip);
    EXPECT_EQ(frame.size(), QSize(160, 120));
    EXPECT_EQ(MediaLibrary::thumbnail(clip, 50).size(), QSize(50, 50));
    // Made once: a movie spoiled behind the library's back (same size and
    // time) still gets the frame made the first time.
    {
        QFile file(clip);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // Time and size are read before the file is touched. Writing exactly size zeros from the
        // start leaves the length as it was.
        const QDateTime modified = file.fileTime(QFileDevice::FileModificationTime);
        const qint64 size = file.size();
        file.seek(0);
        file.write(QByteArray(size, '\0'));
        // Closing flushes the buffered zeros, which moves the modification time. The old time is
        // therefore set through a second open that writes nothing.
        file.close();
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // ffprobe must fail on the file now, or the next line would not prove that the frame comes
    // from the first call.
    EXPECT_FALSE(FfmpegTool::run(QStringLiteral("ffprobe"), {FfmpegTool::fileInput(clip)}, 10000).ok()) << "spoiled";
    EXPECT_EQ(MediaLibrary::videoFirstFrame(clip).size(), QSize(160, 120));
    EXPECT_TRUE(MediaLibrary::videoFirstFrame(root.filePath("missing.mp4")).isNull());
    // An empty file exists but holds no frame; it gives a null image just as a missing one does.
    QFile(root.filePath("broken.mp4")).open(QIODevice::WriteOnly);
    EXPECT_TRUE(MediaLibrary::videoFirstFrame(root.filePath("broken.mp4")).isNull());
}

TEST(FfmpegMovieExporter, ConvertsToMpeg4AndReportsTheSourceDurationOrTheFailure)
{
    if (!FfmpegTool::available() || !FfmpegTool::available(QStringLiteral("ffprobe")))
        GTEST_SKIP() << "ffmpeg missing";
    QTemporaryDir root;
    const QString clip = movie(root.path(), "-clip.mov", 2.5);  // a name like an option stays a file
    ASSERT_FALSE(clip.isEmpty());
    const QString out = root.filePath("out.mp4");
    const MovieExporter::Outcome done = FfmpegMovieExporter::exportNow(clip, out);
    EXPECT_EQ(done.status, MovieExporter::Status::Completed);
    // The timescale is a divisor in the next line, so a zero has to end the test here.
    ASSERT_GT(done.durationTimescale, 0);
    // Whole-number division drops the half second: 2.5 seconds give 2 whatever the timescale, for
    // instance 2500 / 1000.
    EXPECT_EQ(done.durationValue / done.durationTimescale, 2);
    const auto probe = FfmpegTool::run(QStringLiteral("ffprobe"),
                                       {"-v", "error", "-show_entries", "format=format_name", "-of",
                                        "default=nw=1:nk=1", FfmpegTool::fileInput(out)},
                                       10000);
    // ffprobe names a family of formats for such a file, in one comma-separated list, so the test
    // looks for mp4 inside the text instead of comparing all of it.
    EXPECT_TRUE(QString::fromUtf8(probe.output).contains(QStringLiteral("mp4")));

    QFile(root.filePath("text.mov")).open(QIODevice::WriteOnly);
    EXPECT_EQ(FfmpegMovieExporter::exportNow(root.filePath("text.mov"), root.filePath("x.mp4")).status,
              MovieExporter::Status::Failed);
    EXPECT_EQ(FfmpegMovieExporter::exportNow(root.filePath("none.mov"), root.filePath("y.mp4")).status,
              MovieExporter::Status::Failed);
    // Stopped at the time limit: not completed.
    EXPECT_EQ(FfmpegMovieExporter::exportNow(clip, root.filePath("z.mp4"), 1).status, MovieExporter::Status::Cancelled);
}

}  // namespace

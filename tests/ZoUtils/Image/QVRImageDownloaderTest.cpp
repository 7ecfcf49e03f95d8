/*
 * Drives one image downloader against a local fake gateway and checks where each answer came from:
 * memory, a cached file, the network or nowhere. The fixture gives the downloader the same cache
 * object that the tests fill and inspect, so a test can plant a picture beforehand and see
 * afterwards what a load stored. Recorders passed as blocks collect the answers, and the tests
 * wait for them because most come after the call has returned. Faults such as a refusal or a
 * stalled transfer are set by path before the load starts, and a stall is cleared to let the load
 * go on.
 */
#include "ImageTestKit.h"

#include "Image/QVRDefaultImageCache.h"
#include "Image/QVRImageDownloader.h"
#include "foundation/Dispatch.h"

#include <QDir>
#include <QFile>
#include <QTcpServer>
#include <gtest/gtest.h>

#include "FakeGateway.h"
#include "TestSupport.h"

namespace {

// Limit for one wait. The waits that use it are asserted, so running into it ends the test before
// it reads an answer that never came.
constexpr int kDownloadWait = 30000;

// Each test gets its own gateway, cache and downloader. The cache is held by both the test and the
// downloader, which is what lets a test look behind a load.
class QVRImageDownloaderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        cache = std::make_shared<QVRDefaultImageCache>();
        // The tests expect a first load to miss, and a picture left in the cache by an earlier
        // test would answer in its place.
        cache->clearCache();
        loader.setFileCache(cache);
    }

    // Returns the address of the served bytes, which is also their cache key when a test loads by
    // address. The content type is image/png whatever the bytes are, so the JPEG and plain text
    // cases are sent under it too.
    QString serve(const QString &path, const QByteArray &bytes)
    {
        gateway.addFile(path, bytes, QStringLiteral("image/png"));
        return gateway.fileUrl(path);
    }
    int downloads(const QString &path) const
    {
        int count = 0;
        // A match adds one, anything else adds zero. Paths are compared by their ending, so the
        // file names used within one test must not be endings of each other.
        for (const GatewayRequest &request : gateway.requests())
            count += request.endpoint == QLatin1String("files") && request.path.endsWith(path);
        return count;
    }
    // Loads a file straight into the cache's files, as an earlier run would have.
    void putOnDisk(const QString &key, const QByteArray &bytes)
    {
        // The cache names the file itself, so the bytes land where a lookup of this key will
        // search. The file is closed on leaving the helper, so the content is complete before the
        // caller starts a load.
        QFile file(cache->filePath(key));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Members are destroyed in reverse order, so the downloader goes before the cache and the
    // gateway it works with.
    FakeGateway gateway;
    std::shared_ptr<QVRDefaultImageCache> cache;
    QVRImageDownloader loader;
};

TEST_F(QVRImageDownloaderTest, MemoryHitAnswersAtOnceWithoutPlaceholder)
{
    // Nothing is expected to answer at this address, so a load that went out by mistake could not
    // pass for the memory hit.
    const QString key = QStringLiteral("http://127.0.0.1:1/never-fetched.png");
    cache->storeToMemoryCache(QVariant::fromValue(makePicture(20, 10)), key);
    AnswerRecorder answers;
    bool placeholder = false;
    auto op = loader.downloadImageWithURL(QUrl(key), {}, answers.block(), QVRImageCacheDefault, 0,
                                          [&] { placeholder = true; });
    // A null operation means that the call has already answered and there is nothing left to
    // cancel.
    EXPECT_EQ(op, nullptr);
    EXPECT_FALSE(placeholder);
    ASSERT_EQ(answers.count(), 1);  // before the call returned
    const LoadAnswer a = answers.last();
    EXPECT_EQ(a.imageFrom, QVRImageFromMemory);
    EXPECT_TRUE(a.finished);
    EXPECT_EQ(a.image.size(), QSize(20, 10));
    EXPECT_EQ(a.key, key);
    EXPECT_EQ(loader.pendingKeyCount(), 0);

    // Without the memory bit the store is not asked: the load goes on (and fails).
    AnswerRecorder second;
    // QVRImageCacheDisk alone leaves the memory store out of the search although the picture is
    // still in it. No file exists for the key either, so an operation is started, goes to the dead
    // address and ends without an image.
    EXPECT_NE(loader.downloadImageWithURL(key, {}, second.block(), QVRImageCacheDisk), nullptr);
    ASSERT_TRUE(waitUntil([&] { return second.count() > 0; }, kDownloadWait));
    EXPECT_TRUE(second.last().image.isNull());
}

TEST_F(QVRImageDownloaderTest, FileHitReachesEveryCallerOnceAndFillsMemory)
{
    const QString url = gateway.fileUrl(QStringLiteral("absent.png"));  // never served
    putOnDisk(url, pngBytes(makePicture(30, 40)));
    AnswerRecorder first, second;
    bool placeholder = false;
    auto op1 = loader.downloadImageWithURL(url, {}, first.block(), QVRImageCacheDefault, 0, [&] { placeholder = true; });
    auto op2 = loader.downloadImageWithURL(url, {}, second.block(), QVRImageCacheDefault);
    // The memory store is empty at the first call, so the placeholder is shown even though the
    // picture is already on disk.
    EXPECT_TRUE(placeholder);
    ASSERT_TRUE(waitUntil([&] { return first.count() == 1 && second.count() == 1; }, kDownloadWait));
    EXPECT_EQ(first.last().imageFrom, QVRImageFromDisk);
    // The second caller joined the read, or came after it had filled the memory store.
    EXPECT_TRUE(second.last().imageFrom == QVRImageFromDisk || second.last().imageFrom == QVRImageFromMemory);
    for (const AnswerRecorder *rec : {&first, &second}) {
        const LoadAnswer a = rec->last();
        EXPECT_TRUE(a.finished);
        EXPECT_EQ(a.image.size(), QSize(30, 40));
        EXPECT_TRUE(a.onMainThread);
    }
    // A condition that never holds makes the wait run its full time, where the waits above end as
    // soon as theirs is met.
    waitUntil([&] { return false; }, 200);  // no second answer follows
    EXPECT_EQ(first.count(), 1);
    EXPECT_EQ(second.count(), 1);
    EXPECT_EQ(downloads(QStringLiteral("absent.png")), 0);
    EXPECT_EQ(loader.pendingKeyCount(), 0);
    // The file hit also left the decoded picture in memory under the same key.
    EXPECT_EQ(cache->memoryCachedObject(url).value<QImage>().size(), QSize(30, 40));
}

TEST_F(QVRImageDownloaderTest, NetworkLoadFillsBothStoresAndReportsProgress)
{
    const QByteArray bytes = pngBytes(makePicture(64, 48));
    const QString url = serve(QStringLiteral("net.png"), bytes);
    AnswerRecorder answers;
    QList<QPair<qint64, qint64>> progress;
    auto op = loader.downloadImageWithURL(
        url, [&](qint64 received, qint64 expected, const QString &) { progress.append({received, expected}); },
        answers.block(), QVRImageCacheDefault);
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(waitUntil([&] { return answers.count() > 0; }, kDownloadWait));
    const LoadAnswer a = answers.last();
    EXPECT_EQ(a.imageFrom, QVRImageFromNetwork);
    EXPECT_TRUE(a.finished);
    EXPECT_TRUE(a.error.isNull());
    EXPECT_EQ(a.image.size(), QSize(64, 48));
    EXPECT_EQ(a.data, bytes);
    EXPECT_TRUE(a.onMainThread);
    // first() and last() need a filled list, so an empty one ends the test here. The reports open
    // with 0 received of an expected -1, which cannot be a real length, and close with both
    // numbers equal to the file's size. Those in between are not checked, since their number
    // depends on how the transfer is split.
    ASSERT_FALSE(progress.isEmpty());
    EXPECT_EQ(progress.first(), qMakePair(qint64(0), qint64(-1)));
    EXPECT_EQ(progress.last(), qMakePair(qint64(bytes.size()), qint64(bytes.size())));
    EXPECT_TRUE(cache->cached(url));
    // The file store keeps the served bytes unchanged, not a picture encoded anew.
    EXPECT_EQ(cache->diskCachedObject(url), bytes);
    EXPECT_TRUE(cache->memoryCachedObject(url).isValid());
    EXPECT_EQ(loader.pendingKeyCount(), 0);

    // The next request is a memory hit.
    AnswerRecorder again;
    EXPECT_EQ(loader.downloadImageWithURL(url, {}, again.block(), QVRImageCacheDefault), nullptr);
    EXPECT_EQ(again.last().imageFrom, QVRImageFromMemory);
    // Still one request at the gateway, so the second answer cannot have come from a new transfer.
    EXPECT_EQ(downloads(QStringLiteral("net.png")), 1);
}

TEST_F(QVRImageDownloaderTest, TwoCallersAtOnceShareOneDownload)
{
    const QString url = serve(QStringLiteral("shared.png"), pngBytes(makePicture(50, 50)));
    // The stall keeps the first download open while the second call is made. Without it the first
    // could end early and the second would be a memory hit, with no operation to share.
    gateway.stallDownload(QStringLiteral("shared.png"), 10);
    AnswerRecorder first, second;
    auto op1 = loader.downloadImageWithURL(url, {}, first.block(), QVRImageCacheDefault);
    // One caller passes text and the other a QUrl. Both lead to the same key, hence the same
    // operation with two callbacks under it.
    auto op2 = loader.downloadImageWithURL(QUrl(url), {}, second.block(), QVRImageCacheDefault);
    EXPECT_EQ(op1, op2);
    EXPECT_EQ(loader.callbackCount(url), 2);
    // The fault is lifted only once the request has reached the gateway, so that the stall has
    // really applied to it.
    ASSERT_TRUE(waitUntil([&] { return downloads(QStringLiteral("shared.png")) == 1; }, kDownloadWait));
    gateway.clearDownloadFault(QStringLiteral("shared.png"));
    ASSERT_TRUE(waitUntil([&] { return first.count() == 1 && second.count() == 1; }, kDownloadWait));
    EXPECT_EQ(first.last().imageFrom, QVRImageFromNetwork);
    EXPECT_EQ(second.last().image.size(), QSize(50, 50));
    EXPECT_EQ(downloads(QStringLiteral("shared.png")), 1);
}

TEST_F(QVRImageDownloaderTest, FailuresAreReportedAndNothingIsStored)
{
    const QString refused = serve(QStringLiteral("gone.png"), pngBytes(makePicture(5, 5)));
    gateway.failDownload(QStringLiteral("gone.png"), 404);
    const QString notPicture = serve(QStringLiteral("text.png"), QByteArray("plain text, no picture"));
    // Listening and closing again gives a port that was just in use by this test and has no
    // listener now, so a connection to it is refused.
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const QString unreachable = QStringLiteral("http://127.0.0.1:%1/x.png").arg(closed.serverPort());
    closed.close();

    struct Case {
        QString url;
        int source;
        QString domain;
        int code;  // -1: any
    };
    // The reported source differs with the kind of failure: the 404 and the ftp address carry
    // QVRImageFromNetwork, the undecodable text and the closed port QVRImageFromNone. For a
    // refusal the error code is the HTTP status itself.
    const Case cases[] = {
        {refused, QVRImageFromNetwork, QVRURLErrorDomain, 404},
        {notPicture, QVRImageFromNone, QVRImageErrorDomain, 0},
        {unreachable, QVRImageFromNone, QVRURLErrorDomain, -1},
        {QStringLiteral("ftp://127.0.0.1/x.png"), QVRImageFromNetwork, QVRURLErrorDomain, 0},
    };
    for (const Case &c : cases) {
        AnswerRecorder answers;
        loader.downloadImageWithURL(c.url, {}, answers.block(), QVRImageCacheDefault);
        ASSERT_TRUE(waitUntil([&] { return answers.count() > 0; }, kDownloadWait)) << c.url.toStdString();
        const LoadAnswer a = answers.last();
        EXPECT_TRUE(a.image.isNull()) << c.url.toStdString();
        // A failure counts as a finished answer. A cancel, or a file key without an address,
        // reports finished as false, and a caller can tell them apart by that.
        EXPECT_TRUE(a.finished) << c.url.toStdString();
        EXPECT_EQ(a.imageFrom, c.source) << c.url.toStdString();
        EXPECT_EQ(a.error.domain, c.domain) << c.url.toStdString();
        if (c.code >= 0) {
            EXPECT_EQ(a.error.code, c.code) << c.url.toStdString();
        }
        // Neither store may keep anything of a failed load, or the next request would be answered
        // from the cache.
        EXPECT_FALSE(cache->cached(c.url));
        EXPECT_FALSE(cache->memoryCachedObject(c.url).isValid());
    }
    EXPECT_EQ(loader.pendingKeyCount(), 0);

    // Neither address nor text: only the placeholder runs.
    bool placeholder = false;
    AnswerRecorder none;
    EXPECT_EQ(loader.downloadImageWithURL(QVariant(42), {}, none.block(), 6, 0, [&] { placeholder = true; }), nullptr);
    EXPECT_TRUE(placeholder);
    EXPECT_EQ(none.count(), 0);
}

TEST_F(QVRImageDownloaderTest, CancellingEndsTheAddressForEveryCaller)
{
    const QString url = serve(QStringLiteral("slow.png"), pngBytes(makePicture(40, 40)));
    gateway.stallDownload(QStringLiteral("slow.png"), 10);
    AnswerRecorder first, second;
    // Only the first operation is kept. Cancelling it must answer the second caller as well,
    // because both wait on one address.
    auto op = loader.downloadImageWithURL(url, {}, first.block(), QVRImageCacheDefault);
    loader.downloadImageWithURL(url, {}, second.block(), QVRImageCacheDefault);
    // Waits until the transfer is under way, so the cancel meets a running download and not one
    // still to be sent.
    ASSERT_TRUE(waitUntil([&] { return downloads(QStringLiteral("slow.png")) == 1; }, kDownloadWait));
    op->cancel();
    ASSERT_TRUE(waitUntil([&] { return first.count() == 1 && second.count() == 1; }, kDownloadWait));
    for (const AnswerRecorder *rec : {&first, &second}) {
        EXPECT_TRUE(rec->last().image.isNull());
        EXPECT_FALSE(rec->last().finished);
        EXPECT_EQ(rec->last().imageFrom, QVRImageFromNone);
    }
    EXPECT_TRUE(op->isCancelled());
    EXPECT_EQ(loader.pendingKeyCount(), 0);
    // With the stall gone a transfer that had survived the cancel could now finish. The wait gives
    // its answer or its cached file time to show up.
    gateway.clearDownloadFault(QStringLiteral("slow.png"));
    waitUntil([&] { return false; }, 300);
    EXPECT_EQ(first.count(), 1);  // nothing after the cancel
    EXPECT_FALSE(cache->cached(url));
}

TEST_F(QVRImageDownloaderTest, CacheTypeAndRefreshOptionDecideTheRoad)
{
    const QByteArray bytes = pngBytes(makePicture(16, 16, Qt::green));
    const QString url = serve(QStringLiteral("opt.png"), bytes);

    // Memory only: nothing is written to the files.
    AnswerRecorder memoryOnly;
    loader.downloadImageWithURL(url, {}, memoryOnly.block(), QVRImageCacheMemory);
    ASSERT_TRUE(waitUntil([&] { return memoryOnly.count() > 0; }, kDownloadWait));
    EXPECT_EQ(memoryOnly.last().imageFrom, QVRImageFromNetwork);
    // A file could be written after the answer was given, so its absence is checked only after a
    // pause.
    waitUntil([&] { return false; }, 200);
    EXPECT_FALSE(cache->cached(url));
    EXPECT_TRUE(cache->memoryCachedObject(url).isValid());

    // A file in the cache is downloaded again with the refresh option.
    putOnDisk(url, bytes);
    AnswerRecorder refreshed;
    // The first load left the picture in memory, so this load and the next ask for
    // QVRImageCacheDisk to keep that entry from answering.
    loader.downloadImageWithURL(url, {}, refreshed.block(), QVRImageCacheDisk, QVRImageOptionRefreshCached, {});
    ASSERT_TRUE(waitUntil([&] { return refreshed.count() > 0; }, kDownloadWait));
    EXPECT_EQ(refreshed.last().imageFrom, QVRImageFromNetwork);
    // One transfer for the memory-only load and one for the refresh.
    EXPECT_EQ(downloads(QStringLiteral("opt.png")), 2);

    // Without it the file serves.
    AnswerRecorder fromFile;
    loader.downloadImageWithURL(url, {}, fromFile.block(), QVRImageCacheDisk);
    ASSERT_TRUE(waitUntil([&] { return fromFile.count() > 0; }, kDownloadWait));
    EXPECT_EQ(fromFile.last().imageFrom, QVRImageFromDisk);
    EXPECT_EQ(downloads(QStringLiteral("opt.png")), 2);
}

TEST_F(QVRImageDownloaderTest, UnreadableCachedFileIsFetchedAgain)
{
    const QString url = serve(QStringLiteral("broken.png"), pngBytes(makePicture(12, 12)));
    // The key is found on disk but its bytes do not decode, so the hit has to turn into a network
    // load.
    putOnDisk(url, QByteArray("truncated garbage"));
    AnswerRecorder answers;
    loader.downloadImageWithURL(url, {}, answers.block(), QVRImageCacheDefault);
    ASSERT_TRUE(waitUntil([&] { return answers.count() > 0; }, kDownloadWait));
    EXPECT_EQ(answers.last().imageFrom, QVRImageFromNetwork);
    EXPECT_EQ(answers.last().image.size(), QSize(12, 12));
    // The failed read is not reported on its own; the caller hears only of the picture that was
    // fetched.
    EXPECT_EQ(answers.count(), 1);
}

TEST_F(QVRImageDownloaderTest, BigPictureArrivesHalved)
{
    const QString url = serve(QStringLiteral("big.jpg"), jpegBytes(makePicture(3000, 4000), 60));
    AnswerRecorder answers;
    loader.downloadImageWithURL(url, {}, answers.block(), QVRImageCacheDefault);
    ASSERT_TRUE(waitUntil([&] { return answers.count() > 0; }, kDownloadWait));
    // 3000 by 4000 becomes 1500 by 2000, and the memory store holds this smaller picture too. The
    // 600 by 800 picture of the progressive test keeps its size, so halving depends on how big the
    // picture is.
    EXPECT_EQ(answers.last().image.size(), QSize(1500, 2000));
    EXPECT_EQ(cache->memoryCachedObject(url).value<QImage>().size(), QSize(1500, 2000));

    // From the file the picture is decoded straight to the same size, and
    // not halved once more.
    AnswerRecorder fromFile;
    loader.downloadImageWithURL(url, {}, fromFile.block(), QVRImageCacheDisk);
    ASSERT_TRUE(waitUntil([&] { return fromFile.count() > 0; }, kDownloadWait));
    EXPECT_EQ(fromFile.last().imageFrom, QVRImageFromDisk);
    EXPECT_EQ(fromFile.last().image.size(), QSize(1500, 2000));
}

TEST_F(QVRImageDownloaderTest, FileKeysGoThroughTheConvertor)
{
    auto convertor = std::make_shared<TableConvertor>();
    const QString url = serve(QStringLiteral("keyed.png"), pngBytes(makePicture(9, 7)));
    convertor->table.insert(QStringLiteral("FILEKEY1"), QUrl(url));

    // No convertor yet: the caller is told at once instead of waiting forever.
    AnswerRecorder noConvertor;
    EXPECT_EQ(loader.downloadImageWithURL(QStringLiteral("FILEKEY1"), {}, noConvertor.block(), 6), nullptr);
    // Counted without a wait: the block has run inside the call.
    ASSERT_EQ(noConvertor.count(), 1);
    EXPECT_FALSE(noConvertor.last().finished);
    EXPECT_EQ(loader.pendingKeyCount(), 0);

    loader.setConvertor(convertor);
    AnswerRecorder found;
    auto op = loader.downloadImageWithURL(QStringLiteral("FILEKEY1"), {}, found.block(), QVRImageCacheDefault);
    ASSERT_NE(op, nullptr);
    ASSERT_TRUE(waitUntil([&] { return found.count() > 0; }, kDownloadWait));
    EXPECT_EQ(found.last().imageFrom, QVRImageFromNetwork);
    // The answer carries the key the caller asked with, not the address it was turned into, and
    // the file is stored under that key as well.
    EXPECT_EQ(found.last().key, QStringLiteral("FILEKEY1"));
    EXPECT_EQ(found.last().image.size(), QSize(9, 7));
    EXPECT_TRUE(cache->cached(QStringLiteral("FILEKEY1")));

    AnswerRecorder missing;
    loader.downloadImageWithURL(QStringLiteral("NOSUCHKEY"), {}, missing.block(), QVRImageCacheDefault);
    ASSERT_TRUE(waitUntil([&] { return missing.count() > 0; }, kDownloadWait));
    EXPECT_TRUE(missing.last().image.isNull());
    EXPECT_FALSE(missing.last().finished);
    EXPECT_EQ(missing.last().imageFrom, QVRImageFromNone);
    // The address is ended, so a later request looks it up again.
    EXPECT_EQ(loader.pendingKeyCount(), 0);
    AnswerRecorder retry;
    loader.downloadImageWithURL(QStringLiteral("NOSUCHKEY"), {}, retry.block(), QVRImageCacheDefault);
    ASSERT_TRUE(waitUntil([&] { return retry.count() > 0; }, kDownloadWait));
    // One lookup for FILEKEY1 and two for NOSUCHKEY. The request made before the convertor was set
    // could not add to the count, and a remembered failure would have left it at 2.
    EXPECT_EQ(convertor->lookups, 3);
}

TEST_F(QVRImageDownloaderTest, ProgressiveLoadDeliversPartsBeforeTheEnd)
{
    // Neighbouring pixels differ, so the JPEG stays large and half of it is enough to show
    // something. The pixel at x 10, y 20 gets red 330 % 256 = 74, green 200 and blue 30.
    QImage noisy(600, 800, QImage::Format_RGB32);
    for (int y = 0; y < noisy.height(); ++y)
        for (int x = 0; x < noisy.width(); ++x)
            noisy.setPixel(x, y, qRgb((x * 7 + y * 13) % 256, (x * y) % 256, (x ^ y) % 256));
    const QByteArray bytes = jpegBytes(noisy, 95);
    const QString url = serve(QStringLiteral("progressive.jpg"), bytes);
    // Half of the file is held back until the fault is cleared, so an answer that arrives before
    // then can only be a partial picture.
    gateway.stallDownload(QStringLiteral("progressive.jpg"), bytes.size() / 2);
    AnswerRecorder answers;
    loader.downloadImageWithURL(url, {}, answers.block(), QVRImageCacheDefault, QVRImageOptionProgressive, {});
    ASSERT_TRUE(waitUntil([&] { return answers.count() > 0; }, kDownloadWait));
    const LoadAnswer partial = answers.answers().first();
    EXPECT_FALSE(partial.finished);
    EXPECT_EQ(partial.imageFrom, QVRImageFromNetwork);
    EXPECT_FALSE(partial.image.isNull());
    EXPECT_EQ(loader.pendingKeyCount(), 1);  // a part does not end the address
    gateway.clearDownloadFault(QStringLiteral("progressive.jpg"));
    // The number of parts is not fixed, so the wait looks for the finished flag and not for a
    // count.
    ASSERT_TRUE(waitUntil([&] { return answers.last().finished; }, kDownloadWait));
    EXPECT_EQ(answers.last().image.size(), QSize(600, 800));
    EXPECT_EQ(loader.pendingKeyCount(), 0);
}

} // namespace

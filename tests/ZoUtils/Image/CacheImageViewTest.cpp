/*
 * Drives picture loads into an ImageView against a local gateway and checks what the view shows,
 * which address it keeps and what the completion block hears. Each test starts with an emptied
 * cache that the shared downloader also uses, so a test can put a picture there beforehand or see
 * a load arrive. Stalled downloads fix the order of events: a test stalls a file, starts the load,
 * looks at the state in between and then clears the fault. The pictures differ in size where it
 * matters, and the size tells which one is on show.
 */
#include "ImageTestKit.h"

#include "Image/CacheImageView.h"
#include "Image/QVRDefaultImageCache.h"
#include "Image/QVRImageDownloader.h"

#include <QGraphicsOpacityEffect>
#include <gtest/gtest.h>

#include "FakeGateway.h"
#include "TestSupport.h"

namespace {

constexpr int kWait = 30000;

class CacheImageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gateway.start());
        cache = std::make_shared<QVRDefaultImageCache>();
        cache->clearCache();
        // The downloader is shared between tests, so each one hands it its own cache.
        QVRImageDownloader::shareDownLoader().setFileCache(cache);
    }
    QString serve(const QString &path, const QImage &image)
    {
        gateway.addFile(path, pngBytes(image), QStringLiteral("image/png"));
        return gateway.fileUrl(path);
    }

    // Members go in reverse order: the view is destroyed first, then the cache and the gateway.
    FakeGateway gateway;
    std::shared_ptr<QVRDefaultImageCache> cache;
    ImageView view;
};

TEST_F(CacheImageViewTest, MemoryPictureShowsAtOnceWithoutPlaceholderOrFade)
{
    const QString url = QStringLiteral("http://127.0.0.1:1/mem.png");
    cache->storeToMemoryCache(QVariant::fromValue(makePicture(11, 13)), url);
    AnswerRecorder answers;
    // Nothing is waited for below, so picture and answer must both be there when this call
    // returns.
    CacheImageView::setImageWithURL(&view, url, makePicture(2, 2), QVRImageCacheDisk, answers.block());
    EXPECT_EQ(view.image().size(), QSize(11, 13));
    ASSERT_EQ(answers.count(), 1);
    EXPECT_EQ(answers.last().imageFrom, QVRImageFromNone);
    EXPECT_TRUE(answers.last().key.isNull());
    EXPECT_EQ(view.graphicsEffect(), nullptr);
    EXPECT_EQ(CacheImageView::currentURL(&view).toString(), url);
}

TEST_F(CacheImageViewTest, NetworkPictureReplacesPlaceholderAndFadesIn)
{
    const QString url = serve(QStringLiteral("v1.png"), makePicture(31, 17));
    gateway.stallDownload(QStringLiteral("v1.png"), 0);
    AnswerRecorder answers;
    CacheImageView::setImageWithURL(&view, QUrl(url), makePicture(3, 3), answers.block());
    ASSERT_TRUE(waitUntil([&] { return view.image().size() == QSize(3, 3); }, kWait));  // the placeholder
    gateway.clearDownloadFault(QStringLiteral("v1.png"));
    ASSERT_TRUE(waitUntil([&] { return answers.count() > 0; }, kWait));
    EXPECT_EQ(view.image().size(), QSize(31, 17));
    EXPECT_EQ(answers.last().imageFrom, QVRImageFromNetwork);
    EXPECT_TRUE(CacheImageView::inAnimation(&view));
    auto *effect = qobject_cast<QGraphicsOpacityEffect *>(view.graphicsEffect());
    ASSERT_NE(effect, nullptr);
    EXPECT_LT(effect->opacity(), 1.0);
    // The opacity effect lasts only as long as the fade; afterwards the view has none.
    ASSERT_TRUE(waitUntil([&] { return !CacheImageView::inAnimation(&view); }, kWait));
    EXPECT_EQ(view.graphicsEffect(), nullptr);
}

TEST_F(CacheImageViewTest, ReusedViewShowsOnlyTheLatestAddress)
{
    const QString first = serve(QStringLiteral("first.png"), makePicture(21, 21));
    const QString second = serve(QStringLiteral("second.png"), makePicture(22, 22));
    // The older load is held back so that it ends after the newer one.
    gateway.stallDownload(QStringLiteral("first.png"), 0);
    AnswerRecorder firstAnswers, secondAnswers;
    CacheImageView::setImageWithURL(&view, first, firstAnswers.block());
    CacheImageView::setImageWithURL(&view, second, secondAnswers.block());
    ASSERT_TRUE(waitUntil([&] { return secondAnswers.count() > 0; }, kWait));
    EXPECT_EQ(view.image().size(), QSize(22, 22));
    gateway.clearDownloadFault(QStringLiteral("first.png"));
    // Without this wait the last check would pass before the late picture had any chance to
    // replace the newer one.
    ASSERT_TRUE(waitUntil([&] { return firstAnswers.count() > 0; }, kWait));
    // The first completion still runs, with its own picture, but the view keeps the second.
    EXPECT_EQ(firstAnswers.last().image.size(), QSize(21, 21));
    EXPECT_EQ(view.image().size(), QSize(22, 22));
}

TEST_F(CacheImageViewTest, NullAddressKeepsOrClearsByVariant)
{
    view.setImage(makePicture(5, 5));
    CacheImageView::setCurrentURL(&view, QStringLiteral("http://x/a.png"));
    AnswerRecorder answers;
    // Without the final flag a null address changes nothing: the 6 x 6 placeholder is not shown
    // and the old address stays.
    CacheImageView::setImageWithURL(&view, QVariant(), makePicture(6, 6), QVRImageCacheDefault, answers.block());
    EXPECT_EQ(view.image().size(), QSize(5, 5));
    EXPECT_EQ(CacheImageView::currentURL(&view).toString(), QStringLiteral("http://x/a.png"));

    CacheImageView::setImageWithURL(&view, QVariant(), makePicture(6, 6), QVRImageCacheDefault, answers.block(), true);
    EXPECT_FALSE(CacheImageView::currentURL(&view).isValid());
    ASSERT_TRUE(waitUntil([&] { return view.image().size() == QSize(6, 6); }, kWait));
    // The condition cannot come true, so this spends its whole limit and gives a late answer time
    // to show up.
    waitUntil([&] { return false; }, 200);
    EXPECT_EQ(answers.count(), 0);
}

TEST_F(CacheImageViewTest, CancellingOneViewEndsTheLoadForOthers)
{
    const QString url = serve(QStringLiteral("c.png"), makePicture(8, 8));
    gateway.stallDownload(QStringLiteral("c.png"), 0);
    ImageView other;
    AnswerRecorder mine, theirs;
    CacheImageView::setImageWithURL(&view, url, mine.block());
    CacheImageView::setImageWithURL(&other, url, theirs.block());
    // Both loads must exist before they are compared, as two null pointers would be equal too.
    ASSERT_TRUE(waitUntil([&] {
        return CacheImageView::currentImageLoad(&view) != nullptr && CacheImageView::currentImageLoad(&other) != nullptr;
    }, kWait));
    EXPECT_EQ(CacheImageView::currentImageLoad(&view), CacheImageView::currentImageLoad(&other));
    // Views asking for the same address share the load, so cancelling through one also ends it for
    // the other, whose block hears an unfinished answer with no picture.
    CacheImageView::cancelCurrentImageLoad(&view);
    EXPECT_FALSE(CacheImageView::currentURL(&view).isValid());
    ASSERT_TRUE(waitUntil([&] { return mine.count() > 0 && theirs.count() > 0; }, kWait));
    EXPECT_FALSE(theirs.last().finished);
    EXPECT_TRUE(theirs.last().image.isNull());
    gateway.clearDownloadFault(QStringLiteral("c.png"));
}

TEST_F(CacheImageViewTest, GoneViewIsNotTouched)
{
    const QString url = serve(QStringLiteral("gone.png"), makePicture(8, 8));
    gateway.stallDownload(QStringLiteral("gone.png"), 0);
    auto *doomed = new ImageView;
    AnswerRecorder answers;
    CacheImageView::setImageWithURL(doomed, url, answers.block());
    delete doomed;
    gateway.clearDownloadFault(QStringLiteral("gone.png"));
    // The picture reaching the cache shows that the load ran to its end after the view was gone,
    // so a missing answer is not just a slow one.
    ASSERT_TRUE(waitUntil([&] { return cache->memoryCachedObject(url).isValid(); }, kWait));
    waitUntil([&] { return false; }, 100);
    EXPECT_EQ(answers.count(), 0);
}

} // namespace

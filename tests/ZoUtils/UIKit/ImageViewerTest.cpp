/*
 * Checks the picture viewer from its parts up to the whole: progress labels, the paging view, the
 * zooming page, then the controller that puts them together. The paging tests feed a
 * PagePhotosView from a data source that logs each request, move the scroll offset by hand and
 * compare which pages are loaded, pooled or asked for again. The controller tests use inline
 * images or a cache filled beforehand, so a big picture is there as soon as the view loads.
 * Viewers and pages hang under a host widget sized like a screen, and the expected offsets and
 * frames follow from that size.
 */
#include "UIKit/PagePhotosView.h"
#include "UIKit/QVRBaseProgressView.h"
#include "UIKit/QVRImageScroller.h"
#include "UIKit/QVRLookImageViewController.h"
#include "UIKit/QVRPercentProgressView.h"
#include "UIKit/QVRZoomImageView.h"

#include "Image/QVRDefaultImageCache.h"
#include "Image/QVRImageDownloader.h"
#include "Image/QVRPhotoAlbum.h"
#include "ui/PageControl.h"
#include "ui/ScrollView.h"

#include <QDir>
#include <QScrollBar>
#include <QLabel>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

#include "TestSupport.h"
#include "../../platform/ui/HandInput.h"
#include "ui/ScreenTestHelpers.h"

namespace {

// A QImage made from a size has uninitialised pixels, hence the fill. The tests here look at the
// picture's size, so one colour will do.
QImage viewedPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(90, 140, 200));
    return image;
}

TEST(ProgressViewsTest, PercentIsTruncatedAndNeverNaN)
{
    QVRPercentProgressView view(100, 80);
    EXPECT_EQ(view.geometry(), QRect(0, 0, 100, 80));
    EXPECT_EQ(view.percentLabel()->geometry(), QRect(0, 0, 100, 80));
    // The fraction is cut, not rounded: 0.999 is 99.9 percent and reads 99%, and 0.005 is half a
    // percent and reads 0%. Negative, NaN and infinite values fall back to 0%.
    const struct {
        float progress;
        const char *text;
    } cases[] = {
        {0.0f, "0%"},
        {-0.5f, "0%"},
        {0.005f, "0%"},
        {0.999f, "99%"},
        {1.0f, "100%"},
        {0.37f, "37%"},
        {std::numeric_limits<float>::quiet_NaN(), "0%"},
        {std::numeric_limits<float>::infinity(), "0%"},
    };
    for (const auto &c : cases) {
        view.setProgress(c.progress);
        EXPECT_EQ(view.percentLabel()->text(), QString::fromLatin1(c.text)) << c.progress;
    }
    // The base view takes a progress value but writes no text for it, so its label is still empty
    // at one half.
    QVRBaseProgressView base(50, 50);
    base.setProgress(0.5f);
    EXPECT_TRUE(base.progressLabel()->text().isEmpty());
}

// Data source that logs what the paging view asks and reports. Like a real source, it first tries
// to get a used view back from the pool and makes a new one when there is none. While view is
// unset it goes straight to new labels.
class CountingSource : public PagePhotosDataSource {
public:
    explicit CountingSource(int pages) : pages(pages) {}
    int numberOfPages() override { return pages; }
    QWidget *imageAtIndex(int index) override
    {
        // Logged before the null check, so a request answered with nullptr counts too;
        // NullPageIsAskedAgainLater relies on that.
        asked.append(index);
        if (nullPages.contains(index))
            return nullptr;
        if (view) {
            // An empty pool gives nullptr, and control falls through to a new label. reusedCount
            // therefore counts views really handed back, not attempts.
            if (QWidget *reused = view->getReuserView()) {
                ++reusedCount;
                return reused;
            }
        }
        return new QLabel(QString::number(index));
    }
    void pageChange(quint64 page) override { changes.append(page); }
    void endScroll() override { ++endScrolls; }

    int pages;
    PagePhotosView *view = nullptr;
    QList<int> asked;
    // Pages listed here are answered with nullptr. A test can clear the list midway to make them
    // available.
    QList<int> nullPages;
    QList<quint64> changes;
    int endScrolls = 0;
    int reusedCount = 0;
};

// A page counts as loaded when its slot holds a view that has a parent widget; null slots and
// unparented views are skipped. The indexes come out in ascending order, so a test can compare
// them with a plain list.
QList<int> loadedPages(const PagePhotosView &view)
{
    QList<int> pages;
    for (int i = 0; i < view.imageViews().size(); ++i)
        if (view.imageViews().at(i) && view.imageViews().at(i)->parentWidget())
            pages.append(i);
    return pages;
}

// The host is one page in size, 320 by 480, so page n lies at the horizontal offset n * 320.
class PagePhotosViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(320, 480);
        host.show();
    }
    // The host becomes the view's parent and deletes it. source.view can be set only once the
    // constructor has returned, so any page requested inside the constructor gets a new label.
    PagePhotosView *make(CountingSource &source, bool dots, qint64 first)
    {
        auto *view = new PagePhotosView(QRect(0, 0, 320, 480), &source, dots, first);
        source.view = view;
        view->setParent(&host);
        view->show();
        return view;
    }
    // Replays a finger flick through the scroll callbacks in their real order. The drag must begin
    // first, because the view ignores scrolls after its own page change until then, and the end of
    // the deceleration is where endScroll may be reported.
    void flickTo(PagePhotosView *view, int page)
    {
        view->scrollViewWillBeginDragging();
        view->scrollView()->setContentOffset(QPoint(page * 320, 0));
        view->scrollViewDidEndDecelerating();
    }
    QWidget host;
};

TEST_F(PagePhotosViewTest, FirstPageZeroLoadsTwoPagesAndReportsChange)
{
    CountingSource source(10);
    PagePhotosView *view = make(source, true, 0);
    // Page 0 has no left neighbour, so two pages are loaded instead of three.
    EXPECT_EQ(loadedPages(*view), QList<int>({0, 1}));
    // last() must not be called on an empty list, so the test stops here if nothing was reported.
    ASSERT_FALSE(source.changes.isEmpty());
    EXPECT_EQ(source.changes.last(), 0u);
    // Ten pages of 320 make 3200. The dots take the bottom 40 of the 480, so their strip starts at
    // 440.
    EXPECT_EQ(view->scrollView()->contentSize(), QSize(3200, 480));
    EXPECT_EQ(view->pageControl()->numberOfPages(), 10);
    EXPECT_EQ(view->pageControl()->geometry(), QRect(0, 440, 320, 40));
}

TEST_F(PagePhotosViewTest, PagingKeepsNeighboursAndReusesViews)
{
    CountingSource source(10);
    PagePhotosView *view = make(source, true, 3);
    EXPECT_EQ(loadedPages(*view), QList<int>({2, 3, 4}));
    EXPECT_EQ(view->currentPage(), 3);
    // Kept to compare by address later: reuse means the same widget turns up in another slot.
    QWidget *pageTwo = view->imageViews().at(2);

    // Page 2 goes to the pool before page 5 is made, so page 5 takes it.
    view->scrollViewWillBeginDragging();
    view->scrollView()->setContentOffset(QPoint(4 * 320, 0));
    EXPECT_EQ(loadedPages(*view), QList<int>({3, 4, 5}));
    EXPECT_EQ(source.reusedCount, 1);
    EXPECT_EQ(view->imageViews().at(5), pageTwo);
    // A reused view has to be moved as well: this one lay at 640 for page 2 and belongs at 1600
    // for page 5.
    EXPECT_EQ(pageTwo->geometry(), QRect(5 * 320, 0, 320, 480));
    EXPECT_TRUE(view->reuserViews().isEmpty());

    // Back on page 3: page 2 is made anew (page 5 leaves only afterwards)
    // and page 5's view waits in the pool.
    view->scrollView()->setContentOffset(QPoint(3 * 320, 0));
    EXPECT_EQ(loadedPages(*view), QList<int>({2, 3, 4}));
    EXPECT_EQ(source.reusedCount, 1);
    EXPECT_EQ(view->reuserViews(), QList<QWidget *>{pageTwo});
    EXPECT_EQ(source.changes.last(), 3u);

    // Forward again: page 5 takes the latest view of the pool, page 2's.
    QWidget *newPageTwo = view->imageViews().at(2);
    // Page 2's new view joins the pool behind pageTwo before page 5 is requested. The pool hands
    // out its last entry, so newPageTwo leaves and pageTwo stays.
    view->scrollView()->setContentOffset(QPoint(4 * 320, 0));
    EXPECT_EQ(source.reusedCount, 2);
    EXPECT_EQ(view->imageViews().at(5), newPageTwo);
    EXPECT_EQ(view->reuserViews(), QList<QWidget *>{pageTwo});
}

TEST_F(PagePhotosViewTest, SinglePageCanBeDraggedAndLoadsNoNeighbour)
{
    CountingSource source(1);
    PagePhotosView *view = make(source, false, 0);
    // One more than the 320 of the viewport, which gives a lone page something to scroll.
    EXPECT_EQ(view->scrollView()->contentSize(), QSize(321, 480));
    EXPECT_EQ(loadedPages(*view), QList<int>({0}));
    EXPECT_FALSE(view->pageControl()->isVisible());
}

TEST_F(PagePhotosViewTest, EndScrollAfterTwoFlicksOnOnePageAndPerViewMemory)
{
    CountingSource source(5);
    PagePhotosView *view = make(source, true, 0);
    // The first flick arrives on page 2 and reports nothing. The second ends where the view
    // already was and reports the end, and a third on the same page adds no further report.
    flickTo(view, 2);
    EXPECT_EQ(source.endScrolls, 0);
    flickTo(view, 2);
    EXPECT_EQ(source.endScrolls, 1);
    flickTo(view, 2);
    EXPECT_EQ(source.endScrolls, 1);
    flickTo(view, 0);
    flickTo(view, 0);
    EXPECT_EQ(source.endScrolls, 1);  // never on page 0

    // A second viewer starts afresh: its first flick on page 2 is a first.
    flickTo(view, 2);
    CountingSource other(5);
    PagePhotosView *second = make(other, true, 0);
    flickTo(second, 2);
    EXPECT_EQ(other.endScrolls, 0);
}

TEST_F(PagePhotosViewTest, NullPageIsAskedAgainLater)
{
    CountingSource source(4);
    source.nullPages = {1};
    PagePhotosView *view = make(source, true, 0);
    // Page 1 was requested as the neighbour of page 0 and refused, so its slot stays null and can
    // be filled on a later request.
    EXPECT_EQ(view->imageViews().at(1), nullptr);
    source.nullPages.clear();
    view->scrollViewWillBeginDragging();  // the view's own page change ignores scrolls until a drag
    view->scrollView()->setContentOffset(QPoint(320, 0));
    EXPECT_NE(view->imageViews().at(1), nullptr);
    // One request on opening and one after the scroll; a page that was refused is not asked for
    // over and over in between.
    EXPECT_EQ(source.asked.count(1), 2);
}

class ZoomImageViewTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(320, 460);
        host.show();
    }
    QWidget host;
};

TEST_F(ZoomImageViewTest, FittingNeverEnlargesAndShrinksOffscreenPages)
{
    QVRZoomImageView view(QRect(0, 0, 320, 460), &host);
    view.imageView()->setImage(viewedPicture(640, 480));
    // 640 by 480 is halved to match the width of 320, which gives 240 in height. Centred in 460
    // that leaves (460 - 240) / 2 = 110 above, the y of the frame below.
    EXPECT_EQ(view.getSizeForImageView(), QSizeF(320, 240));
    view.setImageFrameAndContentSize();
    EXPECT_EQ(view.imageView()->geometry(), QRect(0, 110, 320, 240));
    view.imageView()->setImage(viewedPicture(100, 50));
    // Smaller than the frame both ways, so it keeps its own size.
    EXPECT_EQ(view.getSizeForImageView(), QSizeF(100, 50));
    view.imageView()->setImage(viewedPicture(320, 2000));
    // The width fits already, but 2000 is far too tall and is brought down to the frame's 460. A
    // page that is not showing gets 30 less, hence 430.
    EXPECT_EQ(view.getSizeForImageView().height(), 460);
    view.setShowing(false);
    EXPECT_EQ(view.getSizeForImageView().height(), 430);
}

TEST_F(ZoomImageViewTest, DoubleTapZoomsToCoverAndBack)
{
    QVRZoomImageView view(QRect(0, 0, 320, 460), &host);
    view.imageView()->setImage(viewedPicture(640, 480));
    view.setImageFrameAndContentSize();
    view.imageTapTwoAction(QPointF(160, 230));
    EXPECT_TRUE(view.max());
    // The fitted picture is 320 by 240, so height is the side that falls short. Scaling by 460 /
    // 240, about 1.92, fills it and makes the width about 613.
    EXPECT_NEAR(view.zoomScale(), 460.0 / 240.0, 0.01);
    view.imageTapTwoAction(QPointF(160, 230));
    EXPECT_FALSE(view.max());
    EXPECT_FLOAT_EQ(view.zoomScale(), 1.0f);

    // Same proportions as the frame: a real enlargement, never 0.
    view.imageView()->setImage(viewedPicture(320, 460));
    view.setImageFrameAndContentSize();
    // The picture fills the frame exactly, so the covering scale would be 1 and the tap would
    // change nothing. The view then uses its fixed scale instead. The tap before this one had
    // zoomed back out, so this one zooms in.
    view.imageTapTwoAction(QPointF(160, 230));
    EXPECT_FLOAT_EQ(view.zoomScale(), QVRZoomImageView::kEqualRatioZoomScale);
}

TEST_F(ZoomImageViewTest, CornerTapEndsWithThatCornerInView)
{
    QVRZoomImageView view(QRect(0, 0, 320, 460), &host);
    // Regions 1 and 2 are the left corners, top then bottom, and 3 and 4 the right ones in the
    // same order. A tap at the top but midway across belongs to no corner and gives 5.
    EXPECT_EQ(view.getLocationRegion(QPointF(10, 10)), 1);
    EXPECT_EQ(view.getLocationRegion(QPointF(10, 450)), 2);
    EXPECT_EQ(view.getLocationRegion(QPointF(310, 10)), 3);
    EXPECT_EQ(view.getLocationRegion(QPointF(310, 450)), 4);
    EXPECT_EQ(view.getLocationRegion(QPointF(160, 10)), 5);

    view.imageView()->setImage(viewedPicture(640, 480));
    view.setImageFrameAndContentSize();
    view.imageTapTwoAction(QPointF(310, 450));
    const QSize content = view.contentSize();
    EXPECT_GT(content.width(), 320);
    // The largest offset there is: content size less the viewport. With a width of about 613 that
    // is roughly 293 across. The region goes back to 0 once the tap is dealt with, so it cannot
    // steer a later zoom.
    EXPECT_EQ(view.contentOffset(), QPoint(content.width() - 320, content.height() - 460));
    EXPECT_EQ(view.region(), 0);
}

// Puts a cleared cache into the shared downloader before each test, so no picture kept from
// earlier can answer for a URL. The fixture holds on to the cache so that a test can store
// pictures in it.
class ImageViewerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        cache = std::make_shared<QVRDefaultImageCache>();
        cache->clearCache();
        QVRImageDownloader::shareDownLoader().setFileCache(cache);
        host.resize(320, 460);
        host.show();
    }
    std::shared_ptr<QVRDefaultImageCache> cache;
    QWidget host;
};

TEST_F(ImageViewerTest, DotsOnlyForTwoToNinePicturesAndBadListsLeaveItEmpty)
{
    // The last case starts at index 3 in a list whose indexes end at 2, so no page view is built
    // and its dots value is not looked at.
    const struct {
        int count;
        quint64 index;
        bool built;
        bool dots;
    } cases[] = {{1, 0, true, false}, {3, 0, true, true}, {10, 0, true, false}, {3, 3, false, false}};
    for (const auto &c : cases) {
        auto *viewer = new QVRLookImageViewController(&host);
        for (int i = 0; i < c.count; ++i) {
            viewer->bigUrls.append(QVariant::fromValue(viewedPicture(50, 50)));
            viewer->smallUrls.append(QStringLiteral("s%1").arg(i));
        }
        viewer->currentIndex = c.index;
        // The lists and the index must be set before this call, which builds the pages from them.
        viewer->loadViewIfNeeded();
        EXPECT_EQ(viewer->pageView() != nullptr, c.built) << c.count;
        if (viewer->pageView()) {
            EXPECT_EQ(viewer->pageView()->isPageControlShown(), c.dots) << c.count;
        }
        delete viewer;
    }
}

TEST_F(ImageViewerTest, CachedPictureShowsAtOnceAndTapReportsPage)
{
    // Stored under the same string that bigUrls holds for page 1, since the URL is the key of the
    // lookup.
    cache->storeToMemoryCache(QVariant::fromValue(viewedPicture(200, 100)), QStringLiteral("http://127.0.0.1:1/big1.png"));
    auto *viewer = new QVRLookImageViewController(&host);
    viewer->bigUrls = {QStringLiteral("http://127.0.0.1:1/big0.png"), QStringLiteral("http://127.0.0.1:1/big1.png")};
    // The thumbnails differ by one pixel in size, so a size check also tells whose thumbnail is
    // shown.
    viewer->setSmallImages({viewedPicture(20, 20), viewedPicture(21, 21)});
    viewer->currentIndex = 1;
    // No page here has the index 99, so reading 1 later proves that the callback ran.
    quint64 dismissedAt = 99;
    viewer->dismissCallback = [&](quint64 index, ImageView *) { dismissedAt = index; };
    viewer->loadViewIfNeeded();
    ASSERT_NE(viewer->pageView(), nullptr);
    auto *page = qobject_cast<QVRImageScroller *>(viewer->pageView()->imageViews().at(1));
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->imageView()->image().size(), QSize(200, 100));
    EXPECT_TRUE(page->longPressEnabled());
    EXPECT_EQ(page->indicator(), nullptr);

    // Page 0 is not cached: thumbnail with a percent view, not interactive.
    auto *loading = qobject_cast<QVRImageScroller *>(viewer->pageView()->imageViews().at(0));
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->imageView()->image().size(), QSize(20, 20));
    EXPECT_FALSE(loading->longPressEnabled());
    EXPECT_NE(loading->indicator(), nullptr);

    page->tapOnce();
    EXPECT_EQ(dismissedAt, 1u);
    delete viewer;
}

// Three pictures at phone size, driven by a finger on the first one: a
// swipe turns the page however long it takes, and only a finger held still
// opens the picture's sheet.
TEST_F(ImageViewerTest, ASwipeTurnsThePageAndOnlyAStillHoldOpensTheSheet)
{
    struct Case {
        const char *name;
        std::function<void(QWidget *viewport)> gesture;
        int page;
        bool sheet;
    };
    // The centre of the 375 by 667 host. The swipes run from x 307 to x 67 at this height.
    const QPoint middle(187, 333);
    const Case cases[] = {
        {"a quick swipe left", [&](QWidget *v) { HandInput::drag(v, middle + QPoint(120, 0), middle - QPoint(120, 0)); }, 1, false},
        {"a slow swipe left",
         [&](QWidget *v) { HandInput::drag(v, middle + QPoint(120, 0), middle - QPoint(120, 0), 8, 100); }, 1, false},
        {"a swipe left that rests before letting go",
         [&](QWidget *v) {
             // The last argument keeps the finger down after the move, and the separate release
             // comes 700 ms later. That rest is as long as the still hold below, but the finger
             // has already moved, so no sheet may open.
             HandInput::drag(v, middle + QPoint(120, 0), middle - QPoint(120, 0), 6, 0, false);
             QTest::qWait(700);
             HandInput::release(v, middle - QPoint(120, 0));
         },
         1, false},
        {"a small slow wobble", [&](QWidget *v) { HandInput::drag(v, middle, middle + QPoint(4, 3), 6, 120); }, 0, true},
        {"a finger held still",
         [&](QWidget *v) {
             HandInput::press(v, middle);
             QTest::qWait(700);
             HandInput::release(v, middle);
         },
         0, true},
    };
    // Must come before the viewers are made, since each takes its geometry from the host.
    host.resize(375, 667);
    for (const Case &c : cases) {
        auto *viewer = new QVRLookImageViewController(&host);
        for (int i = 0; i < 3; ++i) {
            viewer->bigUrls.append(QVariant::fromValue(viewedPicture(300, 400)));
            viewer->smallUrls.append(QStringLiteral("s%1").arg(i));
        }
        viewer->loadViewIfNeeded();
        viewer->setGeometry(host.rect());
        viewer->show();
        ASSERT_NE(viewer->pageView(), nullptr);
        auto *picture = qobject_cast<QVRImageScroller *>(viewer->pageView()->imageViews().at(0));
        ASSERT_NE(picture, nullptr);
        // Both this and the next check are preconditions: without them a missing sheet could mean
        // a picture that takes no long press, or a finger that missed it. 300 wide and centred in
        // 375, the picture spans about 37 to 337, so a start at 307 hits it.
        ASSERT_TRUE(picture->longPressEnabled());
        ASSERT_EQ(host.childAt(middle + QPoint(120, 0)), picture->imageView()) << "the finger lands on the picture";
        // The finger goes by the window: the picture moves away under it.
        c.gesture(&host);
        QTest::qWait(50);
        EXPECT_EQ(viewer->pageView()->currentPage(), c.page) << c.name;
        EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(&host).contains(QStringLiteral("保存到手机")), c.sheet) << c.name;
        // Closes the sheet of the hold cases before the viewer goes; the swipe cases pass through
        // here with no sheet open.
        ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), &host);
        delete viewer;
        ScreenTestHelpers::settle();
    }
}

TEST_F(ImageViewerTest, LongPressActionsAndSaving)
{
    // Saved pictures go to a folder of this test's own, so counting its files counts the saves.
    QTemporaryDir album;
    QVRPhotoAlbum::setPath(album.path());
    QVRImageScroller page(viewedPicture(120, 90), QRect(0, 0, 320, 460), &host);
    page.setUrl(QStringLiteral("u1"));
    QStringList calls;
    // Without a callback every button is ignored, saving included.
    page.actionSheetClicked(QStringLiteral("保存到手机"));
    EXPECT_TRUE(QDir(album.path()).entryList(QDir::Files).isEmpty());

    page.setLongCallback([&](const QString &url, const QString &title) { calls << url + QLatin1Char('|') + title; });
    page.actionSheetClicked(QStringLiteral("取消"));
    EXPECT_EQ(calls, QStringList({QStringLiteral("u1|取消")}));

    bool saved = false;
    QObject::connect(&page, &QVRImageScroller::imageSaved, [&](bool ok) { saved = ok; });
    page.actionSheetClicked(QStringLiteral("保存到手机"));
    // saved turns true only when the signal reports success, so a failed save ends in a timeout
    // here.
    ASSERT_TRUE(waitUntil([&] { return saved; }, 30000));
    EXPECT_EQ(QDir(album.path()).entryList(QDir::Files).size(), 1);
    EXPECT_EQ(calls.size(), 1);  // saving does not call back
    QVRPhotoAlbum::setPath(QString());
}

} // namespace

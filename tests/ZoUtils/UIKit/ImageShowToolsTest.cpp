// The few-image show tool (fly-in, viewer, fly-back) and the link show tool
// (browser push, call / text / mail sheets), driven on a screen in a window.

#include "UIKit/QVRFewImageShowTool.h"
#include "UIKit/QVRLinkShowTool.h"
#include "UIKit/QVRLookImageViewController.h"

#include "Foundation/QVRViewControllerToolOwnerDelegate.h"
#include "Image/QVRDefaultImageCache.h"
#include "Image/QVRImageDownloader.h"

#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include "TestSupport.h"

#include <QBuffer>
#include <QFile>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

QImage shownPicture(int w, int h, QColor colour = QColor(90, 140, 200))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

// Encodes in memory, to stand for downloaded bytes that have not been decoded yet. The buffer
// writes straight into the returned array.
QByteArray png(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Stores the pointer as a plain QObject *, whatever the widget's own class, so that the variant's
// type is the same for views, thumbnails and controllers.
QVariant object(QObject *o)
{
    return QVariant::fromValue<QObject *>(o);
}

// A real view controller that also holds a tool. Its shared_ptr can be the last reference, so
// destroying the screen can destroy the tool too; the tests about leaving a screen mid-flight rest
// on this.
class ToolScreen : public ViewController, public QVRViewControllerToolOwnerDelegate {
public:
    std::shared_ptr<QVRViewControllerToolProtocol> controlTool() const override { return tool; }
    void setControlTool(std::shared_ptr<QVRViewControllerToolProtocol> t) override { tool = std::move(t); }
    std::shared_ptr<QVRViewControllerToolProtocol> tool;
};

// Builds a navigation stack in a window with one screen on it. The screen carries three
// thumbnails, each with a matching big picture at the same index in the two lists. Tests fill a
// tool's options from these lists and record completions in the shared result and counter.
class ShowToolsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<Window>();
        screen = new ToolScreen;
        navigation = new NavigationController(screen);
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        screen->loadViewIfNeeded();
        // The thumbnails stand side by side at x = 10, 80 and 150. The big pictures are 300, 301
        // and 302 wide, so a width alone tells which one a tool handed back.
        for (int i = 0; i < 3; ++i) {
            auto *view = new ImageView(shownPicture(60, 60, QColor(10 * i, 0, 0)), screen);
            view->setGeometry(10 + 70 * i, 100, 60, 60);
            view->show();
            views.append(view);
            bigs.append(QVariant::fromValue(shownPicture(300 + i, 1000)));
        }
    }
    // The URL opener is static and the tests' openers capture local variables by reference. Those
    // are gone once the test body ends, so the opener is cleared here before another test can call
    // it.
    void TearDown() override
    {
        window.reset();
        QVRLinkShowTool::setUrlOpener({});
    }
    // Waits for the viewer to come up after the fly-in.
    QVRLookImageViewController *openedViewer(QVRFewImageShowTool &tool)
    {
        // Null means that operate() opened nothing. A viewer that exists but does not become
        // visible in time is reported as null as well, so callers need a single check.
        QVRLookImageViewController *viewer = tool.imageListController();
        if (!viewer)
            return nullptr;
        return waitUntil([&] { return viewer->isVisible(); }, 10000) ? viewer : nullptr;
    }
    bool flightOver(QVRFewImageShowTool &tool)
    {
        // The back view exists only while a picture is flying or fading, so its absence marks the
        // end of the animation.
        return waitUntil([&] { return tool.backView() == nullptr; }, 10000);
    }
    // The first picture tapped: it flies in for kFlightMs.
    std::shared_ptr<QVRFewImageShowTool> flyInFirstPicture()
    {
        // The caller gets a second reference beside the one the screen keeps. Dropping it leaves
        // the tool's life to the screen.
        auto tool = std::make_shared<QVRFewImageShowTool>();
        tool->operate(screen, [&](QVariantMap &o) {
            o.insert(QStringLiteral("QVRFewImageViews"), QVariantList{object(views[0])});
            o.insert(QStringLiteral("QVRFewImageURLs"), QVariantList{bigs[0]});
            o.insert(QStringLiteral("QVRFewOriginalImageView"), object(views[0]));
        }, {});
        return tool;
    }
    // The expected resting place of a big picture, worked out with the tool's own centring over
    // the whole window. The table test below checks that arithmetic separately, with fixed
    // numbers.
    QRect fitted(const QVariant &big) const
    {
        return QVRFewImageShowTool::centerFrame(QRectF(window->rect()), QSizeF(big.value<QImage>().size())).toRect();
    }

    std::unique_ptr<Window> window;
    ToolScreen *screen = nullptr;
    NavigationController *navigation = nullptr;
    QList<ImageView *> views;
    QVariantList bigs;
    // The last completion value and the number of completions, written by the callbacks that tests
    // pass to operate().
    QVariantMap result;
    int completes = 0;
};

TEST(QVRFewImageShowToolFrame, FitsTheContainerAndCentres)
{
    const QRectF screen(0, 0, 320, 480);
    // Pictures are scaled down to fit but not enlarged, then centred. 640 x 480 is halved to 320 x
    // 240, leaving (480 - 240) / 2 = 120 above. 300 x 1000 is scaled by 0.48 to 144 x 480, leaving
    // (320 - 144) / 2 = 88 at the side.
    const struct {
        QSizeF image;
        QRectF frame;
    } cases[] = {
        {{100, 50}, {110, 215, 100, 50}},   // small: its own size in the middle
        {{640, 480}, {0, 120, 320, 240}},   // too wide: screen width
        {{300, 1000}, {88, 0, 144, 480}},   // portrait taller than the screen: full height
        {{320, 480}, {0, 0, 320, 480}},     // exactly the screen
    };
    for (const auto &c : cases) {
        const QRectF frame = QVRFewImageShowTool::centerFrame(screen, c.image);
        EXPECT_NEAR(frame.x(), c.frame.x(), 0.01) << c.image.width() << "x" << c.image.height();
        EXPECT_NEAR(frame.y(), c.frame.y(), 0.01);
        EXPECT_NEAR(frame.width(), c.frame.width(), 0.01);
        EXPECT_NEAR(frame.height(), c.frame.height(), 0.01);
    }
}

TEST(QVRFewImageShowToolLookUp, PictureThenMemoryThenFiles)
{
    auto cache = std::make_shared<QVRDefaultImageCache>();
    // Entries left from earlier runs could answer a lookup and hide a broken step, so the cache
    // starts empty.
    cache->clearCache();
    // lookUpImage() is static and receives only the address, so it reaches this cache through the
    // shared downloader.
    QVRImageDownloader::shareDownLoader().setFileCache(cache);
    const QString decoded = QStringLiteral("http://127.0.0.1:1/raw.png");
    const QString onDisk = QStringLiteral("http://127.0.0.1:1/disk.png");
    const QString kept = QStringLiteral("http://127.0.0.1:1/kept.png");
    // The memory cache may hold either form: a ready picture under kept, and PNG bytes under
    // decoded, which the lookup has to decode. Every source has its own size, so the size shows
    // where the result came from.
    cache->storeToMemoryCache(QVariant::fromValue(shownPicture(11, 12)), kept);
    cache->storeToMemoryCache(QVariant::fromValue(png(shownPicture(21, 22))), decoded);
    // Written here: the cache writes its files off the main thread.
    QFile file(cache->filePath(onDisk));
    // Uses the cache's own path for the address; a file under another name would not be found.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(png(shownPicture(31, 32)));
    file.close();

    // A variant that already holds a picture is returned as it is, with no cache involved.
    EXPECT_EQ(QVRFewImageShowTool::lookUpImage(QVariant::fromValue(shownPicture(5, 6))).size(), QSize(5, 6));
    EXPECT_EQ(QVRFewImageShowTool::lookUpImage(kept).size(), QSize(11, 12));
    EXPECT_EQ(QVRFewImageShowTool::lookUpImage(decoded).size(), QSize(21, 22));
    EXPECT_EQ(QVRFewImageShowTool::lookUpImage(onDisk).size(), QSize(31, 32));
    // An address found in neither memory nor files gives a null picture.
    EXPECT_TRUE(QVRFewImageShowTool::lookUpImage(QStringLiteral("http://127.0.0.1:1/none.png")).isNull());
}

TEST_F(ShowToolsTest, ViewsShowingFliesInAndBackToThePictureClosedOn)
{
    auto tool = std::make_shared<QVRFewImageShowTool>();
    QStringList actions;
    tool->operate(
        screen,
        [&](QVariantMap &o) {
            o.insert(QStringLiteral("QVRFewImageViews"), QVariantList{object(views[0]), object(views[1]), object(views[2])});
            o.insert(QStringLiteral("QVRFewImageURLs"), bigs);
            // The tapped view decides where to start: its position in the list of views, here 1,
            // becomes the viewer's index.
            o.insert(QStringLiteral("QVRFewOriginalImageView"), object(views[1]));
        },
        [&](const QVariant &r) {
            result = r.toMap();
            ++completes;
        },
        {QStringLiteral("保存到手机")}, [&](const QString &url, const QString &title) { actions << url + title; });
    EXPECT_EQ(screen->tool, tool);
    // The flight starts inside operate(), so its back view is there as soon as the call returns,
    // before the viewer is visible.
    ASSERT_NE(tool->backView(), nullptr);
    EXPECT_TRUE(views[1]->isHidden());  // the thumbnail waits while its picture flies

    QVRLookImageViewController *viewer = openedViewer(*tool);
    ASSERT_NE(viewer, nullptr);
    // The flight ends exactly where the viewer shows the picture, so no jump is seen when one
    // takes over from the other.
    EXPECT_EQ(tool->flyingImageView()->geometry(), fitted(bigs[1]));
    EXPECT_FALSE(views[1]->isHidden());
    EXPECT_EQ(viewer->parentWidget(), screen);
    EXPECT_EQ(viewer->currentIndex, 1u);
    EXPECT_EQ(viewer->bigUrls, bigs);
    ASSERT_EQ(viewer->smallImages.size(), 3);
    // The small pictures are read from the thumbnail views, in the same order, so the viewer has
    // something to show for its neighbours as well.
    EXPECT_EQ(viewer->smallImages[2], views[2]->image());
    EXPECT_EQ(viewer->names, QStringList{QStringLiteral("保存到手机")});
    ASSERT_TRUE(viewer->callback);
    // The viewer hands the address and the action title on to the action callback given to
    // operate(): "u" and "t" arrive as "ut".
    viewer->callback(QStringLiteral("u"), QStringLiteral("t"));
    EXPECT_EQ(actions, QStringList{QStringLiteral("ut")});
    EXPECT_TRUE(navigation->isNavigationBarHidden());
    // Opening does not count as completion; the callback runs when the viewer is dismissed.
    EXPECT_EQ(completes, 0);

    // Closed on the third picture: it flies back to the third thumbnail.
    viewer->dismissCallback(2, nullptr);
    // The bar returns as soon as the viewer is dismissed, without waiting for the flight back.
    EXPECT_FALSE(navigation->isNavigationBarHidden());
    // The thumbnail flown to is hidden until the picture lands, so it is not seen twice. It is the
    // one closed on, not the one first tapped.
    EXPECT_TRUE(views[2]->isHidden());
    EXPECT_FALSE(views[1]->isHidden());
    ASSERT_EQ(completes, 1);
    // 302 is the width at index 2, so the result follows the closing index.
    EXPECT_EQ(result.value(QStringLiteral("url")).value<QImage>().width(), 302);
    EXPECT_EQ(result.value(QStringLiteral("viewer")).value<QObject *>(), viewer);
    ASSERT_TRUE(flightOver(*tool));
    EXPECT_FALSE(views[2]->isHidden());
}

TEST_F(ShowToolsTest, AScreenLeavingWithItsPictureOpenLeavesTheBarToTheScreenBelow)
{
    // The screen stands on another in the stack; its picture is open.
    auto *below = new ViewController;
    // Puts the screen on top of another, so that there is somewhere to go back to.
    navigation->setViewControllers({below, screen}, false);
    ScreenTestHelpers::settle();
    auto tool = std::make_shared<QVRFewImageShowTool>();
    tool->operate(screen, [&](QVariantMap &o) {
        o.insert(QStringLiteral("QVRFewImageViews"), QVariantList{object(views[0])});
        o.insert(QStringLiteral("QVRFewImageURLs"), QVariantList{bigs[0]});
        o.insert(QStringLiteral("QVRFewOriginalImageView"), object(views[0]));
    }, {});
    // A QPointer turns null when the viewer is destroyed, which is what the wait below looks for.
    QPointer<QVRLookImageViewController> viewer = openedViewer(*tool);
    ASSERT_NE(viewer, nullptr);
    ASSERT_TRUE(navigation->isNavigationBarHidden());
    // The screen goes back (a swipe from the edge) with the picture on it.
    navigation->popViewController(false);
    ASSERT_TRUE(waitUntil([&] { return !viewer; }, 10000));
    EXPECT_EQ(navigation->topViewController(), below);
    // No dismissCallback ran here. The bar must come back just because the viewer goes away with
    // its screen; otherwise the screen below would be left without one.
    EXPECT_FALSE(navigation->isNavigationBarHidden());
}

TEST_F(ShowToolsTest, AScreenLeftWhileItsPictureFliesLeavesTheWindowToTheScreenBelow)
{
    auto *below = new ViewController;
    below->loadViewIfNeeded();
    // A button on the lower screen acts as a probe: if a cover stays over the window, it takes the
    // click and the counter stays at 0.
    auto *next = new QPushButton(QStringLiteral("下一步"), below);
    next->setGeometry(100, 300, 120, 44);
    int pressed = 0;
    QObject::connect(next, &QPushButton::clicked, [&] { ++pressed; });
    navigation->setViewControllers({below, screen}, false);
    ScreenTestHelpers::settle();
    // The button is placed by fixed coordinates, so the click below relies on the window having
    // its phone size.
    ASSERT_EQ(window->size(), QSize(Window::kPhoneWidth, Window::kPhoneHeight));
    {
        // Only the screen holds the tool, as a tapped picture's screen does.
        auto tool = flyInFirstPicture();
        // The flight must be under way at this point, or the test would only cover a plain pop. At
        // the closing brace the local reference ends and the screen holds the last one.
        ASSERT_NE(tool->backView(), nullptr);
    }
    // Back while the picture flies: the screen and its tool go.
    QPointer<ToolScreen> left = screen;
    navigation->popViewController(false);
    // Waits for the screen's actual destruction, as a pop need not delete it at once.
    ASSERT_TRUE(waitUntil([&] { return !left; }));
    // Twice the flight time, so that a step still due at the end of the flight would have run by
    // now.
    QTest::qWait(2 * QVRFewImageShowTool::kFlightMs);
    // Nothing lies over the window: the screen below takes the tap.
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, next->mapTo(window.get(), next->rect().center()));
    // The click was sent to the window, not to the button, so Qt delivered it to whatever lay on
    // top at that point.
    EXPECT_EQ(pressed, 1);
}

TEST_F(ShowToolsTest, AScreenCoveredWhileItsPictureFliesKeepsTheScreenOnTopAsItWas)
{
    navigation->setViewControllers({screen}, false);
    ScreenTestHelpers::settle();
    // Unlike in the test before, both the screen and the tool stay alive, so the end of the flight
    // is reached and has to notice that the screen is covered.
    auto tool = flyInFirstPicture();
    ASSERT_NE(tool->backView(), nullptr);
    // A screen pushed over it while the picture flies (a link, a message).
    auto *over = new ViewController;
    over->loadViewIfNeeded();
    auto *next = new QPushButton(QStringLiteral("下一步"), over);
    next->setGeometry(100, 300, 120, 44);
    int pressed = 0;
    QObject::connect(next, &QPushButton::clicked, [&] { ++pressed; });
    // Pushed in mid-flight, before the viewer is up.
    navigation->pushViewController(over, false);
    QTest::qWait(2 * QVRFewImageShowTool::kFlightMs);
    ScreenTestHelpers::settle();
    // Opening the viewer would hide the bar, and on the pushed screen that would take away the way
    // back.
    EXPECT_FALSE(navigation->isNavigationBarHidden()) << "the screen on top keeps its bar and its back";
    // Either outcome is accepted: no viewer at all, or one that is not visible.
    EXPECT_TRUE(!tool->imageListController() || !tool->imageListController()->isVisible());
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, next->mapTo(window.get(), next->rect().center()));
    EXPECT_EQ(pressed, 1) << "nothing lies over the window";
}

TEST_F(ShowToolsTest, NothingOpensForAnUnknownOrFlatThumbnail)
{
    // This view lies on the same screen but is missing from the list handed to the tool, so it has
    // no index to open at.
    auto *stranger = new ImageView(shownPicture(10, 10), screen);
    stranger->show();
    // A view without width gives the flight no usable start frame, although it is in the list.
    views[0]->resize(0, 60);
    for (ImageView *tapped : {stranger, views[0]}) {
        auto tool = std::make_shared<QVRFewImageShowTool>();
        tool->operate(screen, [&](QVariantMap &o) {
            o.insert(QStringLiteral("QVRFewImageViews"), QVariantList{object(views[0]), object(views[1])});
            o.insert(QStringLiteral("QVRFewImageURLs"), QVariantList{bigs[0], bigs[1]});
            o.insert(QStringLiteral("QVRFewOriginalImageView"), object(tapped));
        }, {});
        EXPECT_EQ(tool->imageListController(), nullptr);
        EXPECT_EQ(tool->backView(), nullptr);
        // A refused showing must not leave the tapped thumbnail hidden, as no flight would bring
        // it back.
        EXPECT_FALSE(tapped->isHidden());
    }
    // Neither views nor small addresses: nothing either.
    auto tool = std::make_shared<QVRFewImageShowTool>();
    // The big addresses alone are not enough: without views or small addresses there is no list to
    // open from.
    tool->operate(screen, [&](QVariantMap &o) { o.insert(QStringLiteral("QVRFewImageURLs"), bigs); }, {});
    EXPECT_EQ(tool->imageListController(), nullptr);
}

TEST_F(ShowToolsTest, SmallAddressShowingFadesOutUnlessClosedOnThePictureItOpened)
{
    const QStringList smalls = {QStringLiteral("s0"), QStringLiteral("s1"), QStringLiteral("s2")};
    auto tool = std::make_shared<QVRFewImageShowTool>();
    // Opens through the same tool each time, so the second showing also checks that nothing of the
    // first is left behind.
    auto open = [&] {
        tool->operate(screen, [&](QVariantMap &o) {
            o.insert(QStringLiteral("QVRFewImageSmallURLs"), smalls);
            o.insert(QStringLiteral("QVRFewImageURLs"), bigs);
            o.insert(QStringLiteral("QVRCurrentSmallURL"), QStringLiteral("s1"));
            o.insert(QStringLiteral("QVRFewOriginalImageView"), object(views[1]));
        }, [&](const QVariant &r) {
            result = r.toMap();
            ++completes;
        });
        return openedViewer(*tool);
    };

    QVRLookImageViewController *viewer = open();
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->smallUrls, smalls);
    // No views were passed, so the viewer has small addresses to load instead of ready pictures.
    EXPECT_FALSE(viewer->hasSmallImages);
    // The current small address "s1" sits at position 1 of the list, which gives the index.
    EXPECT_EQ(viewer->currentIndex, 1u);
    // Closed on another picture: it fades out in the middle, the thumbnails stay.
    viewer->dismissCallback(0, nullptr);
    // The picture stays at its centred place instead of heading for a thumbnail: in this mode only
    // the tapped view is known, and it shows another picture.
    EXPECT_EQ(tool->flyingImageView()->geometry(), fitted(bigs[0]));
    EXPECT_FALSE(views[1]->isHidden());
    EXPECT_FALSE(views[0]->isHidden());
    ASSERT_EQ(completes, 1);
    // Here the result carries no picture, unlike the showing that was given views.
    EXPECT_FALSE(result.value(QStringLiteral("url")).isValid());
    ASSERT_TRUE(flightOver(*tool));

    viewer = open();
    ASSERT_NE(viewer, nullptr);
    // Closed on the picture it opened: back to the tapped thumbnail.
    viewer->dismissCallback(1, nullptr);
    // Closed on index 1, the one it opened with, so the tapped view is a valid target and waits
    // hidden for the landing.
    EXPECT_TRUE(views[1]->isHidden());
    ASSERT_TRUE(flightOver(*tool));
    EXPECT_FALSE(views[1]->isHidden());
    EXPECT_EQ(completes, 2);
}

TEST_F(ShowToolsTest, LinkSheetsOfferWhatTheTypeAllows)
{
    QList<QUrl> opened;
    // Replaces the real opener, so that pressing a button records the address and starts no call,
    // message or mail.
    QVRLinkShowTool::setUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    const QString cancel = QStringLiteral("取消");
    const QString call = QStringLiteral("打电话");
    const QString text = QStringLiteral("发短信");
    const QString mail = QStringLiteral("发邮件");
    // The type decides the buttons: 1 offers call and text, 2 only call, 3 only mail, each with
    // cancel at the end. Spaces and hyphens drop out of a number and a leading plus stays, so "+86
    // 138 0000 0000" becomes tel:+8613800000000.
    const struct {
        int type;
        QString link;
        QStringList buttons;
        QString press;
        QString url;
    } cases[] = {
        {1, QStringLiteral("138-0000 0000"), {call, text, cancel}, text, QStringLiteral("sms:13800000000")},
        {1, QStringLiteral("+86 138 0000 0000"), {call, text, cancel}, call, QStringLiteral("tel:+8613800000000")},
        {2, QStringLiteral("010-12345678"), {call, cancel}, call, QStringLiteral("tel:01012345678")},
        {3, QStringLiteral("li.na@example.com"), {mail, cancel}, mail, QStringLiteral("mailto:li.na@example.com")},
        {2, QStringLiteral("010-12345678"), {call, cancel}, cancel, QString()},
        // Not a number or an address: nothing is handed over.
        {2, QStringLiteral("call me; rm -rf"), {call, cancel}, call, QString()},
        {3, QStringLiteral("not-an-address"), {mail, cancel}, mail, QString()},
    };
    for (const auto &c : cases) {
        // Names the link in a failure message, since all cases share the same checks.
        SCOPED_TRACE(c.link.toStdString());
        // Both records are shared between the cases, so they are emptied before each one.
        opened.clear();
        completes = 0;
        auto tool = std::make_shared<QVRLinkShowTool>();
        tool->operate(screen, [&](QVariantMap &o) {
            o.insert(QStringLiteral("QVRLinkString"), c.link);
            o.insert(QStringLiteral("QVRLinkStringType"), c.type);
        }, [&](const QVariant &) { ++completes; });
        EXPECT_EQ(tool->linkString(), c.link);
        ActionSheet *sheet = tool->actionSheet();
        ASSERT_NE(sheet, nullptr);
        EXPECT_TRUE(sheet->title().isEmpty());
        EXPECT_EQ(sheet->buttonTitles(), c.buttons);
        // Cancel stands last: index 2 of three buttons, index 1 of two.
        EXPECT_EQ(sheet->cancelButtonIndex(), c.buttons.size() - 1);
        // Finds the button by its title, so a case does not depend on the position of its button.
        sheet->clickButton(static_cast<int>(c.buttons.indexOf(c.press)));
        EXPECT_EQ(opened, c.url.isEmpty() ? QList<QUrl>() : QList<QUrl>{QUrl(c.url)});
        // The sheet types do not call the completion, whichever button is pressed.
        EXPECT_EQ(completes, 0);
    }
}

TEST_F(ShowToolsTest, WebLinkPushesTheBrowserAndOtherTypesDoNothing)
{
    QList<QUrl> opened;
    QVRLinkShowTool::setUrlOpener([&](const QUrl &url) {
        opened << url;
        return true;
    });
    auto *browser = new ViewController;
    auto tool = std::make_shared<QVRLinkShowTool>();
    tool->operate(screen, [&](QVariantMap &o) {
        o.insert(QStringLiteral("QVRLinkString"), QStringLiteral("https://example.com/a?b=1"));
        o.insert(QStringLiteral("QVRLinkStringType"), 0);
        o.insert(QStringLiteral("QVRBrowserViewController"), object(browser));
    }, {});
    EXPECT_EQ(navigation->topViewController(), browser);
    // The address travels as a property named "url", so any controller can act as the browser
    // without a special base class.
    EXPECT_EQ(browser->property("url").toString(), QStringLiteral("https://example.com/a?b=1"));
    // Brings the test's screen back to the top, which the checks below compare against.
    navigation->popViewController(false);

    // A script address never reaches the browser.
    auto *other = new ViewController(screen);
    tool->operate(screen, [&](QVariantMap &o) {
        o.insert(QStringLiteral("QVRLinkString"), QStringLiteral("javascript:alert(1)"));
        o.insert(QStringLiteral("QVRLinkStringType"), 0);
        o.insert(QStringLiteral("QVRBrowserViewController"), object(other));
    }, {});
    EXPECT_EQ(navigation->topViewController(), screen);
    // The address is refused before it is handed over: not only is nothing pushed, the property is
    // not set either.
    EXPECT_FALSE(other->property("url").isValid());

    // Three kinds of unusable type: none given, one above the known 0 to 3, and a negative one. A
    // missing type must not be read as 0, the web link.
    for (const QVariant &type : {QVariant(), QVariant(4), QVariant(-1)}) {
        auto quiet = std::make_shared<QVRLinkShowTool>();
        quiet->operate(screen, [&](QVariantMap &o) {
            o.insert(QStringLiteral("QVRLinkString"), QStringLiteral("13800000000"));
            if (type.isValid())
                o.insert(QStringLiteral("QVRLinkStringType"), type);
        }, {});
        EXPECT_EQ(quiet->actionSheet(), nullptr);
        EXPECT_EQ(navigation->topViewController(), screen);
    }
    // The opener stayed unused through the whole test: web links go to the browser controller, and
    // unknown types go nowhere.
    EXPECT_TRUE(opened.isEmpty());
}

}  // namespace

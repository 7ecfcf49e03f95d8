/*
 * Drives the two picture viewers inside a navigation stack against a test gateway: showing a
 * picture by address, hiding the bar on a tap, saving on a hold and replacing an avatar. Pictures
 * arrive some time after a viewer is pushed, so the tests wait for a non-null image before they
 * act or compare. Replacing an avatar sends the file upload first and the profile change, itype
 * 302, second; the new picture and the finish callback follow once both have succeeded. The
 * requests the gateway has recorded show how far that chain got.
 */
#include "../../../Profession/FileTransfer/TransferFixture.h"

#include "../../../../platform/ui/HandInput.h"

#include "component/control/attach/ImageViewers.h"

#include "Image/CacheImageView.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRImageScroller.h"
#include "Image/QVRPhotoAlbum.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QJsonObject>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

class ImageViewersTest : public TransferGatewayTest {
protected:
    void SetUp() override
    {
        TransferGatewayTest::SetUp();
        root = new BaseViewController();
        nav = new NavigationController(root);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
    }

    // Sets the properties and the callback before the push, so the viewer has them when it comes
    // on screen, and returns after the screen has settled, though the picture may still be
    // loading.
    KDImageLookViewController *open(const QString &bigUrl, const QString &moreLook)
    {
        auto *viewer = new KDImageLookViewController();
        viewer->setProperty("bigUrl", bigUrl);
        // A null string leaves the property unset, while an empty one is passed on. They are
        // separate cases, and the first test expects no menu from either.
        if (!moreLook.isNull())
            viewer->setProperty("moreLook", moreLook);
        // Addresses are collected in a list rather than kept as a single value, so that a second
        // call of the callback would be noticed.
        viewer->setFinishActionCallback([this](const QVariant &url) { finished.append(url); });
        nav->pushViewController(viewer, false);
        ScreenTestHelpers::settle();
        return viewer;
    }

    static inline const QString kOwn = QStringLiteral("zo/avatar/zhangwei.png");

    // Null until a picture has loaded, so it serves as the loading signal as well.
    static QImage shown(KDImageLookViewController *viewer) { return viewer->imageScroller()->imageView()->image(); }

    // Counts over the whole test, so a check after a second action has to include the requests of
    // the first.
    int requestsOf(int itype) const
    {
        int n = 0;
        for (const GatewayRequest &r : gateway.requests())
            n += r.itype == itype ? 1 : 0;
        return n;
    }

    Window window;
    BaseViewController *root = nullptr;
    NavigationController *nav = nullptr;
    QVariantList finished;
};

// One flat colour, so that the picture can be recognised by its middle pixel after the trip
// through upload and download.
QImage photo()
{
    QImage image(120, 120, QImage::Format_RGB32);
    image.fill(QColor(200, 80, 40));
    return image;
}

}  // namespace

TEST_F(ImageViewersTest, TapsFlipTheBarAndBackShowsIt)
{
    KDImageLookViewController *viewer = open(QStringLiteral("zo/pictures/office.jpg"), QString());
    EXPECT_EQ(viewer->navigationItem()->rightBarButtonItem(), nullptr);
    ASSERT_TRUE(waitUntil([&] { return !shown(viewer).isNull(); }, 20000));
    // The picture reaches under the bars.
    EXPECT_EQ(viewer->imageScroller()->geometry().top(), -64);
    viewer->imageViewTapAction();
    EXPECT_TRUE(nav->isNavigationBarHidden());
    viewer->imageViewTapAction();
    EXPECT_FALSE(nav->isNavigationBarHidden());
    // Hides the bar a second time, so that backAction starts from a hidden bar and has to bring it
    // back for the root screen.
    viewer->imageViewTapAction();
    viewer->backAction();
    ScreenTestHelpers::settle();
    EXPECT_FALSE(nav->isNavigationBarHidden());
    EXPECT_EQ(nav->topViewController(), root);

    // An empty moreLook gives no menu; no address loads nothing.
    KDImageLookViewController *empty = open(QString(), QStringLiteral(""));
    EXPECT_EQ(empty->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_TRUE(shown(empty).isNull());
    // The contrasting case: a moreLook with content gives a menu even when there is no picture
    // address.
    EXPECT_TRUE(open(QString(), QStringLiteral("logo/10001"))->navigationItem()->rightBarButtonItem());
}

TEST_F(ImageViewersTest, NewAvatarShowsOnceTheProfileChangeSucceeds)
{
    gateway.on(302, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    KDImageLookViewController *viewer = open(kOwn, QStringLiteral("zo/avatar/zhangwei.png"));
    ASSERT_TRUE(waitUntil([&] { return !shown(viewer).isNull(); }, 20000));
    const QImage before = shown(viewer);
    viewer->uploadAvatar(QVariant::fromValue(photo()));
    // Right after the call the old picture must still show, under a progress HUD; the page may not
    // change before the gateway has accepted the new avatar.
    EXPECT_EQ(shown(viewer), before);
    EXPECT_FALSE(ProgressHUD::allHUDsForView(viewer).isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !finished.isEmpty(); }, 30000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(finished.size(), 1);
    const QString url = finished.first().toString();
    EXPECT_FALSE(url.isEmpty());

    const auto uploads = requestsTo(QStringLiteral("fileUpload.do"));
    ASSERT_EQ(uploads.size(), 1);
    EXPECT_EQ(uploads[0].itype, 310);
    // Ends up as the last 302 request. Its mLogo must equal the address given to the callback,
    // which ties the profile change to the file just uploaded.
    GatewayRequest change;
    for (const GatewayRequest &r : gateway.requests()) {
        if (r.itype == 302)
            change = r;
    }
    EXPECT_EQ(change.value(QStringLiteral("mLogo")), url);
    // The page shows the uploaded picture.
    ASSERT_TRUE(waitUntil([&] { return !shown(viewer).isNull() && shown(viewer) != before; }, 20000));
    const QColor middle = shown(viewer).pixelColor(shown(viewer).width() / 2, shown(viewer).height() / 2);
    // Compared within 12 rather than exactly: red may be anything from 188 to 212.
    EXPECT_NEAR(middle.red(), 200, 12);
    EXPECT_NEAR(middle.green(), 80, 12);
}

TEST_F(ImageViewersTest, RefusedChangesAndAddresslessUploadsChangeNothing)
{
    // A non-zero ret refuses the change, and its msg is the text the HUD has to show.
    gateway.on(302, [](const GatewayRequest &) { return QJsonObject{{"ret", -5}, {"msg", "头像太大"}}; });
    KDImageLookViewController *viewer = open(kOwn, QStringLiteral("zo/avatar/zhangwei.png"));
    ASSERT_TRUE(waitUntil([&] { return !shown(viewer).isNull(); }, 20000));
    const QImage before = shown(viewer);
    viewer->uploadAvatar(QVariant::fromValue(photo()));
    ASSERT_TRUE(waitUntil([&] { return requestsOf(302) == 1; }, 30000));
    ScreenTestHelpers::settle();
    // Exactly one HUD may be left, the message; a progress HUD still standing would make it two.
    ASSERT_TRUE(waitUntil([&] { return ProgressHUD::allHUDsForView(viewer).size() == 1; }));
    EXPECT_EQ(ProgressHUD::allHUDsForView(viewer).first()->labelText(), QStringLiteral("头像太大"));
    EXPECT_TRUE(finished.isEmpty());
    EXPECT_EQ(shown(viewer), before);

    // A stored file without an address is a failure: no profile change.
    gateway.onUpload([](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"id", "9"}}}}; });
    viewer->uploadAvatar(QVariant::fromValue(photo()));
    // The first upload of this test is still recorded, so the second brings the count to 2. The
    // count of 302 requests staying at 1 then shows that the chain stopped after the upload.
    ASSERT_TRUE(waitUntil([&] { return requestsTo(QStringLiteral("fileUpload.do")).size() == 2; }, 30000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(requestsOf(302), 1);
    EXPECT_TRUE(finished.isEmpty());
}

// A still hold on the picture: the sheet's "保存到手机" saves it to the album,
// unless the member may only look at the file, where a hold opens nothing.
TEST_F(ImageViewersTest, AHoldSavesThePictureUnlessItMayOnlyBeLookedAt)
{
    // The album is pointed at a temporary folder, so that saved pictures can be counted as files.
    QTemporaryDir album;
    QVRPhotoAlbum::setPath(album.path());
    // The pass that saves runs first, so the final count of 1 also shows that the look-only pass
    // added no file.
    for (const bool mayKeep : {true, false}) {
        auto *viewer = new KDImageLookViewController();
        viewer->setProperty("bigUrl", QStringLiteral("zo/pictures/office.jpg"));
        viewer->setProperty("mayKeep", mayKeep);
        nav->pushViewController(viewer, false);
        ScreenTestHelpers::settle();
        // This turns true in both passes, so the permission has to show in the sheet that opens,
        // not in this flag.
        ASSERT_TRUE(waitUntil([&] { return viewer->imageScroller()->longPressEnabled(); }, 20000));
        QWidget *picture = viewer->imageScroller()->imageView();
        const QPoint middle = picture->rect().center();
        HandInput::press(picture, middle);
        // Keeps the press down and still for 800 ms, long enough to be taken for a hold instead of
        // a tap.
        QTest::qWait(800);
        HandInput::release(picture, middle);
        ScreenTestHelpers::settle();
        const QStringList titles = ScreenTestHelpers::sheetItemTitles(&window);
        if (!mayKeep) {
            EXPECT_TRUE(titles.isEmpty()) << qPrintable(titles.join(','));
            viewer->backAction();
            ScreenTestHelpers::settle();
            continue;
        }
        ASSERT_TRUE(titles.contains(QStringLiteral("保存到手机"))) << qPrintable(titles.join(','));
        bool saved = false;
        // Connected before the sheet item is chosen, so that the signal cannot be missed.
        QObject::connect(viewer->imageScroller(), &QVRImageScroller::imageSaved, [&](bool ok) { saved = ok; });
        ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("保存到手机"), &window));
        ASSERT_TRUE(waitUntil([&] { return saved; }, 30000));
        EXPECT_EQ(QDir(album.path()).entryList(QDir::Files).size(), 1);
        viewer->backAction();
        ScreenTestHelpers::settle();
    }
    EXPECT_EQ(QDir(album.path()).entryList(QDir::Files).size(), 1);
}

TEST_F(ImageViewersTest, PlainViewerShowsByAddressOrPicture)
{
    auto *viewer = new LookDetailImageViewController();
    nav->pushViewController(viewer, false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(viewer->title(), QStringLiteral("查看照片"));
    viewer->setImageWithRUL(QStringLiteral("nowhere"));
    // An address without a picture must still end the loading and remove the indicator.
    ASSERT_TRUE(waitUntil([&] { return viewer->indicator() == nullptr; }));
    viewer->setImage(photo());
    EXPECT_EQ(viewer->imageView()->imageView()->image(), photo());
}

TEST_F(ImageViewersTest, ScreensShownAfterThePictureKeepTheirBarHoweverItIsLeft)
{
    KDImageLookViewController *viewer = open(QStringLiteral("zo/pictures/office.jpg"), QString());
    ASSERT_TRUE(waitUntil([&] { return !shown(viewer).isNull(); }, 20000));
    // Sends a real click to the viewport instead of calling imageViewTapAction, then waits for up
    // to 3 seconds, as the bar need not hide within the click itself. Returns whether it was
    // hidden in that time.
    const auto tapPicture = [&] {
        QWidget *picture = viewer->imageScroller()->viewport();
        QTest::mouseClick(picture, Qt::LeftButton, {}, picture->rect().center());
        return waitUntil([&] { return nav->isNavigationBarHidden(); }, 3000);
    };
    ASSERT_TRUE(tapPicture());

    // A screen opened over the bare picture has its bar and back button.
    auto *over = new BaseViewController();
    nav->pushViewController(over, false);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(nav->isNavigationBarHidden());
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    ASSERT_EQ(nav->topViewController(), viewer);

    // Left by a pop that is not its own back button.
    ASSERT_TRUE(tapPicture());
    // This pop does not go through backAction, so restoring the bar cannot depend on the viewer's
    // own button handler.
    nav->popViewController(false);
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_FALSE(nav->isNavigationBarHidden());
}

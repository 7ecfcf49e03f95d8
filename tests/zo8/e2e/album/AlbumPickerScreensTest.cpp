// A program of its own, as it leaves a stored login behind.
// The whole program with the demo's seeded photo album (scripts/seed-album.sh):
// after a login, the main screen opens the album picker (album list, photo
// grid, review), the platform's library picker with its crop screen and its
// video grid (the video converted by ffmpeg), and gets what was picked back. With ZO_E2E_SCREENSHOT_DIR set, each screen
// is also saved as a picture there.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/Account/Screens/AccountScreens.h"
#include "Profession/Account/Screens/LoginViewController.h"
#include "component/control/media/QVRMutiImagePickerAssetViewController.h"
#include "component/control/media/QVRMutiImagePickerViewController.h"
#include "component/control/media/QVRMutiImageReviewController.h"
#include "component/control/media/QVRMutiImageSelectTool.h"
#include "component/control/media/SelectSourceTools.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "TestSupport.h"

#include "Image/QVRPhotoAlbum.h"
#include "Network/NetworkUtil.h"
#include "UIKit/QVRMutiImagePickerAssetCell.h"
#include "UIKit/QVRMutiImageReView.h"
#include "UIKit/PagePhotosView.h"
#include "foundation/UserDefaults.h"
#include "services/FfmpegTool.h"
#include "services/LocalMediaPicker.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/ImageView.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "SourceTree.h"

#include <QDir>
#include <QLabel>
#include <QProcess>
#include <QTest>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Lets the slide of a push or presentation end first.
void save(QWidget *window, const QString &name)
{
    QTest::qWait(600);
    E2eLaunch::saveScreenshot(window, name);
}

NavigationController *topNavigation(PelmoWindow *window)
{
    ViewController *top = ScreenTestHelpers::topScreen(window);
    return top ? top->navigationController() : nullptr;
}

}  // namespace

TEST(AlbumPickerScreens, SeededAlbumThroughTheAlbumPickerAndTheLibraryPicker)
{
    if (!FfmpegTool::available())
        GTEST_SKIP() << "the demo album is drawn with ffmpeg";
    QTemporaryDir root;
    const QString album = root.filePath(QStringLiteral("PhotoAlbum"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("bash"), {sourceFile(QStringLiteral("scripts/seed-album.sh")), album}),
              0);
    QVRPhotoAlbum::setPath(album);

    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(gateway.start());
    QString error;
    ASSERT_TRUE(gateway.loadWorld(testingFile(QStringLiteral("world.json")), &error)) << qPrintable(error);

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    ScreenTestHelpers::settle();

    // The album picker, as the "相册中选取" entry of the photo sheet opens it.
    QList<QVariant> answers;
    auto sheet = std::make_shared<SelectMutiImagesTool>();
    sheet->operate(main, [](QVariantMap &o) { QVRMutiImageSelectTool::setMutiSelectMaxCount(o, 9); },
                   [&](const QVariant &result) { answers.append(result); });
    sheet.reset();
    ScreenTestHelpers::settle();
    save(window, QStringLiteral("album-sheet"));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("相册中选取"), window));
    QVRMutiImagePickerViewController *picker = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        picker = qobject_cast<QVRMutiImagePickerViewController *>(topNavigation(window));
        return picker != nullptr;
    }));
    QVRMutiImagePickerGroupViewController *list = picker->rootViewController();
    ASSERT_EQ(list->groups().size(), 2);
    EXPECT_EQ(QFileInfo(list->groups().first()).fileName(), QStringLiteral("PhotoAlbum"));
    ScreenTestHelpers::settle();
    save(window, QStringLiteral("album-list"));

    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), IndexPath{0, 0}));
    ScreenTestHelpers::settle();
    auto *grid = qobject_cast<QVRMutiImagePickerAssetViewController *>(picker->topViewController());
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->assets().size(), 10) << "five pictures, four QR pictures and a video";
    for (int index : {1, 3}) {
        auto *cell = qobject_cast<QVRMutiImagePickerAssetCell *>(grid->collectionView()->cellForItem(IndexPath{0, index}));
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(waitUntil([&] { return !cell->imageThumbnail()->image().isNull(); }, 5000));
        cell->selectThumbnail()->click();
    }
    ScreenTestHelpers::settle();
    save(window, QStringLiteral("album-grid"));

    grid->lookImageWithAsset(grid->assets().at(1), nullptr);
    auto *review = qobject_cast<QVRMutiImageReviewController *>(picker->topViewController());
    ASSERT_NE(review, nullptr);
    ASSERT_TRUE(waitUntil([&] {
        ScreenTestHelpers::settle();
        auto *page = review->pageView()->imageViews().value(1);
        auto *shown = qobject_cast<QVRMutiImageReView *>(page);
        return shown && !shown->imageView()->image().isNull();
    }));
    ScreenTestHelpers::settle();
    save(window, QStringLiteral("album-review"));
    review->finishAction();
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 1; }, 30000));
    const auto photos = answers.first().value<QList<QVRImageSelectResultPtr>>();
    ASSERT_EQ(photos.size(), 2);
    EXPECT_EQ(photos.at(0)->filename(), QStringLiteral("IMG_0002.jpg"));
    EXPECT_EQ(photos.at(1)->filename(), QStringLiteral("IMG_0004.png"));
    ScreenTestHelpers::settle();

    // The platform's library picker with its crop screen (the avatar's sheet).
    MediaPicker::setShared(nullptr);
    auto edited = std::make_shared<SelectSingleImageEditedTool>();
    edited->operate(main, {}, [&](const QVariant &result) { answers.append(result); });
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("相册中选取"), window));
    MediaLibraryGridScreen *library = nullptr;
    ASSERT_TRUE(waitUntil([&] {
        library = qobject_cast<MediaLibraryGridScreen *>(ScreenTestHelpers::topScreen(window));
        return library != nullptr;
    }));
    ASSERT_EQ(library->files().size(), 9) << "pictures only";
    ASSERT_TRUE(waitUntil([&] {
        ScreenTestHelpers::settle();
        for (CollectionViewCell *cell : library->collectionView()->visibleCells())
            for (ImageView *image : cell->findChildren<ImageView *>())
                if (image->image().isNull())
                    return false;
        return !library->collectionView()->visibleCells().isEmpty();
    }));
    save(window, QStringLiteral("library-picker"));
    library->choose(0);
    ScreenTestHelpers::settle();
    auto *crop = qobject_cast<MediaCropScreen *>(ScreenTestHelpers::topScreen(window));
    ASSERT_NE(crop, nullptr);
    save(window, QStringLiteral("library-crop"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window, QStringLiteral("选取")));
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 2; }));
    const auto avatar = answers.last().value<QVRImageSelectResultPtr>();
    ASSERT_TRUE(avatar);
    EXPECT_EQ(avatar->image().width(), avatar->image().height()) << "a square crop";
    ScreenTestHelpers::settle();
    EXPECT_EQ(qobject_cast<MediaPickerScreen *>(ScreenTestHelpers::topScreen(window)->navigationController()), nullptr)
        << "the picker is gone";

    // A video from the album, converted by ffmpeg into "QVRVedioCache".
    auto video = std::make_shared<SelectVedioTool>();
    video->operate(main, {}, [&](const QVariant &result) { answers.append(result); });
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("相册中选取视频"), window));
    ASSERT_TRUE(waitUntil([&] {
        library = qobject_cast<MediaLibraryGridScreen *>(ScreenTestHelpers::topScreen(window));
        return library != nullptr;
    }));
    ASSERT_EQ(library->files().size(), 1);
    ASSERT_TRUE(waitUntil([&] {
        ScreenTestHelpers::settle();
        const auto labels = library->collectionView()->findChildren<QLabel *>();
        return std::any_of(labels.begin(), labels.end(),
                           [](QLabel *label) { return label->isVisible() && label->text().contains(QStringLiteral("0:04")); });
    })) << "the video shows its length";
    save(window, QStringLiteral("library-videos"));
    library->choose(0);
    ASSERT_TRUE(waitUntil([&] { return answers.size() == 3; }, 60000));
    const QVariantMap movie = answers.last().toMap();
    EXPECT_EQ(movie.value(QStringLiteral("QVRVedioSelectVedioDuration")).toLongLong(), 4);
    const QString moviePath = movie.value(QStringLiteral("QVRVedioSelectFilePath")).toString();
    EXPECT_TRUE(moviePath.contains(QStringLiteral("/QVRVedioCache/")));
    EXPECT_GT(QFileInfo(moviePath).size(), 0);

    QVRPhotoAlbum::setPath(QString());
    NetworkUtil::setStatusOverride({});
}

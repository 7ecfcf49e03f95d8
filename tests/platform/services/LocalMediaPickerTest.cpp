// The desktop picker: the library grid of the album folder answering a
// picture, a movie or a cancel, the square crop, and camera access.

#include "../ui/ScreenTestFixture.h"

#include "services/LocalMediaPicker.h"

#include "foundation/UserDefaults.h"
#include "ui/CollectionView.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

class LocalMediaPickerTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        QImage wide(300, 200, QImage::Format_RGB32);
        wide.fill(Qt::red);
        wide.save(album.filePath("wide.png"));
        QFile(album.filePath("clip.mp4")).open(QIODevice::WriteOnly);
        screen = new ViewController();
        host(screen);
        ScreenTestHelpers::settle();
    }
    MediaLibraryGridScreen *present(MediaPicker::Request request)
    {
        request.libraryFolder = album.path();
        LocalMediaPicker().present(screen, request, [this](const MediaPicker::Result &r, ViewController *p) {
            results.append(r);
            pickers.append(p);
        });
        ScreenTestHelpers::settle();
        auto *grid = qobject_cast<MediaLibraryGridScreen *>(topScreen());
        if (grid)
            grid->layoutIfNeeded();
        return grid;
    }

    QTemporaryDir album;
    ViewController *screen = nullptr;
    QList<MediaPicker::Result> results;
    QList<ViewController *> pickers;
};

TEST_F(LocalMediaPickerTest, LibraryGridAnswersTheChosenPictureOrMovieOnce)
{
    MediaLibraryGridScreen *grid = present({});
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->title(), QStringLiteral("照片"));
    ASSERT_EQ(grid->files().size(), 1);
    grid->choose(0);
    grid->choose(0);
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results.first().cancelled);
    EXPECT_EQ(results.first().originalImage.size(), QSize(300, 200));
    EXPECT_TRUE(results.first().editedImage.isNull());
    ASSERT_NE(pickers.first(), nullptr);
    EXPECT_NE(qobject_cast<MediaPickerScreen *>(pickers.first()), nullptr) << "left on screen for the receiver";
    pickers.first()->dismissViewController(false);
    ScreenTestHelpers::settle();

    MediaPicker::Request movies;
    movies.mediaType = MediaPicker::MediaType::Movie;
    grid = present(movies);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->title(), QStringLiteral("视频"));
    ASSERT_EQ(grid->files().size(), 1);
    grid->choose(0);
    ASSERT_EQ(results.size(), 2);
    EXPECT_EQ(QFileInfo(results.last().mediaPath).fileName(), QStringLiteral("clip.mp4"));
    pickers.last()->dismissViewController(false);
    ScreenTestHelpers::settle();

    present({});
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("取消")));
    ASSERT_EQ(results.size(), 3);
    EXPECT_TRUE(results.last().cancelled);
}

TEST_F(LocalMediaPickerTest, EditingCropsASquareThatFollowsMovesAndStaysInThePicture)
{
    MediaPicker::Request request;
    request.allowsEditing = true;
    MediaLibraryGridScreen *grid = present(request);
    ASSERT_NE(grid, nullptr);
    grid->choose(0);
    ScreenTestHelpers::settle();
    auto *crop = qobject_cast<MediaCropScreen *>(topScreen());
    ASSERT_NE(crop, nullptr);
    crop->layoutIfNeeded();
    const QImage centred = crop->croppedImage();
    EXPECT_EQ(centred.size(), QSize(200, 200));
    crop->moveBy(QPointF(-10000, 0));  // as far left as the picture goes
    crop->scaleBy(0.1);                 // never smaller than the square
    EXPECT_EQ(crop->croppedImage().size(), QSize(200, 200));
    crop->scaleBy(2.0);
    EXPECT_EQ(crop->croppedImage().size(), QSize(100, 100));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("选取")));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().editedImage.size(), QSize(100, 100));
    EXPECT_EQ(results.first().originalImage.size(), QSize(300, 200));
}

TEST(LocalMediaPicker, CameraAccessFollowsThePreference)
{
    LocalMediaPicker picker;
    auto &defaults = UserDefaults::standardUserDefaults();
    const QString key = MediaPicker::cameraAccessPreferenceKey();
    EXPECT_EQ(picker.cameraAuthorizationStatus(), MediaPicker::Authorization::Authorized);
    defaults.setString(key, QStringLiteral("denied"));
    EXPECT_EQ(picker.cameraAuthorizationStatus(), MediaPicker::Authorization::Denied);
    defaults.setString(key, QStringLiteral("restricted"));
    EXPECT_EQ(picker.cameraAuthorizationStatus(), MediaPicker::Authorization::Restricted);
    defaults.setString(key, QString());
    EXPECT_TRUE(picker.isSourceTypeAvailable(MediaPicker::SourceType::Camera));
}

}  // namespace

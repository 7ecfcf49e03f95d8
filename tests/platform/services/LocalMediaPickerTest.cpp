// The desktop picker: the library grid of the album folder answering a
// picture, a movie or a cancel, the square crop, and camera access.

#include "../ui/HandInput.h"
#include "TestSupport.h"
#include "../ui/ScreenTestFixture.h"

#include "services/LocalMediaPicker.h"

#include "foundation/UserDefaults.h"
#include "ui/CollectionView.h"

#include <QComboBox>
#include <QDialog>
#include <QStyleOptionComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QCameraDevice>
#include <QMediaDevices>
#include <QTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Each test gets a fresh folder with one picture and one movie, and a hosted screen to present
// from. Every answer adds one entry to results and one to pickers, so the last entries of both
// belong together.
class LocalMediaPickerTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        // Wider than high, so that a square crop differs from the whole picture: at most 200 by
        // 200 out of 300 by 200.
        QImage wide(300, 200, QImage::Format_RGB32);
        wide.fill(Qt::red);
        wide.save(album.filePath("wide.png"));
        // The movie has no content. The tests look only at its name, so an empty file will do.
        QFile(album.filePath("clip.mp4")).open(QIODevice::WriteOnly);
        screen = new ViewController();
        host(screen);
        ScreenTestHelpers::settle();
    }
    // Shows the picker over the album folder and returns its grid, or null if another screen came
    // up on top, such as the camera's. The request is taken by value because the folder is filled
    // in here.
    MediaLibraryGridScreen *present(MediaPicker::Request request)
    {
        request.libraryFolder = album.path();
        // The picker is a temporary and is gone after this statement, so the screens it shows must
        // work without it. The callback writes into the fixture, which outlives them.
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
    // The folder holds two files, but the default request lists only the picture.
    ASSERT_EQ(grid->files().size(), 1);
    grid->choose(0);
    // The second choice stands for a quick double tap and must not add a second result.
    grid->choose(0);
    ASSERT_EQ(results.size(), 1);
    EXPECT_FALSE(results.first().cancelled);
    EXPECT_EQ(results.first().originalImage.size(), QSize(300, 200));
    // No editing was asked for, so there is no edited picture.
    EXPECT_TRUE(results.first().editedImage.isNull());
    // The callback receives a picker that is still shown. Closing it is up to the receiver, which
    // the test does before it presents the next one.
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
    // The list is not cleared between the steps, so the counts go 1, 2, 3 through this test.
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
    // The largest square in a 300 by 200 picture has the side of its height, and the crop starts
    // with it.
    EXPECT_EQ(centred.size(), QSize(200, 200));
    // A move far past the edge stops there, so the square stays filled by the picture and keeps
    // its size.
    crop->moveBy(QPointF(-10000, 0));  // as far left as the picture goes
    crop->scaleBy(0.1);                 // never smaller than the square
    EXPECT_EQ(crop->croppedImage().size(), QSize(200, 200));
    // Doubling the picture under a fixed square halves what the square covers, from 200 to 100.
    // This also shows that the refused 0.1 left no trace: a kept factor of 0.1 would give another
    // size.
    crop->scaleBy(2.0);
    EXPECT_EQ(crop->croppedImage().size(), QSize(100, 100));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("选取")));
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first().editedImage.size(), QSize(100, 100));
    // The crop goes into editedImage alone; the original comes back whole.
    EXPECT_EQ(results.first().originalImage.size(), QSize(300, 200));
}

TEST_F(LocalMediaPickerTest, WithoutACameraTheChooserOpensInsideTheWindow)
{
    // The file chooser stands in for a camera, so there is nothing to test where a real one
    // exists.
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this computer has a camera";
    // A chooser of its own window would leave the test waiting for it: it
    // is closed after a while, and the test sees where it was.
    QStringList outside;
    QTimer watch;
    watch.setInterval(200);
    // A dialog that blocks runs its own event loop, and this timer keeps firing in it. It notes
    // the class of any visible window other than the test's and rejects dialogs, so the blocked
    // call returns and the test can report what it found.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->isVisible() && top != window.get()) {
                outside << QString::fromLatin1(top->metaObject()->className());
                if (auto *dialog = qobject_cast<QDialog *>(top))
                    dialog->reject();
            }
    });
    watch.start();
    struct Case {
        const char *name;
        MediaPicker::MediaType type;
        // An empty name means that the case presses cancel and types nothing.
        QString file;
        QString title;
        bool picked;
    };
    const Case cases[] = {
        {"拍照 takes a picture file", MediaPicker::MediaType::Image, QStringLiteral("wide.png"),
         QStringLiteral("相机 · 选择图片"), true},
        {"录像 takes a movie file", MediaPicker::MediaType::Movie, QStringLiteral("clip.mp4"),
         QStringLiteral("相机 · 选择视频"), true},
        {"取消 answers a cancel", MediaPicker::MediaType::Image, QString(), QStringLiteral("相机 · 选择图片"), false},
    };
    for (const Case &c : cases) {
        MediaPicker::Request request;
        request.sourceType = MediaPicker::SourceType::Camera;
        request.mediaType = c.type;
        request.libraryFolder = album.path();
        // Results pile up over the cases, so each one waits for exactly one more than it found.
        const qsizetype before = results.size();
        LocalMediaPicker().present(screen, request, [this](const MediaPicker::Result &r, ViewController *p) {
            results.append(r);
            pickers.append(p);
        });
        // Longer than the 200 ms of the watch timer, so the timer has had a chance to look for
        // outside windows before the list is checked.
        QTest::qWait(300);
        ScreenTestHelpers::settle();
        ASSERT_TRUE(outside.isEmpty()) << c.name << ": a window of its own: " << qPrintable(outside.join(", "));
        auto *chooser = window->findChild<QFileDialog *>(QStringLiteral("cameraFileChooser"));
        ASSERT_TRUE(chooser) << c.name;
        // A child widget and not a window of its own. The checks below add that it is visible and
        // lies fully within the test window.
        EXPECT_FALSE(chooser->isWindow()) << c.name;
        EXPECT_TRUE(chooser->isVisible()) << c.name;
        // The chooser's corner is first brought into the window's coordinates; its own position is
        // relative to its parent and could mislead.
        EXPECT_TRUE(window->rect().contains(QRect(chooser->mapTo(window.get(), QPoint(0, 0)), chooser->size())))
            << c.name;
        EXPECT_EQ(topScreen()->title(), c.title) << c.name;
        if (c.file.isEmpty()) {
            ASSERT_TRUE(ScreenTestHelpers::pressButton(chooser, QStringLiteral("取消"))) << c.name;
        } else {
            auto *name = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            ASSERT_TRUE(name) << c.name;
            HandInput::tap(name, name->rect().center());
            // The keys go to whichever widget has the focus after the tap, as they would from a
            // keyboard. Only the bare file name is typed, so it has to be looked up in the album
            // folder.
            QTest::keyClicks(QApplication::focusWidget(), c.file);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        }
        ASSERT_TRUE(waitUntil([&] { return results.size() == before + 1; })) << c.name;
        const MediaPicker::Result &r = results.last();
        EXPECT_EQ(!r.cancelled, c.picked) << c.name;
        if (c.picked && c.type == MediaPicker::MediaType::Image) {
            EXPECT_EQ(r.originalImage.size(), QSize(300, 200)) << c.name;
        }
        if (c.picked && c.type == MediaPicker::MediaType::Movie) {
            EXPECT_EQ(QFileInfo(r.mediaPath).fileName(), c.file) << c.name;
        }
        // The picker handed to the callback may be null, so it is checked before it is closed.
        if (pickers.last())
            pickers.last()->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
    // Looks once more, since a window could have opened after the check inside the last case.
    EXPECT_TRUE(outside.isEmpty()) << qPrintable(outside.join(", "));
}

TEST(LocalMediaPicker, CameraAccessFollowsThePreference)
{
    LocalMediaPicker picker;
    auto &defaults = UserDefaults::standardUserDefaults();
    const QString key = MediaPicker::cameraAccessPreferenceKey();
    // With nothing stored under the key, access counts as granted.
    EXPECT_EQ(picker.cameraAuthorizationStatus(), MediaPicker::Authorization::Authorized);
    defaults.setString(key, QStringLiteral("denied"));
    EXPECT_EQ(picker.cameraAuthorizationStatus(), MediaPicker::Authorization::Denied);
    defaults.setString(key, QStringLiteral("restricted"));
    EXPECT_EQ(picker.cameraAuthorizationStatus(), MediaPicker::Authorization::Restricted);
    // The defaults are shared by the whole process, so "restricted" must not stay behind for later
    // tests.
    defaults.setString(key, QString());
    EXPECT_TRUE(picker.isSourceTypeAvailable(MediaPicker::SourceType::Camera));
}

}  // namespace

// The in-window chooser at a phone's width: the type reads whole and the
// folder's path keeps its name.
TEST_F(LocalMediaPickerTest, TheChoosersTypeAndFolderReadWholeAtAPhonesWidth)
{
    if (!QMediaDevices::videoInputs().isEmpty())
        GTEST_SKIP() << "this computer has a camera";
    // The widths measured below mean something only at this window size, so the test stops if the
    // fixture changes it.
    ASSERT_EQ(window->size(), QSize(375, 667));
    ASSERT_TRUE(QDir(album.path()).mkpath(QStringLiteral("demo-member/PhotoAlbum")));
    // A nested folder makes the path long, so that the box has to cut it while its last part
    // should still be readable.
    const QString folder = album.filePath(QStringLiteral("demo-member/PhotoAlbum"));
    // Works out the text a combo box has room for: the style's edit field, less the icon and 4
    // pixels. A text that fits comes back unchanged; a longer one contains an ellipsis and no
    // longer equals the original.
    const auto shownText = [](QComboBox *combo, Qt::TextElideMode mode) {
        QStyleOptionComboBox option;
        // initFrom sets only the general widget state. The combo's own fields are set below
        // because the style may use them to lay out the edit field.
        option.initFrom(combo);
        option.editable = combo->isEditable();
        option.currentText = combo->currentText();
        option.iconSize = combo->iconSize();
        const QRect field = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
        return combo->fontMetrics().elidedText(combo->currentText(), mode, field.width() - combo->iconSize().width() - 4);
    };
    const struct {
        MediaPicker::MediaType type;
        QString kind;
    } cases[] = {{MediaPicker::MediaType::Image, QStringLiteral("图片")}, {MediaPicker::MediaType::Movie, QStringLiteral("视频")}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.kind.toStdString());
        MediaPicker::Request request;
        request.sourceType = MediaPicker::SourceType::Camera;
        request.mediaType = c.type;
        request.libraryFolder = folder;
        LocalMediaPicker().present(screen, request, [this](const MediaPicker::Result &r, ViewController *p) {
            results.append(r);
            pickers.append(p);
        });
        QTest::qWait(300);
        ScreenTestHelpers::settle();
        auto *chooser = window->findChild<QFileDialog *>(QStringLiteral("cameraFileChooser"));
        ASSERT_TRUE(chooser && chooser->isVisible());
        auto *type = chooser->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
        auto *place = chooser->findChild<QComboBox *>(QStringLiteral("lookInCombo"));
        ASSERT_TRUE(type && place);
        // Equal only if the type was not cut, since an ellipsis would change the text.
        EXPECT_EQ(shownText(type, Qt::ElideRight), c.kind);
        // What the folder box draws: its own text, or the chooser's cut in
        // the middle when nothing else draws it.
        place->repaint();
        // The property is read after the repaint, so it reflects what was drawn last. If nobody
        // has set it, the text is worked out with the cut in the middle, which keeps both ends.
        const QString path = place->property("shownText").isValid() ? place->property("shownText").toString()
                                                                      : shownText(place, Qt::ElideMiddle);
        EXPECT_TRUE(path.endsWith(QStringLiteral("/PhotoAlbum"))) << path.toStdString();
        ASSERT_TRUE(ScreenTestHelpers::pressButton(chooser, QStringLiteral("取消")));
        // results is emptied at the end of each round, so any entry here is the cancel of this
        // one. pickers is not emptied, but its last entry comes from the same callback.
        ASSERT_TRUE(waitUntil([&] { return !results.isEmpty(); }));
        results.clear();
        if (pickers.last())
            pickers.last()->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
}

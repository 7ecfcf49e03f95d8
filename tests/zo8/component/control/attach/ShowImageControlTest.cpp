/*
 * Follows the attachment grid from the JSON list it is given to the screens its cells open.
 * setImagesFileStr splits the entries by type, builds the cells and sizes the grid; a tap then
 * leads to the picture viewer, the movie player, the file list or the voice owner. The grid sits
 * on a screen in a shown window with a navigation stack, so the tests can look for opened screens
 * in the window by type or name. Setting an unchanged list keeps the cells, which matters for a
 * test that expects a reload.
 */
#include "AttachFakes.h"

#include "component/control/attach/QVRShowImageControl.h"

#include "Cache/QVRFileCache.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Image/CacheImageView.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/Voice/ZTVoicePlayCollectionViewCell.h"
#include "Profession/Voice/ZTVoicePlayDelete.h"
#include "Profession/Voice/ZTVoiceBubbleView.h"
#include "Core/Model/WorkProgressData.h"
#include "TestSupport.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRFewImageShowTool.h"

#include "foundation/AppFolders.h"
#include "ui/MoviePlayerViewController.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QFile>
#include <QTest>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

// Type 1 is a picture, 2 a voice, 3 a video and 4 a file. The kinds are mixed, so that splitting
// the list has to keep the order within a kind: p1, v1, p2 for the items and f1, f2 for the files.
const QString kList = QStringLiteral(
    R"([{"url":"p1","type":"1"},{"url":"v1","type":"3","preFileUrl":"still"},{"url":"f1.pdf","type":"4"},)"
    R"({"url":"s1.amr","type":"2","playTime":7},{"url":"f2.doc","type":"4"},{"url":"p2","type":"1"}])");

class ShowImageControlTest : public ::testing::Test {
protected:
    // The backend has to be chosen before the first player is made, hence once for the suite. One
    // already named in the environment is kept.
    static void SetUpTestSuite()
    {
        // The GStreamer backend crashes on the offscreen platform.
        if (qEnvironmentVariableIsEmpty("QT_MEDIA_BACKEND"))
            qputenv("QT_MEDIA_BACKEND", "ffmpeg");
        // The tests find these two screens by the names given here, one in the window and one on
        // the navigation stack.
        registerNamedScreens({"ExteriorShareRootViewController", "DownLoadViewController"});
    }
    void SetUp() override
    {
        screen = new BaseViewController();
        nav = new NavigationController(screen);
        window.setRootViewController(nav);
        window.resize(375, 667);
        window.show();
        grid = new QVRShowImageControl(screen);
        grid->controller = screen;
        grid->smallTag = 3;
        grid->bigTag = 1;
        grid->move(10, 10);
        grid->show();
        ScreenTestHelpers::settle();
    }

    // Null both for an index past the end, through value(), and for a cell of another kind,
    // through the cast, so callers can assert on the result.
    QVRShowImageCell *pictureCell(int i) const { return qobject_cast<QVRShowImageCell *>(grid->cells().value(i)); }

    // A video the file cache holds under `key`.
    static bool cacheVideo(const QString &key)
    {
        // The file must exist before storeFilePath records it under the key. Its content need not
        // be a movie, since the tests check which address the player is given and not what it
        // plays.
        const QString path = AppFolders::documentsSubfolder(QStringLiteral("QVRVedioCache")) + QLatin1Char('/') + key
                             + QStringLiteral(".mp4");
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return false;
        file.write("not really a movie");
        file.close();
        return QVRFileCache::shareCache().storeFilePath(path, key, key + QStringLiteral(".mp4"));
    }

    Window window;
    BaseViewController *screen = nullptr;
    NavigationController *nav = nullptr;
    QVRShowImageControl *grid = nullptr;
};

}  // namespace

TEST_F(ShowImageControlTest, SplitsTheListIntoItemsFilesAndTheFirstVoice)
{
    grid->setImagesFileStr(kList);
    EXPECT_EQ(grid->fileStr(), QVariant(kList));
    ASSERT_EQ(grid->files().size(), 3);
    EXPECT_EQ(grid->files()[1]->url, QStringLiteral("v1"));
    EXPECT_EQ(grid->attachments().size(), 2);
    EXPECT_EQ(grid->voiceDatas().size(), 1);
    // The keyword joins the addresses in list order, files and voices included, not just the ones
    // that get a cell of their own.
    EXPECT_EQ(grid->lastDisplayFilesKeyword(), QStringLiteral("p1,v1,f1.pdf,s1.amr,f2.doc,p2"));
    // Three items, one cell standing for both files, and one voice cell.
    ASSERT_EQ(grid->cells().size(), 5);
    EXPECT_TRUE(pictureCell(0));
    EXPECT_TRUE(qobject_cast<QVRShowVideoCell *>(grid->cells()[1]));
    ASSERT_TRUE(grid->attachmentCell());
    EXPECT_EQ(grid->attachmentCell()->count()->text(), QStringLiteral("2"));
    const auto *voice = qobject_cast<ZTVoicePlayCollectionViewCell *>(grid->voiceCell());
    ASSERT_TRUE(voice);
    EXPECT_EQ(voice->file().value(QStringLiteral("url")).toString(), QStringLiteral("s1.amr"));
    // Its own size from the list: three items, the files row and the voice row.
    EXPECT_EQ(grid->size(), QSize(3 * 82 + 10, 82 + 100));
    // Rows are 5 apart: the files cell starts at 82 + 5 = 87 and the voice at 87 + 50 + 5 = 142.
    // The voice spans the full width of 3 * 82 + 10 = 256.
    EXPECT_EQ(grid->cells()[3]->geometry(), QRect(0, 87, 60, 50));
    EXPECT_EQ(grid->cells()[4]->geometry(), QRect(0, 142, 3 * 82 + 10, 50));

    // A list of records goes straight in; an empty one empties the grid.
    QVRShowImageControl::FileList records;
    QVRShowImageControl::readFiles(kList, &records);
    grid->setImagesFileStr(QVariantList{QVariant::fromValue(records.first())});
    EXPECT_EQ(grid->files().size(), 1);
    // Text that is no JSON list counts as an empty one: the old cells go and the size falls to
    // zero.
    grid->setImagesFileStr(QStringLiteral("not a list"));
    EXPECT_TRUE(grid->cells().isEmpty());
    EXPECT_EQ(grid->size(), QSize(0, 0));
}

TEST_F(ShowImageControlTest, TheSameListKeepsItsCells)
{
    grid->setImagesFileStr(kList);
    const int reloads = grid->reloadCount();
    QVRShowImageCell *cell = pictureCell(0);
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->loadedAddress(), QStringLiteral("p1&th=3"));
    // Kept for comparison: the same operation afterwards means that the running load was neither
    // replaced nor restarted.
    const QVRImageLoadOperationPtr load = CacheImageView::currentImageLoad(cell->imageView());

    grid->setImagesFileStr(kList);
    EXPECT_EQ(grid->reloadCount(), reloads);
    EXPECT_EQ(pictureCell(0), cell);
    // The same address starts no second load.
    EXPECT_EQ(CacheImageView::currentImageLoad(cell->imageView()), load);

    // A cancelled cell is skipped by the shortcut and loads again when set.
    grid->cancelAllImageLoad();
    EXPECT_EQ(cell->url, nullptr);
    // The list is unchanged, so the grid does not touch its cells, and the cancelled one stays
    // without a record until configuration is called on it directly.
    grid->setImagesFileStr(kList);
    EXPECT_EQ(cell->url, nullptr);
    QVRShowImageControl::FileList records;
    QVRShowImageControl::readFiles(kList, &records);
    cell->configuration(records.first());
    EXPECT_EQ(cell->url, records.first());
    // The load may already be over at this point, so either a turning indicator or the absence of
    // a load is accepted.
    EXPECT_TRUE(cell->indicator()->isAnimating() || !CacheImageView::currentImageLoad(cell->imageView()));

    grid->setImagesFileStr(QStringLiteral(R"([{"url":"p9","type":"1"}])"));
    EXPECT_EQ(grid->reloadCount(), reloads + 1);
}

TEST_F(ShowImageControlTest, PictureTapOpensTheViewerAndForwardsTheShownPicture)
{
    grid->setImagesFileStr(kList);
    pictureCell(0)->tap();
    // The tap leaves the tool that shows the pictures on the screen as its controlTool, which is
    // how the test reaches the viewer.
    auto tool = std::dynamic_pointer_cast<QVRFewImageShowTool>(screen->controlTool());
    ASSERT_TRUE(tool);
    // The viewer and its callback are both waited for, since the calls below need the two of them.
    ASSERT_TRUE(waitUntil([&] { return tool->imageListController() && tool->imageListController()->callback; }));
    QVRLookImageViewController *viewer = tool->imageListController();
    // Pictures only, with the big size code.
    EXPECT_EQ(viewer->bigUrls, (QVariantList{QStringLiteral("p1&th=1"), QStringLiteral("p2&th=1")}));
    EXPECT_EQ(viewer->names, (QStringList{QStringLiteral("转发"), QStringLiteral("保存到手机")}));

    ASSERT_TRUE(viewer->callback);
    // Neither call may open the picker: the first is the save entry, and the second asks to
    // forward an address that belongs to no picture in the list.
    viewer->callback(QStringLiteral("p2&th=1"), QStringLiteral("保存到手机"));
    viewer->callback(QStringLiteral("unknown&th=1"), QStringLiteral("转发"));
    ScreenTestHelpers::settle();
    const QString picker = QStringLiteral("ExteriorShareRootViewController");
    EXPECT_EQ(window.findChild<ViewController *>(picker), nullptr);

    viewer->callback(QStringLiteral("p2&th=1"), QStringLiteral("转发"));
    ScreenTestHelpers::settle();
    ViewController *top = window.findChild<ViewController *>(picker);
    ASSERT_TRUE(top);
    const auto sent = top->property("sendTalkData").value<std::shared_ptr<PelmoFileModel>>();
    ASSERT_TRUE(sent);
    // The viewer reports p2&th=1, but what gets forwarded is the record from the list, whose
    // address has no size code.
    EXPECT_EQ(sent->url, QStringLiteral("p2"));
    EXPECT_EQ(top->property("controller").value<QObject *>(), screen);
}

TEST_F(ShowImageControlTest, VideoAndFileTaps)
{
    grid->setImagesFileStr(kList);
    // A video the file cache holds plays from there.
    ASSERT_TRUE(cacheVideo(QStringLiteral("v1")));
    // Pictures and videos share this base class, so the tap needs no cast to the video cell.
    static_cast<QVRBaseShowFileCell *>(grid->cells()[1])->tap();
    ScreenTestHelpers::settle();
    auto *player = window.findChild<MoviePlayerViewController *>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->contentURL(), QUrl::fromLocalFile(QVRFileCache::shareCache().filePathForKey(QStringLiteral("v1"))));
    // Escape (the back key) leaves the player as its 完成 does.
    QTest::keyClick(player, Qt::Key_Escape);
    ScreenTestHelpers::settle();
    // The player must be gone before the next step, which takes a player in the window as a
    // failure.
    ASSERT_TRUE(waitUntil([&] { return window.findChild<MoviePlayerViewController *>() == nullptr; }));
    // The cache is shared beyond this test, so the entry is taken out again.
    QVRFileCache::shareCache().unStoreDataForKey(QStringLiteral("v1"));

    // No address comes back for a key the lookup can't send: a toast, no player.
    grid->setImagesFileStr(QStringLiteral(R"([{"url":"a&b&c","type":"3"}])"));
    static_cast<QVRBaseShowFileCell *>(grid->cells()[0])->tap();
    ASSERT_TRUE(waitUntil([&] { return !ProgressHUD::allHUDsForView(screen).isEmpty(); }));
    EXPECT_EQ(window.findChild<MoviePlayerViewController *>(), nullptr);

    // The files cell opens the file list with every file.
    grid->setImagesFileStr(kList);
    // One cell stands for both files, so its tap hands over the whole file list and not a single
    // record.
    grid->attachmentCell()->tap();
    ScreenTestHelpers::settle();
    ViewController *top = nav->topViewController();
    ASSERT_EQ(top->objectName(), QStringLiteral("DownLoadViewController"));
    EXPECT_EQ(top->property("files").toList().size(), 2);
}

// A video's address that comes after the user left its screen (back, or a
// screen pushed over it) opens no player there: the window refused it with a
// warning, which a random-input run met.
TEST_F(ShowImageControlTest, AVideoWhoseScreenIsLeftOpensNoPlayer)
{
    ASSERT_TRUE(cacheVideo(QStringLiteral("v9")));
    // playVideo is static and takes the record and the screen, so no list has to be set on the
    // grid here.
    auto video = std::make_shared<PelmoFileModel>();
    video->url = QStringLiteral("v9");
    video->type = QStringLiteral("3");

    nav->pushViewController(new BaseViewController(), false);
    ScreenTestHelpers::settle();
    // Makes sure that the pushed screen really covers this one; otherwise the check for no player
    // would test nothing.
    ASSERT_FALSE(screen->isVisible());
    QVRShowImageControl::playVideo(video, screen);
    ScreenTestHelpers::settle();
    EXPECT_EQ(window.findChild<MoviePlayerViewController *>(), nullptr);
    // The navigation controller is still the window's top one, so nothing was presented over it
    // either.
    EXPECT_EQ(window.topViewController(), nav);
    // Back on it, the same video plays.
    ASSERT_TRUE(ScreenTestHelpers::pressBack(nav));
    ScreenTestHelpers::settle();
    // The same call with the same record now succeeds, which shows that the screen's visibility
    // made the difference and not the cached file.
    QVRShowImageControl::playVideo(video, screen);
    ScreenTestHelpers::settle();
    EXPECT_NE(window.findChild<MoviePlayerViewController *>(), nullptr);
    QVRFileCache::shareCache().unStoreDataForKey(QStringLiteral("v9"));
}

namespace {

// Stands for the object that plays voices. It reports ready at once, so the playing state can be
// checked without real sound, and it counts starts but not stops or mode changes.
class VoiceOwner : public QObject, public ZTVoicePlayDelete {
public:
    void voicePlayViewPalySoundAction(QWidget *, const std::shared_ptr<WorkProgressData> &, ReadyCallback ready) override
    {
        ++plays;
        if (ready)
            ready(true);
    }
    void voicePlayViewStopPalySoundAction(QWidget *, const std::shared_ptr<WorkProgressData> &) override {}
    void voicePlayViewPlayModeChange(QWidget *, const std::shared_ptr<WorkProgressData> &) override {}
    int plays = 0;
};

}  // namespace

TEST_F(ShowImageControlTest, VoiceBubbleFitsItsCellAndATapPlays)
{
    const QString voiceOnly = QStringLiteral(R"([{"url":"s1.amr","type":"2","playTime":6}])");
    VoiceOwner owner;
    auto entry = std::make_shared<WorkProgressData>();
    entry->files = voiceOnly;
    // The length also decides the bubble's width: in whole numbers 4 * 6 + 50 - 36 / 30 is 24 + 50
    // - 1 = 73, which applies once the cell is at least 73 + 53 = 126 wide.
    entry->playTime = 6;
    // The record and the owner go in before the list, so they are in place when setImagesFileStr
    // builds the voice cell.
    grid->data = entry;
    grid->voiceController = &owner;
    grid->setImagesFileStr(voiceOnly);
    ScreenTestHelpers::settle();
    auto *voice = qobject_cast<ZTVoicePlayCollectionViewCell *>(grid->voiceCell());
    ASSERT_TRUE(voice);
    // 6 seconds: 4 * 6 + 50 - 36 / 30, as long as the cell leaves room for the length.
    EXPECT_EQ(voice->backView()->width(), qMin(73, voice->width() - 53)) << voice->width();
    const QPoint centre = voice->backView()->rect().center();
    // The click goes to the window at the bubble's mapped position instead of to the bubble
    // itself, so it also fails if another widget lies over the bubble or the cell does not pass it
    // on.
    QTest::mouseClick(window.windowHandle(), Qt::LeftButton, {},
                      voice->backView()->mapTo(&window, centre));
    ScreenTestHelpers::settle();
    EXPECT_EQ(owner.plays, 1);
    // The owner does not touch the record, so the new status and the moving icon come from the
    // voice cell's side of the exchange.
    EXPECT_EQ(entry->soundStatu, 2);
    EXPECT_TRUE(voice->isIconAnimating());
}

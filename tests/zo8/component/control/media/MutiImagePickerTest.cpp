// The album picker through its tool: the maximum the tool sets, the album
// list, ticking in the grid and in the review, the results built from the
// ticked photos, and every way out.

#include "../../../ChosenFontSizeFixture.h"
#include "../../../../platform/ui/HandInput.h"
#include "../../../../platform/ui/ScreenTestFixture.h"

#include "MediaFakes.h"
#include "TestSupport.h"

#include "component/control/media/QVRMutiImagePickerAssetViewController.h"
#include "component/control/media/QVRMutiImagePickerViewController.h"
#include "component/control/media/QVRMutiImageReviewController.h"
#include "component/control/media/QVRMutiImageSelectTool.h"

#include "Cache/QVRFileCache.h"
#include "Foundation/QVRViewControllerToolOwnerDelegate.h"
#include "UIKit/PagePhotosView.h"
#include "UIKit/QVRBaseSelectImageToolMutableDictionary.h"
#include "UIKit/QVRMutiImagePickerAssetCell.h"
#include "UIKit/QVRMutiImagePickerGroupCell.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/NavigationBar.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include "services/ThumbnailStore.h"

#include <QDateTime>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QTest>
#include <QThreadPool>

#include <algorithm>

namespace {

using Options = QVRBaseSelectImageToolMutableDictionary;

// The fixture hosts a plain screen, runs the select tool on it and hands the tests the picker that
// appears. A test fills the album folder first, opens the picker, selects an album row to reach
// the grid, ticks photos there and reads the answer the tool's callback leaves in the shared
// answers. The order matters, because the list, the grid and its cells are looked up in whatever
// controller is on top at that moment. Later fixtures in the file build on it for the review and
// for taps sent through the window.
class MutiImagePickerTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        screen = new BaseViewController();
        host(screen);
        // The screen must be up and laid out before a tool presents anything on it. Tests later
        // compare the top screen with this one to prove that the picker has gone.
        ScreenTestHelpers::settle();
    }

    // Starts the tool and waits for its picker.
    QVRMutiImagePickerViewController *open(QVRBaseTool::InitCallback init)
    {
        // The fixture replaces its tool on each opening, so a test may call this several times.
        // Held as a shared pointer, the tool lives at least until the next opening or an explicit
        // reset.
        tool = std::make_shared<QVRMutiImageSelectTool>();
        tool->operate(screen, std::move(init), answers.callback());
        QVRMutiImagePickerViewController *picker = nullptr;
        // The picker is found through the navigation controller of whatever screen is on top. A
        // picker still up from an earlier round would match at once, so the loops close theirs
        // before they open another. The outcome of the wait is not returned: a timeout shows as a
        // null picker, which callers have to check.
        waitUntil([&] {
            picker = qobject_cast<QVRMutiImagePickerViewController *>(topScreen() ? topScreen()->navigationController()
                                                                                  : nullptr);
            return picker != nullptr;
        });
        return picker;
    }
    // Opens the album at that row of the list.
    QVRMutiImagePickerAssetViewController *openAlbum(QVRMutiImagePickerViewController *picker, int row = 0)
    {
        QVRMutiImagePickerGroupViewController *list = picker->rootViewController();
        // The row is chosen by calling the list's own handler, so no touch, scrolling or row
        // position plays a part. Tests about real taps go through the window instead.
        list->didSelectRow(list->tableView(), IndexPath{0, row});
        ScreenTestHelpers::settle();
        // The cast gives null when the top controller is not a grid, for example when the row
        // opened nothing. The layout is forced only for a real grid, because the tests read cells
        // and geometry straight after.
        auto *grid = qobject_cast<QVRMutiImagePickerAssetViewController *>(picker->topViewController());
        if (grid)
            grid->layoutIfNeeded();
        return grid;
    }
    // Taps the tick of the photo at that index of the grid.
    static bool tapTick(QVRMutiImagePickerAssetViewController *grid, int index)
    {
        // The item is scrolled into view first because the cell lookup can come back empty for an
        // item that has no cell on screen. Callers therefore may tick any index without minding
        // where the grid stands.
        grid->collectionView()->scrollToItem(IndexPath{0, index});
        ScreenTestHelpers::settle();
        auto *cell = qobject_cast<QVRMutiImagePickerAssetCell *>(grid->collectionView()->cellForItem(IndexPath{0, index}));
        if (!cell)
            return false;
        cell->selectThumbnail()->click();
        // True means that the tick button was found and clicked, not that the photo got ticked. A
        // click refused by the maximum still returns true, so a test of the limit has to look at
        // the selection itself.
        return true;
    }
    static QStringList names(const QList<QVRALAssetPtr> &assets)
    {
        QStringList list;
        for (const QVRALAssetPtr &asset : assets)
            list << QFileInfo(asset->asset()).fileName();
        return list;
    }
    // Waits for exactly one answer and unpacks it. If none came, value(0) yields an invalid
    // variant and the list is empty, the same as after a cancel, so callers check the size before
    // they index into it. A test that opens the picker several times must clear the old answers,
    // or the count of one no longer stands for its own round.
    QList<QVRImageSelectResultPtr> resultsWhenDone()
    {
        waitUntil([&] { return answers.calls() == 1; });
        return answers.results.value(0).value<QList<QVRImageSelectResultPtr>>();
    }

    FixtureAlbum album;
    BaseViewController *screen = nullptr;
    std::shared_ptr<QVRMutiImageSelectTool> tool;
    Answers answers;
};

TEST_F(MutiImagePickerTest, TheToolSetsTheMaximumAndTheFullResolutionStart)
{
    album.add(QStringLiteral("a.png"));
    struct Case {
        const char *name;
        QVRBaseTool::InitCallback init;
        qint64 maximum;
        bool full;
    };
    // A missing callback and a callback that leaves the map alone are different cases: the first
    // gives 9, the second 5. A stored 0 stays 0 and does not fall back to 5. The last case sets
    // another option bit and shows that it does not switch full resolution on.
    const QList<Case> cases = {
        {"no init callback", {}, 9, false},
        {"no key", [](QVariantMap &) {}, 5, false},
        {"limited, keep", [](QVariantMap &o) {
             QVRMutiImageSelectTool::setMutiSelectMaxCount(o, 2);
             Options::setSelectImageOption(o, Options::FullResolution);
         }, 2, true},
        {"none", [](QVariantMap &o) { o.insert(QStringLiteral("QVRMutiSelectMaxCount"), 0); }, 0, false},
        {"crop bit only", [](QVariantMap &o) { Options::setSelectImageOption(o, Options::AllowsEditing); }, 5, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The wait below looks for one answer, so the answer of the round before has to go first.
        answers.results.clear();
        QVRMutiImagePickerViewController *picker = open(c.init);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->maxSelectCount(), c.maximum);
        EXPECT_EQ(picker->isDefultFullResolution(), c.full);
        // The flag is followed down the whole chain: from the picker to the album list, then
        // through the grid to the photo itself. A break at one link would leave the photos at the
        // default although the picker looks right.
        EXPECT_EQ(picker->rootViewController()->isDefultFullResolution(), c.full);
        QVRMutiImagePickerAssetViewController *grid = openAlbum(picker);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->assets().first()->isFullResolution(), c.full);
        grid->cancelAction();
        ASSERT_TRUE(waitUntil([&] { return answers.calls() == 1; }));
        // A cancel is reported as an invalid variant, which is how a receiver tells it from a
        // delivered list.
        EXPECT_FALSE(answers.results.first().isValid()) << "cancel from the grid";
        ScreenTestHelpers::settle();
        // With the hosted screen on top again, the next round cannot mistake this picker for its
        // own.
        EXPECT_EQ(topScreen(), screen);
    }
}

TEST_F(MutiImagePickerTest, AlbumListShowsTheLastReportedAlbumOnTopAndCancels)
{
    album.add(QStringLiteral("root.png"));
    album.add(QStringLiteral("a1.png"), 64, 48, Qt::red, QStringLiteral("Alpha"));
    album.add(QStringLiteral("b1.png"), 64, 48, Qt::blue, QStringLiteral("Beta"));
    album.add(QStringLiteral("b2.png"), 64, 48, Qt::blue, QStringLiteral("Beta"));
    QDir(album.path()).mkdir(QStringLiteral("Empty"));  // holds nothing: no album
    QVRMutiImagePickerViewController *picker = open({});
    ASSERT_NE(picker, nullptr);
    QVRMutiImagePickerGroupViewController *list = picker->rootViewController();
    EXPECT_EQ(list->title(), QStringLiteral("照片"));
    QStringList shown;
    // The list runs opposite to the order of reporting. With Alpha, Beta and the folder itself
    // reported in turn, the folder stands at row 0, Beta at row 1 and Alpha at row 2. The opening
    // of row 1 below relies on this.
    for (const QString &group : list->groups())
        shown << QFileInfo(group).fileName();
    // Reported: Alpha, Beta, then the album folder itself.
    EXPECT_EQ(shown, (QStringList{QFileInfo(album.path()).fileName(), "Beta", "Alpha"}));
    EXPECT_EQ(list->heightForRow(list->tableView(), IndexPath{0, 1}), 80);
    EXPECT_TRUE(picker->noticeLabels().isEmpty());

    QVRMutiImagePickerAssetViewController *grid = openAlbum(picker, 1);
    ASSERT_NE(grid, nullptr);
    // The title is the folder's name followed by the ticked count and the number of photos, here
    // none of two.
    EXPECT_EQ(grid->title(), QStringLiteral("Beta(0/2)"));
    // Going back from the grid returns to the list and must not count as an answer. The wait for
    // exactly one call after the list's cancel would fail if it did.
    ASSERT_TRUE(ScreenTestHelpers::pressBack(picker));
    ScreenTestHelpers::settle();
    EXPECT_EQ(picker->topViewController(), list);

    list->cancelAction();
    ASSERT_TRUE(waitUntil([&] { return answers.calls() == 1; }));
    EXPECT_FALSE(answers.results.first().isValid());
}

// The tool that opened the picker went while it was open (its screen
// operated another tool, a second tap on the source did): the picker's 取消
// still closes it, from the album list and from a grid.
TEST_F(MutiImagePickerTest, CancelClosesThePickerWhoseToolIsGone)
{
    album.add(QStringLiteral("a1.png"), 64, 48, Qt::red, QStringLiteral("Alpha"));
    // The screen is reached through its tool owner interface by a dynamic cast, since that is
    // where its hold on the tool can be dropped.
    auto *owner = dynamic_cast<QVRViewControllerToolOwnerDelegate *>(screen);
    ASSERT_NE(owner, nullptr);
    for (const bool inGrid : {false, true}) {
        // A guarded pointer is needed because closing may delete the picker. It then reads as
        // null, whereas a plain pointer would dangle in the wait at the end of the round.
        QPointer<QVRMutiImagePickerViewController> picker = open({});
        ASSERT_NE(picker, nullptr);
        if (inGrid) {
            ASSERT_NE(openAlbum(picker, 0), nullptr);
        }
        owner->setControlTool(nullptr);
        // Two holders are let go, the screen and the fixture. The weak pointer, taken before the
        // reset, proves that nothing else keeps the tool alive, so the click that follows really
        // meets a picker without its tool.
        std::weak_ptr<QVRMutiImageSelectTool> gone = tool;
        tool.reset();
        ASSERT_TRUE(gone.expired());
        QWidget *cancel = picker->navigationBar()->rightItemWidgets().value(0);
        ASSERT_NE(cancel, nullptr);
        // The picker has come up to the top of the window.
        ASSERT_TRUE(waitUntil([&] { return cancel->isVisible() && cancel->mapTo(window.get(), QPoint()).y() < 44; }));
        // The click goes to the native window at the button's mapped position, so it takes the
        // same route as a user's. That is why the wait above matters: while the picker is still
        // rising, the mapped point would be somewhere else.
        QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, cancel->mapTo(window.get(), cancel->rect().center()));
        // Either outcome counts as closed: the picker deleted, or still there but hidden. No
        // answer is awaited, because the tool that would pass it on is gone.
        ASSERT_TRUE(waitUntil([&] { return !picker || !picker->isVisible(); })) << (inGrid ? "grid" : "album list");
        EXPECT_EQ(topScreen(), screen);
        ScreenTestHelpers::settle();
    }
}

TEST_F(MutiImagePickerTest, UnreadableAlbumShowsTheNoticeAndNoAlbums)
{
    QTemporaryDir elsewhere;
    const QString notAFolder = elsewhere.filePath(QStringLiteral("album"));
    // Opening for writing creates the file, and the temporary object closes it at the end of the
    // statement. The album path then names something that exists but cannot be listed as a folder.
    QFile(notAFolder).open(QIODevice::WriteOnly);
    QVRPhotoAlbum::setPath(notAFolder);
    QVRMutiImagePickerViewController *picker = open({});
    ASSERT_NE(picker, nullptr);
    // The count is asserted before the labels are fetched by index, since reading past the end of
    // the list would end the whole test run. The casts below take the notices to be QLabels
    // without a check.
    ASSERT_EQ(picker->noticeLabels().size(), 2);
    EXPECT_EQ(static_cast<QLabel *>(picker->noticeLabels().at(0))->text(),
              QStringLiteral("此应用程序没有权限来访问你的照片或视频。"));
    EXPECT_EQ(static_cast<QLabel *>(picker->noticeLabels().at(1))->text(), QStringLiteral("你可以在“隐私设置”中启用访问"));
    EXPECT_TRUE(picker->rootViewController()->groups().isEmpty());
}

TEST_F(MutiImagePickerTest, TheBottomKeysShowTheirWholeTitlesAtEveryFontSize)
{
    album.add(QStringLiteral("A.png"), 64, 48, Qt::red);
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // The size is chosen before the picker is made, so its screens are built with it, and the
        // object lives until the end of the round.
        ChosenFontSize chosen(c.size);
        QVRMutiImagePickerViewController *picker = open({});
        ASSERT_NE(picker, nullptr);
        QVRMutiImagePickerAssetViewController *grid = openAlbum(picker);
        ASSERT_NE(grid, nullptr);
        // A tick brings the bar into its fullest state: both keys are enabled and the count is
        // shown, so the three have to share the width.
        ASSERT_TRUE(tapTick(grid, 0));
        ScreenTestHelpers::settle();
        for (const Button *key : {grid->btnReview(), grid->btnComplete()}) {
            SCOPED_TRACE(key->currentTitle().toStdString());
            // The title as drawn is compared with the title as set. They differ when the key is
            // too narrow and the text gets cut.
            EXPECT_EQ(key->shownTitle(), key->currentTitle());
        }
        // Exact geometry is pinned at size 16 alone; other sizes just have to fit. The done key
        // starts 60 from the right edge and is 52 wide, so on a grid 375 wide it runs from 315 up
        // to 367 and leaves a margin of 8.
        if (c.size == 16) {
            EXPECT_EQ(grid->btnReview()->width(), 60);
            EXPECT_EQ(grid->btnComplete()->geometry(), QRect(grid->width() - 60, 0, 52, grid->btnComplete()->height()));
        }
        // Read from left to right, these three checks say that review key, count and done key do
        // not run into each other or off the grid. QRect::right() is the last column inside the
        // rectangle, so two neighbours that just touch give a value one below the next x.
        EXPECT_LE(grid->btnReview()->geometry().right(), grid->labelCount()->x());
        EXPECT_LE(grid->labelCount()->geometry().right(), grid->btnComplete()->x());
        EXPECT_LE(grid->btnComplete()->geometry().right(), grid->width());
        // The picker is closed from the screen below and not through a cancel, so there is no
        // answer to wait for or to clear between the rounds.
        screen->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
}

// An album's row: its name and count take the chosen size and show whole
// in the 80-point row; 15 points at the standard size.
TEST_F(MutiImagePickerTest, AlbumRowsTakeTheChosenSizeAndShowWhole)
{
    album.add(QStringLiteral("a1.png"), 64, 48, Qt::red, QStringLiteral("旅行照片"));
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        QVRMutiImagePickerViewController *picker = open({});
        ASSERT_NE(picker, nullptr);
        QVRMutiImagePickerGroupViewController *list = picker->rootViewController();
        ScreenTestHelpers::settle();
        const auto rows = list->tableView()->visibleCells();
        ASSERT_FALSE(rows.isEmpty());
        for (TableViewCell *cell : rows) {
            auto *row = qobject_cast<QVRMutiImagePickerGroupCell *>(cell);
            ASSERT_NE(row, nullptr);
            // A name too long for the row shows cut with an ellipsis.
            const Label *name = row->labelName();
            // The label's own text() gives the full name, while the base class call gives what is
            // really displayed. Comparing the two tells a whole name from one cut to fit.
            const QString shown = name->QLabel::text();
            EXPECT_TRUE(shown == name->text() || shown.endsWith(QChar(0x2026))) << shown.toStdString();
            for (const QLabel *label : std::initializer_list<const QLabel *>{name, row->labelCount()}) {
                SCOPED_TRACE(label->text().toStdString());
                // Name and count are both held to 15 points scaled by the chosen size. Measuring
                // the displayed text, not the full name, lets a name with an ellipsis pass as long
                // as what is drawn fits its label.
                EXPECT_EQ(label->font().pixelSize(), ChosenFontScale::rounded(15));
                EXPECT_GE(label->width(), UIStyle::textWidth(label->font(), label->QLabel::text()));
                EXPECT_GE(label->height(), QFontMetrics(label->font()).height());
            }
            EXPECT_LE(row->labelName()->geometry().right(), row->labelCount()->x());
        }
        // The row height stays fixed at 80 whatever the size, which is why the label heights are
        // checked above: larger text has to fit into the same row.
        EXPECT_EQ(list->heightForRow(list->tableView(), IndexPath{0, 0}), 80);
        screen->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(MutiImagePickerTest, DoneDeliversThePhotosInTheOrderOfTicking)
{
    album.add(QStringLiteral("A.png"), 64, 48, Qt::red);
    album.add(QStringLiteral("B.png"), 48, 64, Qt::green);
    album.add(QStringLiteral("C.png"), 30, 30, Qt::blue);
    // A maximum of 0 means no limit: three photos get ticked below without an alert. The value is
    // stored under the key directly here, while other tests go through the tool's setter.
    QVRMutiImagePickerViewController *picker = open([](QVariantMap &o) { o.insert(QStringLiteral("QVRMutiSelectMaxCount"), 0); });
    QVRMutiImagePickerAssetViewController *grid = openAlbum(picker);
    ASSERT_NE(grid, nullptr);
    // With nothing ticked both keys are off and the count is hidden. isVisibleTo asks about the
    // label relative to the grid, so the answer does not depend on whether the window itself is
    // showing.
    EXPECT_FALSE(grid->btnComplete()->isEnabled());
    EXPECT_FALSE(grid->btnReview()->isEnabled());
    EXPECT_FALSE(grid->labelCount()->isVisibleTo(grid));
    EXPECT_EQ(grid->collectionView()->rectForItem(IndexPath{0, 0}).size(),
              QVRMutiImagePickerAssetViewController::itemSizeForScreenWidth(window->width()));

    // The selection grows as C, then C A, then C A B, shrinks to C B, and ends as C B A. A photo
    // ticked again goes to the end and does not get its old place back.
    for (int index : {2, 0, 1, 0, 0})  // C, A, B, untick A, tick A
        ASSERT_TRUE(tapTick(grid, index));
    EXPECT_EQ(names(grid->selectAssets()), (QStringList{"C.png", "B.png", "A.png"}));
    EXPECT_EQ(grid->title(), QStringLiteral("%1(3/3)").arg(QFileInfo(album.path()).fileName()));
    EXPECT_TRUE(grid->btnComplete()->isEnabled());
    EXPECT_TRUE(grid->labelCount()->isVisibleTo(grid));
    EXPECT_EQ(grid->labelCount()->text(), QStringLiteral("3"));

    grid->completeAction();
    const QList<QVRImageSelectResultPtr> results = resultsWhenDone();
    ASSERT_EQ(results.size(), 3);
    QStringList files;
    for (const auto &r : results) {
        files << r->filename();
        EXPECT_FALSE(r->image().isNull());
        // Photos ticked without full resolution come with a plain image and no cache key. An empty
        // key is what tells this form from the full-resolution one.
        EXPECT_TRUE(r->imageCacheKey().isEmpty());
    }
    EXPECT_EQ(files, (QStringList{"C.png", "B.png", "A.png"}));
    // B was made 48 by 64 and arrives in that size, so a small picture is neither scaled nor
    // turned on its way.
    EXPECT_EQ(results.at(1)->image().size(), QSize(48, 64));
    EXPECT_EQ(topScreen(), screen) << "the picker is gone before the answer";
}

TEST_F(MutiImagePickerTest, TheMaximumRefusesOneMoreTickWithItsAlert)
{
    album.add(QStringLiteral("A.png"));
    album.add(QStringLiteral("B.png"));
    QVRMutiImagePickerViewController *picker = open([](QVariantMap &o) { QVRMutiImageSelectTool::setMutiSelectMaxCount(o, 1); });
    QVRMutiImagePickerAssetViewController *grid = openAlbum(picker);
    ASSERT_TRUE(tapTick(grid, 0));
    // This click is expected to be refused, yet the helper returns true because the button was
    // there to click.
    ASSERT_TRUE(tapTick(grid, 1));
    ScreenTestHelpers::settle();
    AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("你最多能选择1张图片"));
    EXPECT_EQ(names(grid->selectAssets()), QStringList{"A.png"});
    // The refusal is checked in three places: the list of ticked photos, the photo's own flag and
    // the button in the cell. A button that flipped itself on the click would otherwise show a
    // tick that the selection does not hold.
    EXPECT_FALSE(grid->assets().at(1)->selected());
    auto *cell = qobject_cast<QVRMutiImagePickerAssetCell *>(grid->collectionView()->cellForItem(IndexPath{0, 1}));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->selectThumbnail()->isSelected());
}

TEST_F(MutiImagePickerTest, FullResolutionPhotosCarryTheBigPictureAndTheUntouchedFile)
{
    const QString big = album.add(QStringLiteral("big.jpg"), 3000, 2000, Qt::darkCyan);
    album.add(QStringLiteral("small.png"), 100, 80, Qt::yellow);
    QVRMutiImagePickerViewController *picker = open([](QVariantMap &o) { Options::setSelectImageOption(o, 1); });
    QVRMutiImagePickerAssetViewController *grid = openAlbum(picker);
    ASSERT_TRUE(tapTick(grid, 1));  // small.png
    ASSERT_TRUE(tapTick(grid, 0));  // big.jpg
    // Full resolution belongs to the single photo and is read when the results are built, not when
    // the photo is ticked. Switching it off after the tick therefore still changes what small.png
    // delivers, while big.jpg keeps the start value.
    grid->assets().at(1)->setIsFullResolution(false);  // switched off in the review
    grid->completeAction();
    const QList<QVRImageSelectResultPtr> results = resultsWhenDone();
    ASSERT_EQ(results.size(), 2);
    const auto &smallOne = results.at(0);
    EXPECT_EQ(smallOne->filename(), QStringLiteral("small.png"));
    EXPECT_FALSE(smallOne->image().isNull());
    EXPECT_TRUE(smallOne->imageCacheKey().isEmpty());

    const auto &bigOne = results.at(1);
    EXPECT_EQ(bigOne->filename(), QStringLiteral("big.jpg"));
    // A full-resolution result leaves the plain image null and fills the big picture, the
    // thumbnail and the cache key instead. Code that receives results has to look at the right one
    // of the two forms.
    EXPECT_TRUE(bigOne->image().isNull());
    // The 3000 by 2000 original comes back halved on both sides, so its 3 to 2 shape is kept.
    EXPECT_EQ(bigOne->bigImage().size(), QSize(1500, 1000)) << "full decode, then the size limiter";
    EXPECT_EQ(bigOne->thumbnailImage().size(), QSize(1500, 1000));
    ASSERT_FALSE(bigOne->imageCacheKey().isEmpty());
    QFile original(big);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    // The cache holds the file byte for byte. Comparing raw data and not pictures would reveal a
    // file that had been decoded and saved again, even one that looks the same.
    EXPECT_EQ(QVRFileCache::shareCache().getDataFromDisk(bigOne->imageCacheKey()), original.readAll());
}

TEST_F(MutiImagePickerTest, PhotosDeletedOrBrokenWhileTheGridIsOpenAreLeftOutAndTheOthersComeBack)
{
    album.add(QStringLiteral("A.png"));
    const QString gone = album.add(QStringLiteral("B.png"));
    const QString broken = album.add(QStringLiteral("C.jpg"));
    album.add(QStringLiteral("D.png"));
    QVRMutiImagePickerViewController *picker = open([](QVariantMap &o) { QVRMutiImageSelectTool::setMutiSelectMaxCount(o, 0); });
    QVRMutiImagePickerAssetViewController *grid = openAlbum(picker);
    ASSERT_NE(grid, nullptr);
    for (int index : {0, 1, 2, 3})
        ASSERT_TRUE(tapTick(grid, index));
    // The flags spread the damage over both ways of loading. B is missing and goes the plain way,
    // C is broken and goes the full-resolution way, and A and D are the intact photo of each.
    grid->assets().at(2)->setIsFullResolution(true);
    grid->assets().at(3)->setIsFullResolution(true);
    // The files are spoiled only after the ticks, so the grid still holds all four photos as
    // selected and finds out when it builds the results.
    ASSERT_TRUE(QFile::remove(gone));
    {
        // The inner block closes the file, which writes the buffered bytes out before the done key
        // is pressed. The file then exists and has content but does not decode, a different
        // failure from the missing B.
        QFile cut(broken);
        ASSERT_TRUE(cut.open(QIODevice::WriteOnly | QIODevice::Truncate));
        cut.write("\xff\xd8 not a picture any more");
    }
    ScreenTestHelpers::click(grid->btnComplete());
    const QList<QVRImageSelectResultPtr> results = resultsWhenDone();
    QStringList files;
    for (const auto &r : results) {
        files << r->filename();
        EXPECT_FALSE(r->thumbnailImage().isNull()) << r->filename().toStdString();
    }
    // Failed photos are dropped without a gap or an empty entry, and the rest keep their order.
    // Results may thus be fewer than the ticks, and a position in one list need not match the
    // other.
    EXPECT_EQ(files, (QStringList{"A.png", "D.png"}));
    ASSERT_EQ(results.size(), 2);
    EXPECT_FALSE(results.at(0)->image().isNull());
    EXPECT_FALSE(results.at(1)->bigImage().isNull());
    EXPECT_FALSE(results.at(1)->imageCacheKey().isEmpty());
}

// The picture each cell of the grid shows, once every cell in view has one.
QList<QImage> shownThumbnails(QVRMutiImagePickerAssetViewController *grid)
{
    QList<QVRMutiImagePickerAssetCell *> cells;
    for (CollectionViewCell *cell : grid->collectionView()->visibleCells())
        cells << qobject_cast<QVRMutiImagePickerAssetCell *>(cell);
    // The cells are sorted by row so that position 0 of the returned list is the first photo in
    // view, whatever order the view hands its cells out in.
    std::sort(cells.begin(), cells.end(), [](auto *a, auto *b) { return a->indexPath().row < b->indexPath().row; });
    // The wait can run out. Cells that have no picture by then contribute a null image, which the
    // colour check below refuses, so a slow or failed thumbnail shows up as a failed expectation.
    waitUntil([&] {
        return std::all_of(cells.begin(), cells.end(), [](auto *c) { return !c->imageThumbnail()->image().isNull(); });
    });
    QList<QImage> images;
    for (auto *cell : cells)
        images << cell->imageThumbnail()->image();
    return images;
}

// The fill colour away from the white corner, within what JPEG keeps of it.
bool filledWith(const QImage &image, QColor colour)
{
    if (image.isNull())
        return false;
    // The sample is taken three quarters along both sides, at (48, 36) in a picture of 64 by 48.
    const QColor c = image.pixelColor(image.width() * 3 / 4, image.height() * 3 / 4);
    // The differences of the three channels are added up, and the sum must stay below 24. That
    // leaves room for compression noise but keeps the test colours well apart: red and yellow
    // differ by 255 in green alone.
    return std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) + std::abs(c.blue() - colour.blue())
           < 24;
}

TEST_F(MutiImagePickerTest, AReopenedAlbumShowsItsKeptThumbnailsAndPhotosChangedOrRemovedMeanwhile)
{
    const QString a = album.add(QStringLiteral("A.png"), 64, 48, Qt::red);
    const QString b = album.add(QStringLiteral("B.png"), 64, 48, Qt::green);
    const QString c = album.add(QStringLiteral("C.png"), 64, 48, Qt::blue);
    QVRMutiImagePickerViewController *picker = open({});
    QList<QImage> shown = shownThumbnails(openAlbum(picker));
    ASSERT_EQ(shown.size(), 3);
    EXPECT_TRUE(filledWith(shown.at(0), Qt::red));
    picker->cancelPicking();
    waitUntil([&] { return answers.calls() == 1; });
    // The picker has closed, but work may still be running on the thread pool. Draining it lets
    // the thumbnail entries reach the disk before they are looked for, with a limit of five
    // seconds.
    QThreadPool::globalInstance()->waitForDone(5000);
    const QString cEntry = ThumbnailStore::entryPath(c, QVRMutiImagePickerAssetCell::kThumbnailSide);
    // This is what gives the last check its meaning: an entry that had not been there in the first
    // place would also be missing at the end.
    ASSERT_TRUE(QFileInfo::exists(cEntry));

    // A: another picture; B: bytes that no longer decode, size and time
    // as before, so only its kept thumbnail can show it; C: removed.
    album.add(QStringLiteral("A.png"), 64, 48, Qt::yellow);
    {
        QFile file(a);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The whole test may run within the resolution of a file's time stamp. Moving A's time
        // five seconds ahead makes the change certain to be seen. Opening for reading and writing
        // leaves the new picture in the file as it is.
        file.setFileTime(QDateTime::currentDateTime().addSecs(5), QFileDevice::FileModificationTime);
    }
    // Size and time are read before the file is opened for writing, since that empties it at once
    // and changes its time.
    const qint64 size = QFileInfo(b).size();
    const QDateTime time = QFileInfo(b).lastModified();
    {
        QFile file(b);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
        // The bytes have to be written out before the time is put back. If they were still
        // buffered, closing the file would write them afterwards and move the time forward again,
        // and B would count as changed.
        file.flush();
        file.setFileTime(time, QFileDevice::FileModificationTime);
    }
    QFile::remove(c);

    picker = open({});
    QVRMutiImagePickerAssetViewController *grid = openAlbum(picker);
    // The deleted C is no longer listed, so row 0 is A and row 1 is B in the checks below.
    ASSERT_EQ(grid->assets().size(), 2);
    shown = shownThumbnails(grid);
    ASSERT_EQ(shown.size(), 2);
    EXPECT_TRUE(filledWith(shown.at(0), Qt::yellow)) << "the changed photo, not its old thumbnail";
    EXPECT_TRUE(filledWith(shown.at(1), Qt::green)) << "kept, not decoded";
    QTest::qWait(400);  // the grid at rest sweeps its album's entries
    QThreadPool::globalInstance()->waitForDone(5000);
    EXPECT_FALSE(QFileInfo::exists(cEntry)) << "the removed photo's entry";
}

// What the album grid showed when it was first drawn.
class FirstGridFrame : public QObject {
public:
    // Installed on the application, the filter sees events before their receivers do. It returns
    // false on every path, so watching does not hold back a single event. What it records is the
    // state at the moment the first paint is about to be handled.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (drawn || event->type() != QEvent::Paint)
            return false;
        // Three conditions narrow the paint down to the album's grid: the painted widget's parent
        // is a collection view, the widget is that view's viewport, and the view belongs to an
        // asset controller. Paints of the album list or of the cells do not count.
        auto *grid = qobject_cast<CollectionView *>(watched->parent());
        if (!grid || watched != grid->viewport() || !qobject_cast<QVRMutiImagePickerAssetViewController *>(grid->parent()))
            return false;
        drawn = true;
        offset = grid->verticalScrollBar()->value();
        // Cells that are hidden or lie outside the viewport are left out, so the rows are those
        // the user could really see in that frame.
        for (CollectionViewCell *cell : grid->visibleCells())
            if (cell->isVisible() && grid->viewport()->rect().intersects(cell->geometry()))
                rows << cell->indexPath().row;
        std::sort(rows.begin(), rows.end());
        return false;
    }
    bool drawn = false;
    // Stays at -1 until a frame has been recorded, a value that a scroll bar starting at 0 does
    // not give.
    int offset = -1;
    QList<int> rows;
};

TEST_F(MutiImagePickerTest, ABigAlbumOpensOnItsLastPhotosAndReadsThatScreenAndTheOneBefore)
{
    QStringList photos;
    // The numbers are padded to three digits so that sorting by name equals sorting by number. Row
    // and index into the list of paths can then be used interchangeably.
    for (int i = 0; i < 300; ++i)
        photos << album.add(QStringLiteral("P%1.png").arg(i, 3, 10, QLatin1Char('0')), 32, 24);
    QVRMutiImagePickerViewController *picker = open({});
    FirstGridFrame first;
    // The filter goes in after the picker is up and before the tap, so the very first frame of the
    // grid cannot slip past it.
    qApp->installEventFilter(&first);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->rootViewController()->tableView(), IndexPath{0, 0}));
    ASSERT_TRUE(waitUntil([&] { return first.drawn; }));
    qApp->removeEventFilter(&first);
    auto *grid = qobject_cast<QVRMutiImagePickerAssetViewController *>(picker->topViewController());
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->assets().size(), photos.size());
    ASSERT_GT(first.rows.size(), 10);
    EXPECT_EQ(first.rows.last(), photos.size() - 1) << "the first frame shows the newest photos";
    // The rows must be consecutive. If they ran from 270 to 299, for example, there would have to
    // be 30 of them; a smaller number would mean a gap in the first frame.
    EXPECT_EQ(first.rows.size(), first.rows.last() - first.rows.first() + 1);
    CollectionViewCell *last = grid->collectionView()->cellForItem(IndexPath{0, int(photos.size()) - 1});
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(grid->collectionView()->viewport()->rect().contains(last->geometry())) << "the last photo whole in view";

    // A second on, the grid has not moved: no jump to the end.
    QTest::qWait(1300);
    EXPECT_EQ(grid->collectionView()->verticalScrollBar()->value(), first.offset);
    const int inView = static_cast<int>(shownThumbnails(grid).size());
    QThreadPool::globalInstance()->waitForDone(5000);
    QList<int> read;
    // The thumbnail entries on disk serve as the record of which photos were read. The album's
    // files are new, so an entry is there only if this grid asked for the photo.
    for (int row = 0; row < photos.size(); ++row)
        if (QFileInfo::exists(ThumbnailStore::entryPath(photos.at(row), QVRMutiImagePickerAssetCell::kThumbnailSide)))
            read << row;
    ASSERT_FALSE(read.isEmpty());
    EXPECT_EQ(read.last(), photos.size() - 1);
    EXPECT_EQ(read.size(), read.last() - read.first() + 1) << "the rows up from the end, none skipped";
    // The two bounds frame the reading ahead. With 28 photos in view at least 42 and at most 61
    // entries may exist: half a screen more than is visible is required, and about two screens are
    // the ceiling.
    EXPECT_GE(read.size(), inView + inView / 2) << "the screen before read ahead";
    EXPECT_LE(read.size(), 2 * inView + 5) << "not the whole album";
}

// The grid lists its folder from when the album is set: it shows the album
// set last, and a reload reads the folder again.
TEST_F(MutiImagePickerTest, TheGridShowsTheAlbumSetLastAndAReloadReadsTheFolderAgain)
{
    album.add(QStringLiteral("A.png"), 32, 24, QColor(40, 120, 200), QStringLiteral("one"));
    album.add(QStringLiteral("B.png"), 32, 24, QColor(40, 120, 200), QStringLiteral("two"));
    album.add(QStringLiteral("C.png"), 32, 24, QColor(40, 120, 200), QStringLiteral("two"));
    QVRMutiImagePickerViewController *picker = open({});
    ASSERT_NE(picker, nullptr);

    auto *grid = new QVRMutiImagePickerAssetViewController;
    // The album is set twice in a row before the grid is shown. A listing begun for the first
    // folder must not turn up in the grid, neither in the photos nor in the title.
    grid->setGroup(QDir(album.path()).filePath(QStringLiteral("one")));
    grid->setGroup(QDir(album.path()).filePath(QStringLiteral("two")));
    picker->pushViewController(grid, false);
    ScreenTestHelpers::settle();
    grid->layoutIfNeeded();
    ASSERT_EQ(picker->topViewController(), grid);
    EXPECT_EQ(names(grid->assets()), QStringList({QStringLiteral("B.png"), QStringLiteral("C.png")}));
    EXPECT_EQ(grid->title(), QStringLiteral("two(0/2)"));
    EXPECT_EQ(grid->collectionView()->visibleCells().size(), 2);

    // The new file lands in the folder that is already showing. The explicit load has to list the
    // folder anew and not reuse what it found before, and the cells have to follow.
    album.add(QStringLiteral("D.png"), 32, 24, QColor(40, 120, 200), QStringLiteral("two"));
    grid->loadAssets();
    ScreenTestHelpers::settle();
    EXPECT_EQ(names(grid->assets()),
              QStringList({QStringLiteral("B.png"), QStringLiteral("C.png"), QStringLiteral("D.png")}));
    EXPECT_EQ(grid->collectionView()->visibleCells().size(), 3);
}

// The user who moves the grid within its first second keeps his place: the
// grid already shows its end, so the late scroll to the end does not come.
TEST_F(MutiImagePickerTest, AGridMovedInItsFirstSecondStaysWhereTheUserPutIt)
{
    for (int i = 0; i < 200; ++i)
        album.add(QStringLiteral("P%1.png").arg(i, 3, 10, QLatin1Char('0')), 32, 24);
    QVRMutiImagePickerViewController *picker = open({});
    ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->rootViewController()->tableView(), IndexPath{0, 0}));
    QVRMutiImagePickerAssetViewController *grid = nullptr;
    // A scroll value above 0 says that the grid has its photos and already stands away from its
    // top. The pointer is set inside the condition and is valid once the wait has succeeded.
    ASSERT_TRUE(waitUntil([&] {
        grid = qobject_cast<QVRMutiImagePickerAssetViewController *>(picker->topViewController());
        return grid && grid->collectionView() && grid->collectionView()->verticalScrollBar()->value() > 0;
    }));
    QTest::qWait(300);
    QWidget *viewport = grid->collectionView()->viewport();
    const int end = grid->collectionView()->verticalScrollBar()->value();
    // The finger goes down the screen by 200 pixels, which moves the content down and the scroll
    // value towards the start. The check asks for just 50 of them, leaving room for the distance a
    // drag needs before it takes hold.
    ScreenTestHelpers::drag(viewport, viewport->rect().center() - QPoint(0, 100), viewport->rect().center() + QPoint(0, 100));
    const int moved = grid->collectionView()->verticalScrollBar()->value();
    ASSERT_LT(moved, end - 50) << "the drag moved the grid up";
    // Together with the 300 ms before the drag this passes the first second, so a late scroll to
    // the end would have happened by now. The value is compared exactly, with no tolerance.
    QTest::qWait(1200);
    EXPECT_EQ(grid->collectionView()->verticalScrollBar()->value(), moved);
}

TEST_F(MutiImagePickerTest, GridSizesItsItemsByTheScreenWidth)
{
    // Of these widths 375 alone gives 70. The neighbouring 376 is there to show that it is matched
    // exactly and is not the start of a range.
    for (const auto &[width, side] : QList<std::pair<int, int>>{{375, 70}, {320, 76}, {414, 76}, {376, 76}})
        EXPECT_EQ(QVRMutiImagePickerAssetViewController::itemSizeForScreenWidth(width), QSize(side, side)) << width;
}

TEST(QVRMutiImageReviewController, FileSizesReadInBytesKilobytesOrMegabytes)
{
    // A unit is left only when its value goes beyond 1024, so 1024 bytes still read as bytes and
    // 1025 become 1.00K. In the same way 1048576 reads as 1024.00K, and 3145728, three times that,
    // as 3.00M. Two decimals are shown even for bytes.
    const QList<std::pair<qint64, QString>> cases = {
        {0, "0.00B"}, {1024, "1024.00B"}, {1025, "1.00K"}, {1048576, "1024.00K"}, {3145728, "3.00M"}};
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(QVRMutiImageReviewController::fileSize(bytes), text) << bytes;
}

// Adds the review to the picker tests. The opened picker is kept in a member, because the review
// is found as the controller on top of it; the grid must therefore be opened before the review is
// asked for. The lookup gives null while something else is on top, which tests also use to tell
// that no review opened.
class ReviewTest : public MutiImagePickerTest {
protected:
    // An album A..E with a maximum of two; the grid is open.
    QVRMutiImagePickerAssetViewController *gridOfFive()
    {
        for (const char *name : {"A.png", "B.png", "C.png", "D.png", "E.png"})
            album.add(QString::fromLatin1(name));
        picker = open([](QVariantMap &o) { QVRMutiImageSelectTool::setMutiSelectMaxCount(o, 2); });
        return openAlbum(picker);
    }
    QVRMutiImageReviewController *review() const
    {
        auto *shown = qobject_cast<QVRMutiImageReviewController *>(picker->topViewController());
        if (shown)
            shown->layoutIfNeeded();
        return shown;
    }
    QVRMutiImagePickerViewController *picker = nullptr;
};

TEST_F(ReviewTest, OpensOnTheTappedPhotoAndPagesWithItsOwnState)
{
    QVRMutiImagePickerAssetViewController *grid = gridOfFive();
    ASSERT_TRUE(tapTick(grid, 3));
    grid->assets().at(3)->setIsFullResolution(true);
    grid->lookImageWithAsset(grid->assets().at(3), nullptr);
    ScreenTestHelpers::settle();
    QVRMutiImageReviewController *shown = review();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(picker->isNavigationBarHidden());
    // Opened from a photo, the review pages through the whole album although just one photo is
    // ticked. The page number is then the same as the row in the grid.
    EXPECT_EQ(shown->assets().size(), 5);
    EXPECT_EQ(shown->currentPage(), 3);
    EXPECT_TRUE(shown->rightButton()->isSelected());
    EXPECT_TRUE(shown->btnFullResolution()->isSelected());
    EXPECT_DOUBLE_EQ(QVRMutiImageReviewController::alphaOf(shown->btnFullResolution()), 1.0);
    const qint64 bytes = QFileInfo(grid->assets().at(3)->asset()).size();
    EXPECT_EQ(shown->fullResolutionLabel()->text(),
              QStringLiteral("原图(%1)").arg(QVRMutiImageReviewController::fileSize(bytes)));
    EXPECT_EQ(shown->labelCount()->text(), QStringLiteral("1"));

    // B has neither a tick nor the full-resolution flag, so the controls must be read afresh from
    // the photo of the new page. Values left over from D would show both as on.
    shown->pageChange(1);
    EXPECT_EQ(shown->currentPage(), 1);
    EXPECT_FALSE(shown->rightButton()->isSelected());
    EXPECT_FALSE(shown->btnFullResolution()->isSelected());
    EXPECT_DOUBLE_EQ(QVRMutiImageReviewController::alphaOf(shown->fullResolutionLabel()), 0.4);

    // The flag alone never ticks.
    shown->selectFullResolutionAction();
    // The review works on the grid's own photo objects: the flag set here is visible in the grid's
    // list at once, without going back.
    EXPECT_TRUE(grid->assets().at(1)->isFullResolution());
    EXPECT_FALSE(grid->assets().at(1)->selected());
    EXPECT_DOUBLE_EQ(QVRMutiImageReviewController::alphaOf(shown->btnFullResolution()), 1.0);
    EXPECT_DOUBLE_EQ(QVRMutiImageReviewController::alphaOf(shown->fullResolutionLabel()), 1.0);

    // Ticks go through the grid and its limit.
    shown->selectAction();  // B: the second of two
    EXPECT_TRUE(shown->rightButton()->isSelected());
    EXPECT_EQ(names(grid->selectAssets()), (QStringList{"D.png", "B.png"}));
    shown->pageChange(4);
    shown->selectAction();  // E: refused
    ScreenTestHelpers::settle();
    ASSERT_NE(ScreenTestHelpers::visibleAlert(window.get()), nullptr);
    // The refused tick leaves both button and count as they were. Photos ticked in the grid and in
    // the review share the one maximum of two.
    EXPECT_FALSE(shown->rightButton()->isSelected());
    EXPECT_EQ(shown->labelCount()->text(), QStringLiteral("2"));

    shown->backAction();
    ScreenTestHelpers::settle();
    EXPECT_FALSE(picker->isNavigationBarHidden());
    EXPECT_EQ(picker->topViewController(), grid);
    // On the way back the bar hidden by the review returns, and the grid's count takes in the
    // photo ticked over there.
    EXPECT_EQ(grid->labelCount()->text(), QStringLiteral("2"));
}

TEST_F(ReviewTest, PreviewPagesTheTickedPhotosAndLeavingItUntickedEmptiesTheGrid)
{
    QVRMutiImagePickerAssetViewController *grid = gridOfFive();
    ASSERT_TRUE(tapTick(grid, 4));
    ASSERT_TRUE(tapTick(grid, 1));
    grid->preViewAction();
    ScreenTestHelpers::settle();
    QVRMutiImageReviewController *shown = review();
    ASSERT_NE(shown, nullptr);
    // The preview shows the ticked photos in the order of ticking, E before B, and not in the
    // order of the album. Page numbers here are positions in that list, not rows of the grid.
    EXPECT_EQ(names(shown->assets()), (QStringList{"E.png", "B.png"}));
    EXPECT_EQ(shown->currentPage(), 0);
    shown->selectAction();
    shown->pageChange(1);
    shown->selectAction();
    // The review keeps its own list of pages. Unticking a photo takes it out of the grid's
    // selection but not out of the pages, so the user can still go back and tick it again.
    EXPECT_EQ(shown->assets().size(), 2) << "the pages stay";
    EXPECT_TRUE(shown->labelCount()->isHidden());
    shown->backAction();
    ScreenTestHelpers::settle();
    // The grid has to refresh its bar on return: both keys off and the count hidden, just as
    // before the first tick.
    EXPECT_TRUE(grid->selectAssets().isEmpty());
    EXPECT_FALSE(grid->btnComplete()->isEnabled());
    EXPECT_FALSE(grid->btnReview()->isEnabled());
    EXPECT_FALSE(grid->labelCount()->isVisibleTo(grid));
}

TEST_F(ReviewTest, FinishingWithNothingTickedTicksTheShownPhotoAlone)
{
    QVRMutiImagePickerAssetViewController *grid = gridOfFive();
    grid->lookImageWithAsset(grid->assets().at(2), nullptr);
    ScreenTestHelpers::settle();
    QVRMutiImageReviewController *shown = review();
    ASSERT_NE(shown, nullptr);
    // No photo is ticked at this point. Finishing then takes the photo on show, row 2, as the one
    // result and does not deliver an empty list, which would look like a cancel.
    shown->finishAction();
    const QList<QVRImageSelectResultPtr> results = resultsWhenDone();
    ASSERT_EQ(results.size(), 1);
    EXPECT_EQ(results.first()->filename(), QStringLiteral("C.png"));
}

TEST_F(ReviewTest, TapsFlipTheBarsTogetherButNotOnTheButtons)
{
    QVRMutiImagePickerAssetViewController *grid = gridOfFive();
    grid->lookImageWithAsset(grid->assets().at(0), nullptr);
    ScreenTestHelpers::settle();
    QVRMutiImageReviewController *shown = review();
    ASSERT_NE(shown, nullptr);
    // These four widgets hide and show together, so both taps are checked against the whole set.
    const QList<QWidget *> parts = {shown->topView(), shown->bottomView(), shown->rightButton(), shown->backButton()};
    ScreenTestHelpers::click(shown->pageView());
    for (QWidget *part : parts)
        EXPECT_TRUE(part->isHidden());
    ScreenTestHelpers::click(shown->pageView());
    for (QWidget *part : parts)
        EXPECT_FALSE(part->isHidden());
    EXPECT_FALSE(shown->shouldReceiveTouch(shown->btnFinish()));
    EXPECT_FALSE(shown->shouldReceiveTouch(shown->rightButton()));
    EXPECT_FALSE(shown->shouldReceiveTouch(shown->backButton()));
    // The full-resolution button is the exception: the page's tap does receive touches on it,
    // unlike on the finish, tick and back buttons. Its handling must therefore keep such a tap
    // from hiding the bars, which a later test checks.
    EXPECT_TRUE(shown->shouldReceiveTouch(shown->btnFullResolution()));
    ScreenTestHelpers::click(shown->rightButton());
    EXPECT_FALSE(shown->topView()->isHidden());
    EXPECT_TRUE(grid->assets().at(0)->selected()) << "the tick button ticked instead";
}

// Taps on the photos of a grid of sixty, through the window.
class GridTapTest : public ReviewTest {
protected:
    QVRMutiImagePickerAssetViewController *gridOfSixty()
    {
        for (int i = 0; i < 60; ++i)
            photos << album.add(QStringLiteral("P%1.png").arg(i, 3, 10, QLatin1Char('0')), 32, 24);
        picker = open({});
        // The taps of these tests go to positions in the window. Waiting for the picker to arrive
        // keeps the positions measured afterwards from shifting.
        QTest::qWait(kRise);
        return openAlbum(picker);
    }
    // The picker rises into place when presented.
    static constexpr int kRise = 300;
    // The middle of a photo, in the grid's viewport.
    static QPoint middleOf(QVRMutiImagePickerAssetViewController *grid, int row)
    {
        CollectionViewCell *cell = grid->collectionView()->cellForItem(IndexPath{0, row});
        // The point lies ten pixels left of and below the centre, still well inside an item of 70
        // or 76. A null point means that the row has no cell; callers check for that, since as a
        // position it would be the viewport's corner.
        return cell ? cell->geometry().center() + QPoint(-10, 10) : QPoint();
    }
    // The page the review opened on; -1 when none opened.
    qint64 reviewPage() const
    {
        QVRMutiImageReviewController *shown = review();
        return shown ? shown->currentPage() : -1;
    }
    void backFromTheReviewShowsTheEndWhole(int waitBeforeTap);
    // Full paths in row order. Opening the grid of sixty appends to the list, so a test that does
    // so more than once has to empty it first.
    QStringList photos;
};

TEST_F(GridTapTest, ATapOpensThePhotoPressedOrNoneWhenTheGridMovedOrChangedUnderTheFinger)
{
    struct Case {
        const char *name;
        std::function<void(QVRMutiImagePickerAssetViewController *)> meanwhile;
        qint64 page;
    };
    // Row 57 is pressed each time, and -1 stands for no review. The last two cases differ in what
    // lies in the row after the reload: the same photo still opens, another one does not. In the
    // last, P057b sorts between P056 and P058 and so takes over exactly row 57, which a comparison
    // of row numbers alone would miss.
    const Case cases[] = {
        {"a plain tap", [](QVRMutiImagePickerAssetViewController *) {}, 57},
        {"the grid scrolled by code",
         [](QVRMutiImagePickerAssetViewController *grid) {
             QScrollBar *bar = grid->collectionView()->verticalScrollBar();
             bar->setValue(bar->value() - 74);
         },
         -1},
        {"reloaded with the same photos",
         [](QVRMutiImagePickerAssetViewController *grid) { grid->collectionView()->reloadData(); }, 57},
        {"reloaded with another photo in its place",
         [this](QVRMutiImagePickerAssetViewController *grid) {
             QFile::remove(photos.at(57));
             album.add(QStringLiteral("P057b.png"), 32, 24);
             grid->loadAssets();
         },
         -1},
    };
    for (const Case &c : cases) {
        photos.clear();
        QVRMutiImagePickerAssetViewController *grid = gridOfSixty();
        ASSERT_NE(grid, nullptr) << c.name;
        QWidget *viewport = grid->collectionView()->viewport();
        const QPoint at = middleOf(grid, 57);
        ASSERT_FALSE(at.isNull()) << c.name;
        // Press and release are sent separately at the same point, with the change and its
        // settling in between. The finger itself does not move, so the outcome depends on the
        // change in the grid alone.
        HandInput::press(viewport, at);
        c.meanwhile(grid);
        ScreenTestHelpers::settle();
        HandInput::release(viewport, at);
        ScreenTestHelpers::settle();
        EXPECT_EQ(reviewPage(), c.page) << c.name;
        picker->cancelPicking();
        waitUntil([&] { return answers.calls() == 1; });
        answers.results.clear();
        tool.reset();
        ScreenTestHelpers::settle();
        // The folder is emptied so that the next round builds its sixty photos from nothing and
        // row 57 is P057 again, whatever the case before put there.
        for (const QString &photo : QDir(album.path()).entryList(QDir::Files))
            QFile::remove(QDir(album.path()).filePath(photo));
    }
}

// The album opens with a phone's screen change: a tap on a photo right
// away opens it, a second tap where the album's row was does nothing.
TEST_F(GridTapTest, APhotoTappedRightAfterTheAlbumOpensOpensWhileADoubleTapOnTheRowDoesNot)
{
    for (int i = 0; i < 60; ++i)
        photos << album.add(QStringLiteral("P%1.png").arg(i, 3, 10, QLatin1Char('0')), 32, 24);
    // The duration is a setting shared by all screens, so the old value is kept and put back at
    // the end for the tests that follow.
    const int saved = UIStyle::screenChangeDuration();
    UIStyle::setScreenChangeDuration(300);
    struct Case {
        const char *name;
        bool onTheRow;
        qint64 page;
    };
    for (const Case &c : {Case{"a photo, 100 ms on", false, 57}, Case{"where the row was, 100 ms on", true, -1}}) {
        picker = open({});
        QTest::qWait(kRise + 50);  // the picker's own change is over too
        TableView *table = picker->rootViewController()->tableView();
        const QPoint rowAt = table->cellForRow(IndexPath{0, 0})->geometry().center();
        HandInput::tap(table->viewport(), rowAt);
        // Nothing is settled after the tap on the row, so the grid is already the top controller
        // while its change of 300 ms is still running. The second tap, 100 ms later, falls into
        // the middle of it.
        auto *grid = qobject_cast<QVRMutiImagePickerAssetViewController *>(picker->topViewController());
        ASSERT_NE(grid, nullptr) << c.name;
        QTest::qWait(100);
        QWidget *viewport = grid->collectionView()->viewport();
        // The row's position belongs to the table's viewport and the tap goes to the grid's.
        // Passing through window coordinates gives the same spot on the glass, which is what a
        // double tap hits.
        const QPoint at = c.onTheRow ? viewport->mapFrom(window.get(), table->viewport()->mapTo(window.get(), rowAt))
                                     : middleOf(grid, 57);
        HandInput::tap(viewport, at);
        ScreenTestHelpers::settle();
        EXPECT_EQ(reviewPage(), c.page) << c.name;
        picker->cancelPicking();
        waitUntil([&] { return answers.calls() == 1; });
        answers.results.clear();
        tool.reset();
        // Longer than the 300 ms a screen change takes here, so the closing picker is out of the
        // way before the next round opens one.
        QTest::qWait(350);
    }
    UIStyle::setScreenChangeDuration(saved);
}

// Back from an album, its row in the list no longer shows chosen.
TEST_F(GridTapTest, BackFromAnAlbumItsRowIsNoLongerChosen)
{
    album.add(QStringLiteral("a.png"));
    picker = open({});
    QTest::qWait(kRise);
    TableView *table = picker->rootViewController()->tableView();
    HandInput::tap(table->viewport(), table->cellForRow(IndexPath{0, 0})->geometry().center());
    ScreenTestHelpers::settle();
    ASSERT_NE(qobject_cast<QVRMutiImagePickerAssetViewController *>(picker->topViewController()), nullptr);
    ASSERT_TRUE(ScreenTestHelpers::pressBack(picker));
    ScreenTestHelpers::settle();
    ASSERT_EQ(picker->topViewController(), picker->rootViewController());
    // Selection is checked in the table and in the cell. The table may have forgotten the row
    // while the cell still paints itself as chosen.
    EXPECT_FALSE(table->indexPathForSelectedRow().isValid());
    TableViewCell *row = table->cellForRow(IndexPath{0, 0});
    ASSERT_NE(row, nullptr);
    EXPECT_FALSE(row->isSelected());
    EXPECT_FALSE(row->isHighlighted());

    // A photo added while the album was open counts once back on the list.
    auto *group = qobject_cast<QVRMutiImagePickerGroupCell *>(row);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->labelCount()->text(), QStringLiteral("1"));
    HandInput::tap(table->viewport(), row->geometry().center());
    ScreenTestHelpers::settle();
    QTest::qWait(20);
    album.add(QStringLiteral("b.png"));
    ASSERT_TRUE(ScreenTestHelpers::pressBack(picker));
    ScreenTestHelpers::settle();
    // The count is read from the same cell object as before the album was opened, so the list has
    // to bring its existing row up to date when it appears again.
    EXPECT_EQ(group->labelCount()->text(), QStringLiteral("2"));
}

// Back from the review opened on a photo, the grid shows its end as it
// did: the last row whole above the bottom bar. Opened after the grid's first
// second, or within it with the review still up past that second.
void GridTapTest::backFromTheReviewShowsTheEndWhole(int waitBeforeTap)
{
    QVRMutiImagePickerAssetViewController *grid = gridOfSixty();
    ASSERT_NE(grid, nullptr);
    QTest::qWait(waitBeforeTap);
    CollectionView *view = grid->collectionView();
    // The offset is taken before the review opens and must be met exactly afterwards, because a
    // shift of a few pixels would already cut the last row.
    const int offset = view->verticalScrollBar()->value();
    HandInput::tap(view->viewport(), middleOf(grid, 57));
    ScreenTestHelpers::settle();
    QVRMutiImageReviewController *shown = review();
    ASSERT_NE(shown, nullptr);
    // Tops the time up to at least 1200 ms since the grid opened. A wait of 1100 leaves 100 to go,
    // and a wait of 350 leaves 850, during which the review covers the grid as its first second
    // ends.
    QTest::qWait(std::max(0, 1200 - waitBeforeTap));
    HandInput::tap(shown->backButton(), shown->backButton()->rect().center());
    ScreenTestHelpers::settle();
    ASSERT_EQ(picker->topViewController(), grid);
    grid->layoutIfNeeded();
    EXPECT_EQ(view->verticalScrollBar()->value(), offset);
    CollectionViewCell *last = view->cellForItem(IndexPath{0, 59});
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(view->viewport()->rect().contains(last->geometry())) << "the last photo whole in view";
}

TEST_F(GridTapTest, BackFromTheReviewTheGridShowsItsEndWhole)
{
    backFromTheReviewShowsTheEndWhole(1100);
}

TEST_F(GridTapTest, BackFromAReviewOpenedInTheGridsFirstSecondItsEndShowsWhole)
{
    backFromTheReviewShowsTheEndWhole(350);
}

TEST_F(ReviewTest, TheFullResolutionToggleSwitchesOnItsCircleAndItsTextAndKeepsTheBars)
{
    QVRMutiImagePickerAssetViewController *grid = gridOfFive();
    grid->lookImageWithAsset(grid->assets().at(1), nullptr);
    ScreenTestHelpers::settle();
    QVRMutiImageReviewController *shown = review();
    ASSERT_NE(shown, nullptr);
    const QList<QWidget *> parts = {shown->topView(), shown->bottomView(), shown->rightButton(), shown->backButton()};
    // The text is worked out once from the file on disk and must stay the same through all taps:
    // the size is shown whether the flag is on or off.
    const QString sizeText =
        QStringLiteral("原图(%1)").arg(QVRMutiImageReviewController::fileSize(QFileInfo(grid->assets().at(1)->asset()).size()));
    // The circle, then its text, then the circle again.
    const QList<std::pair<QWidget *, bool>> taps = {
        {shown->btnFullResolution(), true}, {shown->fullResolutionLabel(), false}, {shown->btnFullResolution(), true}};
    // Circle and text act on the same flag, so the three taps give on, off and on again. A target
    // that did nothing, or one that toggled twice for a single tap, would break the sequence.
    for (const auto &[target, on] : taps) {
        ScreenTestHelpers::click(target);
        ScreenTestHelpers::settle();
        EXPECT_EQ(grid->assets().at(1)->isFullResolution(), on) << target->objectName().toStdString();
        EXPECT_EQ(shown->btnFullResolution()->isSelected(), on);
        EXPECT_DOUBLE_EQ(QVRMutiImageReviewController::alphaOf(shown->fullResolutionLabel()), on ? 1.0 : 0.4);
        for (QWidget *part : parts)
            EXPECT_TRUE(part->isVisible()) << "the bars stay";
        EXPECT_TRUE(shown->fullResolutionLabel()->isVisible());
        EXPECT_EQ(shown->fullResolutionLabel()->text(), sizeText);
    }
    EXPECT_FALSE(grid->assets().at(1)->selected()) << "the flag alone never ticks";
    // The counterpart to the taps above: the same page does react to a tap elsewhere, so the bars
    // stayed because of where the taps fell and not because the page had stopped listening.
    ScreenTestHelpers::click(shown->pageView());
    for (QWidget *part : parts)
        EXPECT_TRUE(part->isHidden()) << "elsewhere the page's tap still hides the bars";
}

}  // namespace

// The album picker's pieces: picking order, the grid cell's check mark and
// delegate calls, the album row and the one-photo preview.

#include "UIKit/QVRALAsset.h"
#include "UIKit/QVRMutiImagePickerAssetCell.h"
#include "UIKit/QVRMutiImagePickerAssetCellDelegate.h"
#include "UIKit/QVRMutiImagePickerGroupCell.h"
#include "UIKit/QVRMutiImageReView.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/ScreenTestHelpers.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QSequentialAnimationGroup>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

// Writes a PNG of one green and returns its full path. The colour matters: the cell tests tell
// these pictures from red ones by their pixels.
QString writePicture(const QString &folder, const QString &name, int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(30, 160, 90));
    const QString path = QDir(folder).filePath(name);
    image.save(path, "PNG");
    return path;
}

// Implements the two required operations only.
class PlainGrid : public QVRMutiImagePickerAssetCellDelegate {
public:
    void selectAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *) override { selected << asset; }
    void unSelectAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *) override { unselected << asset; }
    // Lists rather than sets, so a call made twice for the same asset would show in the size.
    QList<QVRALAssetPtr> selected;
    QList<QVRALAssetPtr> unselected;
};

// Adds the optional operations: whether one more photo may be ticked, answered by room, and a
// request to look at a photo.
class FullGrid : public PlainGrid {
public:
    bool coundSelectAsset(const QVRALAssetPtr &, QVRMutiImagePickerAssetCell *) override { return room; }
    void lookImageWithAsset(const QVRALAssetPtr &asset, QVRMutiImagePickerAssetCell *) override { looked << asset; }
    bool room = true;
    QList<QVRALAssetPtr> looked;
};

TEST(QVRALAsset, PickingOrderFollowsTheTicksAndNeverGoesBack)
{
    // None of these files exist; the picking order needs no picture behind the path.
    auto a = std::make_shared<QVRALAsset>(QStringLiteral("a.jpg"));
    auto b = std::make_shared<QVRALAsset>(QStringLiteral("b.jpg"));
    auto c = std::make_shared<QVRALAsset>(QStringLiteral("c.jpg"));
    c->setSelected(true);
    a->setSelected(true);
    b->setSelected(true);
    QList<QVRALAssetPtr> picked = {a, b, c};
    // Sorting by selectOrder must give back the order of the ticks, c, a, b, although the list
    // starts as a, b, c.
    std::sort(picked.begin(), picked.end(), [](const auto &l, const auto &r) { return l->selectOrder() < r->selectOrder(); });
    EXPECT_EQ(picked, (QList<QVRALAssetPtr>{c, a, b}));

    const qint64 before = a->selectOrder();
    a->setSelected(false);
    EXPECT_FALSE(a->selected());
    EXPECT_EQ(a->selectOrder(), before);  // unticking keeps the order
    // Ticking again takes a new number instead of the old one, so a moves from before b to behind
    // it.
    a->setSelected(true);
    EXPECT_GT(a->selectOrder(), b->selectOrder());

    // A later picker in the same run continues the count.
    QVRALAsset later(QStringLiteral("d.jpg"));
    later.setSelected(true);
    EXPECT_GT(later.selectOrder(), a->selectOrder());
}

// Each test starts with a visible cell that already holds an asset and may still be decoding its
// picture. The folder is declared before the cell and so is destroyed after it, which keeps the
// files in place for as long as the cell lives.
class AssetCellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp keeps the test body from running, so no test works without its
        // folder.
        ASSERT_TRUE(folder.isValid());
        cell.resize(80, 80);
        cell.show();
        asset = std::make_shared<QVRALAsset>(writePicture(folder.path(), QStringLiteral("wide.png"), 400, 300));
        cell.configuration(asset);
    }
    // Looks for a running animation group below the tick view. The state is checked because a
    // group that has finished may still be among the children.
    bool bouncing() const
    {
        const auto groups = cell.selectThumbnail()->findChildren<QSequentialAnimationGroup *>();
        return std::any_of(groups.begin(), groups.end(),
                           [](QSequentialAnimationGroup *g) { return g->state() == QAbstractAnimation::Running; });
    }

    QTemporaryDir folder;
    QVRMutiImagePickerAssetCell cell;
    QVRALAssetPtr asset;
};

TEST_F(AssetCellTest, ShowsASquareThumbnailAndTheChoice)
{
    EXPECT_EQ(cell.asset(), asset);
    // The picture is decoded in the background, so it has to be waited for. The source is 400 by
    // 300, and a square result shows that the cell does not just pass on its shape.
    ASSERT_TRUE(waitUntil([&] { return !cell.imageThumbnail()->image().isNull(); }, 5000));
    EXPECT_EQ(cell.imageThumbnail()->image().size(),
              QSize(QVRMutiImagePickerAssetCell::kThumbnailSide, QVRMutiImagePickerAssetCell::kThumbnailSide));
    EXPECT_FALSE(cell.selectThumbnail()->isSelected());
    asset->setSelected(true);
    // The cell is configured again after the asset changed, and that call brings the tick in line
    // with it.
    cell.configuration(asset);
    EXPECT_TRUE(cell.selectThumbnail()->isSelected());

    // A file that is not a picture leaves the thumbnail empty.
    cell.configuration(std::make_shared<QVRALAsset>(QDir(folder.path()).filePath(QStringLiteral("missing.png"))));
    // Gives a late result time to arrive before the thumbnail is declared empty.
    QTest::qWait(200);
    EXPECT_TRUE(cell.imageThumbnail()->image().isNull());
}

// A cell reused while its first picture still decodes (a fast scroll)
// shows the picture of the asset it holds now, not the late one.
TEST_F(AssetCellTest, AReusedCellShowsThePictureOfItsNewAsset)
{
    QImage red(400, 300, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString redPath = QDir(folder.path()).filePath(QStringLiteral("red.png"));
    ASSERT_TRUE(red.save(redPath, "PNG"));
    // Points at the green picture of the fixture, so a late result from it could not be mistaken
    // for the red one.
    auto first = std::make_shared<QVRALAsset>(asset->asset());
    auto second = std::make_shared<QVRALAsset>(redPath);
    cell.configuration(first);
    cell.configuration(second);
    EXPECT_TRUE(cell.imageThumbnail()->image().isNull()) << "the decode does not hold up the main thread";
    ASSERT_TRUE(waitUntil([&] { return !cell.imageThumbnail()->image().isNull(); }, 5000));
    // The first picture to arrive may not be the last. The pause lets the decode for the earlier
    // asset finish too, and the colour is read after it.
    QTest::qWait(200);
    const QImage shown = cell.imageThumbnail()->image();
    EXPECT_EQ(QColor(shown.pixel(shown.width() / 2, shown.height() / 2)), QColor(Qt::red));
}

TEST_F(AssetCellTest, RefusedTickChangesNothing)
{
    FullGrid grid;
    // The grid now answers coundSelectAsset with false. The cell has to ask before it does
    // anything, so the tick, the selectAsset call and the bounce all stay away.
    grid.room = false;
    cell.setDelegate(&grid);
    ScreenTestHelpers::click(cell.selectThumbnail());
    EXPECT_FALSE(cell.selectThumbnail()->isSelected());
    EXPECT_TRUE(grid.selected.isEmpty());
    EXPECT_FALSE(bouncing());
}

TEST_F(AssetCellTest, TickBouncesAndTellsTheGridWhichLeavesTheChoiceToIt)
{
    FullGrid grid;
    cell.setDelegate(&grid);
    // Read before the click, because the bounce changes the geometry of the tick view.
    const QPoint origin = cell.selectThumbnail()->pos();
    ScreenTestHelpers::click(cell.selectThumbnail());
    EXPECT_TRUE(cell.selectThumbnail()->isSelected());
    ASSERT_EQ(grid.selected.size(), 1);
    EXPECT_EQ(grid.selected.first(), asset);
    EXPECT_FALSE(asset->selected());  // the grid sets it, not the cell
    EXPECT_TRUE(bouncing());
    // Only after the bounce has run out can the geometry be compared; it must be back at its old
    // place and at 40 by 40.
    ASSERT_TRUE(waitUntil([&] { return !bouncing(); }, 10000));
    EXPECT_EQ(cell.selectThumbnail()->geometry(), QRect(origin, QSize(40, 40)));

    ScreenTestHelpers::click(cell.selectThumbnail());
    EXPECT_FALSE(cell.selectThumbnail()->isSelected());
    EXPECT_EQ(grid.unselected, QList<QVRALAssetPtr>{asset});

    // A tap on the photo (the grid decides it) asks to look at it.
    cell.imageLook();
    EXPECT_EQ(grid.looked, QList<QVRALAssetPtr>{asset});
}

TEST_F(AssetCellTest, RequiredOperationsAloneOrNoDelegateAtAll)
{
    PlainGrid grid;
    cell.setDelegate(&grid);
    // PlainGrid does not override coundSelectAsset, and the tick still goes through: a grid
    // without a say on room counts as having some.
    ScreenTestHelpers::click(cell.selectThumbnail());
    cell.imageLook();  // nothing to open
    ScreenTestHelpers::click(cell.selectThumbnail());
    EXPECT_EQ(grid.selected.size(), 1);
    EXPECT_EQ(grid.unselected.size(), 1);

    // The two clicks above left the tick off, so the next one turns it on. Without a delegate the
    // cell still switches its own mark and has nobody to tell.
    cell.setDelegate(nullptr);
    ScreenTestHelpers::click(cell.selectThumbnail());
    EXPECT_TRUE(cell.selectThumbnail()->isSelected());
    cell.imageLook();
    ScreenTestHelpers::click(cell.selectThumbnail());
    EXPECT_FALSE(cell.selectThumbnail()->isSelected());
}

TEST(QVRMutiImagePickerGroupCell, ShowsNameCountAndPoster)
{
    QTemporaryDir root;
    const QString album = QDir(root.path()).filePath(QStringLiteral("Holiday"));
    const QString empty = QDir(root.path()).filePath(QStringLiteral("Empty"));
    ASSERT_TRUE(QDir().mkpath(album));
    ASSERT_TRUE(QDir().mkpath(empty));
    // Names run from p00 to p11, padded with zeros so that their order by name is also their order
    // by number.
    for (int i = 0; i < 12; ++i)
        writePicture(album, QStringLiteral("p%1.png").arg(i, 2, 10, QLatin1Char('0')), 60, 40);
    QFile note(QDir(album).filePath(QStringLiteral("notes.txt")));  // not a photo
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.close();

    QVRMutiImagePickerGroupCell cell;
    cell.resize(320, 60);
    cell.show();
    cell.setGroup(album);
    // Name and count are there as soon as setGroup returns, while the poster comes later. The text
    // file is left out of the 12.
    EXPECT_EQ(cell.labelCount()->text(), QStringLiteral("12"));
    EXPECT_EQ(cell.labelName()->text(), QStringLiteral("Holiday"));
    EXPECT_TRUE(cell.imageThumbnail()->image().isNull()) << "the poster is read off the main thread";
    ASSERT_TRUE(waitUntil([&] { return !cell.imageThumbnail()->image().isNull(); }, 5000));
    const QRgb before = cell.imageThumbnail()->image().pixel(10, 10);

    // A photo added while the list shows counts at the next layout pass and
    // becomes the poster; a removed one no longer counts.
    QTest::qWait(20);
    QImage red(60, 40, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(QDir(album).filePath(QStringLiteral("p99.png"))));
    // One photo added and one removed leave the count at 12, so the number alone cannot show that
    // the folder was read again. The changed poster has to show it.
    ASSERT_TRUE(QFile::remove(QDir(album).filePath(QStringLiteral("p00.png"))));
    // One pixel more in width is enough to cause a layout pass.
    cell.resize(321, 60);
    // The null check stands before pixel(), which needs a valid image. The poster may be empty for
    // a while as the new one is read.
    ASSERT_TRUE(waitUntil([&] { return cell.labelCount()->text() == QStringLiteral("12") && !cell.imageThumbnail()->image().isNull()
                                       && cell.imageThumbnail()->image().pixel(10, 10) != before; },
                          5000));
    const QRgb after = cell.imageThumbnail()->image().pixel(10, 10);
    // Bounds instead of exact red leave room for small changes from scaling. The old green, with
    // 30 red and 160 green, fails both.
    EXPECT_GT(qRed(after), 200);
    EXPECT_LT(qGreen(after), 60);

    cell.setGroup(empty);
    EXPECT_EQ(cell.labelCount()->text(), QStringLiteral("0"));
    EXPECT_EQ(cell.labelName()->text(), QStringLiteral("Empty"));
    // Checked without waiting: an empty album must drop the previous poster at once, or the row
    // would show a photo from another album.
    EXPECT_TRUE(cell.imageThumbnail()->image().isNull());
}

TEST(QVRMutiImageReView, ShowsOnlyThePhotoItHoldsNow)
{
    QTemporaryDir folder;
    const QString first = writePicture(folder.path(), QStringLiteral("first.png"), 300, 200);
    const QString second = writePicture(folder.path(), QStringLiteral("second.png"), 120, 240);
    QWidget host;
    host.resize(320, 460);
    host.show();
    QVRMutiImageReView view(QRect(0, 0, 320, 460), &host);
    QStringList shown;
    QObject::connect(&view, &QVRMutiImageReView::imageShown, [&](const QString &asset) { shown << asset; });
    // Set by hand so that the last check can see the new photo put it back to false.
    view.setMax(true);
    view.configuration(first);
    view.configuration(second);  // before the first photo has arrived
    EXPECT_EQ(view.asset(), second);
    // The signal carries the path of the photo shown, so the wait ends with the second one. By
    // then the first must not have been reported, and the size of 120 by 240 confirms which
    // picture is in the view.
    ASSERT_TRUE(waitUntil([&] { return shown.contains(second); }, 30000));
    EXPECT_FALSE(shown.contains(first));
    EXPECT_EQ(view.imageView()->image().size(), QSize(120, 240));
    EXPECT_FALSE(view.max());
}

}  // namespace

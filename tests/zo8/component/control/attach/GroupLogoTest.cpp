/*
 * Tests the group logo view at two levels: the tile rectangles it computes for a member count, and
 * what it shows and stores once showIcon is given a group. The fixture puts a fake record store in
 * place and empties the shared image cache before and after a test, because both outlive the view
 * and a composite left behind would change the path the next test takes. Tiles, member pictures
 * and the composite arrive asynchronously, so the tests wait for a visible state before they check
 * the rest.
 */
#include "AttachFakes.h"

#include "TestSupport.h"

#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

QStringList logos(int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(QStringLiteral("http://img/m%1").arg(i));
    return out;
}

// isVisibleTo asks whether a tile would show if the view itself were shown, so the count also
// works for views that are never put on screen.
int visibleTiles(const QVRGrouplogoImageView &view)
{
    int n = 0;
    for (ImageView *tile : view.imageViews())
        n += tile->isVisibleTo(&view) ? 1 : 0;
    return n;
}

class GroupLogoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QVRFileCache::shareCache().clearCache();
        store = std::make_shared<FakeLogoStore>();
        GroupLogoRecordStore::setShared(store);
    }
    void TearDown() override
    {
        GroupLogoRecordStore::setShared(nullptr);
        QVRFileCache::shareCache().clearCache();
    }

    // No test hands this to a view, yet its lists fill as views load members. Requests stay in
    // pending until answerAll, which lets a test look at the tiles before a picture has arrived.
    FakeAvatarLoader loader;
    std::shared_ptr<FakeLogoStore> store;
};

}  // namespace

TEST(GroupLogoTiles, RectanglesOfA50PointView)
{
    QVRGrouplogoImageView view(QSize(50, 50));
    EXPECT_FLOAT_EQ(view.widthSpace(), 2);
    // With a gap of 2, two columns leave (50 - 3 * 2) / 2 = 22 for a tile and start at 2 and 26;
    // three columns leave (50 - 4 * 2) / 3 = 14 and start at 2, 18 and 34. A short row comes first
    // and is centred: the two upper tiles of five take 2 * 14 + 2 = 30, so they start at (50 - 30)
    // / 2 = 10.
    const QMap<int, QList<QPointF>> origins = {
        {2, {{2, 14}, {26, 14}}},
        {3, {{14, 2}, {2, 26}, {26, 26}}},
        {4, {{2, 2}, {26, 2}, {2, 26}, {26, 26}}},
        {5, {{10, 10}, {26, 10}, {2, 26}, {18, 26}, {34, 26}}},
        {6, {{2, 10}, {18, 10}, {34, 10}, {2, 26}, {18, 26}, {34, 26}}},
        {7, {{18, 2}, {2, 18}, {18, 18}, {34, 18}, {2, 34}, {18, 34}, {34, 34}}},
        {8, {{10, 2}, {26, 2}, {2, 18}, {18, 18}, {34, 18}, {2, 34}, {18, 34}, {34, 34}}},
        {9, {{2, 2}, {18, 2}, {34, 2}, {2, 18}, {18, 18}, {34, 18}, {2, 34}, {18, 34}, {34, 34}}},
    };
    for (auto it = origins.begin(); it != origins.end(); ++it) {
        const double side = it.key() <= 4 ? 22 : 14;
        for (int i = 0; i < it.value().size(); ++i)
            EXPECT_EQ(view.imageRect(i, it.key()), QRectF(it.value()[i], QSizeF(side, side))) << it.key() << i;
    }
    // Counts outside 2 to 9 have no grid, so the rectangle is the whole view.
    for (int count : {0, 1, 10})
        EXPECT_EQ(view.imageRect(0, count), QRectF(0, 0, 50, 50)) << count;
}

// Shows one group three times: first with uncached members, which gives tiles but no composite,
// then with the rounded copies cached, which stores the composite, and last with the composite in
// memory.
TEST_F(GroupLogoTest, CompositeIsStoredOnlyOnceEveryMemberIsCached)
{
    auto group = std::make_shared<FakeDiscussion>(QStringLiteral("d1"), logos(4));
    const QString key = QVRGrouplogoImageView::cacheKey(QStringLiteral("d1"));
    {
        // The view ends with this block, so the next showing can build only on what the cache and
        // the record store have kept.
        QVRGrouplogoImageView view(QSize(50, 50));
        view.showIcon(group);
        ASSERT_TRUE(waitUntil([&] { return visibleTiles(view) == 4; }));
        EXPECT_EQ(view.backgroundColor(), QColor::fromRgb(QVRGrouplogoImageView::kBackground));
        // Members are loaded rounded with the avatar size code.
        ASSERT_TRUE(waitUntil([&] { return loader.pending.size() == 4; }));
        EXPECT_TRUE(loader.asked.contains(QStringLiteral("http://img/m0&th=4")));
        EXPECT_EQ(view.imageViews()[3]->geometry(), QRect(26, 26, 22, 22));
        // Gives a composite stored too early the time to turn up; without it the two checks below
        // could pass just because nothing had run yet.
        ScreenTestHelpers::settle();
        EXPECT_TRUE(QVRFileCache::shareCache().getImageFromMemory(key).isNull());
        EXPECT_FALSE(QVRFileCache::shareCache().fileCached(key));
        // A record was stored for the login member.
        ASSERT_TRUE(store->rows.contains(QStringLiteral("d1")));
        EXPECT_EQ(store->rows[QStringLiteral("d1")].manIds, QStringLiteral("20000,20001,20002,20003"));

        loader.answerAll(Qt::red);
        // The rounded copies are stored in the background, in no fixed order.
        ASSERT_TRUE(waitUntil([] {
            for (int i = 0; i < 4; ++i)
                if (RadiusImageView::roundImage(QStringLiteral("http://img/m%1&th=4").arg(i)).isNull())
                    return false;
            return true;
        }));
    }
    // The next showing finds every member and stores the composite.
    {
        QVRGrouplogoImageView view(QSize(50, 50));
        view.showIcon(group);
        // The copy in memory and the file on disk are waited for separately, since the first says
        // nothing about whether the second is written.
        ASSERT_TRUE(waitUntil([&] { return !QVRFileCache::shareCache().getImageFromMemory(key).isNull(); }));
        // Polled without fileCached, which drops a row whose file is still being written.
        ASSERT_TRUE(waitUntil([&] {
            const QString path = QVRFileCache::shareCache().filePathForKey(key);
            return !path.isEmpty() && QFileInfo(path).size() > 0;
        }));
        ScreenTestHelpers::settle();
        EXPECT_TRUE(QVRFileCache::shareCache().fileCached(key));
        EXPECT_EQ(visibleTiles(view), 4);  // the tiles stay until the next showing
        const QImage composite = QVRFileCache::shareCache().getImageFromMemory(key);
        EXPECT_EQ(composite.deviceIndependentSize().toSize(), QSize(100, 100));
        // Point (1, 1) lies in the margin outside the tiles and shows the background, while (37,
        // 37) lies inside a tile. The second is multiplied by the pixel ratio because pixelColor
        // counts device pixels.
        EXPECT_EQ(composite.pixelColor(1, 1), QColor::fromRgb(QVRGrouplogoImageView::kBackground));
        EXPECT_EQ(composite.pixelColor(int(37 * composite.devicePixelRatio()), int(37 * composite.devicePixelRatio())),
                  QColor(Qt::red));
    }
    // From memory: one picture at once, no tiles, no look-up.
    const int lookups = store->lookups;
    QVRGrouplogoImageView view(QSize(50, 50));
    view.showIcon(group);
    // Checked without a wait on purpose: a composite in memory has to be set before showIcon
    // returns.
    EXPECT_FALSE(view.image().isNull());
    EXPECT_EQ(visibleTiles(view), 0);
    EXPECT_EQ(store->lookups, lookups);
}

TEST_F(GroupLogoTest, StoredRecordWinsAndLateGroupsAreDropped)
{
    // The possible sources differ in tile count: 2 from this record, 7 from the d2 group itself
    // and 5 from d9, so the count alone tells which one the view took.
    store->insert(QStringLiteral("d2"), QStringLiteral("0"), QStringLiteral("1,2"),
                  QStringLiteral(R"(["http://img/a","http://img/b"])"));
    QVRGrouplogoImageView view(QSize(50, 50));
    view.showIcon(std::make_shared<FakeDiscussion>(QStringLiteral("d9"), logos(5)));
    view.showIcon(std::make_shared<FakeDiscussion>(QStringLiteral("d2"), logos(7)));
    ASSERT_TRUE(waitUntil([&] { return visibleTiles(view) == 2; }));
    ScreenTestHelpers::settle();
    EXPECT_EQ(view.currentKey(), QStringLiteral("mutil:d2"));
    EXPECT_EQ(visibleTiles(view), 2);

    // The same key again changes nothing.
    view.setImage(FakeAvatarLoader::square(Qt::blue));
    // The key is already current, so neither the blue picture nor the two tiles may give way to
    // the single contact passed here.
    view.setContacts({QStringLiteral("http://img/x")}, QStringLiteral("mutil:d2"));
    EXPECT_FALSE(view.image().isNull());
    EXPECT_EQ(visibleTiles(view), 2);
    // An absent key leaves the view empty.
    view.setContacts({}, QString());
    EXPECT_TRUE(view.image().isNull());
    EXPECT_EQ(visibleTiles(view), 0);
}

TEST_F(GroupLogoTest, OneMemberFillsTheViewOnAClearBackground)
{
    QVRGrouplogoImageView view(QSize(50, 50));
    view.showIcon(std::make_shared<FakeDiscussion>(QStringLiteral("d3"), logos(1)));
    ASSERT_TRUE(waitUntil([&] { return visibleTiles(view) == 1; }));
    EXPECT_EQ(view.imageViews()[0]->geometry(), QRect(0, 0, 50, 50));
    EXPECT_EQ(view.backgroundColor().alpha(), 0);
    // Loaded plainly, not rounded.
    EXPECT_TRUE(loader.asked.isEmpty());
}

TEST_F(GroupLogoTest, AGroupShownAgainAfterItsMembersChangedIsBuiltAgain)
{
    Window window;
    window.resize(375, 667);
    // The window on the stack is its parent and deletes it.
    auto *view = new QVRGrouplogoImageView(QSize(44, 44));
    view->setParent(&window);
    window.makeKeyAndVisible();
    store->insert(QStringLiteral("d4"), QStringLiteral("0"), QStringLiteral("1,2"),
                  QStringLiteral(R"(["http://img/a","http://img/b"])"));
    auto group = std::make_shared<FakeDiscussion>(QStringLiteral("d4"), logos(3));
    view->showIcon(group);
    ASSERT_TRUE(waitUntil([&] { return visibleTiles(*view) == 2; }));
    // A member came back: the record holds three pictures now.
    store->insert(QStringLiteral("d4"), QStringLiteral("0"), QStringLiteral("1,2,3"),
                  QStringLiteral(R"(["http://img/a","http://img/b","http://img/c"])"));
    // The group object and its id are the same as before, so it is the record's longer picture
    // list that has to bring about the third tile.
    view->showIcon(group);
    EXPECT_TRUE(waitUntil([&] { return visibleTiles(*view) == 3; }, 3000)) << visibleTiles(*view);
    // Unchanged members keep what shows.
    view->showIcon(group);
    ScreenTestHelpers::settle();
    EXPECT_EQ(visibleTiles(*view), 3);
}

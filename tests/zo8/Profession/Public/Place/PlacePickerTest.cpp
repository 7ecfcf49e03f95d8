// Both place pickers against the fake services.

#include "PlaceScreenFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Profession/Public/Place/GetAndSearchPlaceMapViewController.h"
#include "Profession/Public/Place/PlacePoiCell.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/MapView.h"
#include "ui/NavigationItem.h"
#include "ui/SearchBar.h"
#include "ui/TextField.h"
#include "ui/TableView.h"

namespace {

// Latitude comes first, as QGeoCoordinate takes it; the returned record carries the latitude in
// pointx and the longitude in pointy.
const QGeoCoordinate kHere(30.2741, 120.1551);
const QString kAddress = QStringLiteral("杭州市西湖区文一路8号");

// Shared set-up for both pickers: the fake lookup answers around the asked coordinate with
// kAddress and the names in nearbyNames. A list built from it holds the current address in row 0
// and entry i of nearbyNames in row i + 1.
class PlacePickerTest : public PlaceScreenFixture {
protected:
    void SetUp() override
    {
        // The base builds the root screen and sizes the window that open() and the button helpers
        // rely on, so it runs before anything else.
        PlaceScreenFixture::SetUp();
        // nearbyNames is read through this each time the function runs, so a test changes later
        // answers by assigning the list, without installing a new function.
        fakes.search->reverse = [this](const QGeoCoordinate &c) {
            return resultAround(c, kAddress, nearbyNames);
        };
    }
    // The position arrives and is reverse-geocoded.
    void locate()
    {
        // The accuracy has a fraction on purpose: 35.7 is expected to read "精确到35米", so the metres
        // are cut down and not rounded to 36.
        fakes.fix(kHere.latitude(), kHere.longitude(), 35.7);
        fakes.search->answerAll();
        ScreenTestHelpers::settle();
    }
    QStringList rows(TableView *table) { return ScreenTestHelpers::tableRowTexts(table); }
    // Looks at visible cells alone, so a mark on a row scrolled out of view would not be reported.
    // An empty list means no visible row carries the checkmark.
    QList<int> checkedRows(GetPlaceMapViewController *picker)
    {
        QList<int> out;
        for (TableViewCell *cell : picker->tableView()->visibleCells())
            if (cell->accessoryType() == TableViewCell::AccessoryType::Checkmark)
                out.append(picker->tableView()->indexPathForCell(cell).row);
        return out;
    }
    // The third entry is named like its own address.
    QStringList nearbyNames = {QStringLiteral("青禾书店"), QStringLiteral("云杉咖啡馆"), QStringLiteral("杭州市西湖区3号")};
};

}  // namespace

TEST_F(PlacePickerTest, TapReturnsTheNearbyPlaceWithTheAddressDetailOfThePosition)
{
    auto *picker = open(new GetPlaceMapViewController());
    EXPECT_EQ(picker->navigationItem()->title(), QStringLiteral("地图定位"));
    EXPECT_FALSE(hasButton(QStringLiteral("删除")));
    locate();
    EXPECT_EQ(picker->labelAccuracy()->text(), QStringLiteral("精确到35米"));
    const QStringList texts = rows(picker->tableView());
    // Four rows are the current address plus the three entries of nearbyNames. The size is
    // asserted first because the indexes below would run past a shorter list.
    ASSERT_EQ(texts.size(), 4);
    // The current address and an entry named like its address read "[位置]".
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("[位置]")));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("青禾书店")));
    EXPECT_TRUE(texts[3].startsWith(QStringLiteral("[位置]")));
    EXPECT_TRUE(checkedRows(picker).isEmpty());
    EXPECT_FALSE(picker->hasItem());

    // The pair is section and row. In this picker the tap itself finishes the screen: it goes back
    // to the root and calls back once, with no confirm button between.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), {0, 1}));
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), root);
    ASSERT_EQ(callbacks, 1);
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->adName, QStringLiteral("青禾书店"));
    EXPECT_EQ(returned->addr, QStringLiteral("杭州市西湖区1号"));
    // The name and address above belong to the tapped entry, but the parts from here on belong to
    // the located position. That is why stNum is "8号", from kAddress, while addr ends in "1号".
    EXPECT_EQ(returned->city, QStringLiteral("杭州市"));
    EXPECT_EQ(returned->street, QStringLiteral("文一路"));
    EXPECT_EQ(returned->stNum, QStringLiteral("8号"));
    EXPECT_EQ(returned->prov, QStringLiteral("浙江省"));
    EXPECT_EQ(returned->dist, QStringLiteral("西湖区"));
    // The first nearby entry is expected 50 m due east of the position (azimuth 90), so the record
    // must carry the entry's own point and not kHere. Both sides are printed with "%f", which
    // gives six decimals.
    const QGeoCoordinate poi = kHere.atDistanceAndAzimuth(50, 90);
    EXPECT_EQ(returned->pointx, QString::asprintf("%f", poi.latitude()));
    EXPECT_EQ(returned->pointy, QString::asprintf("%f", poi.longitude()));
    EXPECT_FALSE(returned->time.isEmpty());
}

// The rows' names and addresses and the accuracy line take the chosen size,
// whole and one below the other in rows that grow; the standard size keeps
// the designed boxes; a row still takes a tap.
TEST_F(PlacePickerTest, TheListAndTheAccuracyShowAtTheChosenSizeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // The chosen size is set before the picker is built and lives for one pass of the loop.
        // The callback counter is reset as well, since the fixture keeps it across passes and each
        // pass expects exactly one call.
        ChosenFontSize chosen(c.size);
        callbacks = 0;
        auto *picker = open(new GetPlaceMapViewController());
        locate();
        const Label *accuracy = picker->labelAccuracy();
        // Sizes scale against the standard 16: an 11 pixel font stays 11 at 16, and a chosen size
        // of 20 would give 13.75, rounded to 14.
        EXPECT_EQ(accuracy->font().pixelSize(), qRound(11 * c.size / 16.0));
        // The qualified call reads the text held by QLabel itself, so a text shortened for display
        // would not match the full string.
        EXPECT_EQ(accuracy->QLabel::text(), QStringLiteral("精确到35米"));
        EXPECT_GE(accuracy->height(), QFontMetrics(accuracy->font()).height());
        // QRect::bottom() is y + height - 1, so the last pixel row inside the map is kMapHeight -
        // 1.
        EXPECT_LE(accuracy->geometry().bottom(), GetPlaceMapViewController::kMapHeight - 1);
        if (c.size == 16) {
            // The box is 160 by 18, which leaves 10 pixels to the right edge (170 - 160) and 4
            // below it (22 - 18).
            EXPECT_EQ(accuracy->geometry(), QRect(picker->width() - 170, GetPlaceMapViewController::kMapHeight - 22, 160, 18));
        }
        const QList<TableViewCell *> cells = picker->tableView()->visibleCells();
        ASSERT_FALSE(cells.isEmpty());
        for (TableViewCell *shown : cells) {
            auto *cell = qobject_cast<PlacePoiCell *>(shown);
            ASSERT_NE(cell, nullptr);
            const Label *name = cell->nameLabel();
            const Label *address = cell->addressLabel();
            EXPECT_EQ(name->font().pixelSize(), qRound(15 * c.size / 16.0));
            EXPECT_EQ(address->font().pixelSize(), qRound(12 * c.size / 16.0));
            EXPECT_EQ(name->QLabel::text(), name->text());
            EXPECT_EQ(address->QLabel::text(), address->text());
            // Each line must be as high as its font needs, with one pixel of slack.
            for (const Label *line : {name, address})
                EXPECT_GE(line->height(), QFontMetrics(line->font()).height() - 1);
            // At the standard size the name covers rows 10 to 29 and the address starts at 32. At
            // larger sizes both may grow, but the name must end no lower than the address begins,
            // and the address must stay inside the cell.
            EXPECT_LE(name->geometry().bottom(), address->y());
            EXPECT_LE(address->geometry().bottom(), cell->contentView()->height() - 1);
            if (c.size == 16) {
                EXPECT_EQ(cell->height(), 60);
                // The width less 52 is the 42 pixels to the left of the text plus a margin of 10
                // on the right. The mark is centred in the row: (60 - 22) / 2 = 19.
                EXPECT_EQ(name->geometry(), QRect(42, 10, cell->contentView()->width() - 52, 20));
                EXPECT_EQ(address->geometry(), QRect(42, 32, cell->contentView()->width() - 52, 18));
                EXPECT_EQ(cell->markView()->geometry(), QRect(10, 19, 22, 22));
            }
        }
        // The tap also closes the picker, so the next pass opens its own on a stack that is back
        // at the root.
        ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), {0, 1}));
        ScreenTestHelpers::settle();
        EXPECT_EQ(callbacks, 1);
        EXPECT_EQ(topScreen(), root);
    }
}

TEST_F(PlacePickerTest, CurrentAddressRowReturnsTheAddressAsNameAndAddress)
{
    auto *picker = open(new GetPlaceMapViewController());
    locate();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->tableView(), {0, 0}));
    ASSERT_TRUE(returned);
    // The list shows this row as "[位置]", but the record must hold the real address in both fields
    // and never the placeholder.
    EXPECT_EQ(returned->adName, kAddress);
    EXPECT_EQ(returned->addr, kAddress);
}

TEST_F(PlacePickerTest, AttachedPlaceIsMarkedAndCanBeRemoved)
{
    auto *picker = new GetPlaceMapViewController();
    // The place is attached before the screen opens, because the delete button is expected at
    // once, before any position arrives.
    picker->setAddress(attached(QStringLiteral("云杉咖啡馆")));
    open(picker);
    EXPECT_TRUE(hasButton(QStringLiteral("删除")));
    locate();
    // "云杉咖啡馆" is entry 1 of nearbyNames and so row 2 of the list. It is matched without
    // coordinates, as attached() sets none.
    EXPECT_EQ(checkedRows(picker), QList<int>{2});
    EXPECT_TRUE(picker->itemOnMap());
    EXPECT_EQ(picker->mapView()->pinIds().size(), 1);

    // No match: the current address is marked.
    nearbyNames = {QStringLiteral("别处")};
    // The result is handed straight to the picker, with no new position or lookup. The rebuilt
    // list has two rows, and the mark must move from row 2 to row 0 instead of staying on an old
    // index.
    picker->search(std::make_shared<ReverseGeoCodeResult>(resultAround(kHere, kAddress, nearbyNames)));
    ScreenTestHelpers::settle();
    EXPECT_EQ(checkedRows(picker), QList<int>{0});
    EXPECT_EQ(picker->info().name, kAddress);

    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("删除")));
    ScreenTestHelpers::settle();
    // Deleting calls back once with no place, whereas cancelling does not call back at all. A
    // caller tells the two apart by the call, so the count matters as much as the null result.
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(returned);
    EXPECT_EQ(topScreen(), root);
}

TEST_F(PlacePickerTest, CancelCallsNothingAndRefusedPositionLeavesTheListEmpty)
{
    // The refusal is in force before the screen opens, as the notice is counted right after
    // open().
    LocationManager::setAuthorizationStatus(LocationManager::Denied);
    auto *picker = open(new GetPlaceMapViewController());
    EXPECT_EQ(fakes.deniedNotices, 1);
    EXPECT_TRUE(picker->pois().isEmpty());
    EXPECT_TRUE(picker->labelAccuracy()->text().isEmpty());
    // The back button "取消".
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("backBtn")));
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), root);
    EXPECT_EQ(callbacks, 0);
}

TEST_F(PlacePickerTest, LateFixStillFillsTheList)
{
    auto *picker = open(new GetPlaceMapViewController());
    // Moving the fake clock runs out the location time-out without real waiting. The list is still
    // empty then, and a position that comes later must fill it as usual.
    fakes.clock.advance(NSMapUtil::kLocationTimeoutMs);
    EXPECT_TRUE(picker->pois().isEmpty());
    locate();
    EXPECT_EQ(picker->pois().size(), 4);
}

TEST_F(PlacePickerTest, SearchPickerButtonsAndTitles)
{
    auto *plain = new GetAndSearchPlaceMapViewController();
    plain->setAddress(attached(QStringLiteral("青禾书店")));
    open(plain);
    EXPECT_EQ(plain->navigationItem()->title(), QStringLiteral("位置"));
    EXPECT_TRUE(hasButton(QStringLiteral("删除")));
    EXPECT_FALSE(hasButton(QStringLiteral("发送")));
    locate();
    // The right button changes once the position is in: the delete button of an attached place
    // gives way to the one that sends the marked row.
    EXPECT_FALSE(hasButton(QStringLiteral("删除")));
    EXPECT_TRUE(hasButton(QStringLiteral("发送")));
    EXPECT_EQ(checkedRows(plain), QList<int>{1});
    // The centre pin shows the place: no marker.
    EXPECT_TRUE(plain->mapView()->pinIds().isEmpty());

    // Leaving the stack deletes the screen, so the first picker's pointer must not be used from
    // here on.
    navigation->popToRootViewController(false);
    ScreenTestHelpers::settle();
    auto *named = new GetAndSearchPlaceMapViewController();
    named->setTitleStr(QStringLiteral("选择考勤地点"));
    named->setRightBtnTitle(QStringLiteral("确定"));
    open(named);
    EXPECT_EQ(named->navigationItem()->title(), QStringLiteral("选择考勤地点"));
    locate();
    EXPECT_TRUE(hasButton(QStringLiteral("确定")));
    // With nothing attached this picker marks the current address, while the plain picker marks no
    // row. The confirm button therefore has a row to return from the start.
    EXPECT_EQ(checkedRows(named), QList<int>{0});

    // Row taps mark and move the map; the confirm button returns the mark.
    const int asked = fakes.search->reverseAsked.size();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(named->tableView(), {0, 2}));
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), named);
    EXPECT_EQ(checkedRows(named), QList<int>{2});
    EXPECT_EQ(named->pois().size(), 4);
    EXPECT_EQ(fakes.search->reverseAsked.size(), asked);
    const QPointF at = named->mapView()->convertCoordinateToPoint(named->pois()[2].coordinate);
    // The converted point is fractional, so half a pixel of difference is accepted.
    EXPECT_NEAR(at.y(), GetAndSearchPlaceMapViewController::kChosenPointY, 0.5);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("确定")));
    ScreenTestHelpers::settle();
    ASSERT_TRUE(returned);
    EXPECT_EQ(returned->adName, QStringLiteral("云杉咖啡馆"));
}

TEST_F(PlacePickerTest, DraggingRebuildsTheListAroundThePointUnderThePin)
{
    auto *picker = open(new GetAndSearchPlaceMapViewController());
    locate();
    ASSERT_EQ(picker->pois().size(), 4);
    nearbyNames = {QStringLiteral("松石书店")};
    // The names are changed and the count taken before the drag. The new shop can then appear only
    // through a lookup that the drag itself caused.
    const int asked = fakes.search->reverseAsked.size();
    ScreenTestHelpers::drag(picker->mapView(), QPoint(200, 150), QPoint(120, 120));
    // The lookup need not have started when drag() returns, so the test polls for it before
    // answering.
    ASSERT_TRUE(waitFor([&] { return fakes.search->reverseAsked.size() > asked; }));
    // The point looked up is the one under the pin's foot.
    const QPointF under = picker->mapView()->convertCoordinateToPoint(fakes.search->reverseAsked.last());
    EXPECT_NEAR(under.y(), GetAndSearchPlaceMapViewController::kPinPointY, 0.5);
    fakes.search->answerAll();
    ScreenTestHelpers::settle();
    ASSERT_EQ(picker->pois().size(), 2);
    EXPECT_EQ(picker->pois()[1].name, QStringLiteral("松石书店"));

    // A failed lookup keeps the list.
    fakes.search->reverseError = PlaceSearch::NotFound;
    ScreenTestHelpers::drag(picker->mapView(), QPoint(200, 150), QPoint(150, 150));
    // The first lookup has already been answered, so a pending request here comes from the second
    // drag. Had its failure cleared or rebuilt the list, the size below would no longer be 2.
    ASSERT_TRUE(waitFor([&] { return !fakes.search->pending.isEmpty(); }));
    fakes.search->answerAll();
    EXPECT_EQ(picker->pois().size(), 2);
}

TEST_F(PlacePickerTest, KeywordSearch)
{
    fakes.search->suggest = [](const QString &key) {
        // The lists run in parallel: entry i of each describes the same suggestion. Entry 0 for
        // "书店" becomes the row "书店一号店" with "杭州市" and "西湖区" joined behind it.
        PlaceSuggestionResult r;
        r.keys = {key + QStringLiteral("一号店"), key + QStringLiteral("二号店")};
        r.cities = {QStringLiteral("杭州市"), QStringLiteral("杭州市")};
        r.districts = {QStringLiteral("西湖区"), QStringLiteral("上城区")};
        r.uids = {QStringLiteral("s1"), QStringLiteral("s2")};
        r.coordinates = {QGeoCoordinate(30.28, 120.16), QGeoCoordinate(30.26, 120.17)};
        return r;
    };
    auto *picker = new GetAndSearchPlaceMapViewController();
    // This name matches no entry of the first list; it matters at the end, when the list is
    // rebuilt around the chosen result.
    picker->setAddress(attached(QStringLiteral("书店一号店")));
    open(picker);
    // Before the first result no search starts.
    ASSERT_TRUE(ScreenTestHelpers::typeText(picker->searchBar()->textField(), QStringLiteral("书")));
    EXPECT_TRUE(fakes.search->keywords.isEmpty());
    EXPECT_TRUE(picker->inSearchMode());
    EXPECT_EQ(picker->resultsTable()->numberOfRowsInSection(0), 0);
    // The field is emptied so that the typing below starts from nothing. The exact comparison of
    // keywords also shows that neither this change nor the first position started a search.
    picker->searchBar()->setText(QString());
    locate();

    // Each keystroke searches the whole text; an earlier answer is dropped.
    ASSERT_TRUE(ScreenTestHelpers::typeText(picker->searchBar()->textField(), QStringLiteral("书店")));
    EXPECT_EQ(fakes.search->keywords, (QStringList{QStringLiteral("书"), QStringLiteral("书店")}));
    EXPECT_TRUE(picker->searching());
    // Answers both waiting searches, for "书" and for "书店"; the rows must come from the second
    // alone.
    fakes.search->answerAll();
    ScreenTestHelpers::settle();
    EXPECT_FALSE(picker->searching());
    EXPECT_EQ(rows(picker->resultsTable()),
              (QStringList{QStringLiteral("书店一号店 杭州市西湖区"), QStringLiteral("书店二号店 杭州市上城区")}));

    // A failed search ends `searching` and keeps what was shown.
    fakes.search->suggestError = PlaceSearch::Refused;
    // Repeats the search directly with the text still in the field, this time against a failing
    // service.
    picker->beginSearch();
    EXPECT_TRUE(picker->searching());
    fakes.search->answerAll();
    EXPECT_FALSE(picker->searching());
    EXPECT_EQ(picker->searchDatas().size(), 2);

    // Choosing a result leaves search mode, moves the map and rebuilds the
    // list around it; the attached name is marked when listed.
    nearbyNames = {QStringLiteral("别处"), QStringLiteral("书店一号店")};
    ASSERT_TRUE(ScreenTestHelpers::tapRow(picker->resultsTable(), {0, 0}));
    EXPECT_FALSE(picker->inSearchMode());
    // This is the coordinate of suggestion 0, the row just tapped.
    const QPointF at = picker->mapView()->convertCoordinateToPoint(QGeoCoordinate(30.28, 120.16));
    EXPECT_NEAR(at.y(), GetAndSearchPlaceMapViewController::kChosenPointY, 0.5);
    fakes.search->answerAll();
    ScreenTestHelpers::settle();
    // The current address and the two new names make three rows, so "书店一号店" stands in row 2.
    ASSERT_EQ(picker->pois().size(), 3);
    EXPECT_EQ(checkedRows(picker), QList<int>{2});
}

// The two pickers and the display over the shipped places, for looking at:
// screenshots land in ZO_PLACE_SCREENSHOT_DIR when it is set.

#include "PlaceScreenFixture.h"

#include "Profession/Public/Place/GetAndSearchPlaceMapViewController.h"
#include "Profession/Public/Place/ShowPlaceMapViewController.h"

#include "services/LocalPlaceSearch.h"
#include "ui/MapView.h"
#include "ui/SearchBar.h"
#include "ui/TextField.h"

namespace {

class PlaceScreenshotTest : public PlaceScreenFixture {
protected:
    void SetUp() override
    {
        PlaceScreenFixture::SetUp();
        PlaceSearch::setShared(std::make_shared<LocalPlaceSearch>());
    }
    // The seeded position of the run script, inside the shipped places.
    void locate() { fakes.fix(30.2741, 120.1551, 30); }
};

}  // namespace

TEST_F(PlaceScreenshotTest, PickersAndDisplayOverTheShippedPlaces)
{
    auto *picker = open(new GetPlaceMapViewController());
    locate();
    ASSERT_TRUE(waitFor([&] { return picker->pois().size() > 3; }));
    shoot(QStringLiteral("place_picker"));
    navigation->popToRootViewController(false);
    ScreenTestHelpers::settle();

    auto *search = new GetAndSearchPlaceMapViewController();
    open(search);
    locate();
    ASSERT_TRUE(waitFor([&] { return search->pois().size() > 3; }));
    shoot(QStringLiteral("place_search_picker"));
    ASSERT_TRUE(ScreenTestHelpers::typeText(search->searchBar()->textField(), QStringLiteral("书店")));
    ASSERT_TRUE(waitFor([&] { return !search->searchDatas().isEmpty(); }));
    shoot(QStringLiteral("place_search_results"));
    // The screen is deleted once it leaves the stack: take the result first.
    const auto found = search->searchDatas().value(0);
    navigation->popToRootViewController(false);
    ScreenTestHelpers::settle();

    auto place = std::make_shared<PelmoAddressModel>();
    place->adName = found.name;
    place->addr = found.address;
    place->pointx = QString::asprintf("%f", found.coordinate.latitude());
    place->pointy = QString::asprintf("%f", found.coordinate.longitude());
    auto *display = new ShowPlaceMapViewController();
    display->setAddress(place);
    open(display);
    shoot(QStringLiteral("place_display"));
    EXPECT_EQ(display->mapView()->pinIds().size(), 1);
}

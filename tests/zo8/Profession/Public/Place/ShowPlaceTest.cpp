// The place display, its navigation sheet and the composer's place strip.

#include "PlaceScreenFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Profession/Public/Place/QVRMapPlaceShowView.h"
#include "Profession/Public/Place/ShowPlaceMapViewController.h"

#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/MapView.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"

namespace {

class ShowPlaceTest : public PlaceScreenFixture {
protected:
    // The latitude is passed as text so that a test can choose its digits; the default has eight
    // decimals, two more than "%f" prints.
    ShowPlaceMapViewController *show(const QString &adName, const QString &addr,
                                     const QString &lat = QStringLiteral("30.27412345"))
    {
        auto place = std::make_shared<PelmoAddressModel>();
        place->adName = adName;
        place->addr = addr;
        place->pointx = lat;
        place->pointy = QStringLiteral("120.155100");
        auto *screen = new ShowPlaceMapViewController();
        // The place goes in by property name, before the screen opens. setProperty() with a name
        // the class does not declare would merely add a dynamic property, and the screen would
        // have no place to show.
        screen->setProperty("address", QVariant::fromValue(place));
        return open(screen);
    }
    QString calloutText(ShowPlaceMapViewController *screen, const QString &name)
    {
        auto *label = screen->mapView()->findChild<Label *>(name);
        // The marker text keeps a missing label apart from one that is there but empty.
        return label ? label->text() : QStringLiteral("<none>");
    }
};

}  // namespace

TEST_F(ShowPlaceTest, PinCalloutAndCoordinates)
{
    auto *screen = show(QStringLiteral("青禾书店"), QStringLiteral("杭州市西湖区文一路8号"));
    EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("地图定位"));
    ASSERT_EQ(screen->mapView()->pinIds().size(), 1);
    // The pin is looked up through the selection, so this also checks that the screen selects it
    // without a tap.
    const MapView::Pin *pin = screen->mapView()->pin(screen->mapView()->selectedPin());
    ASSERT_NE(pin, nullptr);
    // Read as double: all the digits survive.
    EXPECT_DOUBLE_EQ(pin->coordinate.latitude(), 30.27412345);
    EXPECT_DOUBLE_EQ(screen->mapView()->centerCoordinate().latitude(), 30.27412345);
    EXPECT_DOUBLE_EQ(screen->mapView()->zoomLevel(), 18);
    EXPECT_EQ(pin->title, QStringLiteral("青禾书店"));
    EXPECT_EQ(calloutText(screen, QStringLiteral("calloutName")), QStringLiteral("青禾书店"));
    EXPECT_EQ(calloutText(screen, QStringLiteral("calloutAddress")), QStringLiteral("杭州市西湖区文一路8号"));
    EXPECT_FALSE(pin->calloutView->isHidden());
}

TEST_F(ShowPlaceTest, TheCalloutsTextsTakeTheChosenSizeAndShowWhole)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *screen = show(QStringLiteral("青禾书店"), QStringLiteral("杭州市西湖区文一路8号"));
        const MapView::Pin *pin = screen->mapView()->pin(screen->mapView()->selectedPin());
        ASSERT_TRUE(pin && pin->calloutView);
        QWidget *callout = pin->calloutView;
        auto *name = callout->findChild<Label *>(QStringLiteral("calloutName"));
        auto *address = callout->findChild<Label *>(QStringLiteral("calloutAddress"));
        const auto *nav = callout->findChild<Button *>(QStringLiteral("navButton"));
        // A label or button that is missing stops the test here, before the pointers are used.
        ASSERT_TRUE(name && address && nav);
        const int w = screen->width();
        if (c.size == 16) {
            // With a width of 375 the callout is 302 wide, the name covers 10 to 244 and the
            // button starts at 245, so the texts and the button meet without overlapping. The
            // button ends 7 pixels before the callout's edge.
            EXPECT_EQ(callout->size(), QSize(w - 73, 56));
            EXPECT_EQ(name->geometry(), QRect(10, 5, w - 140, 18));
            EXPECT_EQ(address->geometry(), QRect(10, 23, w - 140, 15));
            EXPECT_EQ(nav->geometry(), QRect(w - 130, 10, 50, 24));
        }
        EXPECT_EQ(name->font().pixelSize(), ChosenFontScale::rounded(15));
        EXPECT_EQ(address->font().pixelSize(), ChosenFontScale::rounded(12));
        for (Label *line : {name, address}) {
            SCOPED_TRACE(line->text().toStdString());
            EXPECT_EQ(line->QLabel::text(), line->text());
            EXPECT_GE(line->height(), ChosenFontScale::rounded(line == name ? 15 : 12));
            EXPECT_TRUE(callout->rect().contains(line->geometry()));
        }
        // Larger texts may push the address down but must neither cover it nor reach under the
        // button.
        EXPECT_LE(name->geometry().bottom(), address->y());
        EXPECT_LT(name->geometry().right(), nav->x());
        // The screen is deleted when it leaves the stack, so each pass looks up its labels anew.
        navigation->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(ShowPlaceTest, NamesLikeTheAddressOrEmptyShowThePlaceholder)
{
    const QString addr = QStringLiteral("杭州市西湖区文一路8号");
    // Three ways of having no real name: the address repeated, nothing, and the placeholder
    // itself. The callout shows the placeholder for each, while the pin's title falls back to the
    // address.
    for (const QString &name : {addr, QString(), QStringLiteral("[位置]")}) {
        auto *screen = show(name, addr);
        EXPECT_EQ(calloutText(screen, QStringLiteral("calloutName")), QStringLiteral("[位置]"));
        EXPECT_EQ(screen->mapView()->pin(screen->mapView()->selectedPin())->title, addr);
        navigation->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(ShowPlaceTest, NavigationSheetOffersOnlyPresentApplications)
{
    auto *screen = show(QStringLiteral("青禾书店"), QStringLiteral("文一路8号"));
    // The call both shows the sheet and returns it. No map application is present yet, so
    // cancelling is the one entry.
    ActionSheet *sheet = screen->navAction();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("导航到 青禾书店 的位置 "));
    EXPECT_EQ(sheet->buttonTitles(), QStringList{QStringLiteral("取消")});
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
    // Cancelling must not even start looking for the position.
    EXPECT_EQ(fakes.source->starts, 0);
    EXPECT_TRUE(fakes.opener->opened.isEmpty());

    // Changed while the screen is open: the next sheet has to ask again which applications are
    // present.
    fakes.opener->schemes = {QStringLiteral("baidumap"), QStringLiteral("geo")};
    // The callout's button opens the same sheet.
    auto *nav = screen->mapView()->findChild<Button *>(QStringLiteral("navButton"));
    ASSERT_NE(nav, nullptr);
    ScreenTestHelpers::click(nav);
    ScreenTestHelpers::settle();
    ActionSheet *both = ScreenTestHelpers::visibleActionSheet(window.get());
    ASSERT_NE(both, nullptr);
    EXPECT_EQ(both->buttonTitles(),
              (QStringList{QStringLiteral("百度地图"), QStringLiteral("苹果地图"), QStringLiteral("取消")}));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("苹果地图"), window.get()));
    ASSERT_EQ(fakes.opener->opened.size(), 1);
    EXPECT_EQ(fakes.opener->opened[0].scheme(), QStringLiteral("geo"));
    // The coordinates are written with six decimals, so 30.27412345 becomes 30.274123.
    EXPECT_TRUE(fakes.opener->opened[0].toString().startsWith(QStringLiteral("geo:30.274123,120.155100")));
}

TEST_F(ShowPlaceTest, BaiduHandOffNeedsAFix)
{
    fakes.opener->schemes = {QStringLiteral("baidumap")};
    // The lookup has an answer ready, so if nothing is opened after the late fix, that is not for
    // want of an address.
    fakes.search->reverse = [](const QGeoCoordinate &c) { return resultAround(c, QStringLiteral("某路"), {}); };
    auto *screen = show(QStringLiteral("青禾书店"), QStringLiteral("文一路8号"));

    // The time-out without a fix: the overlay goes, nothing is opened, and
    // a late fix hands nothing off either.
    screen->navAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("百度地图"), window.get()));
    // The overlay covers the screen while the position is awaited.
    EXPECT_EQ(ProgressHUD::allHUDsForView(screen).size(), 1);
    fakes.clock.advance(NSMapUtil::kLocationTimeoutMs);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(ProgressHUD::allHUDsForView(screen).isEmpty());
    // The time-out has ended this request for good, unlike in the pickers, where a late position
    // still fills the list.
    fakes.fix(30.2, 120.1);
    fakes.search->answerAll();
    EXPECT_TRUE(fakes.opener->opened.isEmpty());

    screen->navAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("百度地图"), window.get()));
    fakes.fix(30.2, 120.1);
    fakes.search->answerAll();
    // One opened address in total: the second attempt handed off, and the first added nothing.
    ASSERT_EQ(fakes.opener->opened.size(), 1);
    const QUrl url = fakes.opener->opened[0];
    EXPECT_EQ(url.scheme(), QStringLiteral("baidumap"));
    // Chinese text and bars are escaped; the decoded address reads as built.
    EXPECT_FALSE(url.toEncoded().contains('|'));
    // The origin is the position just received and the destination is the shown place, each as
    // latitude, longitude with six decimals, followed by a name after a bar.
    EXPECT_EQ(QUrl::fromPercentEncoding(url.toEncoded()),
              QStringLiteral("baidumap://map/direction?origin=latlng:30.200000,120.100000|name:我的位置"
                             "&destination=latlng:30.274123,120.155100|name:青禾书店&mode=transit"));
}

TEST(QVRMapPlaceShowViewTest, CloseHidesEmptiesAndTells)
{
    QWidget host;
    host.resize(320, 100);
    // The strip is a child of the host, which deletes it at the end of the test.
    auto *strip = new QVRMapPlaceShowView(&host);
    strip->loadViewIfNeeded();
    // The strip takes its width from the host, and this is read after its view has been loaded.
    EXPECT_EQ(strip->width(), 320);
    strip->placeLabel()->setText(QStringLiteral("青禾书店"));
    host.show();
    int closed = 0;
    strip->setCloseCallback([&] { ++closed; });
    ScreenTestHelpers::click(strip->closeButton());
    // isHidden() tells whether the strip itself was hidden, whatever the state of its host.
    EXPECT_TRUE(strip->isHidden());
    // The text is emptied as well, so a closed strip keeps no place that could show when it is
    // opened again.
    EXPECT_TRUE(strip->placeLabel()->text().isEmpty());
    EXPECT_EQ(closed, 1);
}

// The map facade against fake services and a fake clock.

#include "PlaceFakes.h"

#include "Profession/Public/Place/QVRMapLocationOpeation.h"
#include "Profession/Public/Place/QVRMapSearchOperation.h"

#include <gtest/gtest.h>

namespace {

struct Report {
    ReverseGeoCodeResultPtr result;
    bool success;
    MapLocationFixPtr fix;
};

class MapFacadeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fakes.search->reverse = [](const QGeoCoordinate &c) {
            return resultAround(c, QStringLiteral("杭州市西湖区文一路8号"), {QStringLiteral("青禾书店")});
        };
    }
    void locate()
    {
        NSMapUtil::getUserLocation([this](ReverseGeoCodeResultPtr r, bool ok, MapLocationFixPtr f) {
            reports.append({r, ok, f});
        });
    }
    MapFakes fakes;
    QList<Report> reports;
};

}  // namespace

TEST_F(MapFacadeTest, PermissionRefusedOrUndetermined)
{
    LocationManager::setAuthorizationStatus(LocationManager::Denied);
    locate();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports[0].success);
    EXPECT_FALSE(reports[0].fix);
    EXPECT_EQ(fakes.deniedNotices, 1);
    EXPECT_EQ(fakes.source->starts, 0);

    // Never asked: the desktop grants and the position is taken.
    reports.clear();
    LocationManager::setAuthorizationStatus(LocationManager::NotDetermined);
    locate();
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_EQ(fakes.source->starts, 1);
    EXPECT_EQ(fakes.deniedNotices, 1);
    fakes.clock.advance(NSMapUtil::kLocationTimeoutMs);
}

TEST_F(MapFacadeTest, FixBeforeTheTimeOutReportsOnce)
{
    const int waiting = QVRMapLocationOpeation::waitingCount();
    locate();
    fakes.clock.advance(2000);
    fakes.fix(30.2741, 120.1551);
    EXPECT_EQ(fakes.source->stops, 1);
    EXPECT_TRUE(reports.isEmpty());  // waits for the reverse geocoding
    fakes.search->answerAll();
    ASSERT_EQ(reports.size(), 1);
    EXPECT_TRUE(reports[0].success);
    ASSERT_TRUE(reports[0].result);
    EXPECT_EQ(reports[0].result->poiList.value(0).name, QStringLiteral("青禾书店"));
    EXPECT_DOUBLE_EQ(reports[0].fix->coordinate.latitude(), 30.2741);
    fakes.clock.advance(10000);
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(QVRMapLocationOpeation::waitingCount(), waiting);
}

TEST_F(MapFacadeTest, LateFixReportsAfterTheTimeOutFailure)
{
    locate();
    fakes.clock.advance(NSMapUtil::kLocationTimeoutMs);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports[0].success);
    EXPECT_FALSE(reports[0].fix);
    fakes.clock.advance(2000);
    fakes.fix(30.2741, 120.1551);
    fakes.search->answerAll();
    ASSERT_EQ(reports.size(), 2);
    EXPECT_TRUE(reports[1].success);
}

TEST_F(MapFacadeTest, NoNetworkAndFailedGeocodingAndSourceErrors)
{
    fakes.reachable = false;
    locate();
    fakes.fix(30.2741, 120.1551);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports[0].success);
    ASSERT_TRUE(reports[0].fix);
    EXPECT_TRUE(fakes.search->reverseAsked.isEmpty());
    fakes.clock.advance(NSMapUtil::kLocationTimeoutMs);
    EXPECT_EQ(reports.size(), 1);

    // Geocoding refused: nothing from the fix, the time-out reports.
    reports.clear();
    fakes.reachable = true;
    fakes.search->reverseError = PlaceSearch::Refused;
    locate();
    fakes.fix(30.2741, 120.1551);
    fakes.search->answerAll();
    EXPECT_TRUE(reports.isEmpty());
    fakes.clock.advance(NSMapUtil::kLocationTimeoutMs);
    ASSERT_EQ(reports.size(), 1);
    EXPECT_FALSE(reports[0].success);

    // A source error reports nothing at once.
    reports.clear();
    locate();
    fakes.source->onError();
    EXPECT_TRUE(reports.isEmpty());
    fakes.clock.advance(NSMapUtil::kLocationTimeoutMs);
    EXPECT_EQ(reports.size(), 1);
}

TEST_F(MapFacadeTest, TwoRequestsRunIndependently)
{
    locate();
    auto first = fakes.source->onFix;
    fakes.clock.advance(3000);
    locate();
    MapLocationFix fix;
    fix.coordinate = QGeoCoordinate(30.2741, 120.1551);
    first(fix);
    fakes.search->answerAll();
    ASSERT_EQ(reports.size(), 1);
    fakes.clock.advance(3000);  // the second one's time-out is still 3 s away
    EXPECT_EQ(reports.size(), 1);
    fakes.clock.advance(3000);
    ASSERT_EQ(reports.size(), 2);
    EXPECT_FALSE(reports[1].success);
}

TEST_F(MapFacadeTest, EverySearchAnswersOnceFailuresEmpty)
{
    int calls = 0;
    QList<PlacePoi> got;
    ReverseGeoCodeResultPtr result;
    auto collect = [&](const QList<PlacePoi> &places, ReverseGeoCodeResultPtr r) {
        ++calls;
        got = places;
        result = r;
    };
    fakes.search->reverseError = PlaceSearch::NotFound;
    NSMapUtil::search(collect, QGeoCoordinate(10, 10));
    fakes.search->answerAll();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(got.isEmpty());
    EXPECT_FALSE(result);

    fakes.search->suggestError = PlaceSearch::Refused;
    NSMapUtil::search(collect, PlaceSearch::wholeCountry(), QStringLiteral("书店"));
    NSMapUtil::search(collect, QStringLiteral("杭州市"), QStringLiteral("书店"), 0);
    fakes.search->answerAll();
    EXPECT_EQ(calls, 3);
    EXPECT_TRUE(got.isEmpty());
    EXPECT_EQ(QVRMapSearchOperation::waitingCount(), 0);
}

TEST_F(MapFacadeTest, SuggestionEntriesSkipEmptyIdsAndJoinCityAndDistrict)
{
    PlaceSuggestionResult s;
    s.keys = {QStringLiteral("青禾书店"), QStringLiteral("无号地"), QStringLiteral("云杉咖啡馆")};
    s.cities = {QStringLiteral("杭州市"), QStringLiteral("杭州市"), QStringLiteral("上海市")};
    s.districts = {QStringLiteral("西湖区"), QStringLiteral("上城区"), QStringLiteral("黄浦区")};
    s.uids = {QStringLiteral("p1"), QString(), QStringLiteral("p3")};
    s.coordinates = {QGeoCoordinate(30.27, 120.15), QGeoCoordinate(30.2, 120.1), QGeoCoordinate(31.23, 121.47)};
    const QList<PlacePoi> pois = QVRMapSearchOperation::poisFromSuggestions(s);
    ASSERT_EQ(pois.size(), 2);
    EXPECT_EQ(pois[0].address, QStringLiteral("杭州市西湖区"));
    EXPECT_EQ(pois[1].name, QStringLiteral("云杉咖啡馆"));
    EXPECT_EQ(pois[1].uid, QStringLiteral("p3"));

    PlaceSuggestionResult noIds = s;
    noIds.uids = {QString(), QString(), QString()};
    fakes.search->suggest = [noIds](const QString &) { return noIds; };
    int calls = 0;
    NSMapUtil::search([&](const QList<PlacePoi> &places, ReverseGeoCodeResultPtr) {
        ++calls;
        EXPECT_TRUE(places.isEmpty());
    }, PlaceSearch::wholeCountry(), QStringLiteral("地"));
    fakes.search->answerAll();
    EXPECT_EQ(calls, 1);
}

TEST(MapDistanceTest, Kilometres)
{
    const QGeoCoordinate a(30.2741, 120.1551);
    EXPECT_FLOAT_EQ(NSMapUtil::getDistance(a, a), 0.0f);
    EXPECT_NEAR(NSMapUtil::getDistance(a, a.atDistanceAndAzimuth(1500, 45)), 1.5f, 1e-3);
}

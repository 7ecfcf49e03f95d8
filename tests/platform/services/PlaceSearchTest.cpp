// The shipped place list: what it answers inside its two cities and that it
// answers nothing outside them.

#include "services/LocalPlaceSearch.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(LocalPlaceSearchTest, ShippedListCoversTwoCities)
{
    LocalPlaceSearch search;
    // A set drops repeated names, so its size is the number of different cities in the list.
    QSet<QString> cities;
    for (const auto &p : search.places()) {
        cities.insert(p.detail.city);
        EXPECT_FALSE(p.poi.uid.isEmpty());
        EXPECT_FALSE(p.detail.streetName.isEmpty());
    }
    EXPECT_GE(search.places().size(), 90);
    EXPECT_EQ(cities.size(), 2);
}

TEST(LocalPlaceSearchTest, ReverseGeocodingInsideAndOutside)
{
    LocalPlaceSearch search;
    const QGeoCoordinate hangzhou(30.2741, 120.1551);
    ReverseGeoCodeResult r;
    // The checks below read r, so the test stops here if the lookup did not succeed.
    ASSERT_EQ(search.reverseGeocodeNow(hangzhou, 1000, &r), PlaceSearch::NoError);
    EXPECT_EQ(r.addressDetail.city, QStringLiteral("杭州市"));
    EXPECT_TRUE(r.address.startsWith(QStringLiteral("杭州市")));
    EXPECT_FALSE(r.poiList.isEmpty());
    EXPECT_LE(r.poiList.size(), 10);
    // Nearest first, all within the radius.
    double last = 0;
    for (const PlacePoi &poi : r.poiList) {
        const double d = hangzhou.distanceTo(poi.coordinate);
        EXPECT_LE(d, 1000);
        EXPECT_GE(d, last);
        last = d;
    }
    ReverseGeoCodeResult none;
    EXPECT_EQ(search.reverseGeocodeNow(QGeoCoordinate(39.9, 116.4), 1000, &none), PlaceSearch::NotFound);

    // The asynchronous form answers once, later.
    int calls = 0;
    int error = -1;
    // The callback writes to locals by reference, so the test has to stay in this scope until the
    // answer has come.
    search.reverseGeocode(QGeoCoordinate(0, 0), 1000, [&](int e, const ReverseGeoCodeResult &) {
        ++calls;
        error = e;
    });
    // Still 0 right after the call: the answer arrives through the event loop, which QTRY_COMPARE
    // runs while it waits.
    EXPECT_EQ(calls, 0);
    QTRY_COMPARE(calls, 1);
    EXPECT_EQ(error, PlaceSearch::NotFound);
}

TEST(LocalPlaceSearchTest, KeywordsByCityAndPages)
{
    // Two bookshops lie in different cities, and the teahouse shares city and street with the
    // second one. Keyword and city must therefore both filter to leave just "b".
    const QByteArray json = R"({"places":[
        {"uid":"a","name":"青禾书店","city":"杭州市","district":"西湖区","street":"文一路","number":"1号","lat":30.27,"lon":120.15},
        {"uid":"b","name":"云杉书店","city":"上海市","district":"黄浦区","street":"滨江路","number":"2号","lat":31.23,"lon":121.47},
        {"uid":"c","name":"明湖茶馆","city":"上海市","district":"黄浦区","street":"滨江路","number":"3号","lat":31.231,"lon":121.471}]})";
    LocalPlaceSearch search(json);
    EXPECT_EQ(search.matching(QStringLiteral("书店"), PlaceSearch::wholeCountry()).size(), 2);
    // value(0) gives a default place for an empty list, so a miss fails the comparison instead of
    // reading past the end.
    EXPECT_EQ(search.matching(QStringLiteral("书店"), QStringLiteral("上海市")).value(0).uid, QStringLiteral("b"));
    // A keyword of blanks finds nothing; it does not match every place.
    EXPECT_TRUE(search.matching(QStringLiteral("  "), PlaceSearch::wholeCountry()).isEmpty());

    PlaceSuggestionResult got;
    int error = -1;
    search.suggestions(QStringLiteral("书店"), PlaceSearch::wholeCountry(), [&](int e, const PlaceSuggestionResult &r) {
        error = e;
        got = r;
    });
    QTRY_COMPARE(error, int(PlaceSearch::NoError));
    EXPECT_EQ(got.districts.size(), 2);
    // Keys and uids belong together by position, so the lists must be equally long.
    EXPECT_EQ(got.uids.size(), got.keys.size());

    int pageError = -1;
    // Pages count from 0. The city has one match, which is on page 0, so page 1 lies past the end
    // and is reported as NotFound, not as an empty success.
    search.searchInCity(QStringLiteral("书店"), QStringLiteral("杭州市"), 1, [&](int e, const QList<PlacePoi> &) { pageError = e; });
    QTRY_COMPARE(pageError, int(PlaceSearch::NotFound));
}

#include "services/UrlOpener.h"

TEST(DesktopUrlOpenerTest, OnlyPlainSchemeNamesAreLookedUp)
{
    // Names that are not plain schemes never reach the command line.
    DesktopUrlOpener opener;
    // The names cover an empty one, shell characters, a capital letter, a leading dash, a blank
    // and a path.
    for (const char *name : {"", "geo;rm -rf", "Geo", "-h", "baidu map", "../x"})
        EXPECT_FALSE(opener.canOpenScheme(QString::fromLatin1(name))) << name;
}

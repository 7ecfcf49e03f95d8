/*
 * Checks how a position is judged against attendance places: the distance in whole metres, then
 * the strict comparison of that distance with a tolerance. The three forms of isInScope are
 * covered in turn, taking a list of place maps, a pair of rules, or comma-separated coordinate
 * lists. Most cases share one place and a point 0.001 degrees of latitude north of it, so the
 * expected distance is 111 and only the tolerance or the source of the places changes.
 */
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Attendance/AttendPlaceRange.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// In the address model pointx holds the latitude and pointy the longitude, both as text. Swapping
// them would still compile and move every point.
PelmoAddressModel position(const QString &lat, const QString &lon)
{
    PelmoAddressModel p;
    p.pointx = lat;
    p.pointy = lon;
    return p;
}

// Takes QVariant so that a place can carry its coordinates as text or as numbers; both forms occur
// below.
QVariantMap place(const QVariant &lat, const QVariant &lon)
{
    return {{QStringLiteral("pointx"), lat}, {QStringLiteral("pointy"), lon}};
}

const QString kLat = QStringLiteral("39.916527");
const QString kLon = QStringLiteral("116.397128");
// 111 m north of the place above.
const PelmoAddressModel kNorth = position(QStringLiteral("39.917527"), kLon);

// A null places pointer leaves the list absent, while a pointer to an empty list marks it present.
// The two lead to different answers, so the presence flag is set apart from the contents.
AttendanceRuleData ruleWith(const QVariantList *places, const QString &deviation, const QString &lat = {},
                            const QString &lon = {})
{
    AttendanceRuleData r;
    if (places) {
        r.locusList = *places;
        r.setLocusListPresent(true);
    }
    r.deviation = deviation;
    r.pointx = lat;
    r.pointy = lon;
    return r;
}

}  // namespace

TEST(AttendPlaceRangeTest, DistanceInWholeMetres)
{
    // The arguments run longitude first, then latitude, the reverse of position(). One degree of
    // latitude is about 111 km, so 0.001 degrees gives 111.
    EXPECT_EQ(AttendPlaceRange::LantitudeLongitudeDist(116.397128, 39.917527, 116.397128, 39.916527), 111);
    // The same point: distance 0, never an undefined number.
    for (const auto &[lon, lat] : {std::pair{120.1551, 30.2741}, std::pair{116.397128, 39.916527}, std::pair{0.0, 0.0}}) {
        const double d = AttendPlaceRange::LantitudeLongitudeDist(lon, lat, lon, lat);
        EXPECT_FALSE(std::isnan(d));
        EXPECT_EQ(d, 0);
    }
    // The shipped bookshop near the run script's position.
    EXPECT_EQ(AttendPlaceRange::LantitudeLongitudeDist(120.1551, 30.2741, 120.1551, 30.274639), 60);
}

TEST(AttendPlaceRangeTest, RangeAgainstPlacesAndTolerance)
{
    const QVariantList one{place(kLat, kLon)};
    // The matching place sits between a distant one and an unreadable one, so the search must go
    // past a miss and must not be spoiled by a bad entry.
    const QVariantList several{place(QStringLiteral("31.23"), QStringLiteral("121.47")), place(kLat, kLon),
                               place(QStringLiteral("abc"), QString())};
    const QVariantList numbers{place(39.916527, 116.397128)};
    // kNorth lies 111 m away, so tolerance 111 fails (111 < 111 is false) and 112 passes. Even on
    // the place itself a tolerance of 0 fails, since 0 < 0 is false, and text without leading
    // digits gives the same result.
    const struct {
        const char *name;
        QVariantList places;
        QString deviation;
        PelmoAddressModel at;
        bool inRange;
    } cases[] = {
        {"well inside", one, QStringLiteral("500"), kNorth, true},
        {"the comparison is strict", one, QStringLiteral("111"), kNorth, false},
        {"a metre more", one, QStringLiteral("112"), kNorth, true},
        {"on the place", one, QStringLiteral("1"), position(kLat, kLon), true},
        {"leading digits count", one, QStringLiteral("500米"), kNorth, true},
        {"zero tolerance", one, QStringLiteral("0"), position(kLat, kLon), false},
        {"empty tolerance", one, QString(), position(kLat, kLon), false},
        {"no digits", one, QStringLiteral("abc"), position(kLat, kLon), false},
        {"any of several", several, QStringLiteral("500"), kNorth, true},
        {"coordinates as numbers", numbers, QStringLiteral("500"), kNorth, true},
        {"no places", QVariantList(), QStringLiteral("500"), kNorth, false},
        {"a position that is no number", one, QStringLiteral("500"), position(QStringLiteral("x"), QString()), false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AttendPlaceRange::isInScope(c.at, c.places, c.deviation), c.inRange) << c.name;
}

TEST(AttendPlaceRangeTest, ScreenTakesTheShownRulesPlacesAndTodaysTolerance)
{
    const QVariantList here{place(kLat, kLon)};
    const QVariantList far{place(QStringLiteral("31.23"), QStringLiteral("121.47"))};
    const QVariantList empty;
    // The distant list is paired with a near single place on purpose: if the single place were
    // consulted although a list exists, the check of today against itself would wrongly pass.
    const AttendanceRuleData today = ruleWith(&far, QStringLiteral("500"), kLat, kLon);
    const AttendanceRuleData yesterday = ruleWith(&here, QStringLiteral("0"));
    // Yesterday's places, today's tolerance.
    EXPECT_TRUE(AttendPlaceRange::isInScope(kNorth, &yesterday, &today));
    EXPECT_FALSE(AttendPlaceRange::isInScope(kNorth, &today, &today));
    // Without a place list: the rule's own single place.
    const AttendanceRuleData single = ruleWith(nullptr, QStringLiteral("500"), kLat, kLon);
    EXPECT_TRUE(AttendPlaceRange::isInScope(kNorth, &single, &single));
    // Neither list nor place: latitude and longitude 0.
    const AttendanceRuleData nothing = ruleWith(nullptr, QStringLiteral("500"));
    // Missing coordinates count as 0, which is far from kNorth but matches a position at 0, 0 with
    // distance 0 < 500.
    EXPECT_FALSE(AttendPlaceRange::isInScope(kNorth, &nothing, &nothing));
    EXPECT_TRUE(AttendPlaceRange::isInScope(position(QStringLiteral("0"), QStringLiteral("0")), &nothing, &nothing));
    // A present but empty list is not replaced by the single place.
    const AttendanceRuleData emptied = ruleWith(&empty, QStringLiteral("500"), kLat, kLon);
    EXPECT_FALSE(AttendPlaceRange::isInScope(kNorth, &emptied, &emptied));
    // The answer tells an absent list from an empty one.
    EXPECT_FALSE(AttendanceRuleData::fromDictionary({{QStringLiteral("pointx"), kLat}})->hasLocusList());
    EXPECT_TRUE(AttendanceRuleData::fromDictionary({{QStringLiteral("locusList"), QVariantList()}})->hasLocusList());
}

TEST(AttendPlaceRangeTest, AutomaticClockInUsesTheCachedLists)
{
    // The lists pair up by index: 31.23 goes with 121.47 and the second latitude with the second
    // longitude. The second pair is 111 m from kNorth, inside 500 but outside 100.
    const QString lats = QStringLiteral("31.23,") + kLat;
    const QString lons = QStringLiteral("121.47,") + kLon;
    EXPECT_TRUE(AttendPlaceRange::isInScope(kNorth, lats, lons, QStringLiteral("500")));
    EXPECT_FALSE(AttendPlaceRange::isInScope(kNorth, lats, lons, QStringLiteral("100")));
    EXPECT_FALSE(AttendPlaceRange::isInScope(kNorth, std::nullopt, lons, QStringLiteral("500")));
    // A longitude list shorter than the latitudes never finds a missing place.
    EXPECT_FALSE(AttendPlaceRange::isInScope(kNorth, kLat + QStringLiteral(",") + kLat, QString(), QStringLiteral("500")));
}

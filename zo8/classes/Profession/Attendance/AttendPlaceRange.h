#pragma once

// Whether a position lies in range of a rule's clock-in places: closer to
// one of them than the allowed distance (strictly). Pure functions of their
// inputs; the clock-in screen and automatic clock-in pass their own sources.

#include <QString>
#include <QVariantList>
#include <optional>

class AttendanceRuleData;
class PelmoAddressModel;

class AttendPlaceRange {
public:
    // Distance in whole metres (spherical law of cosines, earth radius
    // 6371 km, halves rounded away from zero) from the position
    // (selfLon, selfLat) to the place (otherLon, otherLat), in degrees.
    static double LantitudeLongitudeDist(double selfLon, double selfLat, double otherLon, double otherLat);

    // The position against places (each with "pointx" latitude and "pointy"
    // longitude) and a tolerance text in metres (its leading digits; none
    // means 0, and nothing is closer than 0).
    static bool isInScope(const PelmoAddressModel &position, const QVariantList &places, const QString &deviation);

    // The clock-in screen's test: the places of the shown day's rule (that
    // rule's own single place when it has no place list) and today's rule's
    // tolerance. shownRule is yesterday's rule while yesterday is shown.
    static bool isInScope(const PelmoAddressModel &position, const AttendanceRuleData *shownRule,
                          const AttendanceRuleData *todayRule);

    // Automatic clock-in's test: comma-separated latitudes and longitudes of
    // the cached places (no list, no place) and the cached tolerance.
    static bool isInScope(const PelmoAddressModel &position, const std::optional<QString> &cachedLocusXArr,
                          const QString &cachedLocusYArr, const QString &cachedDeviation);
};

/*
 * Decides whether a position is near enough to a clock-in place. One overload does the measuring
 * and stops at the first place in range; the other two only gather places and a tolerance from
 * rules or cached texts and pass them on. Coordinates and tolerances arrive as text, and text that
 * cannot be read becomes 0 rather than an error.
 */
#include "AttendPlaceRange.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Model/AttendanceRuleData.h"

#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

// Pi / 180, which turns degrees into radians.
constexpr double kRadians = 0.017453292519943295;
constexpr double kEarthRadiusKm = 6371;

// A coordinate text that is no number counts as 0.
double coordinate(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(value) ? value : 0;
}

// The leading digits of the text, 0 without any.
qint64 leadingInteger(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype end = 0;
    if (end < t.size() && (t.at(end) == QLatin1Char('-') || t.at(end) == QLatin1Char('+')))
        ++end;
    while (end < t.size() && t.at(end).isDigit())
        ++end;
    // "200m" gives 200 and "1.5" gives 1. A lone sign or a number too large for 64 bits gives 0.
    return t.left(end).toLongLong();
}

}  // namespace

double AttendPlaceRange::LantitudeLongitudeDist(double selfLon, double selfLat, double otherLon, double otherLat)
{
    const double lon1 = selfLon * kRadians;
    const double lat1 = selfLat * kRadians;
    const double lon2 = otherLon * kRadians;
    const double lat2 = otherLat * kRadians;
    double c = std::sin(lat1) * std::sin(lat2) + std::cos(lat1) * std::cos(lat2) * std::cos(lon2 - lon1);
    // Rounding can push the cosine of a zero angle just past 1.
    c = std::clamp(c, -1.0, 1.0);
    // The angle times the radius is the arc length. Two points 0.001 degrees of latitude apart are
    // 0.00001745 radians apart, about 111.19 m, returned as 111.
    const double d = std::acos(c) * kEarthRadiusKm * 1000;
    return std::round(d);
}

bool AttendPlaceRange::isInScope(const PelmoAddressModel &position, const QVariantList &places,
                                 const QString &deviation)
{
    const qint64 tolerance = leadingInteger(deviation);
    const double lat = coordinate(position.pointx);
    const double lon = coordinate(position.pointy);
    for (const QVariant &entry : places) {
        PelmoAddressModel place;
        place.initWithDictionary(entry.toMap());
        // Longitude comes first in the call, so pointy is passed before pointx; swapping one pair
        // would give a wrong distance without any error.
        const double d = LantitudeLongitudeDist(lon, lat, coordinate(place.pointy), coordinate(place.pointx));
        // The distance is already rounded: with a tolerance of 200, a place 199.4 m away counts as
        // 199 and is in range, while 199.6 m becomes 200 and is not.
        if (d < double(tolerance))
            return true;
    }
    return false;
}

bool AttendPlaceRange::isInScope(const PelmoAddressModel &position, const AttendanceRuleData *shownRule,
                                 const AttendanceRuleData *todayRule)
{
    QVariantList places;
    if (shownRule && shownRule->hasLocusList())
        places = shownRule->locusList;
    else
        places = {QVariantMap{{QStringLiteral("pointx"), todayRule ? todayRule->pointx : QString()},
                              {QStringLiteral("pointy"), todayRule ? todayRule->pointy : QString()}}};
    // Without a rule for today the tolerance reads as 0, so no place is in range.
    return isInScope(position, places, todayRule ? todayRule->deviation : QString());
}

bool AttendPlaceRange::isInScope(const PelmoAddressModel &position, const std::optional<QString> &cachedLocusXArr,
                                 const QString &cachedLocusYArr, const QString &cachedDeviation)
{
    // Must come before the split: splitting an empty text still yields one entry, which would be
    // read as a place at 0, 0.
    if (!cachedLocusXArr)
        return false;
    const QStringList xs = cachedLocusXArr->split(QLatin1Char(','));
    const QStringList ys = cachedLocusYArr.split(QLatin1Char(','));
    QVariantList places;
    // A longitude list shorter than the latitudes gives the missing places 0.
    for (qsizetype i = 0; i < xs.size(); ++i)
        places.append(QVariantMap{{QStringLiteral("pointx"), xs.at(i)},
                                  {QStringLiteral("pointy"), i < ys.size() ? ys.at(i) : QString()}});
    return isInScope(position, places, cachedDeviation);
}

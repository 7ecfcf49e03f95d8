/*
 * Parses a JSON list of places into m_places during construction and answers each query by
 * scanning that list. The const methods nearby, matching and reverseGeocodeNow do the searching
 * synchronously. The callback methods run one of them at once, then pass the finished answer by
 * value to a zero-delay timer, so the callback runs only after the caller has returned. Nothing is
 * locked, and the calling thread needs a running event loop for callbacks to arrive.
 */
#include "LocalPlaceSearch.h"

#include "foundation/Log.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <algorithm>

static void initPlaceResource()
{
    // A static library's resources need an explicit start, outside any namespace.
    Q_INIT_RESOURCE(places);
}

namespace {

constexpr int kMaxNearby = 10;

// The lambda is mutable because f is stored inside it and may have a call operator that is not
// const.
template <typename F>
void later(F f)
{
    QTimer::singleShot(0, [f = std::move(f)]() mutable { f(); });
}

// The parts are joined without separators and the province is left out; matching searches this
// same text.
QString fullAddress(const PlaceAddressDetail &d)
{
    return d.city + d.district + d.streetName + d.streetNumber;
}

}  // namespace

LocalPlaceSearch::LocalPlaceSearch()
{
    initPlaceResource();
    QFile file(QStringLiteral(":/places/places.json"));
    if (!file.open(QIODevice::ReadOnly)) {
        Log::warning(QStringLiteral("places: list missing"));
        return;
    }
    load(file.readAll());
}

LocalPlaceSearch::LocalPlaceSearch(const QByteArray &json)
{
    load(json);
}

// Malformed JSON, or a missing "places" array, falls through as an empty array, so the list simply
// stays empty.
void LocalPlaceSearch::load(const QByteArray &json)
{
    const QJsonArray list = QJsonDocument::fromJson(json).object().value(QStringLiteral("places")).toArray();
    for (const QJsonValue &value : list) {
        const QJsonObject o = value.toObject();
        Place place;
        place.detail.province = o.value(QStringLiteral("province")).toString();
        place.detail.city = o.value(QStringLiteral("city")).toString();
        place.detail.district = o.value(QStringLiteral("district")).toString();
        place.detail.streetName = o.value(QStringLiteral("street")).toString();
        place.detail.streetNumber = o.value(QStringLiteral("number")).toString();
        place.poi.name = o.value(QStringLiteral("name")).toString();
        place.poi.uid = o.value(QStringLiteral("uid")).toString();
        place.poi.city = place.detail.city;
        place.poi.address = fullAddress(place.detail);
        place.poi.coordinate = QGeoCoordinate(o.value(QStringLiteral("lat")).toDouble(), o.value(QStringLiteral("lon")).toDouble());
        // Drops an entry with no name or with a coordinate out of range, such as latitude 91. A
        // missing lat or lon reads as 0, which is in range.
        if (!place.poi.name.isEmpty() && place.poi.coordinate.isValid())
            m_places.append(place);
    }
}

QList<PlacePoi> LocalPlaceSearch::nearby(const QGeoCoordinate &coordinate, int radiusMetres) const
{
    QList<QPair<double, PlacePoi>> found;
    if (!coordinate.isValid())
        return {};
    for (const Place &p : m_places) {
        const double d = coordinate.distanceTo(p.poi.coordinate);
        if (d <= radiusMetres)
            found.append({d, p.poi});
    }
    // Compares distances alone; the stable sort keeps places at equal distance in list order, so
    // the cut to kMaxNearby is repeatable.
    std::stable_sort(found.begin(), found.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    QList<PlacePoi> pois;
    for (int i = 0; i < found.size() && i < kMaxNearby; ++i)
        pois.append(found[i].second);
    return pois;
}

// Writes to result only when it returns NoError, and result must not be null then.
int LocalPlaceSearch::reverseGeocodeNow(const QGeoCoordinate &coordinate, int radiusMetres,
                                        ReverseGeoCodeResult *result) const
{
    if (!coordinate.isValid())
        return Refused;
    const Place *nearest = nullptr;
    // Starting at the radius makes one test do for both limit and nearest. With radius 500 and
    // distances 600, 300 and 400, the first fails, 300 becomes best and 400 fails. A place exactly
    // at the radius counts, and of two equally near the later one wins.
    double best = radiusMetres;
    for (const Place &p : m_places) {
        const double d = coordinate.distanceTo(p.poi.coordinate);
        if (d <= best) {
            best = d;
            nearest = &p;
        }
    }
    if (!nearest)
        return NotFound;
    result->addressDetail = nearest->detail;
    result->address = nearest->poi.address;
    // This is the point asked about, not the position of the nearest place.
    result->coordinate = coordinate;
    result->poiList = nearby(coordinate, radiusMetres);
    return NoError;
}

// Matches come back in list order and uncapped; a blank keyword matches nothing.
QList<PlacePoi> LocalPlaceSearch::matching(const QString &keyword, const QString &city) const
{
    const QString key = keyword.trimmed();
    QList<PlacePoi> pois;
    if (key.isEmpty())
        return pois;
    const bool anyCity = city.isEmpty() || city == wholeCountry();
    for (const Place &p : m_places) {
        // Either name may be the longer one: "上海" finds places listed under "上海市", and the
        // reverse.
        if (!anyCity && !p.detail.city.startsWith(city) && !city.startsWith(p.detail.city))
            continue;
        if (p.poi.name.contains(key, Qt::CaseInsensitive) || p.poi.address.contains(key, Qt::CaseInsensitive))
            pois.append(p.poi);
    }
    return pois;
}

void LocalPlaceSearch::reverseGeocode(const QGeoCoordinate &coordinate, int radiusMetres, ReverseCallback callback)
{
    ReverseGeoCodeResult result;
    const int error = reverseGeocodeNow(coordinate, radiusMetres, &result);
    later([callback = std::move(callback), error, result] {
        if (callback)
            callback(error, error == NoError ? result : ReverseGeoCodeResult());
    });
}

void LocalPlaceSearch::suggestions(const QString &keyword, const QString &city, SuggestionCallback callback)
{
    PlaceSuggestionResult result;
    for (const PlacePoi &poi : matching(keyword, city)) {
        // The district is held in the Place's detail, so it is looked up again by uid; the first
        // place with that uid supplies it. Each pass appends once to all five lists, so one index
        // describes one suggestion throughout.
        const auto it = std::find_if(m_places.cbegin(), m_places.cend(), [&](const Place &p) { return p.poi.uid == poi.uid; });
        result.keys.append(poi.name);
        result.cities.append(poi.city);
        result.districts.append(it != m_places.cend() ? it->detail.district : QString());
        result.uids.append(poi.uid);
        result.coordinates.append(poi.coordinate);
    }
    const int error = result.keys.isEmpty() ? int(NotFound) : int(NoError);
    later([callback = std::move(callback), error, result] {
        if (callback)
            callback(error, result);
    });
}

void LocalPlaceSearch::searchInCity(const QString &keyword, const QString &city, qint64 pageIndex, PoiCallback callback)
{
    const QList<PlacePoi> all = matching(keyword, city);
    QList<PlacePoi> page;
    // Pages count from 0. If the page size were 10, 23 matches would give three on page 2, while
    // page 3 fails because 30 is not below 23 and reports NotFound.
    if (pageIndex >= 0 && pageIndex * kDefaultPageSize < all.size())
        page = all.mid(int(pageIndex) * kDefaultPageSize, kDefaultPageSize);
    const int error = page.isEmpty() ? int(NotFound) : int(NoError);
    later([callback = std::move(callback), error, page] {
        if (callback)
            callback(error, page);
    });
}

void LocalPlaceSearch::searchNearby(const QGeoCoordinate &coordinate, int radiusMetres, PoiCallback callback)
{
    // An invalid coordinate ends as NotFound here, where reverseGeocode reports Refused.
    const QList<PlacePoi> pois = nearby(coordinate, radiusMetres);
    const int error = pois.isEmpty() ? int(NotFound) : int(NoError);
    later([callback = std::move(callback), error, pois] {
        if (callback)
            callback(error, pois);
    });
}

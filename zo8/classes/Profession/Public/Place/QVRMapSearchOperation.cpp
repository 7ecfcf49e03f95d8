/*
 * Turns the different PlaceSearch requests into one callback form. Each search goes through begin,
 * which stores the callback and lists the operation, and ends in answer, which takes it off the
 * list and calls back. Only reverse geocoding fills m_result; the other searches pass on a null
 * result. Use an operation for one search, since begin replaces the stored callback.
 */
#include "QVRMapSearchOperation.h"

#include <list>

namespace {
std::list<std::shared_ptr<QVRMapSearchOperation>> &operations()
{
    static std::list<std::shared_ptr<QVRMapSearchOperation>> list;
    return list;
}
}  // namespace

std::shared_ptr<QVRMapSearchOperation> QVRMapSearchOperation::create()
{
    return std::shared_ptr<QVRMapSearchOperation>(new QVRMapSearchOperation());
}

int QVRMapSearchOperation::waitingCount()
{
    return int(operations().size());
}

void QVRMapSearchOperation::begin(NSMapUtil::SearchCallback callback)
{
    m_callback = std::move(callback);
    operations().push_back(shared_from_this());
}

void QVRMapSearchOperation::answer(const QList<PlacePoi> &places)
{
    // Holds the object until the callback has returned, as the erase below drops the list's own
    // pointer.
    auto self = shared_from_this();
    auto &list = operations();
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == this) {
            list.erase(it);
            break;
        }
    }
    // The operation is off the list by now, so waitingCount() no longer counts it inside the
    // callback. The exchange leaves a second answer nothing to call.
    if (auto cb = std::exchange(m_callback, nullptr))
        cb(places, m_result);
}

void QVRMapSearchOperation::searchWithCoor(const QGeoCoordinate &coordinate, NSMapUtil::SearchCallback callback)
{
    begin(std::move(callback));
    auto self = shared_from_this();
    PlaceSearch::shared()->reverseGeocode(coordinate, NSMapUtil::kNearbyRadiusMetres,
                                          [self](int error, const ReverseGeoCodeResult &result) {
        // On an error m_result stays null, which tells a failure from a point that merely has no
        // places around it.
        if (error != PlaceSearch::NoError)
            return self->answer({});
        self->m_result = std::make_shared<const ReverseGeoCodeResult>(result);
        self->answer(result.poiList);
    });
}

QList<PlacePoi> QVRMapSearchOperation::poisFromSuggestions(const PlaceSuggestionResult &result)
{
    QList<PlacePoi> pois;
    // The answer is a set of parallel lists. value(i) gives a default value where a list is
    // shorter than the districts, so a missing uid reads as empty and its entry is skipped. With
    // three districts and the uids "a", "" and "b", entries 0 and 2 remain.
    for (int i = 0; i < result.districts.size(); ++i) {
        const QString uid = result.uids.value(i);
        if (uid.isEmpty())
            continue;
        PlacePoi poi;
        poi.city = result.cities.value(i);
        poi.name = result.keys.value(i);
        poi.address = poi.city + result.districts.value(i);
        poi.uid = uid;
        poi.coordinate = result.coordinates.value(i);
        pois.append(poi);
    }
    return pois;
}

void QVRMapSearchOperation::searchWithKeyword(const QString &keyword, const QString &city,
                                              NSMapUtil::SearchCallback callback)
{
    begin(std::move(callback));
    auto self = shared_from_this();
    PlaceSearch::shared()->suggestions(keyword, city, [self](int error, const PlaceSuggestionResult &result) {
        self->answer(error == PlaceSearch::NoError ? poisFromSuggestions(result) : QList<PlacePoi>());
    });
}

void QVRMapSearchOperation::searchWithKeyword(const QString &keyword, const QString &city, qint64 pageIndex,
                                              NSMapUtil::SearchCallback callback)
{
    begin(std::move(callback));
    auto self = shared_from_this();
    PlaceSearch::shared()->searchInCity(keyword, city, pageIndex, [self](int error, const QList<PlacePoi> &pois) {
        // A failed page and an empty one look the same to the callback: no places and a null
        // result.
        self->answer(error == PlaceSearch::NoError ? pois : QList<PlacePoi>());
    });
}

void QVRMapSearchOperation::searchNearbyCoor(const QGeoCoordinate &coordinate, NSMapUtil::SearchCallback callback)
{
    begin(std::move(callback));
    auto self = shared_from_this();
    PlaceSearch::shared()->searchNearby(coordinate, NSMapUtil::kNearbyRadiusMetres,
                                        [self](int error, const QList<PlacePoi> &pois) {
        self->answer(error == PlaceSearch::NoError ? pois : QList<PlacePoi>());
    });
}

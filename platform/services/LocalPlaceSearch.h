#pragma once

// The place search of a desktop: answers from the place list shipped with
// the program (":/places/places.json", two cities) and finds nothing outside
// it. It is not a live service; places beyond the list never appear.

#include "PlaceSearch.h"

class LocalPlaceSearch : public PlaceSearch {
public:
    struct Place {
        PlacePoi poi;
        PlaceAddressDetail detail;
    };

    // The shipped list.
    LocalPlaceSearch();
    // A list of the same JSON form (tests).
    explicit LocalPlaceSearch(const QByteArray &json);

    const QList<Place> &places() const { return m_places; }

    void reverseGeocode(const QGeoCoordinate &coordinate, int radiusMetres, ReverseCallback callback) override;
    void suggestions(const QString &keyword, const QString &city, SuggestionCallback callback) override;
    void searchInCity(const QString &keyword, const QString &city, qint64 pageIndex, PoiCallback callback) override;
    void searchNearby(const QGeoCoordinate &coordinate, int radiusMetres, PoiCallback callback) override;

    // Synchronous forms of the answers above (error, result).
    int reverseGeocodeNow(const QGeoCoordinate &coordinate, int radiusMetres, ReverseGeoCodeResult *result) const;
    QList<PlacePoi> nearby(const QGeoCoordinate &coordinate, int radiusMetres) const;
    QList<PlacePoi> matching(const QString &keyword, const QString &city) const;

private:
    void load(const QByteArray &json);
    QList<Place> m_places;
};

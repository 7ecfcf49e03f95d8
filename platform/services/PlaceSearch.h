#pragma once

// Reverse geocoding and place search: what a map platform's search service
// answers. Coordinates are WGS-84 throughout (as Qt Positioning gives them);
// nothing is converted. Every request answers exactly once, on the main
// thread, with error 0 and a result or a non-zero error and nothing.

#include <QGeoCoordinate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

struct PlacePoi {
    QString name;
    QString address;
    QString city;
    QString uid;
    QGeoCoordinate coordinate;
};

struct PlaceAddressDetail {
    QString province;
    QString city;
    QString district;
    QString streetName;
    QString streetNumber;
};

struct ReverseGeoCodeResult {
    QString address;
    QGeoCoordinate coordinate;
    PlaceAddressDetail addressDetail;
    QList<PlacePoi> poiList;
};

// Parallel lists, read by the index of `districts`.
struct PlaceSuggestionResult {
    QStringList keys;
    QStringList cities;
    QStringList districts;
    QStringList uids;
    QList<QGeoCoordinate> coordinates;
};

class PlaceSearch {
public:
    enum Error { NoError = 0, NotFound = 1, Refused = 2 };
    using ReverseCallback = std::function<void(int error, const ReverseGeoCodeResult &result)>;
    using PoiCallback = std::function<void(int error, const QList<PlacePoi> &pois)>;
    using SuggestionCallback = std::function<void(int error, const PlaceSuggestionResult &result)>;

    static constexpr int kDefaultPageSize = 10;
    // The city that stands for the whole country in suggestions.
    static QString wholeCountry();

    virtual ~PlaceSearch();

    static std::shared_ptr<PlaceSearch> shared();
    static void setShared(std::shared_ptr<PlaceSearch> search);

    // The address at the coordinate and the places within `radiusMetres`.
    virtual void reverseGeocode(const QGeoCoordinate &coordinate, int radiusMetres, ReverseCallback callback) = 0;
    // Places whose name holds the keyword, in a city or wholeCountry().
    virtual void suggestions(const QString &keyword, const QString &city, SuggestionCallback callback) = 0;
    // One page (from 0) of kDefaultPageSize places in the city.
    virtual void searchInCity(const QString &keyword, const QString &city, qint64 pageIndex, PoiCallback callback) = 0;
    virtual void searchNearby(const QGeoCoordinate &coordinate, int radiusMetres, PoiCallback callback) = 0;
};

#pragma once

// The one way features reach positions and place search: the current
// position reverse-geocoded, reverse geocoding of a coordinate, keyword
// suggestions, paged keyword search and distances. Each request runs as a
// short-lived operation (QVRMapLocationOpeation, QVRMapSearchOperation) that
// keeps itself alive until it has answered.
//
// The location time-out reports a failure after 6 seconds and a fix that
// comes later still reports (pickers rely on that second report). Every
// search answers exactly once; a failed one answers with no places and no
// result.

#include "services/PlaceSearch.h"

#include <QGeoCoordinate>
#include <functional>
#include <memory>

// One position of the device.
struct MapLocationFix {
    QGeoCoordinate coordinate;
    double horizontalAccuracy = 0;
    // Shown in the callout of the user's position.
    QString title;
};
using MapLocationFixPtr = std::shared_ptr<MapLocationFix>;
using ReverseGeoCodeResultPtr = std::shared_ptr<const ReverseGeoCodeResult>;

// Where fixes come from: started once per location request, stopped after
// the first fix. A failure only ends that source; the time-out reports.
class MapLocationSource {
public:
    using FixHandler = std::function<void(const MapLocationFix &fix)>;
    using ErrorHandler = std::function<void()>;
    virtual ~MapLocationSource();
    virtual void start(FixHandler onFix, ErrorHandler onError) = 0;
    virtual void stop() = 0;
};

class NSMapUtil {
public:
    static constexpr int kLocationTimeoutMs = 6000;
    static constexpr int kNearbyRadiusMetres = 1000;

    using LocationCallback = std::function<void(ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix)>;
    using SearchCallback = std::function<void(const QList<PlacePoi> &places, ReverseGeoCodeResultPtr result)>;

    static void getUserLocation(LocationCallback callback);
    // Reverse geocoding; places are the result's nearby places.
    static void search(SearchCallback callback, const QGeoCoordinate &coordinate);
    // Suggestions in the city (or "全国").
    static void search(SearchCallback callback, const QString &city, const QString &key);
    static void search(SearchCallback callback, const QString &city, const QString &key, qint64 pageIndex);
    // Kilometres.
    static float getDistance(const QGeoCoordinate &from, const QGeoCoordinate &to);

    // --- what tests replace (an empty value restores the default)
    // Fixes: LocationManager (its fixed position when no device answers).
    using SourceFactory = std::function<std::unique_ptr<MapLocationSource>()>;
    static void setSourceFactory(SourceFactory factory);
    static std::unique_ptr<MapLocationSource> makeSource();
    // The clock of the location time-out: run `fire` after `ms`.
    using Scheduler = std::function<void(int ms, std::function<void()> fire)>;
    static void setScheduler(Scheduler scheduler);
    static void schedule(int ms, std::function<void()> fire);
    // Reachability: true when the internet can be reached.
    static void setReachability(std::function<bool()> reachable);
    static bool isReachable();
    // Shown when positions are not permitted; default: the alert.
    static void setDeniedNotice(std::function<void()> notice);
};

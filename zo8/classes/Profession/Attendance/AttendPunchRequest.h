#pragma once

// Request 1903, one punch: the base form that every sender (the clock-in
// screen, the photo and reason screens, automatic clock-in) builds before
// adding its own fields.

#include <QString>
#include <QVariant>

#include <memory>

class PelmoAddressModel;
class ServiceParam;
struct MapLocationFix;
struct ReverseGeoCodeResult;

class AttendPunchRequest {
public:
    static constexpr int kPunchRequest = 1903;

    // kind: 1 on duty, 2 off duty, 3 on duty after noon, 4 off duty at noon;
    // any other kind sends no "aType".
    // serverTime: the 1550 answer, sent as "aTime" (none when invalid).
    // yesterday: the punch belongs to yesterday's shift. position: the punch
    // place with its address fields. Empty values are left out.
    static std::shared_ptr<ServiceParam> param(const QString &coId, int kind, const QVariant &serverTime,
                                               bool yesterday, const PelmoAddressModel &position);

    // The punch place of a position fix: the first nearby place's name (none
    // when the answer lists none), the address and its parts, and the fix's
    // coordinate (the answer's when the fix has none). Null without either.
    static std::shared_ptr<PelmoAddressModel> placeOf(const ReverseGeoCodeResult &result,
                                                      const std::shared_ptr<MapLocationFix> &fix);
};

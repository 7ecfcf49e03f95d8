#pragma once

// Request 1903, one punch: the base form that every sender (the clock-in
// screen, the photo and reason screens, automatic clock-in) builds before
// adding its own fields.

#include <QString>
#include <QVariant>

#include <memory>

class PelmoAddressModel;
class ServiceParam;

class AttendPunchRequest {
public:
    static constexpr int kPunchRequest = 1903;

    // kind: 1 on duty, 2 off duty, 3 on duty after noon, 4 off duty at noon.
    // serverTime: the 1550 answer, sent as "aTime" (none when invalid).
    // yesterday: the punch belongs to yesterday's shift. position: the punch
    // place with its address fields. Empty values are left out.
    static std::shared_ptr<ServiceParam> param(const QString &coId, int kind, const QVariant &serverTime,
                                               bool yesterday, const PelmoAddressModel &position);
};

/*
 * Builds the form that punches share, and the place that goes into it. placeOf turns a geocoding
 * answer and a location fix into an address model, and param copies that model into the request
 * together with the day, the kind and the device's identity. Latitude travels as pointx and
 * longitude as pointy, the same order the range test reads.
 */
#include "AttendPunchRequest.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "DeviceIdentity.h"
#include "Foundation/QVRFoundationDevice.h"
#include "Profession/Public/Place/NSMapUtil.h"
#include "services/PlaceSearch.h"

std::shared_ptr<ServiceParam> AttendPunchRequest::param(const QString &coId, int kind, const QVariant &serverTime,
                                                        bool yesterday, const PelmoAddressModel &position)
{
    auto param = ServiceParam::param(kPunchRequest, coId);
    if (serverTime.isValid() && !serverTime.isNull())
        param->put(QStringLiteral("aTime"), serverTime.toString());
    if (kind >= 1 && kind <= 4)
        param->put(QStringLiteral("aType"), QString::number(kind));
    // The day the punch counts for, not the moment it is made: a punch at 00:30 that closes
    // yesterday's shift carries yesterday's stamp, while "aTime" still holds the server's time.
    param->put(QStringLiteral("recordDate"), yesterday ? QVRTimeUtil::getYestodayStamp() : QVRTimeUtil::getTodayStamp());
    param->put(QStringLiteral("addr"), position.addr);
    param->put(QStringLiteral("adName"), position.adName);
    param->put(QStringLiteral("prov"), position.prov);
    param->put(QStringLiteral("city"), position.city);
    param->put(QStringLiteral("dist"), position.dist);
    param->put(QStringLiteral("street"), position.street);
    param->put(QStringLiteral("stNum"), position.stNum);
    param->put(QStringLiteral("pointx"), position.pointx);
    param->put(QStringLiteral("pointy"), position.pointy);
    param->put(QStringLiteral("model"), QVRFoundationDevice::detailModel());
    param->put(QStringLiteral("mac"), DeviceIdentity::mac());
    param->put(QStringLiteral("modelMsg"), DeviceIdentity::modelMsg());
    return param;
}

std::shared_ptr<PelmoAddressModel> AttendPunchRequest::placeOf(const ReverseGeoCodeResult &result,
                                                               const std::shared_ptr<MapLocationFix> &fix)
{
    // A default coordinate is invalid, so a missing fix and a fix without a usable coordinate both
    // fall back to the answer's own.
    QGeoCoordinate at = fix ? fix->coordinate : QGeoCoordinate();
    if (!at.isValid())
        at = result.coordinate;
    // The result is null even when the answer has an address, so a caller must check it before
    // passing it to param, which takes a reference.
    if (!at.isValid())
        return nullptr;
    auto place = std::make_shared<PelmoAddressModel>();
    // Taking the first element of an empty list is not allowed, hence the check.
    if (!result.poiList.isEmpty())
        place->adName = result.poiList.first().name;
    place->addr = result.address;
    place->prov = result.addressDetail.province;
    place->city = result.addressDetail.city;
    place->dist = result.addressDetail.district;
    place->street = result.addressDetail.streetName;
    place->stNum = result.addressDetail.streetNumber;
    // "%f" writes six decimals, so 31.2304 becomes "31.230400"; one step of the last digit is
    // about 0.11 m of latitude.
    place->pointx = QString::asprintf("%f", at.latitude());
    place->pointy = QString::asprintf("%f", at.longitude());
    return place;
}

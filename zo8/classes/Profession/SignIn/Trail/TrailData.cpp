#include "TrailData.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Foundation/NSStrUtil.h"

QVR_MODEL_DEFINE(TrailLocationList)
QVR_MODEL_DEFINE(TrailDetailData)

std::shared_ptr<PelmoAddressModel> TrailLocationList::address() const
{
    if (!NSStrUtil::notEmptyOrNull(addr))
        return nullptr;
    auto place = std::make_shared<PelmoAddressModel>();
    place->adName = adName;
    place->addr = addr;
    place->pointx = pointx;
    place->pointy = pointy;
    return place;
}

QGeoCoordinate TrailLocationList::coordinate() const
{
    return QGeoCoordinate(pointx.toDouble(), pointy.toDouble());
}

/*
 * Defines the contact person record and its conversion to the map that goes into a request.
 */
#include "CRMLinkData.h"

QVR_MODEL_DEFINE(CRMLinkData)

CRMLinkData::CRMLinkData() = default;
CRMLinkData::~CRMLinkData() = default;

// Unset fields keep their keys. QVariantMap sorts by key, so the order written here does not
// matter.
QVariantMap CRMLinkData::toDictionary() const
{
    return {{QStringLiteral("linkName"), linkName},       {QStringLiteral("linkTelephone"), linkTelephone},
            {QStringLiteral("linkMobile"), linkMobile},   {QStringLiteral("linkPosition"), linkPosition},
            {QStringLiteral("linkQq"), linkQq},           {QStringLiteral("linkEmail"), linkEmail},
            {QStringLiteral("linkFax"), linkFax},         {QStringLiteral("linkSummary"), linkSummary},
            {QStringLiteral("linkManId"), linkManId}};
}

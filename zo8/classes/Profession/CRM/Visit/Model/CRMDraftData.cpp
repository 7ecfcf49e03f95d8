/*
 * Composes the draft's primary key and turns its stored place text into an address object.
 */
#include "CRMDraftData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Foundation/QVRJsonReader.h"

QVR_MODEL_DEFINE(CRMDraftData)
PELMO_DATABASE_TABLE(CRMDraftData)

CRMDraftData::CRMDraftData() = default;
CRMDraftData::~CRMDraftData() = default;

QString CRMDraftData::createPrimaryKey() const
{
    // Draft "7" with temp false and no id yet ends in "+7+0+"; setting id later changes the key.
    return userMid() + QLatin1Char('+') + coId() + QLatin1Char('+') + draftId + QLatin1Char('+')
        + QLatin1String(temp ? "1" : "0") + QLatin1Char('+') + id;
}

std::shared_ptr<PelmoAddressModel> CRMDraftData::address() const
{
    const QVariant place = QVRJsonReader::parse(QStringView(addressText));
    // Text that does not parse to a JSON object gives no address.
    if (place.typeId() != QMetaType::QVariantMap)
        return nullptr;
    return QVRJsonModel::objectFromDictionary<PelmoAddressModel>(place.toMap());
}

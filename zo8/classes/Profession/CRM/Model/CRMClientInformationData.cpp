/*
 * Keys each information item by member, company and dictKey, and parses its option text anew on
 * each getInfoArr() call.
 */
#include "CRMClientInformationData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Model/RecordJson.h"

#include "Foundation/QVRJsonReader.h"

QVR_MODEL_DEFINE(CRMClientInformationData)

PELMO_DATABASE_TABLE(CRMClientInformationData)

CRMClientInformationData::CRMClientInformationData() = default;
CRMClientInformationData::~CRMClientInformationData() = default;

QString CRMClientInformationData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2+%3+%4").arg(userMid(), coId(), QString::number(temp ? 1 : 0), dictKey);
}

std::optional<QVariantList> CRMClientInformationData::getInfoArr() const
{
    if (info.isEmpty())
        return std::nullopt;
    const QVariant parsed = QVRJsonReader::parse(QStringView(info));
    // Valid JSON of another kind, such as an object, also gives no list. "[]" gives an empty list,
    // which callers can tell from none.
    if (parsed.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return parsed.toList();
}

QStringList CRMClientInformationData::jsonKeys()
{
    return {QStringLiteral("info")};
}

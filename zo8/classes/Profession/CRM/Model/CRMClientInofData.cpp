/*
 * Decodes the full client detail and unpacks its contact persons from JSON text; the table key
 * comes from CRMClientData.
 */
#include "CRMClientInofData.h"

#include "CRMLinkData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Model/RecordJson.h"

QVR_MODEL_DEFINE(CRMClientInofData)

PELMO_DATABASE_TABLE(CRMClientInofData)

CRMClientInofData::CRMClientInofData() = default;
CRMClientInofData::~CRMClientInofData() = default;

// Static methods do not override, so this list hides the base one and has to name "info" again.
QStringList CRMClientInofData::jsonKeys()
{
    return {QStringLiteral("info"), QStringLiteral("linkMans")};
}

std::shared_ptr<CRMClientInofData> CRMClientInofData::fromObject(const QVariant &value)
{
    return RecordJson::decode<CRMClientInofData>(value);
}

QList<std::shared_ptr<CRMLinkData>> CRMClientInofData::getLinkMans() const
{
    QList<std::shared_ptr<CRMLinkData>> out;
    for (const QVariant &item : RecordJson::list(linkMans)) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        // Each call builds new persons, so changes to them do not reach the `linkMans` text.
        auto person = std::make_shared<CRMLinkData>();
        person->initWithDictionary(item.toMap());
        out.append(person);
    }
    return out;
}

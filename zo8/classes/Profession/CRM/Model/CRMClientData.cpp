/*
 * Decodes server objects into client records, and gives each record its table key, its place and a
 * field-by-field comparison for the form.
 */
#include "CRMClientData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/RecordJson.h"

QVR_MODEL_DEFINE(CRMClientData)

PELMO_DATABASE_TABLE(CRMClientData)

CRMClientData::CRMClientData() = default;
CRMClientData::~CRMClientData() = default;

QStringList CRMClientData::jsonKeys()
{
    return {QStringLiteral("info")};
}

std::shared_ptr<CRMClientData> CRMClientData::fromObject(const QVariant &value)
{
    return RecordJson::decode<CRMClientData>(value);
}

QList<std::shared_ptr<CRMClientData>> CRMClientData::fromList(const QVariant &list)
{
    return RecordJson::decodeList<CRMClientData>(list);
}

std::shared_ptr<PelmoAddressModel> CRMClientData::address() const
{
    return PelmoAddressModel::fromFields(addr, addName, px, py);
}

bool CRMClientData::comparisonClientData(const CRMClientData &other) const
{
    // A null text is absent; an empty one is present.
    const auto same = [](const QString &a, const QString &b) {
        // QString's == treats null and empty as equal, so null is settled first: a null summary
        // against "" counts as a change, null against null does not.
        if (a.isNull() || b.isNull())
            return a.isNull() && b.isNull();
        return a == b;
    };
    return same(customerName, other.customerName) && same(areaName, other.areaName) && same(adName, other.adName)
        && same(orientationName, other.orientationName) && same(busiStatus, other.busiStatus)
        && same(summary, other.summary);
}

QString CRMClientData::createPrimaryKey() const
{
    // Member "m1", company "c1", not temporary, client "7" gives "m1+c1+0+7". The digit keeps a
    // temporary record apart from a stored one with the same id.
    return QStringLiteral("%1+%2+%3+%4").arg(userMid(), coId(), QString::number(temp ? 1 : 0), customerId);
}

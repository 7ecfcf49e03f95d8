#include "WalletRefundData.h"

#include "Core/Database/DatabaseConfiguration.h"

QVR_MODEL_DEFINE(WalletRefundData)

PELMO_DATABASE_TABLE(WalletRefundData)

WalletRefundData::WalletRefundData() = default;
WalletRefundData::~WalletRefundData() = default;

QString WalletRefundData::createPrimaryKey() const
{
    if (!tradeno.isEmpty())
        return tradeno;
    return m_untradedKey;
}

void WalletRefundData::setUntradedKey(const QString &member, const QString &sendNo)
{
    // The prefix keeps it apart from any trade number.
    m_untradedKey = QStringLiteral("untraded:%1:%2").arg(member, sendNo);
    setPrimaryKey(QString());
}

bool WalletRefundData::couldInsertToDb(const QString &name) const
{
    // The header flag is a property of one listing, not of the notice.
    return BaseData::couldInsertToDb(name) && name != QLatin1String("showTime");
}

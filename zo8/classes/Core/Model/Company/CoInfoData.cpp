/*
 * Keys a company row by owner and company, so member "5" and company "12" give "5+12", and
 * resolves the full name.
 */
#include "CoInfoData.h"

QVR_MODEL_DEFINE(CoInfoData)

CoInfoData::CoInfoData() = default;
CoInfoData::~CoInfoData() = default;

QString CoInfoData::fullName() const
{
    return m_fullName.isEmpty() ? coFullName : m_fullName;
}

void CoInfoData::setFullName(const QString &value)
{
    m_fullName = value;
}

QString CoInfoData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2").arg(userMid(), coId());
}

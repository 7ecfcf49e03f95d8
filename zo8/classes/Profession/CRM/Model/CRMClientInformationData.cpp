#include "CRMClientInformationData.h"

#include "Core/Database/DatabaseConfiguration.h"

QVR_MODEL_DEFINE(CRMClientInformationData)

PELMO_DATABASE_TABLE(CRMClientInformationData)

CRMClientInformationData::CRMClientInformationData() = default;
CRMClientInformationData::~CRMClientInformationData() = default;

QString CRMClientInformationData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2+%3+%4").arg(userMid(), coId(), QString::number(temp ? 1 : 0), dictKey);
}

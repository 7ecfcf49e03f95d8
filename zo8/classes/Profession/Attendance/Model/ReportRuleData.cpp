/*
 * Registers the report rule for storage and builds its row key, such as "7+0+42".
 */
#include "ReportRuleData.h"

#include "Core/Database/DatabaseConfiguration.h"

QVR_MODEL_DEFINE(ReportRuleData)
PELMO_DATABASE_TABLE(ReportRuleData)

QString ReportRuleData::createPrimaryKey() const
{
    return userMid() + QLatin1Char('+') + QString::number(temp ? 1 : 0) + QLatin1Char('+') + coId();
}

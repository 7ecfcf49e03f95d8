/*
 * Keys each stored calendar day by year and date: 2024 with "1704067200000" gives
 * "2024-1704067200000".
 */
#include "AttendHolidayDayData.h"

#include "Core/Database/DatabaseConfiguration.h"

QVR_MODEL_DEFINE(AttendHolidayDayData)
PELMO_DATABASE_TABLE(AttendHolidayDayData)

QString AttendHolidayDayData::createPrimaryKey() const
{
    return QString::number(year) + QLatin1Char('-') + date;
}

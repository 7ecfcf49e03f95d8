/*
 * Shortens large counts for display.
 */
#include "CRMStatisticsData.h"

QVR_MODEL_DEFINE(CRMStatisticsData)

CRMStatisticsData::CRMStatisticsData() = default;
CRMStatisticsData::~CRMStatisticsData() = default;

QString CRMStatisticsData::countText(const QString &count)
{
    // Text that is not a number converts to 0 and so is returned unchanged.
    return count.trimmed().toLongLong() >= 1000 ? QStringLiteral("999+") : count;
}

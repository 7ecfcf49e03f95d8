/*
 * Builds the record key, such as 7+12+3 for member 7, company 12, category 3.
 */
#include "TypeData.h"

QVR_MODEL_DEFINE(TypeData)

QString TypeData::createPrimaryKey() const
{
    return QStringLiteral("%1+%2+%3").arg(userMid(), coId(), clId);
}

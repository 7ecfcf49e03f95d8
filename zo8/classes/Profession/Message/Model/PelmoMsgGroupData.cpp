#include "PelmoMsgGroupData.h"

#include "Core/Database/DatabaseConfiguration.h"

PELMO_DATABASE_TABLE(PelmoMsgGroupData)

QString PelmoMsgGroupData::createPrimaryKey() const
{
    const QString middle = dataType == kTypeChat ? friendId : entityId;
    return userMid() + QLatin1Char('+') + (middle.isNull() ? QStringLiteral("(null)") : middle) + QLatin1Char('+')
        + QString::number(dataType);
}

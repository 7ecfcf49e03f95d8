#include "QVRStringSize.h"

QString QVRStringSize::getTableName() const
{
    return QStringLiteral("QVRStringSize");
}

QString QVRStringSize::getPrimaryKey() const
{
    return QStringLiteral("key");
}

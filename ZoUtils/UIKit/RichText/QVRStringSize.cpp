/*
 * Names the size record's table and primary key.
 */
#include "QVRStringSize.h"

QVR_MODEL_DEFINE(QVRStringSize)

QString QVRStringSize::getTableName() const
{
    return QStringLiteral("QVRStringSize");
}

QString QVRStringSize::getPrimaryKey() const
{
    // Spelled exactly as the key property.
    return QStringLiteral("key");
}

/*
 * Writes a map as JSON text, directly when it is JSON throughout and otherwise after jsonSafeValue
 * has rebuilt it.
 */
#include "QVRJSONSerializingDictionary.h"

#include "QVRJSONSerializingArray.h"
#include "QVRJsonWriter.h"

QByteArray QVRJSONSerializingDictionary::JSONData(const QVariantMap &map)
{
    const QVariant whole(map);
    if (QVRJsonWriter::isJsonValue(whole))
        return QVRJsonWriter::write(whole, true);
    bool keep = false;
    // The flag is not read: a map always comes back as a map.
    return QVRJsonWriter::write(QVRJSONSerializingArray::jsonSafeValue(whole, &keep), true);
}

QString QVRJSONSerializingDictionary::QVRJSONString(const QVariantMap &map)
{
    const QByteArray data = JSONData(map);
    return data.isNull() ? QString() : QString::fromUtf8(data);
}

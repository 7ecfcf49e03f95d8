/*
 * Hands the text to QVRJsonReader and answers its result unchanged.
 */
#include "QVRJSONDeserializingString.h"

#include "QVRJsonReader.h"

QVariant QVRJSONDeserializingString::objectFromJSONString(const QString &text)
{
    return QVRJsonReader::parse(QStringView(text));
}

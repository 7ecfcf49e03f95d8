#pragma once

// Parsing JSON text.

#include <QString>
#include <QVariant>

class QVRJSONDeserializingString {
public:
    // The parsed value (map, list, text, number, bool or the null object);
    // an invalid QVariant when the text is not valid JSON. Large integers
    // keep every digit (see QVRJsonReader).
    static QVariant objectFromJSONString(const QString &text);
};

#pragma once

// Writes QVariants as JSON text: maps (and hashes) as objects, lists (and
// text lists) as arrays, texts, numbers with every digit of 64-bit integers,
// booleans, and the null object (std::nullptr_t or an invalid QVariant) as
// null. Non-finite doubles are written as null.

#include <QByteArray>
#include <QVariant>

class QVRJsonWriter {
public:
    // Whether the value is made only of the kinds above (a valid document).
    static bool isJsonValue(const QVariant &value);
    // Null (and `ok` false) when the value holds anything else. The pretty
    // form puts members on their own lines, indented by four spaces.
    static QByteArray write(const QVariant &value, bool pretty, bool *ok = nullptr);
};

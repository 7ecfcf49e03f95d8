#pragma once

// A strict JSON parser (RFC 8259) into QVariants: objects become QVariantMap,
// arrays QVariantList, texts QString, true and false bool, null a QVariant
// holding std::nullptr_t. Integers keep every digit: qint64 when they fit,
// else quint64 when they fit, else double; numbers with a fraction or an
// exponent are doubles. Unlike QJsonDocument it never routes a large id
// through floating point.

#include <QString>
#include <QStringView>
#include <QVariant>

class QVRJsonReader {
public:
    // Nesting deeper than this is refused rather than risking the stack.
    static constexpr int maxDepth = 512;

    // An invalid QVariant when the text is not one complete JSON value;
    // `error` then holds the reason and the offset.
    static QVariant parse(QStringView text, QString *error = nullptr);
    static QVariant parse(const QByteArray &utf8, QString *error = nullptr);
};

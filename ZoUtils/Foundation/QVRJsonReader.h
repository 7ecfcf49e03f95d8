#pragma once

// A strict JSON parser (RFC 8259) into QVariants: objects become QVariantMap,
// arrays QVariantList, texts QString, true and false bool, null a QVariant
// holding std::nullptr_t. Integers keep every digit: qint64 when they fit,
// else quint64 when they fit, else double; numbers with a fraction or an
// exponent are doubles. Unlike QJsonDocument it never routes a large id
// through floating point.

#include <QString>
#include <QStringView>
#include <QList>
#include <QVariant>

#include <optional>

class QVRJsonReader {
public:
    // Nesting deeper than this is refused rather than risking the stack.
    static constexpr int maxDepth = 512;

    // An invalid QVariant when the text is not one complete JSON value;
    // `error` then holds the reason and the offset.
    static QVariant parse(QStringView text, QString *error = nullptr);
    static QVariant parse(const QByteArray &utf8, QString *error = nullptr);

    // Takes the members of objects as they are read, so that a caller fills
    // its own records without a map in between. Values are parsed as
    // parse() would parse them.
    class MemberSink {
    public:
        virtual ~MemberSink() = default;
        virtual void beginObject() {}
        virtual void member(const QString &name, QVariant &&value) = 0;
        virtual void endObject() {}
    };
    // The members of one JSON object, in text order. False (with `error`)
    // when the text is not one complete object; members read before the
    // fault have been handed on.
    static bool readObject(QStringView text, MemberSink &sink, QString *error = nullptr);
    // The object elements of one JSON array, each between beginObject and
    // endObject; other elements are checked and passed over. False as above.
    static bool readObjects(QStringView text, MemberSink &sink, QString *error = nullptr);

    // The texts of the elements of one JSON array, found without parsing
    // them, so that they can be read apart (and at once). Nothing when the
    // brackets, quotes or commas do not make one array; the elements
    // themselves are left to be checked by whoever reads them.
    static std::optional<QList<QStringView>> arrayElements(QStringView text);
};

#pragma once

// Text helpers: MD5, the numeric readings that the model base uses to store
// text into number properties, and turning JSON values into records.

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <array>
#include <memory>

class QVRJsonModel;

class QVRFoundationString {
public:
    // MD5 of the UTF-8 bytes up to the first zero byte, as 32 lower-case
    // hexadecimal digits.
    static QString md5(const QString &text);
    // The 16 bytes of that digest.
    static std::array<char, 16> md5Bytes(const QString &text);

    // Numeric readings of text: leading white space is skipped, then an
    // optional sign and the longest number that follows; anything else
    // reads as 0. Integer readings saturate at their type's limits.
    static int intValue(const QString &text);
    static qint64 longLongValue(const QString &text);
    // The platform word size (64 bits here).
    static long longValue(const QString &text);
    // A negative text keeps the bits of its signed reading; a positive one
    // is read exactly over the whole unsigned 64-bit range (ids above 2^63
    // survive).
    static quint64 unsignedLongLongValue(const QString &text);
    static double doubleValue(const QString &text);
    // True when the first character after blanks, a sign and leading zeros
    // is Y, y, T, t or a digit from 1 to 9.
    static bool boolValue(const QString &text);
    // A number's own value, or longLongValue of a text; 0 for anything else.
    static qint64 integerValue(const QVariant &value);

    // A list of records of class `cls` from a JSON array given as text or as
    // a list: one record per element that is a map, in order. No class gives
    // an invalid QVariant; with `stringClass` set the parsed value is
    // answered unchanged. The answer holds a QVariantList of QVRJsonModelPtr.
    static QVariant arrayObjects(const QVariant &value, const QMetaObject *cls, bool stringClass = false);
    // One record from a JSON object given as text or as a map; null otherwise.
    static std::shared_ptr<QVRJsonModel> singleObject(const QVariant &value, const QMetaObject *cls);

    template <class T>
    static QList<std::shared_ptr<T>> arrayObjects(const QVariant &value)
    {
        QList<std::shared_ptr<T>> out;
        const QVariant list = arrayObjects(value, &T::staticMetaObject);
        for (const QVariant &item : list.toList()) {
            if (auto model = std::dynamic_pointer_cast<T>(item.value<std::shared_ptr<QVRJsonModel>>()))
                out.append(model);
        }
        return out;
    }
    template <class T>
    static std::shared_ptr<T> singleObject(const QVariant &value)
    {
        return std::dynamic_pointer_cast<T>(singleObject(value, &T::staticMetaObject));
    }
};

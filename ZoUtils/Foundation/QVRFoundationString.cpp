/*
 * Reads numbers out of text, makes MD5 digests and turns JSON values into records. The integer
 * readings share one scanner, readInteger, which keeps sign, magnitude and overflow apart; each
 * reading then fits that result to its own range. Doubles and flags have scanners of their own
 * with the same rule for blanks and sign. The record helpers parse text when given text, accept a
 * ready list or map as it is, and leave the filling of each record to QVRJsonModel.
 */
#include "QVRFoundationString.h"

#include "QVRFoundationData.h"

#include "QVRJSONDeserializingString.h"
#include "QVRJsonModel.h"

#include <charconv>
#include <limits>

// The digest of the UTF-8 text up to its first NUL.
std::array<char, 16> QVRFoundationString::md5Bytes(const QString &text)
{
    // A text such as "ab", NUL, "cd" has the digest of "ab".
    const qsizetype zero = text.indexOf(QChar(0));
    return QVRFoundationData::md5Bytes(zero < 0 ? text.toUtf8() : QStringView(text).first(zero).toUtf8());
}

QString QVRFoundationString::md5(const QString &text)
{
    const std::array<char, 16> digest = md5Bytes(text);
    return QVRFoundationData::hexText(QByteArrayView(digest.data(), qsizetype(digest.size())));
}

namespace {

// Sign and size are kept apart so that one scan serves both the signed and the unsigned 64-bit
// range.
struct IntegerReading {
    bool negative = false;
    bool overflow = false;  // the digits exceed 2^64 - 1
    quint64 magnitude = 0;
};

qsizetype skipBlanks(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && text.at(i).isSpace())
        ++i;
    return i;
}

// Scans blanks, one optional sign and then digits up to the first other character: " -12abc" gives
// negative with magnitude 12. A text without digits gives magnitude 0.
IntegerReading readInteger(const QString &text)
{
    IntegerReading r;
    qsizetype i = skipBlanks(text);
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        r.negative = text.at(i) == u'-';
        ++i;
    }
    for (; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            break;
        if (r.overflow)
            continue;
        quint64 next = 0;
        // 18446744073709551615 still fits; one more sets the flag. The magnitude then keeps the
        // last prefix that fitted, so readers must test overflow before using it.
        if (__builtin_mul_overflow(r.magnitude, quint64(10), &next)
            || __builtin_add_overflow(next, quint64(c - u'0'), &next)) {
            r.overflow = true;
            continue;
        }
        r.magnitude = next;
    }
    return r;
}

qint64 signedOf(const IntegerReading &r)
{
    constexpr quint64 maxPositive = quint64(std::numeric_limits<qint64>::max());
    if (r.negative) {
        if (r.overflow || r.magnitude > maxPositive + 1)
            return std::numeric_limits<qint64>::min();
        // A magnitude of 2^63 is valid for a negative number but has no positive qint64 to negate,
        // so the minimum is answered directly.
        return r.magnitude == maxPositive + 1 ? std::numeric_limits<qint64>::min() : -qint64(r.magnitude);
    }
    if (r.overflow || r.magnitude > maxPositive)
        return std::numeric_limits<qint64>::max();
    return qint64(r.magnitude);
}

}  // namespace

qint64 QVRFoundationString::longLongValue(const QString &text)
{
    return signedOf(readInteger(text));
}

qint64 QVRFoundationString::integerValue(const QVariant &value)
{
    if (!value.isValid())
        return 0;
    if (value.typeId() == QMetaType::QString)
        return longLongValue(value.toString());
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? n : 0;
}

int QVRFoundationString::intValue(const QString &text)
{
    // Read at 64 bits and clamped afterwards: "3000000000" gives 2147483647 instead of wrapping.
    const qint64 v = longLongValue(text);
    if (v > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min())
        return std::numeric_limits<int>::min();
    return int(v);
}

long QVRFoundationString::longValue(const QString &text)
{
    const qint64 v = longLongValue(text);
    // Where long has 64 bits these tests never hold; they matter on platforms with a 32-bit long.
    if (v > std::numeric_limits<long>::max())
        return std::numeric_limits<long>::max();
    if (v < std::numeric_limits<long>::min())
        return std::numeric_limits<long>::min();
    return long(v);
}

quint64 QVRFoundationString::unsignedLongLongValue(const QString &text)
{
    const IntegerReading r = readInteger(text);
    // "-1" becomes 18446744073709551615. A negative text below the signed range saturates first
    // and gives the bits of the minimum, 2^63.
    if (r.negative)
        return quint64(signedOf(r));
    return r.overflow ? std::numeric_limits<quint64>::max() : r.magnitude;
}

// Copies just the characters that belong to the number into a byte buffer and parses that, so
// trailing text does no harm: "1.5kg" gives 1.5. A leading plus is dropped because from_chars does
// not accept one.
double QVRFoundationString::doubleValue(const QString &text)
{
    qsizetype i = skipBlanks(text);
    QByteArray number;
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
        if (text.at(i) == u'-')
            number.append('-');
        ++i;
    }
    auto digits = [&] {
        qsizetype n = 0;
        while (i < text.size() && text.at(i) >= u'0' && text.at(i) <= u'9') {
            number.append(char(text.at(i).unicode()));
            ++i;
            ++n;
        }
        return n;
    };
    qsizetype mantissa = digits();
    if (i < text.size() && text.at(i) == u'.') {
        number.append('.');
        ++i;
        mantissa += digits();
    }
    // Digits on one side of the point are enough, so ".5" and "5." are numbers, while "." and "-"
    // read as 0.
    if (mantissa == 0)
        return 0.0;
    if (i < text.size() && (text.at(i) == u'e' || text.at(i) == u'E')) {
        const qsizetype mark = i;
        const qsizetype before = number.size();
        number.append('e');
        ++i;
        if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-')) {
            number.append(char(text.at(i).unicode()));
            ++i;
        }
        // Both the mark and a sign after it are taken back, so "2e+" reads as 2.
        if (digits() == 0) {  // a bare "e" is not part of the number
            number.truncate(before);
            i = mark;
        }
    }
    double value = 0.0;
    const char *begin = number.constData();
    const char *end = begin + number.size();
    // The minus is stepped over here and applied to the result in the return: -2.5 is parsed as
    // 2.5 and negated.
    if (*begin == '-')
        ++begin;
    const auto result = std::from_chars(begin, end, value);
    if (result.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value alone on overflow and underflow.
        value = number.contains('e') && number.mid(number.indexOf('e') + 1).startsWith('-')
            ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return number.startsWith('-') ? -value : value;
}

// "-007" is true, "000" and "no" are false. "0.5" is false as well, because the scan stops at the
// point.
bool QVRFoundationString::boolValue(const QString &text)
{
    qsizetype i = skipBlanks(text);
    if (i < text.size() && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    while (i < text.size() && text.at(i) == u'0')
        ++i;
    if (i >= text.size())
        return false;
    const char16_t c = text.at(i).unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// Text is parsed and a list is taken as it is; a value of another type stays invalid. Callers can
// tell bad input (an invalid QVariant) from an array without usable elements (an empty list).
QVariant QVRFoundationString::arrayObjects(const QVariant &value, const QMetaObject *cls, bool stringClass)
{
    if (!cls && !stringClass)
        return QVariant();
    QVariant parsed;
    if (value.typeId() == QMetaType::QString)
        parsed = QVRJSONDeserializingString::objectFromJSONString(value.toString());
    else if (value.typeId() == QMetaType::QVariantList)
        parsed = value;
    if (stringClass)
        return parsed;
    if (parsed.typeId() != QMetaType::QVariantList)
        return QVariant();
    QVariantList out;
    const QVariantList items = parsed.toList();
    for (const QVariant &item : items) {
        if (item.typeId() != QMetaType::QVariantMap)
            continue;
        // An element for which no record can be made is left out, so the answer may be shorter
        // than the array.
        if (auto model = QVRJsonModel::objectFromDictionary(cls, item.toMap()))
            out.append(QVariant::fromValue(model));
    }
    return out;
}

std::shared_ptr<QVRJsonModel> QVRFoundationString::singleObject(const QVariant &value, const QMetaObject *cls)
{
    if (!cls)
        return nullptr;
    QVariant parsed;
    if (value.typeId() == QMetaType::QString)
        parsed = QVRJSONDeserializingString::objectFromJSONString(value.toString());
    else if (value.typeId() == QMetaType::QVariantMap)
        parsed = value;
    // Also catches text that did not parse or that holds something other than an object.
    if (parsed.typeId() != QMetaType::QVariantMap)
        return nullptr;
    return QVRJsonModel::objectFromDictionary(cls, parsed.toMap());
}

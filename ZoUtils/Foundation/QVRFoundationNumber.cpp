/*
 * Classifies a QVariant by its type id and reads the number in it. Unsigned kinds are told apart
 * from signed ones because a value above 2^63 - 1 does not fit a signed 64-bit reading. The
 * unsigned reading sends signed values and negative doubles through the signed one and keeps the
 * bits, and the length is counted on the printed form, so these pairs must change together.
 */
#include "QVRFoundationNumber.h"

#include <cmath>
#include <limits>

bool QVRFoundationNumber::isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

bool QVRFoundationNumber::isIntegral(const QVariant &value)
{
    return isNumber(value) && value.typeId() != QMetaType::Double && value.typeId() != QMetaType::Float;
}

static bool isUnsignedType(int typeId)
{
    return typeId == QMetaType::ULongLong || typeId == QMetaType::ULong || typeId == QMetaType::UInt
        || typeId == QMetaType::UShort || typeId == QMetaType::UChar;
}

QString QVRFoundationNumber::description(const QVariant &value)
{
    if (!isNumber(value))
        return QString();
    const int t = value.typeId();
    if (t == QMetaType::Bool)
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    if (isUnsignedType(t))
        return QString::number(value.toULongLong());
    if (isIntegral(value))
        return QString::number(value.toLongLong());
    const double d = value.toDouble();
    // Whole numbers print without a fraction, as the server sends them.
    if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.2e18)
        return QString::number(static_cast<qint64>(d));
    // Shortest digits that read back as the same double, so 0.1 gives "0.1". Infinities, NaN and
    // whole numbers of 9.2e18 or more also end here, the last because the cast above has to stay
    // inside the qint64 range.
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

int QVRFoundationNumber::length(const QVariant &value)
{
    // The sign and the point count too: -12 gives 3 and 1.5 gives 3. A non-number has a null
    // description and so length 0.
    return int(description(value).size());
}

qint64 QVRFoundationNumber::toLongLong(const QVariant &value)
{
    const int t = value.typeId();
    if (t == QMetaType::Double || t == QMetaType::Float) {
        const double d = value.toDouble();
        if (std::isnan(d))
            return 0;
        // The literal rounds to 2^63 as a double, the first value a qint64 cannot hold. The test
        // has to come before the cast, since converting an out-of-range double to an integer is
        // undefined.
        if (d >= 9223372036854775807.0)
            return std::numeric_limits<qint64>::max();
        if (d <= -9223372036854775808.0)
            return std::numeric_limits<qint64>::min();
        return static_cast<qint64>(d);
    }
    if (isUnsignedType(t))
        return static_cast<qint64>(value.toULongLong());
    if (t == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    return value.toLongLong();
}

quint64 QVRFoundationNumber::toULongLong(const QVariant &value)
{
    const int t = value.typeId();
    if (t == QMetaType::Double || t == QMetaType::Float) {
        const double d = value.toDouble();
        if (std::isnan(d))
            return 0;
        if (d >= 18446744073709551615.0)
            return std::numeric_limits<quint64>::max();
        // Negative doubles are truncated as signed numbers first: -1.5 becomes -1 and then
        // 18446744073709551615.
        if (d < 0)
            return static_cast<quint64>(toLongLong(value));
        return static_cast<quint64>(d);
    }
    if (isUnsignedType(t))
        return value.toULongLong();
    return static_cast<quint64>(toLongLong(value));
}

double QVRFoundationNumber::toDouble(const QVariant &value)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool() ? 1.0 : 0.0;
    return value.toDouble();
}

bool QVRFoundationNumber::toBool(const QVariant &value)
{
    const int t = value.typeId();
    if (t == QMetaType::Double || t == QMetaType::Float)
        return value.toDouble() != 0.0;
    if (isUnsignedType(t))
        return value.toULongLong() != 0;
    return value.toLongLong() != 0;
}

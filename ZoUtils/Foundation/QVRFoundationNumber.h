#pragma once

// Number helpers: which QVariants count as numbers, their printed form and
// exact integer readings.

#include <QString>
#include <QVariant>

class QVRFoundationNumber {
public:
    // Any numeric or boolean value (a JSON true or false is a number).
    static bool isNumber(const QVariant &value);
    static bool isIntegral(const QVariant &value);
    // The printed form: integers as their exact digits, 1.5 as "1.5",
    // integral doubles without a fraction, true as "1". Null for non-numbers.
    static QString description(const QVariant &value);
    // Length of the printed form.
    static int length(const QVariant &value);

    // Readings of a number as one kind; doubles are truncated toward zero and
    // clamped to the kind's range, and a signed value read as unsigned (or the
    // reverse) keeps its bits.
    static qint64 toLongLong(const QVariant &value);
    static quint64 toULongLong(const QVariant &value);
    static double toDouble(const QVariant &value);
    static bool toBool(const QVariant &value);
};

#pragma once

// Validation patterns: mainland mobile numbers, web addresses, numbers.

#include <QString>
#include <QVariant>

class QVRValidateUtil {
public:
    static bool isMobile(const QString &text);
    // True when the text is not empty and holds a web address anywhere.
    static bool isURL(const QVariant &text);
    // True for any number; for text, a whole match of "[0-9]+(.[0-9]+)?"
    // (the dot matches any character).
    static bool isNumber(const QVariant &value);
    // A whole match of digits with at least one non-zero digit; false for a
    // null text.
    static bool isUInteger(const QString &text);
};

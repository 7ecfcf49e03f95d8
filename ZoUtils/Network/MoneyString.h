#pragma once

// Money amounts with thousands separators.

#include <QString>

class MoneyString {
public:
    // "1234567.89" → "1,234,567.89"; texts of three characters or fewer are
    // answered unchanged. The digits before the first point (or all of a
    // text without one) are grouped in threes from the right; a sign in
    // front and whatever follows the point stay as they are. A text whose
    // integer part is not all digits is answered unchanged.
    static QString separatedDigitStringWithStr(const QString &text);
};

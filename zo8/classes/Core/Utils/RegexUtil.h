#pragma once

// Whole-text regular expression test for form input (phone numbers, e-mail
// addresses, names).

#include <QString>

class RegexUtil {
public:
    // True when the whole text matches the pattern; a null text or an
    // invalid pattern never matches.
    static bool regex(const QString &pattern, const QString &text);
};

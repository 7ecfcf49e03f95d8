#pragma once

// The empty-text test the request pairs, the company fallback and the
// preference keys share: missing, blank, "null" and "(null)" count as empty;
// a number never does.

#include <QString>
#include <QVariant>

class PelmoTextTest {
public:
    static bool notEmptyOrNull(const QString &text);
    static bool notEmptyOrNull(const QVariant &value);
    static bool isEmptyOrNull(const QString &text) { return !notEmptyOrNull(text); }
    static bool isEmptyOrNull(const QVariant &value) { return !notEmptyOrNull(value); }
    // The integer a leading decimal number gives ("12ab" is 12); 0 for
    // anything else. Numbers answer their own value.
    static qint64 integerValue(const QVariant &value);
};

/*
 * Inserts thousands commas into the integer part of an amount given as text, working on characters
 * so that no precision is lost.
 */
#include "Network/MoneyString.h"

QString MoneyString::separatedDigitStringWithStr(const QString &text)
{
    if (text.size() <= 3)
        return text;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    QString integer = point >= 0 ? text.left(point) : text;
    const QString rest = point >= 0 ? text.mid(point) : QString();
    QString sign;
    if (integer.startsWith(QLatin1Char('-')) || integer.startsWith(QLatin1Char('+'))) {
        sign = integer.left(1);
        integer = integer.mid(1);
    }
    if (integer.isEmpty())
        return text;
    for (const QChar c : std::as_const(integer)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return text;
    }
    QString grouped;
    const qsizetype n = integer.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A comma goes where a multiple of three digits remains: for 1234567 before i = 1 (six
        // left) and i = 4 (three left), giving 1,234,567.
        if (i > 0 && (n - i) % 3 == 0)
            grouped.append(QLatin1Char(','));
        grouped.append(integer.at(i));
    }
    return sign + grouped + rest;
}

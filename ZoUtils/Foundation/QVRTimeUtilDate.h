#pragma once

// Millisecond stamps and calendar fields of a date.

#include <QDateTime>

class QVRTimeUtilDate {
public:
    // Whole seconds since 1970 (fraction dropped toward zero) times 1000.
    static qint64 timeIntervalSince1970MS(const QDateTime &date);
    // Fields of BaseTimeUtil::getComponent of the stamp; 0 for a date within
    // the first second of 1970.
    static int year(const QDateTime &date);
    static int month(const QDateTime &date);
    static int day(const QDateTime &date);
    static int hour(const QDateTime &date);
    static int minute(const QDateTime &date);
    static int second(const QDateTime &date);
};

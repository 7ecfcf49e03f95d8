#pragma once

// Base time functions: millisecond stamps and the date stamps of generated
// file names. All calendar work uses the Gregorian calendar in the local
// time zone.

#include <QString>
#include <optional>

class BaseTimeUtil {
public:
    struct DateComponents {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        // Week of the year: week 1 holds 1 January, weeks start on Sunday.
        int weekOfYear = 0;
        // 1 for Sunday up to 7 for Saturday.
        int weekday = 0;
    };

    virtual ~BaseTimeUtil() = default;

    // Now as decimal milliseconds since 1970 (whole seconds times 1000).
    static QString now();
    // Today as "%4d%2d%2d": month and day padded with spaces, not zeros.
    static QString nowString();
    // nowString, "_" and a random number from 0 to 999999.
    static QString nowStringWithRandom();
    // The calendar fields of the instant `milliseconds / 1000` whole seconds
    // after 1970 (the fraction dropped toward zero); none for 0.
    static std::optional<DateComponents> getComponent(qint64 milliseconds);
};

#pragma once

// The display texts of record times and the small calendar sums of screens.
// Times are signed milliseconds since 1970; every operation first drops the
// fraction of a second (integer division by 1000). A time of 0 means "no
// time" and formats to a null text.
//
// Fields are split in the Gregorian calendar of the device's time zone. The
// clock and the zone can be replaced (tests fix both); the defaults are the
// device's. Call from the main thread, like every screen code.

#include "Foundation/BaseTimeUtil.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTimeZone>
#include <QVariant>
#include <functional>

class QVRTimeUtil : public BaseTimeUtil {
public:
    // Whole seconds since 1970.
    using Clock = std::function<qint64()>;

    // An empty clock restores the device clock.
    static void setClock(Clock clock);
    // An invalid zone restores the device's time zone.
    static void setTimeZone(const QTimeZone &zone);
    // The clock in whole seconds and milliseconds (whole seconds times 1000).
    static qint64 nowSeconds();
    static qint64 nowMilliseconds();
    // The instant of `seconds` since 1970 in the zone in use.
    static QDateTime dateTimeForSeconds(qint64 seconds);
    // The same instant seen in the zone in use.
    static QDateTime toZone(const QDateTime &instant);
    // A local date and time of the zone in use as an instant.
    static QDateTime localDateTime(const QDate &date, const QTime &time);

    // One piece of a coloured text.
    struct TextPiece {
        QString text;
        QColor color;
        friend bool operator==(const TextPiece &a, const TextPiece &b)
        {
            return a.text == b.text && a.color == b.color;
        }
    };
    using AttributedText = QList<TextPiece>;
    // The pieces joined, for a rich-text label; escapes the texts.
    static QString attributedTextToHtml(const AttributedText &text);
    // The same HTML appended to `html`, for callers building a longer line.
    static void appendAttributedTextHtml(QString &html, const AttributedText &text);
    static QString attributedTextToPlain(const AttributedText &text);

    // --- fixed formats; null for 0
    static QString getTimeStr1(qint64 time);             // "2016-03-04 05:06"
    static QString getTimeStr1WithoutYear(qint64 time);  // "03-04 05:06"
    static QString getTimeStrOnlyTime(qint64 time);      // "05:06"
    static QString getTimeStr1Short(qint64 time);        // "2016-03-04"
    static QString getTimeStrStyle4(qint64 time);        // "2016/03/04"
    static QString getMDStr(qint64 time);                // "3月4日"
    static QString getBirthdayString(qint64 time);       // "2016年03月04日"
    static QString getWeekDayStr(qint64 time);           // "周日" .. "周六"
    // Today as "%d-%d-%d" (year, month, day, unpadded).
    static QString nowStringWithYMD();
    static qint64 getNowYear();

    // --- relative and contextual forms; null for 0
    // "刚刚", "%ld分钟前", "%ld小时前", "%ld天前", then a date.
    static QString getTimeStrStyle1(qint64 time);
    // Today by part of the day on a 12-hour clock ("下午 1:05"), this week by
    // weekday, this year by month and day, else the full date.
    static QString getTimeStrStyle2(qint64 time);
    // As getTimeStrStyle2, with today's hour on the 24-hour clock.
    static QString timeString(qint64 time);
    // English elapsed time of a count of whole SECONDS since 1970 ("3 minutes
    // ago"); from 28 days on the locale's short date and time.
    static QString getTimeStr(qint64 seconds);
    // Remaining or overdue time of a deadline ("剩余3个小时", "过期2天").
    static QString getTimeStrStyle3(qint64 time, bool showHM);
    // The same in coloured pieces; empty for 0. With showHM clear, whole
    // calendar days (today's deadline reads "快处理吧，已到期").
    static AttributedText getTimeStrStyle3WithColor(qint64 time, bool showHM, quint32 buleColr = 0x0099CC);

    // --- calendar sums
    // Days of a month; a month outside 1 to 12 counts as February.
    static qint64 dayCountForMonth(int month, int year);
    static bool isLeapYear(int year);
    static bool isSameDay(qint64 time, qint64 otherTime);
    // Same month and day of the month, any year; 0 counts as month 0, day 0.
    static bool samMonth(qint64 time, qint64 withTime);
    // Whole calendar days between the dates of two times; never negative.
    static qint64 differenceDaysBetweenTime(qint64 time, qint64 withTime);
    // Text or number holding milliseconds; invalid (nil) for anything that is
    // no number and for counts below one second in magnitude.
    static QDateTime dateForTimestamp(const QVariant &timestamp);
    // Local midnights as millisecond stamp texts.
    static QString getTodayStamp();
    static QString getYestodayStamp();
    static QString getStampWithDate(const QDateTime &date);
    // 1 for Monday to 7 for Sunday; 0 when the stamp holds no time.
    static qint64 getweeknumWithTimestamp(const QVariant &timestamp);
    // The next moment at that weekday (1 Sunday .. 7 Saturday), hour and
    // minute, seconds 0; the current minute counts as this week's. Crosses
    // into the next year in the last week of December.
    static QDateTime weekDay(qint64 weekday, qint64 hour, qint64 minute);
    static QColor colorWithIntegerValue(quint32 value, double alpha);

    struct Fields {
        int year = 0;
        int month = 0;
        int day = 0;
        int hour = 0;
        int minute = 0;
        int second = 0;
        int weekday = 0;     // 1 Sunday .. 7 Saturday
        int weekOfYear = 0;  // weeks start on Sunday; week 1 holds 1 January
    };
    // The fields of `seconds` since 1970 in the zone in use.
    static Fields fieldsForSeconds(qint64 seconds);

    QVRTimeUtil() = delete;
};

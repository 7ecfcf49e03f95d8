#include "QVRTimeUtil.h"

#include "UIKit/SettingColor.h"

#include <QLocale>

#include <ctime>
#include <optional>

namespace {

QVRTimeUtil::Clock &clockOverride()
{
    static QVRTimeUtil::Clock clock;
    return clock;
}

std::optional<QTimeZone> &zoneOverride()
{
    static std::optional<QTimeZone> zone;
    return zone;
}

const char *const kWeekdayChars[] = {"日", "一", "二", "三", "四", "五", "六"};

// Whole seconds of a millisecond time (fraction dropped toward zero).
constexpr qint64 secondsOf(qint64 milliseconds)
{
    return milliseconds / 1000;
}

QString stampText(const QDateTime &instant)
{
    return QString::number(instant.toSecsSinceEpoch() * 1000);
}

}  // namespace

// --- clock and zone

void QVRTimeUtil::setClock(Clock clock)
{
    clockOverride() = std::move(clock);
}

void QVRTimeUtil::setTimeZone(const QTimeZone &zone)
{
    if (zone.isValid())
        zoneOverride() = zone;
    else
        zoneOverride().reset();
}

qint64 QVRTimeUtil::nowSeconds()
{
    if (const Clock &clock = clockOverride())
        return clock();
    return QDateTime::currentSecsSinceEpoch();
}

qint64 QVRTimeUtil::nowMilliseconds()
{
    return nowSeconds() * 1000;
}

QDateTime QVRTimeUtil::dateTimeForSeconds(qint64 seconds)
{
    if (const auto &zone = zoneOverride())
        return QDateTime::fromSecsSinceEpoch(seconds, *zone);
    return QDateTime::fromSecsSinceEpoch(seconds, Qt::LocalTime);
}

QDateTime QVRTimeUtil::toZone(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    if (const auto &zone = zoneOverride())
        return instant.toTimeZone(*zone);
    return instant.toLocalTime();
}

QDateTime QVRTimeUtil::localDateTime(const QDate &date, const QTime &time)
{
    if (const auto &zone = zoneOverride())
        return QDateTime(date, time, *zone);
    return QDateTime(date, time, Qt::LocalTime);
}

namespace {

QDateTime startOfDay(const QDate &date)
{
    // A day that begins with a clock change has no 00:00; its first instant
    // is taken instead.
    const QDateTime midnight = QVRTimeUtil::localDateTime(date, QTime(0, 0));
    if (midnight.isValid() && midnight.date() == date)
        return midnight;
    for (int minutes = 15; minutes <= 180; minutes += 15) {
        const QDateTime later = QVRTimeUtil::localDateTime(date, QTime(0, 0).addSecs(minutes * 60));
        if (later.isValid() && later.date() == date)
            return later;
    }
    return midnight;
}

}  // namespace

QVRTimeUtil::Fields QVRTimeUtil::fieldsForSeconds(qint64 seconds)
{
    if (!zoneOverride()) {
        // The device zone through the C library: the same rules Qt's local
        // time uses, without building a QDateTime for every cell of a list.
        const time_t instant = time_t(seconds);
        struct tm local {};
        if (localtime_r(&instant, &local)) {
            Fields f;
            f.year = local.tm_year + 1900;
            f.month = local.tm_mon + 1;
            f.day = local.tm_mday;
            f.hour = local.tm_hour;
            f.minute = local.tm_min;
            f.second = qMin(local.tm_sec, 59);  // a leap second reads as :59
            f.weekday = local.tm_wday + 1;
            const int jan1Sunday0 = ((local.tm_wday - local.tm_yday) % 7 + 7) % 7;
            f.weekOfYear = (local.tm_yday + jan1Sunday0) / 7 + 1;
            return f;
        }
    }
    const QDateTime local = dateTimeForSeconds(seconds);
    const QDate date = local.date();
    const QTime time = local.time();
    Fields f;
    f.year = date.year();
    f.month = date.month();
    f.day = date.day();
    f.hour = time.hour();
    f.minute = time.minute();
    f.second = time.second();
    f.weekday = date.dayOfWeek() % 7 + 1;  // Qt: Monday 1 .. Sunday 7
    const int jan1Sunday0 = QDate(date.year(), 1, 1).dayOfWeek() % 7;
    f.weekOfYear = (date.dayOfYear() - 1 + jan1Sunday0) / 7 + 1;
    return f;
}

// --- coloured texts

QString QVRTimeUtil::attributedTextToHtml(const AttributedText &text)
{
    QString html;
    appendAttributedTextHtml(html, text);
    return html;
}

void QVRTimeUtil::appendAttributedTextHtml(QString &html, const AttributedText &text)
{
    // Appended in place: list rows build one of these per row.
    static constexpr char16_t kHex[] = u"0123456789abcdef";
    html.reserve(html.size() + 40 * text.size());
    for (const TextPiece &piece : text) {
        // The colour as QColor::name gives it (lower-case #rrggbb).
        const QRgb rgb = piece.color.rgb();
        const char16_t colour[7] = {u'#',
                                    kHex[qRed(rgb) >> 4],   kHex[qRed(rgb) & 15],
                                    kHex[qGreen(rgb) >> 4], kHex[qGreen(rgb) & 15],
                                    kHex[qBlue(rgb) >> 4],  kHex[qBlue(rgb) & 15]};
        html.append(QStringView(u"<span style=\"color:"));
        html.append(QStringView(colour, 7));
        html.append(QStringView(u"\">"));
        html.append(piece.text.toHtmlEscaped());
        html.append(QStringView(u"</span>"));
    }
}

QString QVRTimeUtil::attributedTextToPlain(const AttributedText &text)
{
    QString plain;
    for (const TextPiece &piece : text)
        plain += piece.text;
    return plain;
}

// --- fixed formats

QString QVRTimeUtil::getTimeStr1(qint64 time)
{
    if (time == 0)
        return {};
    const Fields f = fieldsForSeconds(secondsOf(time));
    return QString::asprintf("%04d-%02d-%02d %02d:%02d", f.year, f.month, f.day, f.hour, f.minute);
}

QString QVRTimeUtil::getTimeStr1WithoutYear(qint64 time)
{
    if (time == 0)
        return {};
    const Fields f = fieldsForSeconds(secondsOf(time));
    return QString::asprintf("%02d-%02d %02d:%02d", f.month, f.day, f.hour, f.minute);
}

QString QVRTimeUtil::getTimeStrOnlyTime(qint64 time)
{
    if (time == 0)
        return {};
    const Fields f = fieldsForSeconds(secondsOf(time));
    return QString::asprintf("%02d:%02d", f.hour, f.minute);
}

QString QVRTimeUtil::getTimeStr1Short(qint64 time)
{
    if (time == 0)
        return {};
    const Fields f = fieldsForSeconds(secondsOf(time));
    return QString::asprintf("%04d-%02d-%02d", f.year, f.month, f.day);
}

QString QVRTimeUtil::getTimeStrStyle4(qint64 time)
{
    if (time == 0)
        return {};
    const Fields f = fieldsForSeconds(secondsOf(time));
    return QString::asprintf("%d/%02d/%02d", f.year, f.month, f.day);
}

QString QVRTimeUtil::getMDStr(qint64 time)
{
    if (time == 0)
        return {};
    const Fields f = fieldsForSeconds(secondsOf(time));
    return QString::asprintf("%d月%d日", f.month, f.day);
}

QString QVRTimeUtil::getBirthdayString(qint64 time)
{
    if (time == 0)
        return {};
    const Fields f = fieldsForSeconds(secondsOf(time));
    return QString::asprintf("%04d年%02d月%02d日", f.year, f.month, f.day);
}

QString QVRTimeUtil::getWeekDayStr(qint64 time)
{
    if (time == 0)
        return {};
    const Fields f = fieldsForSeconds(secondsOf(time));
    return QStringLiteral("周") + QString::fromUtf8(kWeekdayChars[f.weekday - 1]);
}

QString QVRTimeUtil::nowStringWithYMD()
{
    const Fields f = fieldsForSeconds(nowSeconds());
    return QString::asprintf("%d-%d-%d", f.year, f.month, f.day);
}

qint64 QVRTimeUtil::getNowYear()
{
    return fieldsForSeconds(nowSeconds()).year;
}

// --- relative forms

QString QVRTimeUtil::getTimeStrStyle1(qint64 time)
{
    if (time == 0)
        return {};
    const qint64 seconds = secondsOf(time);
    const qint64 now = nowSeconds();
    const qint64 e = now - seconds;
    if (e < 60)
        return QStringLiteral("刚刚");
    if (e < 3600)
        return QString::asprintf("%lld分钟前", e / 60);
    if (e < 86400)
        return QString::asprintf("%lld小时前", e / 3600);
    if (e < 604800)
        return QString::asprintf("%lld天前", e / 86400);
    const Fields f = fieldsForSeconds(seconds);
    if (f.year == fieldsForSeconds(now).year)
        return QString::asprintf("%02d-%02d %d:%02d", f.month, f.day, f.hour, f.minute);
    return QString::asprintf("%d-%d-%d", f.year, f.month, f.day);
}

namespace {

// Algorithm shared by the two day-part forms; `twelveHour` picks the clock
// of today's form.
QString dayPartForm(qint64 time, bool twelveHour)
{
    const QVRTimeUtil::Fields f = QVRTimeUtil::fieldsForSeconds(secondsOf(time));
    const QVRTimeUtil::Fields now = QVRTimeUtil::fieldsForSeconds(QVRTimeUtil::nowSeconds());
    if (f.year == now.year && f.month == now.month && f.day == now.day) {
        const char *part = f.hour < 6 ? "凌晨" : f.hour < 12 ? "上午" : f.hour < 18 ? "下午" : "晚上";
        const int hour = twelveHour && f.hour > 12 ? f.hour - 12 : f.hour;
        return QString::fromUtf8(part) + QString::asprintf(" %d:%02d", hour, f.minute);
    }
    if (f.year == now.year && f.weekOfYear == now.weekOfYear) {
        return QStringLiteral("周") + QString::fromUtf8(kWeekdayChars[f.weekday - 1])
               + QString::asprintf(" %d:%02d", f.hour, f.minute);
    }
    if (f.year == now.year)
        return QString::asprintf("%d月%d日 %d:%02d", f.month, f.day, f.hour, f.minute);
    return QString::asprintf("%d年%d月%d日", f.year, f.month, f.day);
}

}  // namespace

QString QVRTimeUtil::getTimeStrStyle2(qint64 time)
{
    if (time == 0)
        return {};
    return dayPartForm(time, true);
}

QString QVRTimeUtil::timeString(qint64 time)
{
    if (time == 0)
        return {};
    return dayPartForm(time, false);
}

QString QVRTimeUtil::getTimeStr(qint64 seconds)
{
    if (seconds == 0)
        return {};
    // 64-bit throughout: a far-away argument must not wrap into a small count.
    const qint64 e = qMax<qint64>(0, nowSeconds() - seconds);
    struct Unit {
        qint64 below;
        qint64 size;
        const char *one;
        const char *many;
    };
    static const Unit units[] = {
        {60, 1, "second ago", "seconds ago"},
        {3600, 60, "minute ago", "minutes ago"},
        {86400, 3600, "hour ago", "hours ago"},
        {604800, 86400, "day ago", "days ago"},
        {2419200, 604800, "week ago", "weeks ago"},
    };
    for (const Unit &unit : units) {
        if (e < unit.below) {
            const qint64 n = e / unit.size;
            return QString::asprintf("%lld %s", n, n == 1 ? unit.one : unit.many);
        }
    }
    return QLocale::system().toString(dateTimeForSeconds(seconds), QLocale::ShortFormat);
}

QString QVRTimeUtil::getTimeStrStyle3(qint64 time, bool showHM)
{
    Q_UNUSED(showHM)
    if (time == 0)
        return {};
    const qint64 r = secondsOf(time) - nowSeconds();
    if (r > 0) {
        if (r < 3600)
            return QString::asprintf("剩余%lld分钟", r / 60);
        if (r < 86400)
            return QString::asprintf("剩余%lld个小时", r / 3600);
        return QString::asprintf("剩余%lld天", r / 86400);
    }
    const qint64 over = -r;
    if (over < 3600)
        return QString::asprintf("过期%lld分钟", over / 60);
    if (over < 86400)
        return QString::asprintf("过期%lld个小时", over / 3600);
    return QString::asprintf("过期%lld天", over / 86400);
}

QVRTimeUtil::AttributedText QVRTimeUtil::getTimeStrStyle3WithColor(qint64 time, bool showHM, quint32 buleColr)
{
    if (time == 0)
        return {};
    const QColor labelColor = SettingColor::colorWithIntegerValue(0x555555, 1.0);  // dark grey
    const QColor numberColor = SettingColor::colorWithIntegerValue(buleColr, 1.0);
    const QColor warningColor = SettingColor::colorWithIntegerValue(0xFF6600, 1.0);
    const QColor alarmColor = SettingColor::colorWithIntegerValue(0xFF0000, 1.0);
    const qint64 r = secondsOf(time) - nowSeconds();

    auto remaining = [&](qint64 n, const QString &unit, const QColor &color) {
        return AttributedText{{QString::number(n), color}, {unit, labelColor}};
    };
    auto overdue = [&](qint64 n, const QString &unit) {
        return AttributedText{{QStringLiteral("过期"), warningColor},
                              {QString::number(n), warningColor},
                              {unit, warningColor}};
    };

    if (showHM) {
        if (r > 0) {
            if (r < 3600)
                return remaining(r / 60, QStringLiteral("分钟"), numberColor);
            if (r < 86400)
                return remaining(r / 3600, QStringLiteral("小时"), warningColor);
            return remaining(r / 86400 + 1, QStringLiteral("天"), numberColor);
        }
        const qint64 over = -r;
        if (over < 3600)
            return overdue(over / 60, QStringLiteral("分钟"));
        if (over < 86400)
            return overdue(over / 3600, QStringLiteral("小时"));
        return overdue(over / 86400, QStringLiteral("天"));
    }

    const qint64 d = differenceDaysBetweenTime(time, nowMilliseconds());
    if (d == 0)
        return {{QStringLiteral("快处理吧，已到期"), alarmColor}};
    if (r < 0)
        return overdue(d, QStringLiteral("天"));
    return remaining(d + 1, QStringLiteral("天"), numberColor);
}

// --- calendar sums

qint64 QVRTimeUtil::dayCountForMonth(int month, int year)
{
    switch (month) {
    case 1: case 3: case 5: case 7: case 8: case 10: case 12:
        return 31;
    case 4: case 6: case 9: case 11:
        return 30;
    default:
        return isLeapYear(year) ? 29 : 28;
    }
}

bool QVRTimeUtil::isLeapYear(int year)
{
    return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

bool QVRTimeUtil::isSameDay(qint64 time, qint64 otherTime)
{
    const Fields a = fieldsForSeconds(secondsOf(time));
    const Fields b = fieldsForSeconds(secondsOf(otherTime));
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

bool QVRTimeUtil::samMonth(qint64 time, qint64 withTime)
{
    const Fields none;
    const Fields a = time == 0 ? none : fieldsForSeconds(secondsOf(time));
    const Fields b = withTime == 0 ? none : fieldsForSeconds(secondsOf(withTime));
    return a.month == b.month && a.day == b.day;
}

qint64 QVRTimeUtil::differenceDaysBetweenTime(qint64 time, qint64 withTime)
{
    // Counted on the dates themselves: a day of 23 or 25 hours (clock change)
    // is still one day.
    const QDate a = dateTimeForSeconds(secondsOf(time)).date();
    const QDate b = dateTimeForSeconds(secondsOf(withTime)).date();
    return qAbs(a.daysTo(b));
}

QDateTime QVRTimeUtil::dateForTimestamp(const QVariant &timestamp)
{
    if (!timestamp.isValid() || timestamp.isNull())
        return {};
    qint64 milliseconds = 0;
    bool ok = false;
    if (timestamp.typeId() == QMetaType::QString || timestamp.typeId() == QMetaType::QByteArray) {
        const QString text = timestamp.toString().trimmed();
        milliseconds = text.toLongLong(&ok);
        if (!ok) {
            const double value = text.toDouble(&ok);
            ok = ok && qAbs(value) < 9.2e18;
            milliseconds = ok ? static_cast<qint64>(value) : 0;
        }
    } else {
        milliseconds = timestamp.toLongLong(&ok);
    }
    if (!ok || secondsOf(milliseconds) == 0)
        return {};
    return dateTimeForSeconds(secondsOf(milliseconds));
}

QString QVRTimeUtil::getTodayStamp()
{
    return stampText(startOfDay(dateTimeForSeconds(nowSeconds()).date()));
}

QString QVRTimeUtil::getYestodayStamp()
{
    return stampText(startOfDay(dateTimeForSeconds(nowSeconds()).date().addDays(-1)));
}

QString QVRTimeUtil::getStampWithDate(const QDateTime &date)
{
    if (!date.isValid())
        return {};
    return stampText(startOfDay(dateTimeForSeconds(date.toSecsSinceEpoch()).date()));
}

qint64 QVRTimeUtil::getweeknumWithTimestamp(const QVariant &timestamp)
{
    const QDateTime date = dateForTimestamp(timestamp);
    if (!date.isValid())
        return 0;
    return date.date().dayOfWeek();  // 1 Monday .. 7 Sunday
}

QDateTime QVRTimeUtil::weekDay(qint64 weekday, qint64 hour, qint64 minute)
{
    const Fields now = fieldsForSeconds(nowSeconds());
    // Day arithmetic rather than week numbers: the next week may begin in
    // the next year.
    qint64 days = weekday - now.weekday;
    const bool earlier = weekday < now.weekday || (weekday == now.weekday && hour < now.hour)
                         || (weekday == now.weekday && hour == now.hour && minute < now.minute);
    if (earlier)
        days += 7;
    // Hours and minutes beyond their range carry into the following days.
    qint64 minutes = hour * 60 + minute;
    qint64 carry = minutes >= 0 ? minutes / 1440 : -((-minutes + 1439) / 1440);
    minutes -= carry * 1440;
    const QDate today(now.year, now.month, now.day);
    const QDate date = today.addDays(days + carry);
    return localDateTime(date, QTime(int(minutes / 60), int(minutes % 60)));
}

QColor QVRTimeUtil::colorWithIntegerValue(quint32 value, double alpha)
{
    return SettingColor::colorWithIntegerValue(value, alpha);
}

/*
 * Turns dates into text and back with one format; a date in another zone is converted to local
 * time first.
 */
#include "QVRDateFormatter.h"

QVRDateFormatter::QVRDateFormatter(const QString &format)
    : format_(format)
{
}

QString QVRDateFormatter::stringFromDate(const QDateTime &date) const
{
    std::lock_guard<std::mutex> guard(lock_);
    // An invalid date gives a null string.
    if (!date.isValid())
        return QString();
    return date.toLocalTime().toString(format_);
}

QDateTime QVRDateFormatter::dateFromString(const QString &text) const
{
    std::lock_guard<std::mutex> guard(lock_);
    QDateTime date = QDateTime::fromString(text.trimmed(), format_);
    if (date.isValid())
        date.setTimeSpec(Qt::LocalTime);
    return date;
}

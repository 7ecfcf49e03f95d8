#pragma once

// The shared "yyyy-MM-dd HH:mm:ss" formatter of stored dates (local time).
// Each conversion runs under the formatter's own lock.

#include <QDateTime>
#include <QString>
#include <mutex>

class QVRDateFormatter {
public:
    explicit QVRDateFormatter(const QString &format);

    QString stringFromDate(const QDateTime &date) const;
    // Invalid when the text does not parse.
    QDateTime dateFromString(const QString &text) const;
    QString format() const { return format_; }

private:
    QString format_;
    mutable std::mutex lock_;
};

/*
 * Maps a date onto the rows of an OptionPicker and back. rebuild() fills the columns for the mode
 * and showDate() selects the rows for m_date; a pick goes the other way, through dateOnWheels()
 * and clamp() into m_date, then on to the handler. All three column walks count in the same order,
 * year, month, day, hour, minute, leaving out what the mode lacks, so they have to change
 * together.
 */
#include "DatePicker.h"

#include "OptionPicker.h"

#include <QTimeZone>
#include <QVBoxLayout>

DatePicker::DatePicker(Mode mode, QWidget *parent)
    : QWidget(parent), m_mode(mode), m_date(QDateTime::currentDateTime())
{
    // Drops seconds and milliseconds, which no wheel can show.
    m_date.setTime(QTime(m_date.time().hour(), m_date.time().minute()));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_picker = new OptionPicker(this);
    column->addWidget(m_picker);
    m_picker->setSelectionHandler([this](int c, int r) { userPicked(c, r); });
    rebuild();
}

QSize DatePicker::sizeHint() const
{
    return m_picker->sizeHint();
}

void DatePicker::setMode(Mode mode)
{
    m_mode = mode;
    rebuild();
}

void DatePicker::setDate(const QDateTime &date)
{
    if (!date.isValid())
        return;
    m_date = clamp(date);
    showDate();
}

void DatePicker::setMinimumDate(const QDateTime &date)
{
    m_min = date;
    // Clamped before the rebuild, which starts the year rows at the new bound and then selects the
    // row of m_date.
    m_date = clamp(m_date);
    rebuild();
}

void DatePicker::setMaximumDate(const QDateTime &date)
{
    m_max = date;
    m_date = clamp(m_date);
    rebuild();
}

QDateTime DatePicker::clamp(const QDateTime &date) const
{
    if (m_min.isValid() && date < m_min)
        return m_min;
    if (m_max.isValid() && date > m_max)
        return m_max;
    return date;
}

int DatePicker::firstYear() const
{
    return m_min.isValid() ? m_min.date().year() : qMin(1900, m_date.date().year());
}

int DatePicker::lastYear() const
{
    return m_max.isValid() ? m_max.date().year() : qMax(2100, m_date.date().year());
}

static QStringList numbers(int from, int to, const QString &suffix, int width = 0)
{
    QStringList out;
    for (int n = from; n <= to; ++n)
        out.append(QStringLiteral("%1").arg(n, width, 10, QLatin1Char('0')) + suffix);
    return out;
}

void DatePicker::rebuild()
{
    QList<QStringList> columns;
    if (m_mode != Mode::Time) {
        columns.append(numbers(firstYear(), lastYear(), QStringLiteral("年")));
        columns.append(numbers(1, 12, QStringLiteral("月")));
        columns.append(numbers(1, 31, QStringLiteral("日")));
    }
    if (m_mode != Mode::Date) {
        columns.append(numbers(0, 23, QString(), 2));
        columns.append(numbers(0, 59, QString(), 2));
    }
    m_picker->setColumns(columns);
    showDate();
}

void DatePicker::showDate()
{
    int c = 0;
    if (m_mode != Mode::Time) {
        const QDate d = m_date.date();
        // Rows count from the first year: with a minimum in 2020, the year 2025 is row 5.
        m_picker->selectRow(d.year() - firstYear(), c++);
        m_picker->selectRow(d.month() - 1, c++);
        // The days are cut to the month's length before one is selected; c stays put so that both
        // calls reach the same column.
        m_picker->setOptions(c, numbers(1, d.daysInMonth(), QStringLiteral("日")));
        m_picker->selectRow(d.day() - 1, c++);
    }
    if (m_mode != Mode::Date) {
        m_picker->selectRow(m_date.time().hour(), c++);
        m_picker->selectRow(m_date.time().minute(), c++);
    }
}

QDateTime DatePicker::date() const
{
    return m_picker->isTurning() ? clamp(dateOnWheels()) : m_date;
}

QDateTime DatePicker::dateOnWheels() const
{
    int c = 0;
    QDate date = m_date.date();
    QTime time = m_date.time();
    if (m_mode != Mode::Time) {
        const int year = firstYear() + m_picker->selectedRow(c++);
        const int month = m_picker->selectedRow(c++) + 1;
        const int day = m_picker->selectedRow(c++) + 1;
        // The day wheel may still list the previous month's days: going from 31 January to April,
        // qMin(31, 30) gives 30 instead of an invalid date.
        date = QDate(year, month, qMin(day, QDate(year, month, 1).daysInMonth()));
    }
    if (m_mode != Mode::Date) {
        const int hour = m_picker->selectedRow(c++);
        const int minute = m_picker->selectedRow(c++);
        time = QTime(hour, minute);
    }
    return QDateTime(date, time, m_date.timeZone());
}

void DatePicker::userPicked(int, int)
{
    m_date = clamp(dateOnWheels());
    // Puts the wheels back on the clamped date and relists the days before the handler hears of
    // it.
    showDate();
    if (m_handler)
        m_handler(m_date);
}

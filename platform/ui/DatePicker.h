#pragma once

// Wheels for a date, a time or both, kept within an optional minimum and
// maximum.

#include <QDateTime>
#include <QWidget>
#include <functional>

class OptionPicker;

class DatePicker : public QWidget {
    Q_OBJECT
public:
    enum class Mode { Date, Time, DateAndTime };

    explicit DatePicker(Mode mode = Mode::DateAndTime, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    void setMode(Mode mode);
    // The date the wheels stop at (while one turns, the one it would stop at).
    QDateTime date() const;
    // Clamped to the minimum and maximum.
    void setDate(const QDateTime &date);
    QDateTime minimumDate() const { return m_min; }
    void setMinimumDate(const QDateTime &date);
    QDateTime maximumDate() const { return m_max; }
    void setMaximumDate(const QDateTime &date);
    // Runs when the user turns a wheel.
    void setDateChangedHandler(std::function<void(const QDateTime &)> handler) { m_handler = std::move(handler); }
    OptionPicker *picker() const { return m_picker; }

    QSize sizeHint() const override;

private:
    void rebuild();
    void showDate();
    void userPicked(int column, int row);
    QDateTime dateOnWheels() const;
    QDateTime clamp(const QDateTime &date) const;
    int firstYear() const;
    int lastYear() const;

    Mode m_mode;
    QDateTime m_date;
    QDateTime m_min;
    QDateTime m_max;
    OptionPicker *m_picker;
    std::function<void(const QDateTime &)> m_handler;
};

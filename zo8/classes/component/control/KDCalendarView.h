#pragma once

// A month calendar with an hour and a minute wheel below it. The user pages
// through months, taps a day and turns the wheels; the view keeps the chosen
// moment as a millisecond stamp text that its owner reads on confirmation.
// The grid's first column is ZOCalendarLogicDate's first weekday (Sunday).

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class Button;
class Label;
class OptionPicker;

class KDCalendarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDayButtonCount = 42;
    static constexpr int kHighlightColor = 0x5E7FAC;
    static constexpr int kBackgroundColor = 0xF8F8F8;

    // Start at `today`, or at the current moment. The origin is not used:
    // the owner sets the frame (the height comes with the view).
    static KDCalendarView *defaultCalendar(const QPoint &origin, const QDateTime &today, QWidget *parent = nullptr);
    static KDCalendarView *defaultCalendar(const QPoint &origin, QWidget *parent = nullptr);

    explicit KDCalendarView(QWidget *parent = nullptr);

    // Fills the displayed and chosen fields from `today` (now when unset)
    // and lays out the grid.
    void initData();
    void updateButtons();
    // Chosen moment to `timestamp`.
    void updateTimestamp();

    // The month on screen, the day last tapped and the time on the wheels.
    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    // The chosen day (the starting day until a day is tapped), whatever
    // month is on screen.
    int chosenYear() const { return m_chosenYear; }
    int chosenMonth() const { return m_chosenMonth; }
    int chosenDay() const { return m_chosenDay; }
    // The chosen moment as decimal milliseconds.
    QString timestamp() const { return m_timestamp; }

    QDateTime today() const { return m_today; }
    void setToday(const QDateTime &today) { m_today = today; }
    // 1: date only (the time panel hides); anything else: date and time.
    quint64 showType() const { return m_showType; }
    void setShowType(quint64 showType);

    // The button of a grid cell (tag 7 * row + column + 1); null outside
    // rows 0-5 and columns 0-6.
    Button *dayButtonForWeekCount(int weekCount, int weekDay) const;

    // The layout's actions, as the user triggers them.
    void leftMonthClick();
    void rightMonthClick();
    void dayClick(Button *button);

    // Wheel data: 24 hour rows, 60 minute rows, "%02d".
    static int numberOfRowsInComponent(bool hourWheel) { return hourWheel ? 24 : 60; }
    static QString titleForRow(int row) { return QString::asprintf("%02d", row); }
    void pickerDidSelectRow(OptionPicker *wheel, int row);

    // Parts, for owners and tests.
    Label *monthLabel() const { return m_monthLabel; }
    Button *previousMonthButton() const { return m_previous; }
    Button *nextMonthButton() const { return m_next; }
    QWidget *timePanel() const { return m_timePanel; }
    OptionPicker *hourWheel() const { return m_hourWheel; }
    OptionPicker *minuteWheel() const { return m_minuteWheel; }
    Button *highlightedDayButton() const { return m_highlighted; }

    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void layoutParts();
    void setHighlighted(Button *button, bool on);

    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_hour = 0;
    int m_minute = 0;
    int m_chosenYear = 0;
    int m_chosenMonth = 0;
    int m_chosenDay = 0;
    int m_chosenHour = 0;
    int m_chosenMinute = 0;
    QString m_timestamp;
    QDateTime m_today;
    quint64 m_showType = 0;
    int m_cellHeight = 40;

    Label *m_monthLabel = nullptr;
    Button *m_previous = nullptr;
    Button *m_next = nullptr;
    QList<Label *> m_weekdayLabels;
    QList<Button *> m_dayButtons;
    QWidget *m_timePanel = nullptr;
    Button *m_timeButton = nullptr;
    OptionPicker *m_hourWheel = nullptr;
    OptionPicker *m_minuteWheel = nullptr;
    Button *m_highlighted = nullptr;  // one of the day buttons
};

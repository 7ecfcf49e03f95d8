#pragma once

// A month calendar for choosing one day: six weeks of seven days from
// Sunday, month steps both ways without limit, and the chosen day as
// numbers and as a millisecond timestamp at the reference time's hour and
// minute (local time zone). Day buttons carry tags 1 to 42 (week row w,
// column d: w * 7 + d + 1). A window exactly 414 points wide gets the wider
// second layout.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QWidget>

class Button;
class Label;

class CRMCalendarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideScreen = 414;
    static constexpr int kDayButtons = 42;

    // The point is not applied: the owner places the view. screenWidth < 0
    // reads the key window's width.
    static CRMCalendarView *defaultCalendar(const QPoint &point, QWidget *parent = nullptr, int screenWidth = -1);
    static CRMCalendarView *defaultCalendar(const QPoint &point, const QDateTime &today, QWidget *parent = nullptr,
                                            int screenWidth = -1);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int hour() const { return m_hour; }
    int minute() const { return m_minute; }
    int weekday() const { return m_weekday; }
    QString timestamp() const { return m_timestamp; }
    QDateTime today() const { return m_today; }
    void setToday(const QDateTime &today) { m_today = today; }
    quint64 showType = 0;  // kept for the owner

    bool wideLayout() const { return m_wide; }
    Label *monthLabel() const { return m_monthLabel; }
    Button *btnLeft() const { return m_btnLeft; }
    Button *btnRight() const { return m_btnRight; }
    Button *btnTime() const { return m_btnTime; }
    // Null outside 1 to 42.
    Button *buttonWithTag(int tag) const;
    Button *selectBtn() const { return m_selectBtn; }
    // Week rows holding at least one shown day.
    int filledRows() const;

    void initData();
    void leftMonthClick();
    void rightMonthClick();
    void dayClick(Button *button);

private:
    CRMCalendarView(bool wide, QWidget *parent);
    void updateButtons();
    void updateTimestamp();
    void paint(Button *button, bool selected);

    bool m_wide = false;
    QDateTime m_today;
    int m_year = 0, m_month = 1, m_day = 1, m_hour = 0, m_minute = 0, m_weekday = 0;
    int m_yearSelect = 0, m_monthSelect = 0, m_daySelect = 0, m_hourSelect = 0, m_minuteSelect = 0;
    QString m_timestamp;
    Label *m_monthLabel = nullptr;
    Button *m_btnLeft = nullptr;
    Button *m_btnRight = nullptr;
    Button *m_btnTime = nullptr;
    QList<Button *> m_days;
    Button *m_selectBtn = nullptr;
};

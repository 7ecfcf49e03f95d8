#pragma once

// A one-month calendar row on which a rule's custom days are set: work days
// drawn dark, rest days grey (weekday list first, custom days over it),
// today blue, statutory holiday days of the current year badged "班"/"休".
// Arrows step the month; a tap on a day after today selects it and tells the
// delegate the day's midnight (ms text) and how it is drawn (1 work, 2 rest).

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QVariantList>

class AttendHolidayDayData;
class Button;
class Label;

class AttendWorkdayCanlenderCellProtocol {
public:
    virtual ~AttendWorkdayCanlenderCellProtocol() = default;
    virtual void reloadTable() = 0;
    virtual void selectDay(const QString &timestamp, int type) = 0;
};

class AttendWorkdayCanlenderCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    // An invalid `today` means now.
    AttendWorkdayCanlenderCell(const QDateTime &today, const QVariantList &weekdayArr, const QVariantList &workdayArr,
                               QWidget *parent = nullptr);
    ~AttendWorkdayCanlenderCell() override;

    // The row height for the month last shown by any calendar.
    static int height();
    static QColor workColor() { return QColor(0x38, 0x38, 0x38); }
    static QColor restColor() { return QColor(Qt::lightGray); }
    static QColor todayColor() { return QColor(0x1E, 0xAC, 0xFA); }

    AttendWorkdayCanlenderCellProtocol *delegate = nullptr;

    void reloadWithWorkdayArr(const QVariantList &workdayArr);
    void loadHolidayList(qint64 year);
    // The answer of 1919 (also what a test hands in).
    void setHolidayList(const QList<std::shared_ptr<AttendHolidayDayData>> &holidays);

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    QString timestamp() const { return m_timestamp; }
    QString monthTitle() const;
    // Week rows of the shown month.
    int weekRows() const;

    void leftClick();
    void rightClick();
    void dayClick(int dayNumber);

    // The button of day d of the shown month, or null.
    Button *buttonForDay(int dayNumber) const;
    Button *dayButtonForWeekCount(int week, int weekDay) const;
    // Badges on a day: "icon_ban" / "icon_xiu" names, in order.
    QStringList markersOfDay(int dayNumber) const;
    bool isSelectedDay(int dayNumber) const;

protected:
    void layoutSubviews() override;

private:
    void initData();
    void updateButtons();
    void updateFrame();
    void setShownMonthDate();
    qint64 cellWidth() const;
    QColor colorOfDay(int dayNumber, int column) const;
    void drawSelected(Button *button, bool selected, const QColor &titleColor);

    QDateTime m_today;
    QDateTime m_absToday;
    QVariantList m_dateList;
    QVariantList m_workdayList;
    QList<std::shared_ptr<AttendHolidayDayData>> m_holidayList;
    QHash<int, QStringList> m_markers;
    Label *m_monthLabel;
    QWidget *m_detialView;
    QWidget *m_dayView;
    QList<Button *> m_buttons;
    QList<QList<QWidget *>> m_badges;
    QPointer<Button> m_selectBtn;
    QColor m_originalColor;
    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_yearSelect = 0;
    int m_monthSelect = 0;
    int m_daySelect = 0;
    QString m_timestamp;
};

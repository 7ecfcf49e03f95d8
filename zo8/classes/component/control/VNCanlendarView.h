#pragma once

// The day bar of the attendance lists: closed it is one line with the shown
// date, an arrow and two buttons that step a day back or forward; a tap on
// the date opens a month grid over the owning screen (the rest dimmed), where
// the buttons browse months and a tap on a day picks it. Every pick and day
// step tells the delegate the day's local midnight.

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QWidget>

class Button;
class Label;
class VNCanlendarView;

class VNCanlendarDelegate {
public:
    virtual ~VNCanlendarDelegate() = default;
    virtual void canlendarDidFinishiPickingDate(const QDateTime &date) = 0;
};

class VNCanlendarView : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarHeight = 43;
    static constexpr int kTodayColor = 0x1EACFA;
    static constexpr int kWeekdayColor = 0x383838;
    static constexpr int kSelectedFill = 0xD5E9F4;
    static constexpr int kTapFill = 0x5E7FAC;

    // A closed calendar on `today`'s day (the current day when invalid). The
    // month panel opens at `point` + (0, 45) in the container's view.
    static VNCanlendarView *defaultCalendar(const QPoint &point, const QDateTime &today = {},
                                            QWidget *parent = nullptr);

    explicit VNCanlendarView(QWidget *parent = nullptr);
    ~VNCanlendarView() override;

    // The owner (which owns the calendar) sets both before the user can touch it.
    void setDelegate(VNCanlendarDelegate *delegate) { m_delegate = delegate; }
    void setContainerVC(QWidget *container) { m_container = container; }

    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int yearSelect() const { return m_yearSelect; }
    int monthSelect() const { return m_monthSelect; }
    int daySelect() const { return m_daySelect; }
    QDateTime today() const { return m_today; }
    bool showDetial() const { return m_showDetial; }
    QString title() const;
    // Week rows of the shown month (4 to 6).
    int weekRows() const;
    QWidget *detialView() const { return m_detialView; }
    // The day cell of row 0-5, column 0-6 (Sunday first); null outside.
    Button *dayButtonForWeekCount(int weekCount, int weekDay) const;
    Button *selectedButton() const { return m_selectBtn; }

    void leftClick();
    void rightClick();
    void showOrHideDetial();
    void hideDetail();
    void dayClick(Button *button);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void initData();
    void updateButtons();
    void updateIndicator();
    void updateFrame();
    void updateTitle();
    void showDetial_();
    void stepDay(int direction);
    void browseMonth(int direction);
    void clampDay();
    void report(const QDate &day);
    int cellSide() const;

    int m_year = 0;
    int m_month = 1;
    int m_day = 1;
    int m_yearSelect = 0;
    int m_monthSelect = 0;
    int m_daySelect = 0;
    QDateTime m_today;
    bool m_showDetial = false;
    QPoint m_point;
    QPointer<QWidget> m_container;
    VNCanlendarDelegate *m_delegate = nullptr;

    Button *m_previous = nullptr;
    Button *m_next = nullptr;
    Button *m_monthLabel = nullptr;
    Label *m_indicator = nullptr;
    // Lent to the container while open: the container may free it first.
    QPointer<QWidget> m_detialView;
    QWidget *m_dayView = nullptr;
    QPointer<QWidget> m_dimView;
    QList<Button *> m_dayButtons;
    Button *m_selectBtn = nullptr;
};

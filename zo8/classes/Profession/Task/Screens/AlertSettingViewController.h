#pragma once

// "AlertSettingViewController": when one task reminds the member. A cycle
// (the cycle picker) and a time: the task's start or end, a free time (the
// time picker, which saves at once), or one of the quick choices counted
// from the moment the screen opened. "确定" sends 715 and closes the flow at
// once; when the server accepts, the reminder is stored and scheduled.
//
// Openers set "task" (a TaskData) and may set "cycleType" by key; the stored
// reminder's cycle replaces the latter when the screen loads. The cycle
// control, a time picker left without a choice and a failed end-time choice
// leave the working date and the chosen flag as they were.

#include "Core/Screens/BaseViewController.h"

#include <QDateTime>
#include <QVariant>
#include <functional>
#include <memory>

class Button;
class Label;
class QGridLayout;
class TableView;
class TaskData;

class AlertSettingViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant task READ taskValue WRITE setTaskValue)
    Q_PROPERTY(int cycleType READ cycleType WRITE setCycleType)
public:
    static inline const QString kIdentifier = QStringLiteral("AlertSettingViewController");
    static constexpr qint64 kSetRequest = 715;
    // The choice controls' tags.
    enum Tag : int {
        Cycle = 1, BeginTime, EndTime, FreeTime, HalfHour, OneHour, ThreeHours,
        Tomorrow9, Tomorrow12, Tomorrow1730, DayAfter9, DayAfter12, DayAfter1730
    };

    explicit AlertSettingViewController(QWidget *parent = nullptr);
    ~AlertSettingViewController() override;

    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);
    std::shared_ptr<TaskData> task() const { return m_task; }
    int cycleType() const { return m_cycleType; }
    void setCycleType(int type) { m_cycleType = type; }

    void btnClickAction(int tag);
    void finishAction();
    void backAction() override;
    void setCycleButtonTitle(int type);
    bool setBeginTime();
    bool setEndTime();
    void updateTime();

    // The working date and whether a time was chosen.
    QDateTime workingDate() const;
    bool timeSelect() const { return m_timeSelect; }
    Label *dateLable() const { return m_dateLable; }
    Label *dateTimeLabel() const { return m_dateTimeLabel; }
    Button *cycleButton() const { return m_cycleButton; }
    Button *buttonWithTag(int tag) const;
    Button *selectedButton() const { return m_selected; }

    // The clock the screen opens by (tests set one; empty: the wall clock).
    static void setClock(std::function<QDateTime()> clock);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    // The time choices three to a row, or two where a title would not fit
    // a third of the row (a narrow window at a large text size).
    void placeChoices();
    void resetToOpening();
    void normalise();
    void takeDate(qint64 ms);
    void select(Button *button);

    std::shared_ptr<TaskData> m_task;
    int m_cycleType = 1;
    int m_year = 0, m_month = 0, m_day = 0, m_hour = 0, m_minute = 0;
    int m_yearNow = 0, m_monthNow = 0, m_dayNow = 0, m_hourNow = 0, m_minuteNow = 0;
    bool m_timeSelect = false;
    Button *m_selected = nullptr;
    Label *m_dateLable = nullptr;
    Label *m_dateTimeLabel = nullptr;
    Button *m_cycleButton = nullptr;
    QList<Button *> m_buttons;
    QGridLayout *m_choices = nullptr;
    QList<Button *> m_choiceButtons;
    int m_columns = 0;
};

// "AlertCycleViewController": the seven cycles, the current one checked;
// a tap hands the chosen type to finishActionCallback and goes back.
class AlertCycleViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(int cycleType READ cycleType WRITE setCycleType)
public:
    static inline const QString kIdentifier = QStringLiteral("AlertCycleViewController");
    // The type of each row, top to bottom.
    static constexpr int kRowTypes[7] = {7, 1, 2, 3, 4, 5, 6};

    explicit AlertCycleViewController(QWidget *parent = nullptr);
    ~AlertCycleViewController() override;

    int cycleType() const { return m_cycleType; }
    void setCycleType(int type) { m_cycleType = type; }
    // The row checked now; -1 for none.
    int markedRow() const;
    void didSelectRow(int row);
    TableView *tableView() const { return m_table; }

protected:
    void viewDidLoad() override;

private:
    class Rows;
    int m_cycleType = 0;
    TableView *m_table = nullptr;
    std::unique_ptr<Rows> m_rows;
};

#pragma once

// The time-selection screen: the month calendar with the hour and minute
// wheels. "确定" hands the chosen day and time to finishActionCallback and
// pops the screen; the back button returns nothing.
//
// Openers set "currentTime" (decimal milliseconds; empty: now) and
// "showType" (1: date only) by key before the screen loads.

#include "Core/Screens/BaseViewController.h"

#include <QVariantMap>

class KDCalendarView;

class SelectTimeViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString currentTime READ currentTime WRITE setCurrentTime)
    Q_PROPERTY(quint64 showType READ showType WRITE setShowType)
public:
    explicit SelectTimeViewController(QWidget *parent = nullptr);

    QString currentTime() const { return m_currentTime; }
    void setCurrentTime(const QString &currentTime) { m_currentTime = currentTime; }
    quint64 showType() const { return m_showType; }
    void setShowType(quint64 showType) { m_showType = showType; }
    // The "确定" action: finishActionCallback gets the result, a map of
    // "year", "month", "day", "hour", "minute" (numbers) and "timestamp"
    // (decimal milliseconds).
    void selectAction();
    // The result the screen would hand over now.
    QVariantMap result() const;

    KDCalendarView *calendar() const { return m_calendar; }

protected:
    void viewDidLoad() override;

private:
    QString m_currentTime;
    quint64 m_showType = 0;
    KDCalendarView *m_calendar = nullptr;  // a child of the screen
};

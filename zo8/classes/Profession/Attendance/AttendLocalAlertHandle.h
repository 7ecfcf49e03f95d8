#pragma once

// An attendance notification reaching the running program ("type"
// "AttendAlert") raises an alert over whatever screen is up: the on-duty
// and off-duty reminders offer "去打卡", the automatic clock-in notice
// "查看"; either opens the clock-in screen of the company current at the
// tap. A newer alert replaces the one still showing, which then opens
// nothing. Main thread.

#include <QPointer>
#include <QString>
#include <functional>

class AlertView;
class ViewController;
struct LocalNotification;

class AttendLocalAlertHandle {
public:
    // The reminders' sound, played when one arrives while the program runs.
    static constexpr const char *kReminderSound = "custom_alert.caf";
    static inline const QString kIndexIdentifier = QStringLiteral("AttendanceIndexViewController");

    static AttendLocalAlertHandle *shareIntances();

    void didReceiveLocalNotification(const LocalNotification &notification);
    // Presents the clock-in screen of the current company.
    void showAttendIndex();
    // The screen to present on: the main tabs, else the window's root.
    ViewController *getCurrentVC() const;

    AlertView *lastReminderAlert() const { return m_lastReminderAlert; }

private:
    QPointer<AlertView> m_lastReminderAlert;
};

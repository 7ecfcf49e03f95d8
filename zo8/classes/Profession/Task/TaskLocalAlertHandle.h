#pragma once

// Task reminders as local notifications. The reminder itself lives on the
// server; the member's stored TaskAlertData rows say what to schedule. After
// each login the full load (712) replaces the member's rows and every
// task-reminder notification; the setting screen stores one row and calls
// schedulesAlert; a deleted task has its reminders cancelled; a reminder
// arriving while the program runs raises the in-app pop-up.
//
// Every notification carries in its user info "type" "taskAlert", "mid" (the
// member signed in when it was scheduled), "tkId", "title", "rmType" and
// "registerTime" (whole seconds). Replacing and cancelling match "mid"
// against the signed-in member, so one member never touches another's.
//
// Main thread, except the full load's storing, which runs on the shared
// background queue (the notifications are then scheduled on the main thread).

#include "services/LocalNotification.h"

#include <QDateTime>
#include <QList>
#include <QtCore/qcontainerfwd.h>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class TaskAlertData;
class TaskData;
class UserNotificationCenter;

class TaskLocalAlertHandle {
public:
    static constexpr qint64 kLoadRequest = 712;
    static constexpr int kLoadSize = 10000;
    // A notification arriving sooner after its scheduling raises no pop-up.
    static constexpr qint64 kQuietSeconds = 5;
    // Slot 0 holds a single notification, 1 to 5 the working days.
    static constexpr int kWorkdaySlots = 5;
    static inline const QString kType = QStringLiteral("taskAlert");

    static TaskLocalAlertHandle *shareIntances();

    // Registers for "taskAlert" notifications and fills the account hooks
    // (full load after login, cancelling at logout).
    static void install();

    // Replaces the signed-in member's rows and notifications by the server's.
    // A failed request changes nothing; so does a failed write.
    void loadAllTaskAlertFromServer();
    // Replaces the task's notifications by those the stored record asks for.
    void schedulesAlert(const std::shared_ptr<TaskAlertData> &alert, const std::shared_ptr<TaskData> &task);
    void scheduleLocalNotification(const TaskData &task, int rmType, const QDateTime &date, int slot = 0);
    // Deletes the signed-in member's row of the task and cancels its
    // notifications.
    void cancelAlertForTask(const std::shared_ptr<TaskData> &task);
    // Every pending task-reminder notification, whoever scheduled it.
    void cancelAlerts();
    // The member's pending task-reminder notifications and the reminder
    // panels on screen (at logout).
    void cancelAlertsOfMember(const QString &mid);
    // Shows the pop-up for a reminder of the signed-in member's that arrives
    // more than kQuietSeconds after it was scheduled.
    void didReceiveLocalNotification(const LocalNotification &notification);

    // The full load's two halves: the answer's list decoded and the member's
    // rows replaced in one transaction (any thread), then every task
    // reminder cancelled and the loaded ones scheduled (main thread).
    struct Loaded {
        bool stored = false;
        QList<std::shared_ptr<TaskAlertData>> alerts;  // tkId: the carrying task's
        QStringList titles;  // the carrying task's title of each
    };
    static Loaded storeAll(const QString &mid, const QVariant &list);
    void applyLoad(const QString &mid, const Loaded &loaded);

    // The fire dates of a working-day reminder at `at`: Monday to Friday of
    // the calendar week (Sunday first) holding its date, at its hour and
    // minute, seconds 0.
    static QList<QDateTime> workdayDates(const QDateTime &at);

    // --- for tests
    using Clock = std::function<QDateTime()>;
    void setClock(Clock clock) { m_clock = std::move(clock); }
    void setCenter(UserNotificationCenter *center) { m_center = center; }
    using PopUp = std::function<void(const QString &title, const QString &tkId, int rmType)>;
    void setPopUp(PopUp popUp) { m_popUp = std::move(popUp); }
    // Told after the full load's notifications are in place (ok) or when it
    // changed nothing.
    void setLoadFinished(std::function<void(bool ok)> finished) { m_loadFinished = std::move(finished); }

private:
    qint64 nowSecs() const;
    UserNotificationCenter *center() const;
    void loadEnded(bool ok) const;
    static QString identifier(const QString &mid, const QString &tkId, int slot);
    void cancelTaskNotifications(const QString &tkId, const QString &mid);
    // A notification of the task with everything but its date (slot 0),
    // scheduled for member `mid`.
    LocalNotification notificationFor(const QString &mid, const QString &tkId, const QString &title, int rmType) const;
    // What the record asks for, without replacing anything; the identifiers
    // scheduled go into `scheduled` when given.
    void scheduleFor(const QString &mid, const TaskAlertData &alert, const QString &tkId, const QString &title,
                     QSet<QString> *scheduled = nullptr);

    Clock m_clock;
    UserNotificationCenter *m_center = nullptr;
    PopUp m_popUp;
    std::function<void(bool)> m_loadFinished;
};

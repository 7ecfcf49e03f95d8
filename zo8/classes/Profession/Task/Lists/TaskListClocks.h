#pragma once

// The login member's stored reminders of the tasks a list shows, read in
// one bound query when the list changes, so configuring a row reads no
// table. Another member's reminder stored on the device is never taken.

#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class TaskAlertData;

class TaskListClocks {
public:
    // Replaces what is held with the member's reminders of these tasks.
    void load(const QString &mid, const QStringList &tkIds);
    void clear() { m_alerts.clear(); }
    // The held reminder of a task as a record; null for none.
    std::shared_ptr<TaskAlertData> alertFor(const QString &tkId) const;
    int size() const { return int(m_alerts.size()); }
    // Whether the row of this task shows the clock at nowMs.
    bool showsClockFor(const QString &tkId, qint64 nowMs) const;

    // Whether a row shows the clock: a one-time reminder still to come, or
    // any repeating one.
    static bool showsClock(const TaskAlertData *alert, qint64 nowMs);

private:
    // What a clock needs of a reminder.
    struct Reminder {
        int rmType = 0;
        qint64 rmDate = 0;
    };
    static bool showsClock(int rmType, qint64 rmDate, qint64 nowMs);

    QString m_mid;
    QHash<qint64, Reminder> m_alerts;
};

#pragma once

// The device's pending task-reminder notifications of one task, for the
// whole-program reminder tests.

#include "services/UserNotificationCenter.h"

#include <QList>
#include <QString>

namespace E2eLaunch {

inline QList<LocalNotification> pendingRemindersOf(const QString &tkId)
{
    QList<LocalNotification> out;
    for (const LocalNotification &n : UserNotificationCenter::current()->pendingNotifications()) {
        if (n.userInfo.value(QStringLiteral("tkId")).toString() == tkId)
            out.append(n);
    }
    return out;
}

}  // namespace E2eLaunch

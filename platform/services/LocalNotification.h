#pragma once

// One local notification: what it says, when it fires, and the user
// information the program reads back when it fires (such as "type").

#include <QDateTime>
#include <QString>
#include <QVariantMap>

struct LocalNotification {
    QString identifier;
    QString title;
    QString body;
    QString soundName;
    QDateTime fireDate;
    QVariantMap userInfo;
};

#pragma once

// One local notification: what it says, when it fires (and how often it
// comes again), and the user information the program reads back when it
// fires (such as "type").

#include <QDateTime>
#include <QString>
#include <QVariantMap>

struct LocalNotification {
    enum class Repeat { None, Day, Week, Month, Year };

    QString identifier;
    QString title;
    QString body;
    QString soundName;
    QDateTime fireDate;
    QVariantMap userInfo;
    Repeat repeat = Repeat::None;
};

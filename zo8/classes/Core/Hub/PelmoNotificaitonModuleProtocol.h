#pragma once

// The notification coalescer: one post two seconds later, however often it
// is asked meanwhile.

#include <QString>
#include <QVariant>

class PelmoNotificaitonModuleProtocol {
public:
    virtual ~PelmoNotificaitonModuleProtocol() = default;
    virtual void willPostNotification(const QString &name, const QVariant &object) = 0;
};

#pragma once

// The two system-wide transfer notifications. The object is the transfer
// record (a QVRJsonModelPtr) whose state or progress changed; there is no
// user info. Status posts always arrive on the main thread.

#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Foundation/QVRJsonModel.h"

#include <QString>
#include <QVariant>

namespace PelmoTransportNotification {

inline QString statusName()
{
    return PelmoViewControllerUpdate::transportStatusNotificationName();
}

inline QString progressName()
{
    return QStringLiteral("QVRTransportProgressNotification");
}

// Posts on the main thread; a caller elsewhere waits until the observers ran.
void postOnMain(const QString &name, const QVRJsonModelPtr &record);

// The record a transfer notification carries; null for another object.
template <class T>
std::shared_ptr<T> recordOf(const QVariant &object)
{
    return std::dynamic_pointer_cast<T>(object.value<QVRJsonModelPtr>());
}

}  // namespace PelmoTransportNotification

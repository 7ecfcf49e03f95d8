#pragma once

// The screen-refresh notification: always posted on the main thread; its
// object is a number whose bits name the kinds of data that changed. Several
// kinds travel in one post as the bitwise OR of their values.

#include <QString>
#include <QtGlobal>

namespace PelmoViewControllerUpdate {

inline QString notificationName()
{
    return QStringLiteral("PelmoViewControllerUpdateNotification");
}

// The transport status of an upload record changed.
inline QString transportStatusNotificationName()
{
    return QStringLiteral("QVRTransportStatuChangeNotification");
}

inline QString chatMessageNotificationName()
{
    return QStringLiteral("PelmoChatMessageNotification");
}

enum Kind : qint64 {
    MessageCentre = 1,      // message-centre features and the company
    ColleagueCircle = 2,
    Task = 4,
    Discussion = 8,
    Project = 16,
    CostProject = 32,
    Chat = 64,
    Contact = 128,          // contacts and companies
    ExternalMessage = 256,  // outside-company messages
    WorkCircle = 512,
    All = 1023,
};

}  // namespace PelmoViewControllerUpdate

#pragma once

// What the hub and the application core use of the message receive module.

#include "Core/Hub/PelmoMessageHandleProtocol.h"

#include <QString>
#include <QVariantMap>
#include <memory>

class PelmoMsgReceiveModuleProtocol {
public:
    virtual ~PelmoMsgReceiveModuleProtocol() = default;
    // Appends the handler unless that very object is already registered;
    // null is ignored. Registration order is dispatch order.
    virtual void addHandle(const std::shared_ptr<PelmoMessageHandleProtocol> &handle) = 0;
    // The configuration pass has registered every handler it has.
    virtual void handlesRegistered() {}
    // Pulls the unread messages (request 371) from the paging position (a
    // number as text; null for the first page).
    virtual void loadUnreadMsg(const QString &position) = 0;
    // A remote notification arrived: plays sounds from now on and pulls.
    virtual void didReceiveRemoteNotification(const QVariantMap &userInfo) = 0;
    // The messages tab's unread count plus the positive tab badges.
    virtual int unreadCountAll() const = 0;
};

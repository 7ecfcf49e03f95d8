#pragma once

// The account feature's incoming-message handler: takes the logout message
// type 810 off the incoming stream without acting on it (the session end
// itself arrives as the -19 answer, see LogoutFailedHandle).

#include "Profession/Message/PelmoBaseMessageHandle.h"

#include <QString>
#include <QVariant>

class LoginMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr int kModuleType = 12;
    static constexpr int kLogoutMessageType = 810;

    LoginMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    // Takes type 810; sets no refresh bit.
    bool handle(const Message &message) override;
    // True (taken) for message type 810, whose content goes to
    // receiveLogoutMsg; false for any other type.
    bool handle(const QVariant &btype, const QString &content);
    void receiveLogoutMsg(const QString &content);
};

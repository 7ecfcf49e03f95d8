#pragma once

// Builds the signed, compressed form post of every service request and
// answers where the server is: the default service address, or the private
// server the user chose.

#include "Network/QVRRequestConfigurationProtocol.h"

#include <QString>

class ServiceParam;

class PelmoBaseRequestConfiguration : public QVRRequestConfigurationProtocol {
public:
    // The answer's "ret" when the member's session was replaced by a later login.
    static constexpr qint64 kSessionReplaced = -19;

    PelmoBaseRequestConfiguration();
    ~PelmoBaseRequestConfiguration() override;

    // Null for a missing parameter object and, from request code 300 on,
    // when nobody is logged in (member id "0").
    // A session request is signed again as it goes out when the member's
    // own later login has replaced the key it was queued with.
    QVRHttpRequestPtr configuration(const QVRJsonModelPtr &param) override;
    // A "logged in elsewhere" answer (or a refused session) to a request
    // signed with a key the member's own later login in this client has
    // replaced is no login elsewhere: the request goes again. While such a
    // login is under way the decision waits for its end.
    void decideResend(const QVRResponsePtr &answer, const QVRJsonModelPtr &param,
                      ResendDecision decide) const override;
    // The logins this client has under way (main thread; UserModule).
    static void ownLoginStarted();
    static void ownLoginEnded();

    // The service endpoint under the base address; subclasses name their own.
    virtual QString getURL() const;
    // The base address. Any thread.
    static QString baseURL();
    // The build's default service address.
    static QString defaultServiceURL();
};

#pragma once

// Builds the signed, compressed form post of every service request and
// answers where the server is: the default service address, or the private
// server the user chose.

#include "Network/QVRRequestConfigurationProtocol.h"

#include <QString>

class ServiceParam;

class PelmoBaseRequestConfiguration : public QVRRequestConfigurationProtocol {
public:
    PelmoBaseRequestConfiguration();
    ~PelmoBaseRequestConfiguration() override;

    // Null for a missing parameter object and, from request code 300 on,
    // when nobody is logged in (member id "0").
    QVRHttpRequestPtr configuration(const QVRJsonModelPtr &param) override;

    // The service endpoint under the base address; subclasses name their own.
    virtual QString getURL() const;
    // The base address. Any thread.
    static QString baseURL();
    // The build's default service address.
    static QString defaultServiceURL();
};

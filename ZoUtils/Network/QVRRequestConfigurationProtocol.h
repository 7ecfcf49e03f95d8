#pragma once

// Turns a parameter object into a ready, not yet started request of the
// HTTP client. The configurator must store the parameter object it wants the
// duplicate guard to compare in the request's param().

#include "Foundation/QVRJsonModel.h"
#include "Network/QVRHttpRequest.h"

#include <memory>

class QVRRequestConfigurationProtocol {
public:
    virtual ~QVRRequestConfigurationProtocol() = default;

    // Null when no request can be made for `param`.
    virtual QVRHttpRequestPtr configuration(const QVRJsonModelPtr &param) = 0;
};

using QVRRequestConfigurationPtr = std::shared_ptr<QVRRequestConfigurationProtocol>;

#pragma once

// A handler registered on a network module for every request: it sees each
// answer or failure together with the request's parameter object.

#include "Network/QVRNetworkResponseParserProtocol.h"

class QVRNetworkResponseHandleProtocol {
public:
    virtual ~QVRNetworkResponseHandleProtocol() = default;

    // `response` is the response object, a QVRNetErrorModel, or null. On the
    // transport-failure road a true answer ends the walk of failed handlers;
    // everywhere else the answer is ignored.
    virtual bool handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param) = 0;
};

using QVRNetworkResponseHandlePtr = std::shared_ptr<QVRNetworkResponseHandleProtocol>;

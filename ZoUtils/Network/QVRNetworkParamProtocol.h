#pragma once

// What the duplicate guard of the base network module asks of a parameter
// object: equality with another one. A parameter class that does not adopt
// this is equal only to itself (the same object).

#include "Foundation/QVRJsonModel.h"

class QVRNetworkParamProtocol {
public:
    virtual ~QVRNetworkParamProtocol() = default;
    virtual bool isEqual(const QVRJsonModel &other) const = 0;
};

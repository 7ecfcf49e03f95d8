#pragma once

// An incoming-message handler of one feature, as the hub registers it with
// the message receive module. The messaging core adds the handling
// operations (handle, groupHandle) on its base handler class.

class PelmoMessageHandleProtocol {
public:
    virtual ~PelmoMessageHandleProtocol() = default;
    // The feature the handler serves (3 tasks, 2 discussions, ...).
    virtual int moduleType() const = 0;
};

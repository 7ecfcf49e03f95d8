#pragma once

// Deletes one company's local data when the server answers -213: the member
// was removed from the company of the failed request. The session and its
// current company stay as they are.

#include "Network/QVRNetworkResponseHandleProtocol.h"

class LeaveFailedHandle : public QVRNetworkResponseHandleProtocol {
public:
    static constexpr int kRemovedFromCompany = -213;

    bool handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param) override;
};

#pragma once

// Turns a parameter object into a ready, not yet started request of the
// HTTP client. The configurator must store the parameter object it wants the
// duplicate guard to compare in the request's param().

#include "Foundation/QVRJsonModel.h"
#include "Network/QVRHttpRequest.h"
#include "Network/QVRNetworkResponseParserProtocol.h"

#include <functional>
#include <memory>

class QVRRequestConfigurationProtocol {
public:
    virtual ~QVRRequestConfigurationProtocol() = default;

    // Null when no request can be made for `param`.
    virtual QVRHttpRequestPtr configuration(const QVRJsonModelPtr &param) = 0;
    // Called on the main thread with an answer that refused a request, or a
    // refused session. `decide` (at once or later, on the main thread) with
    // true when the answer refused only what the request was signed with and
    // the request made afresh would not be: it is sent once more, and neither
    // the failure handlers nor the caller see the refusal. The synchronous
    // road asks on its own thread and takes only a decision made at once.
    using ResendDecision = std::function<void(bool again)>;
    virtual void decideResend(const QVRResponsePtr &answer, const QVRJsonModelPtr &param, ResendDecision decide) const
    {
        (void)answer;
        (void)param;
        decide(false);
    }
};

using QVRRequestConfigurationPtr = std::shared_ptr<QVRRequestConfigurationProtocol>;

#pragma once

// Takes the external messages (type 3001): they belong to no feature and
// show only in the message centre (category 14) and as a local
// notification.

#include "Profession/Message/PelmoBaseMessageHandle.h"

class ExteriorMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr quint64 kModuleType = 11;
    static constexpr int kMessageType = 3001;
    static constexpr int kRefreshBit = 256;

    ExteriorMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;
    // Category 14, the message centre, and the entity's text as the alert
    // (left unset when the content is no entity).
    void exteriorMsg(const Message &message);
};

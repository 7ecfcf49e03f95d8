#pragma once

// A conversation's mute record (chat or discussion).

class PelmoMsgRemindProtocol {
public:
    virtual ~PelmoMsgRemindProtocol() = default;
    // True when the conversation is muted.
    virtual bool mute() const = 0;
};

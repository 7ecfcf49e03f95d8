#pragma once

// What the hub uses of the outbox.

class PelmoMsgSenderModuleProtocol {
public:
    virtual ~PelmoMsgSenderModuleProtocol() = default;
    // Outbox records a killed process left waiting (0) or sending (1)
    // become failed (2).
    virtual void correctionLaunching() = 0;
    // With network, resends the member's failed entries marked for automatic
    // retry, in the background.
    virtual void autoUploadMsg() = 0;
};

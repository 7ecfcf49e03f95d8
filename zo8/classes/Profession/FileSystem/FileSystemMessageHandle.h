#pragma once

// Incoming file-system messages (module type 6): a 2140 tells a member that
// his rights on a directory changed. The message goes to the message centre
// as category 34 with refresh bit 1; nothing of the file system is stored
// for it. Every other type is refused.

#include "Profession/Message/PelmoBaseMessageHandle.h"

class FileSystemMessageHandle : public PelmoBaseMessageHandle {
public:
    static constexpr int kModuleType = 6;
    static constexpr int kAuthType = 2140;
    static constexpr int kCategory = 34;
    static constexpr int kRefreshBit = 1;

    FileSystemMessageHandle() : PelmoBaseMessageHandle(kModuleType) {}

    bool handle(const Message &message) override;
    void receiveAuthMsg(const Message &message);
};

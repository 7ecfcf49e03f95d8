#pragma once

// Plugs approvals into the hub: their tables, the approval module, the
// approval message handler and the approval screens. Call once at
// start-up, before nobusinessConfig().

#include <memory>

class ApprovalModule;

class ApprovalRegistration {
public:
    static void registerWithHub();
    static void registerScreens();
    // The hub's approval module, or null before start-up.
    static std::shared_ptr<ApprovalModule> approvalModule();
};

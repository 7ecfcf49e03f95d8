#pragma once

// Plugs discussions into the hub: their tables, the discussion module, the
// discussion message handler, the group-logo record store and the
// "create a discussion" entry of the main screen's "+" menu. Call once at
// start-up, before nobusinessConfig().

#include <memory>

class DiscussModule;

class DiscussRegistration {
public:
    static void registerWithHub();
    // The hub's discussion module, or null before start-up.
    static std::shared_ptr<DiscussModule> discussModule();
};

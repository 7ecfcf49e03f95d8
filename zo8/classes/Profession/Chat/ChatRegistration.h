#pragma once

// Plugs one-to-one chat into the hub: its tables, the chat module and the
// chat message handler. Call once at start-up, before nobusinessConfig().

#include <memory>

class ChatModule;

class ChatRegistration {
public:
    static void registerWithHub();
    // The hub's chat module, or null before start-up.
    static std::shared_ptr<ChatModule> chatModule();
};

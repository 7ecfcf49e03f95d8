#pragma once

// Registers the side screens of a one-to-one chat: details, history search,
// background picker, and the chat settings the general settings open.

class ChatSideRegistration {
public:
    static void registerScreens();
};

#pragma once

// The screens a discussion is worked in: the chat screen, the server
// history browser and its search. Call once at start-up.

class DiscussChatScreens {
public:
    static void registerScreens();
};

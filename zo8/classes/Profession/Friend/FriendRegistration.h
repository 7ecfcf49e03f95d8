#pragma once

// The friend screens under their identifiers.

class FriendRegistration {
public:
    static void registerScreens();
};

#pragma once

// Plugs sharing in: the send-to screen, the outside-platform share utility
// and the shake-to-share handler.

class ShareRegistration {
public:
    static void registerScreens();
};

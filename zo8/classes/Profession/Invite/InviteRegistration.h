#pragma once

// The join-application and invitation screens, by identifier.

class InviteRegistration {
public:
    static void registerScreens();
};

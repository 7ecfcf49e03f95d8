#pragma once

// Registers the login, registration and password screens with the screen
// factory under their identifiers, with the named transitions between them
// ("NewAccount", "Vcode", "VerifySuccess", "InviteSuccess", and "JoinCo" and
// "NewCo" to the company screens). Start-up calls it once; calling it again
// replaces the same registrations.

class AccountScreens {
public:
    static void registerScreens();
};

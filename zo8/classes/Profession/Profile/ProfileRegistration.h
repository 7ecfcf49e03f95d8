#pragma once

// Registers the profile screen, its editors, the province and city picker
// and the phone and e-mail binding screens by identifier. Calling it again
// replaces the same registrations.

class ProfileRegistration {
public:
    static void registerScreens();
};

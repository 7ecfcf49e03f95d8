#pragma once

// Field sign-in and position reporting: records, the location tracker the
// hub's position reporting makes, the attendance message handler and the
// screens.

class SignInRegistration {
public:
    static void registerWithHub();
    static void registerScreens();
};

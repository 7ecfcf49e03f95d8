#pragma once

// The client register's screens and pictures.

class CRMRegistration {
public:
    static void registerScreens();
    // The look-ups of client saves cut off before their answer.
    static void registerWithHub();
};

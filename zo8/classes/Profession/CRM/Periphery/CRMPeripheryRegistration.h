#pragma once

// The screens around one client (deleted clients, change history, files,
// address map) and the location-and-time picker.

class CRMPeripheryRegistration {
public:
    static void registerScreens();
};

#pragma once

// Puts the browser and the QR screens in the screen factory.

class PublicRegistration {
public:
    static void registerScreens();
};

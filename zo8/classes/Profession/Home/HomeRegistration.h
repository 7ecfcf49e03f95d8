#pragma once

// The conversation tab: "NavPelmoViewController" with the conversation list
// ("PelmoViewController") as its root.

class HomeRegistration {
public:
    static void registerScreens();
};

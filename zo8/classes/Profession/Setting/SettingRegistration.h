#pragma once

// Puts the "me" tab and the settings screens in the screen factory; the
// main tab screen makes the fourth tab from "NavSettingViewController".

class SettingRegistration {
public:
    static void registerScreens();
};

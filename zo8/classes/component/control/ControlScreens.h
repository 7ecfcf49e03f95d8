#pragma once

// The shared choosers that features open by identifier:
// "SelectTimeViewController" and "AlertTimeSettingViewController". Call once
// at start-up.

class ControlScreens {
public:
    static void registerScreens();
};

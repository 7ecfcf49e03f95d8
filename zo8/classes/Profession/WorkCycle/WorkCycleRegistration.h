#pragma once

// Hooks the work circle into the hub (records, handler, module, the "me"
// tab's marks) and the screen factory.

class WorkCycleRegistration {
public:
    static void registerWithHub();
    static void registerScreens();
};

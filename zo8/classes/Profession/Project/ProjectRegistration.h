#pragma once

// Plugs projects into the hub: their tables, the project module, the
// project message handler (the third handler slot) and the project notices
// list screen. Call once at start-up, before nobusinessConfig().

#include <memory>

class ProjectModule;

class ProjectRegistration {
public:
    static void registerWithHub();
    static void registerScreens();
    // The hub's project module, or null before start-up.
    static std::shared_ptr<ProjectModule> projectModule();
};

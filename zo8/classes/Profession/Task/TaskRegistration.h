#pragma once

// Plugs tasks into the hub: their tables, the task module, the task message
// handler (the first handler slot) and the task notification list screen.
// Call once at start-up, before nobusinessConfig().

#include <memory>

class TaskModule;

class TaskRegistration {
public:
    static void registerWithHub();
    static void registerScreens();
    // The hub's task module, or null before start-up.
    static std::shared_ptr<TaskModule> taskModule();
};

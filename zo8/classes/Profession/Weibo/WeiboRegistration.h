#pragma once

// Plugs the colleague circle into the hub: its tables and its message
// handler (the fifth handler slot), and the circle screens built so far.
// Call once at start-up, before the hub's configuration.

class WeiboRegistration {
public:
    static void registerWithHub();
    static void registerScreens();
};

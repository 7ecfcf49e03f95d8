#pragma once

// Plugs notices into the hub: their tables, the notice module, the notice
// message handler (the sixth handler slot) and the notice screens built so
// far. Call once at start-up, before nobusinessConfig().

class NoticeRegistration {
public:
    static void registerWithHub();
    static void registerScreens();
};

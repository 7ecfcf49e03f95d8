#pragma once

// Plugs cost-consulting projects into the hub: their tables, the module
// (costprojectModule), the message handler (the fourth handler slot) and
// their screens. Call once at start-up, before nobusinessConfig().

class CostProjectRegistration {
public:
    static void registerWithHub();
};

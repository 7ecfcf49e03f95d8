#pragma once

// Plugs the account feature's handlers into the hub: the -19 and -213
// failure handlers of the network module and the incoming-message handler.
// Call once at start-up, before the hub's nobusinessConfig().

class AccountRegistration {
public:
    // The user module and the handlers below.
    static void registerWithHub();
    // The hub's user module alone (PelmoMainModule::ModuleSlot::User).
    static void registerUserModule();
    // The account screens of this folder (the server choice).
    static void registerScreens();
};

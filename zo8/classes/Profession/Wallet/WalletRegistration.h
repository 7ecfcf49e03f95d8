#pragma once

// Plugs the wallet notices into the hub (the notice table, the wallet
// module, the fifteenth message handler) and registers the notice list
// "WalletNewMsgViewController". Call once at start-up, before
// nobusinessConfig().

class WalletRegistration {
public:
    static void registerWithHub();
    static void registerScreens();
};

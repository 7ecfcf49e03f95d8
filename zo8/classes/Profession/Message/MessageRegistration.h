#pragma once

// Plugs the messaging core into the hub: the receive engine, the
// outbox, the notification coalescer, the external-message handler and the received
// message table. Call once before the hub's nobusinessConfig().

class MessageRegistration {
public:
    static void registerWithHub();
    // The message centre screen ("PelmoMessageViewController").
    static void registerScreens();
};

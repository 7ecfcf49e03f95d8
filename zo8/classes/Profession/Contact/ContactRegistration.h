#pragma once

// Plugs the contact store into the hub: the contact module in its slot (and
// as the rich text's name look-up) and the response pre-handler that loads
// unknown members. Call once at start-up, before the hub's nobusinessConfig().

class ContactRegistration {
public:
    static void registerWithHub();
};

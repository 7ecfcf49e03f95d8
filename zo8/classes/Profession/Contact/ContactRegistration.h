#pragma once

// Plugs the contact store into the hub: the contact module in its slot (and
// as the rich text's name look-up) and the response pre-handler that loads
// unknown members. Call once at start-up, before the hub's nobusinessConfig().

class ContactRegistration {
public:
    static void registerWithHub();
    // The contacts tab ("NavContactViewController", type 0, with its root
    // "FriendContactsViewController") and the colleague list
    // ("ContactViewController"), a colleague's profile
    // ("ContactInfoViewController") and detailed information
    // ("ContactEmployeeInfoViewController").
    static void registerScreens();
    // The account module's look-up of the member's role in a company.
    static void installRoleLookup();
    // The account module's steps after a profile change: the own friend
    // record and the contact refresh.
    static void installProfileHooks();
    // The people picker of the main screen's "+" menu.
    static void installPeoplePicker();
};

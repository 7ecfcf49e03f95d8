#pragma once

// Plugs attendance into the program: its stored records (the clock-in
// setting, the rule cache, holiday days and position-report rules) join the
// database configuration, and the background routine fills the hub's and
// the account's hooks and handles "AttendAlert" notifications.

class AttendanceRegistration {
public:
    static void registerWithHub();
    static void registerScreens();
};

#pragma once

// Plugs attendance into the program: its stored records (the clock-in
// setting and the rule cache) join the database configuration.

class AttendanceRegistration {
public:
    static void registerWithHub();
};

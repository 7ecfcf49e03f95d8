#pragma once

// The daily clock-in ranking: its messages list, ranking, detail, praise
// list, reminder switches and share card.

class AttendRankRegistration {
public:
    static void registerWithHub();
    static void registerScreens();
};

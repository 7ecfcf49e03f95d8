#pragma once

// The discussion list, grouping and label screens, by identifier.

class DiscussListScreens {
public:
    static void registerScreens();
};

#pragma once

// Registers the read-notice screens and the discussion files list by their
// identifiers.

class DiscussNoticeScreens {
public:
    static void registerScreens();
};

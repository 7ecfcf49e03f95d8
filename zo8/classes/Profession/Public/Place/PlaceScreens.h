#pragma once

// The place screens by identifier: the two pickers and the place display.

class PlaceScreens {
public:
    static void registerScreens();
};

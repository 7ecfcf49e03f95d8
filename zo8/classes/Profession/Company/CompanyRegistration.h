#pragma once

// The company screens under their identifiers.

class CompanyRegistration {
public:
    static void registerScreens();
};

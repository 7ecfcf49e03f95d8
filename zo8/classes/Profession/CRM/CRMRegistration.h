#pragma once

// The client register's screens and pictures.

class CRMRegistration {
public:
    static void registerScreens();
};

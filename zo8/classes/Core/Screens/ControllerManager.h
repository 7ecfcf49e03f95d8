#pragma once

// The screen factory: every screen of the program is made from its
// identifier (usually its class name). Features register their screens here
// at start-up and create each other's screens through it; the caller then
// sets the new screen's inputs by key (setProperty) and shows it.
//
// One look-up in the platform's screen registry per call.

#include "ui/ScreenRegistry.h"

#include <QString>

class ViewController;

class ControllerManager {
public:
    // A new screen; null for a null or empty identifier (no look-up) and for
    // an identifier nobody registered (with a log line).
    static ViewController *instantiateViewControllerWithIdentifier(const QString &identifier);

    // A later registration of the same identifier replaces the earlier one.
    static void registerScreen(const QString &identifier, ScreenRegistry::Factory factory);
    template <typename T>
    static void registerScreen(const QString &identifier)
    {
        registerScreen(identifier, [] { return new T(); });
    }
    // A navigation container of class T whose root is the screen registered
    // under rootIdentifier.
    template <typename T>
    static void registerNavigationScreen(const QString &identifier, const QString &rootIdentifier)
    {
        registerScreen(identifier, [rootIdentifier]() -> ViewController * {
            ViewController *root = instantiateViewControllerWithIdentifier(rootIdentifier);
            return root ? new T(root) : nullptr;
        });
    }
    static bool contains(const QString &identifier);
};

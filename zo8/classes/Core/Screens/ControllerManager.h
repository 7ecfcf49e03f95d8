#pragma once

// The screen factory: every screen of the program is made from its
// identifier (usually its class name). Features register their screens here
// at start-up and create each other's screens through it; the caller then
// sets the new screen's inputs by key (setProperty) and shows it.
//
// One look-up in the platform's screen registry per call.

#include "ui/ScreenRegistry.h"

#include <QHash>
#include <QString>

#include <source_location>

class ViewController;

class ControllerManager {
public:
    // A new screen; null for a null or empty identifier (no look-up) and for
    // an identifier nobody registered (with a log line).
    static ViewController *instantiateViewControllerWithIdentifier(const QString &identifier);

    // A later registration of the same identifier replaces the earlier one.
    // The registering file's feature folder is kept for the coverage count.
    static void registerScreen(const QString &identifier, ScreenRegistry::Factory factory,
                               std::source_location where = std::source_location::current());
    template <typename T>
    static void registerScreen(const QString &identifier, std::source_location where = std::source_location::current())
    {
        registerScreen(identifier, [] { return new T(); }, where);
    }
    // A navigation container of class T whose root is the screen registered
    // under rootIdentifier (a container, not counted as a screen).
    template <typename T>
    static void registerNavigationScreen(const QString &identifier, const QString &rootIdentifier)
    {
        ScreenRegistry::shared().registerScreen(identifier, [rootIdentifier]() -> ViewController * {
            ViewController *root = instantiateViewControllerWithIdentifier(rootIdentifier);
            return root ? new T(root) : nullptr;
        });
    }
    static bool contains(const QString &identifier);

    // Identifier -> feature folder ("Task", "CRM"; "Core" or "component"
    // outside the feature folders) of every registered screen.
    static QHash<QString, QString> screenFolders();
    // The feature folder of a source file's path.
    static QString folderOfSource(const char *path);
};

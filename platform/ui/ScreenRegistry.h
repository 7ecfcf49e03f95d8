#pragma once

// The storyboard stand-in: creates any screen (or navigation controller)
// from its identifier, and knows the named transitions between screens.

#include "Segue.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class ViewController;

class ScreenRegistry {
public:
    using Factory = std::function<ViewController *()>;
    using PrepareHook = std::function<void(const Segue &segue, QObject *sender)>;

    struct SegueRoute {
        QString destination;
        Segue::Kind kind = Segue::Kind::Push;
    };

    static ScreenRegistry &shared();

    // A later registration of the same identifier replaces the earlier one.
    void registerScreen(const QString &identifier, Factory factory);
    template <typename T>
    void registerScreen(const QString &identifier)
    {
        registerScreen(identifier, [] { return new T(); });
    }
    // A navigation controller whose root is the screen of `rootIdentifier`.
    void registerNavigationScreen(const QString &identifier, const QString &rootIdentifier);
    bool contains(const QString &identifier) const;
    // Every registered identifier, sorted.
    QStringList identifiers() const;
    void unregisterScreen(const QString &identifier);

    // A new screen, its screenIdentifier set; null (and a log line) for a
    // null or unknown identifier or a factory that made nothing.
    ViewController *instantiateViewControllerWithIdentifier(const QString &identifier) const;

    // A transition from the screens of `sourceIdentifier` (empty: from any screen).
    void registerSegue(const QString &identifier, const QString &destinationIdentifier,
                       Segue::Kind kind = Segue::Kind::Push, const QString &sourceIdentifier = {});
    std::optional<SegueRoute> segueRoute(const QString &sourceIdentifier, const QString &identifier) const;

    // Called with every transition's destination, after the source screen's
    // own prepareForSegue and before the destination is shown.
    void setPrepareHook(PrepareHook hook) { m_prepareHook = std::move(hook); }
    void runPrepareHook(const Segue &segue, QObject *sender) const;

    // Called with every screen made by identifier (a run that counts the
    // screens it reached).
    using CreationHook = std::function<void(const QString &identifier, ViewController *screen)>;
    void setCreationHook(CreationHook hook) { m_creationHook = std::move(hook); }

    // Forgets every screen and transition (tests).
    void clear();

private:
    ScreenRegistry() = default;

    QHash<QString, Factory> m_factories;
    QHash<QString, SegueRoute> m_segues;  // key: source + '\n' + identifier
    PrepareHook m_prepareHook;
    CreationHook m_creationHook;
};

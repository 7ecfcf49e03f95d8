/*
 * Keeps two hash tables, one from identifier to factory and one from source plus segue name to
 * route, and makes screens and answers route lookups from them. Registration just stores; nothing
 * is built until a screen is asked for, so screens may be registered in any order. A screen gets
 * its identifier first and is then passed to the creation hook. Bad lookups give null or no value
 * instead of failing hard.
 */
#include "ScreenRegistry.h"

#include "foundation/Log.h"
#include "NavigationController.h"

ScreenRegistry &ScreenRegistry::shared()
{
    static ScreenRegistry registry;
    return registry;
}

void ScreenRegistry::registerScreen(const QString &identifier, Factory factory)
{
    if (identifier.isEmpty() || !factory)
        return;
    m_factories.insert(identifier, std::move(factory));
}

void ScreenRegistry::registerNavigationScreen(const QString &identifier, const QString &rootIdentifier)
{
    // The root is looked up when the factory runs, so it may be registered after this call. It is
    // made through the same lookup, so the creation hook sees the root first and then the
    // navigation controller.
    registerScreen(identifier, [this, rootIdentifier]() -> ViewController * {
        ViewController *root = instantiateViewControllerWithIdentifier(rootIdentifier);
        if (!root)
            return nullptr;
        return new NavigationController(root);
    });
}

bool ScreenRegistry::contains(const QString &identifier) const
{
    return m_factories.contains(identifier);
}

QStringList ScreenRegistry::identifiers() const
{
    QStringList all = m_factories.keys();
    // QHash gives its keys in no fixed order; sorting makes the result repeatable.
    all.sort();
    return all;
}

void ScreenRegistry::unregisterScreen(const QString &identifier)
{
    m_factories.remove(identifier);
}

ViewController *ScreenRegistry::instantiateViewControllerWithIdentifier(const QString &identifier) const
{
    if (identifier.isEmpty()) {
        Log::warning(QStringLiteral("ui: screen requested without an identifier"));
        return nullptr;
    }
    const auto it = m_factories.constFind(identifier);
    if (it == m_factories.constEnd()) {
        Log::warning(QStringLiteral("ui: no screen registered as \"%1\"").arg(identifier));
        return nullptr;
    }
    ViewController *screen = (*it)();
    if (!screen) {
        Log::warning(QStringLiteral("ui: the factory of \"%1\" made no screen").arg(identifier));
        return nullptr;
    }
    screen->setScreenIdentifier(identifier);
    if (m_creationHook)
        m_creationHook(identifier, screen);
    return screen;
}

// The newline keeps the two parts apart: "ab" with "c" and "a" with "bc" would otherwise share one
// key.
static QString segueKey(const QString &source, const QString &identifier)
{
    return source + QLatin1Char('\n') + identifier;
}

void ScreenRegistry::registerSegue(const QString &identifier, const QString &destinationIdentifier, Segue::Kind kind,
                                   const QString &sourceIdentifier)
{
    if (identifier.isEmpty() || destinationIdentifier.isEmpty())
        return;
    m_segues.insert(segueKey(sourceIdentifier, identifier), SegueRoute{destinationIdentifier, kind});
}

std::optional<ScreenRegistry::SegueRoute> ScreenRegistry::segueRoute(const QString &sourceIdentifier,
                                                                     const QString &identifier) const
{
    if (identifier.isEmpty())
        return std::nullopt;
    // A route for this very source wins over the general one. For source "list" and segue "open",
    // "list\nopen" is tried first, then "\nopen".
    auto it = m_segues.constFind(segueKey(sourceIdentifier, identifier));
    if (it == m_segues.constEnd() && !sourceIdentifier.isEmpty())
        it = m_segues.constFind(segueKey(QString(), identifier));
    if (it == m_segues.constEnd())
        return std::nullopt;
    return *it;
}

void ScreenRegistry::runPrepareHook(const Segue &segue, QObject *sender) const
{
    if (m_prepareHook)
        m_prepareHook(segue, sender);
}

void ScreenRegistry::clear()
{
    m_factories.clear();
    m_segues.clear();
    m_prepareHook = nullptr;
}

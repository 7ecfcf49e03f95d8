#include "ControllerManager.h"

#include "ui/ViewController.h"

ViewController *ControllerManager::instantiateViewControllerWithIdentifier(const QString &identifier)
{
    if (identifier.isEmpty())
        return nullptr;
    return ScreenRegistry::shared().instantiateViewControllerWithIdentifier(identifier);
}

void ControllerManager::registerScreen(const QString &identifier, ScreenRegistry::Factory factory)
{
    ScreenRegistry::shared().registerScreen(identifier, std::move(factory));
}

bool ControllerManager::contains(const QString &identifier)
{
    return !identifier.isEmpty() && ScreenRegistry::shared().contains(identifier);
}

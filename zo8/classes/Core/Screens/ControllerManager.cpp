/*
 * Passes the making and registering of screens to the shared ScreenRegistry and keeps beside it a
 * map from identifier to source folder, filled from the registering call's location.
 */
#include "ControllerManager.h"

#include "ui/ViewController.h"

#include <QStringList>

ViewController *ControllerManager::instantiateViewControllerWithIdentifier(const QString &identifier)
{
    if (identifier.isEmpty())
        return nullptr;
    return ScreenRegistry::shared().instantiateViewControllerWithIdentifier(identifier);
}

namespace {

QHash<QString, QString> &registeredFolders()
{
    // Built on first use, so registrations that run during static initialisation find a ready map.
    static QHash<QString, QString> folders;
    return folders;
}

}  // namespace

void ControllerManager::registerScreen(const QString &identifier, ScreenRegistry::Factory factory,
                                       std::source_location where)
{
    if (identifier.isEmpty() || !factory)
        return;
    ScreenRegistry::shared().registerScreen(identifier, std::move(factory));
    registeredFolders().insert(identifier, folderOfSource(where.file_name()));
}

QHash<QString, QString> ControllerManager::screenFolders()
{
    return registeredFolders();
}

QString ControllerManager::folderOfSource(const char *path)
{
    const QStringList parts = QString::fromUtf8(path).split(QLatin1Char('/'));
    const qsizetype classes = parts.lastIndexOf(QStringLiteral("classes"));
    // A path ending in classes/Profession/Task/A.cpp gives "Task" and classes/Core/B.cpp gives
    // "Core". A file directly under classes has no folder to name. The last "classes" in the path
    // counts.
    if (classes < 0 || classes + 2 >= parts.size())
        return QStringLiteral("(elsewhere)");
    if (parts.at(classes + 1) == QLatin1String("Profession"))
        return parts.at(classes + 2);
    return parts.at(classes + 1);
}

bool ControllerManager::contains(const QString &identifier)
{
    return !identifier.isEmpty() && ScreenRegistry::shared().contains(identifier);
}

#pragma once

// The client's folders, all under one data root. The root comes from
// setDataRoot() (the "--data-root" option), else the environment variable
// ZO8_DATA_ROOT, else the platform's application data location. Folders are
// created on first use with mode 0700.

#include <QString>
#include <QStringList>

class AppFolders {
public:
    static void setDataRoot(const QString &path);
    // Reads "--data-root <path>" or "--data-root=<path>" from the arguments.
    static void applyArguments(const QStringList &arguments);
    static QString dataRoot();
    static QString documents();
    static QString caches();
    static QString temporary();
    // A sub folder of documents, created when missing; null on failure.
    static QString documentsSubfolder(const QString &name);
    // Creates the folder (and parents) with mode 0700; false on failure.
    static bool ensureFolder(const QString &path);
};

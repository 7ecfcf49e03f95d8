/*
 * Works out the data root on request and creates folders below it. The folder getters pass through
 * dataRoot(), which takes the first non-empty source, and then ensureFolder(), which makes the
 * missing levels. The override and the last root made sure of are shared between threads under one
 * mutex, which is released before any folder is created. A root set later affects only paths asked
 * for afterwards.
 */
#include "AppFolders.h"

#include "Log.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

QMutex &rootMutex()
{
    static QMutex mutex;
    return mutex;
}

QString &rootOverride()
{
    static QString root;
    return root;
}

// Gives a null string when the folder cannot be made, so callers must test for empty before
// appending to it.
QString subfolder(const QString &name)
{
    const QString path = AppFolders::dataRoot() + QLatin1Char('/') + name;
    return AppFolders::ensureFolder(path) ? path : QString();
}

}  // namespace

void AppFolders::setDataRoot(const QString &path)
{
    {
        // The lock ends with this block because the mutex is not recursive and dataRoot() takes it
        // too.
        QMutexLocker locker(&rootMutex());
        // An empty path clears the override, which brings back the environment and platform
        // defaults. A relative one is fixed against the current working directory now, so a later
        // directory change does not move the root.
        rootOverride() = path.isEmpty() ? QString() : QDir::cleanPath(QDir(path).absolutePath());
    }
    // The shared preferences live in the root; they must follow it.
    UserDefaults::resetStandardUserDefaults();
}

void AppFolders::applyArguments(const QStringList &arguments)
{
    const QString option = QStringLiteral("--data-root");
    // The first occurrence decides, even when its path is missing: each branch returns.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == option) {
            if (i + 1 < arguments.size() && !arguments.at(i + 1).isEmpty()) {
                setDataRoot(arguments.at(i + 1));
            } else {
                Log::warning(QStringLiteral("--data-root needs a path"));
            }
            return;
        }
        if (arg.startsWith(option + QLatin1Char('='))) {
            // The option has 11 characters, so "--data-root=/a" is cut at 12 and leaves "/a".
            const QString value = arg.mid(option.size() + 1);
            if (value.isEmpty())
                Log::warning(QStringLiteral("--data-root needs a path"));
            else
                setDataRoot(value);
            return;
        }
    }
}

QString AppFolders::dataRoot()
{
    QString root;
    {
        QMutexLocker locker(&rootMutex());
        root = rootOverride();
    }
    if (root.isEmpty()) {
        const QString env = qEnvironmentVariable("ZO8_DATA_ROOT");
        if (!env.isEmpty())
            root = QDir::cleanPath(QDir(env).absolutePath());
    }
    if (root.isEmpty())
        root = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (root.isEmpty())
        root = QDir::homePath() + QStringLiteral("/.zo8");
    // Every preference read asks for the root: the folder is made sure of
    // once per root, not looked up on disk each time (writes make their
    // folders themselves).
    static QString ensured;
    {
        QMutexLocker locker(&rootMutex());
        if (ensured == root)
            return root;
    }
    // Two threads may both get here; the second finds the folder present. On failure nothing is
    // remembered, so the next call tries again, yet the root is still returned.
    if (ensureFolder(root)) {
        QMutexLocker locker(&rootMutex());
        ensured = root;
    }
    return root;
}

QString AppFolders::documents()
{
    return subfolder(QStringLiteral("Documents"));
}

QString AppFolders::caches()
{
    return subfolder(QStringLiteral("Caches"));
}

QString AppFolders::temporary()
{
    return subfolder(QStringLiteral("tmp"));
}

QString AppFolders::documentsSubfolder(const QString &name)
{
    // The name must stay inside Documents: no separators, no "." or "..".
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") ||
        name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || name.contains(QChar(0))) {
        Log::warning(QStringLiteral("Refused documents subfolder name: %1").arg(name));
        return {};
    }
    const QString docs = documents();
    // Going on with an empty parent would build "/name", at the top of the file system.
    if (docs.isEmpty())
        return {};
    const QString path = docs + QLatin1Char('/') + name;
    return ensureFolder(path) ? path : QString();
}

bool AppFolders::ensureFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    // The loop below rebuilds the path from "/", so it must be absolute and free of "..":
    // "/a/b/../c" becomes "/a/c" and is made as "/a", then "/a/c".
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QFileInfo info(clean);
    if (info.isDir())
        return true;
    if (info.exists()) {
        Log::warning(QStringLiteral("Not a folder: %1").arg(clean));
        return false;
    }
    // Create each missing level with mode 0700; existing parents are left as they are.
    const QStringList parts = clean.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    QString current;
    for (const QString &part : parts) {
        current += QLatin1Char('/') + part;
        const QByteArray native = QFile::encodeName(current);
        if (::mkdir(native.constData(), 0700) == 0) {
            // The umask may have narrowed the mode; make it exact.
            ::chmod(native.constData(), 0700);
            continue;
        }
        // Saved at once, since later calls may overwrite errno.
        const int err = errno;
        // The usual case for existing parents; it also covers a level that another thread or
        // process has just made.
        if (err == EEXIST && QFileInfo(current).isDir())
            continue;
        if (err == EEXIST) {
            Log::warning(QStringLiteral("Not a folder: %1").arg(current));
            return false;
        }
        Log::warning(QStringLiteral("Could not create folder %1: %2")
                         .arg(current, QString::fromLocal8Bit(std::strerror(err))));
        return false;
    }
    return true;
}

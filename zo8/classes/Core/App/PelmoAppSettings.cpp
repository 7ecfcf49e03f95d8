#include "PelmoAppSettings.h"

#include "Core/Storage/UserDefaultsKeyManager.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QDir>
#include <QMutex>
#include <QSettings>

namespace {
// The version of this build of the program.
const char kDefaultShortVersion[] = "1.0.0";
constexpr qint64 kDefaultBuild = 100;

QMutex g_lock;
QString g_shortVersion;
qint64 g_build = 0;
}

QString PelmoAppSettings::value(const QString &name)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString key = QStringLiteral("zo8.") + name;
    if (defaults.contains(key))
        return defaults.stringForKey(key);
    const QString file = QDir(AppFolders::dataRoot()).filePath(QStringLiteral("services.ini"));
    if (!QFile::exists(file))
        return QString();
    QSettings settings(file, QSettings::IniFormat);
    return settings.value(name).toString();
}

QString PelmoAppSettings::shortVersion()
{
    QMutexLocker guard(&g_lock);
    if (!g_shortVersion.isEmpty())
        return g_shortVersion;
    const QString application = QCoreApplication::applicationVersion();
    return application.isEmpty() ? defaultShortVersion() : application;
}

QString PelmoAppSettings::defaultShortVersion()
{
    return QString::fromLatin1(kDefaultShortVersion);
}

qint64 PelmoAppSettings::buildVersion()
{
    QMutexLocker guard(&g_lock);
    return g_build > 0 ? g_build : kDefaultBuild;
}

void PelmoAppSettings::setShortVersion(const QString &version)
{
    QMutexLocker guard(&g_lock);
    g_shortVersion = version;
}

void PelmoAppSettings::setBuildVersion(qint64 build)
{
    QMutexLocker guard(&g_lock);
    g_build = build;
}

QString PelmoAppSettings::versionMarker()
{
    return QStringLiteral("V%1").arg(shortVersion());
}

qint64 PelmoAppSettings::majorVersionNumber(const QString &shortVersion)
{
    qsizetype end = 0;
    while (end < shortVersion.size() && shortVersion.at(end).isDigit())
        ++end;
    return shortVersion.left(end).toLongLong();
}

void PelmoAppSettings::useServer(const QString &address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), true);
    defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), trimmed);
}

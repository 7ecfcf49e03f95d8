#include "SourceTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

namespace {

// The build folder's cache names the source tree it was configured from.
QString rootFromCache(const QString &cachePath)
{
    QFile cache(cachePath);
    if (!cache.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    static const QByteArray key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
    while (!cache.atEnd()) {
        const QByteArray line = cache.readLine().trimmed();
        if (line.startsWith(key))
            return QString::fromUtf8(line.mid(key.size()));
    }
    return {};
}

// Walks up from the program's folder: a build folder inside the tree finds the
// tree itself, one outside finds its CMakeCache.txt.
QString findRoot()
{
    QDir dir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section(QLatin1Char('/'), 0, -2);
    for (;;) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("testing/world.json"))))
            return dir.absolutePath();
        const QString cache = dir.filePath(QStringLiteral("CMakeCache.txt"));
        if (QFileInfo::exists(cache)) {
            const QString root = rootFromCache(cache);
            if (!root.isEmpty())
                return root;
        }
        if (!dir.cdUp())
            return QDir::currentPath();
    }
}

} // namespace

QString sourceFile(const QString &relative)
{
    static const QString root = findRoot();
    return root + QLatin1Char('/') + relative;
}

QString testingFile(const QString &relative)
{
    return sourceFile(QStringLiteral("testing/") + relative);
}

#include "RegionDatabase.h"

#include "foundation/AppFolders.h"
#include "foundation/Log.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <mutex>

// The resource lives in a static library: its initialiser must be referenced
// or the linker drops it. (Q_INIT_RESOURCE cannot be used inside a namespace.)
static void initRegionResource()
{
    Q_INIT_RESOURCE(RegionDatabase);
}

namespace {

void initResource()
{
    static std::once_flag once;
    std::call_once(once, initRegionResource);
}

QByteArray digestOf(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result();
}

}  // namespace

QString RegionDatabase::resourcePath()
{
    return QStringLiteral(":/region/peilmodb.db");
}

QString RegionDatabase::path()
{
    initResource();
    static std::mutex lock;
    std::lock_guard<std::mutex> guard(lock);

    const QString target = QDir(AppFolders::caches()).filePath(QStringLiteral("peilmodb.db"));
    const QByteArray shipped = digestOf(resourcePath());
    if (shipped.isEmpty()) {
        Log::error(QStringLiteral("RegionDatabase: the shipped region database is missing"));
        return {};
    }
    if (digestOf(target) == shipped)
        return target;

    QFile source(resourcePath());
    QSaveFile out(target);
    if (!source.open(QIODevice::ReadOnly) || !out.open(QIODevice::WriteOnly)) {
        Log::error(QStringLiteral("RegionDatabase: cannot copy the region database"));
        return {};
    }
    out.write(source.readAll());
    if (!out.commit()) {
        Log::error(QStringLiteral("RegionDatabase: cannot write the region database"));
        return {};
    }
    QFile::setPermissions(target, QFileDevice::ReadOwner);
    return target;
}

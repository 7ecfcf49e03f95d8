#include "ThumbnailStore.h"

#include "MediaLibrary.h"
#include "foundation/AppFolders.h"
#include "foundation/Log.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

const QByteArray kMagic = QByteArrayLiteral("ZTH1");
constexpr int kDigestBytes = 16;
constexpr qint64 kDefaultLimit = 32LL * 1024 * 1024;
// A hit refreshes the entry's time at most this often, so that reading a
// kept grid does not write to the disk on every cell.
constexpr qint64 kTouchAfterSecs = 3600;
const QString kSuffix = QStringLiteral(".thumb");

struct State {
    QMutex mutex;
    QString root;       // the folder `total` was counted in
    qint64 total = -1;  // -1: not counted yet
    qint64 limit = kDefaultLimit;
};

State &state()
{
    static State s;
    return s;
}

QString shortHash(const QString &text)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).left(8).toHex());
}

QString albumFolder(const QString &root, const QString &folder)
{
    return root + QLatin1Char('/') + shortHash(QDir::cleanPath(folder));
}

QString entryName(const QString &fileName, int side)
{
    return shortHash(fileName) + QLatin1Char('-') + QString::number(side) + kSuffix;
}

// What an entry must have been made from: a changed or replaced photo
// gives another identity, so its old entry is never shown.
QByteArray identity(const QFileInfo &info, int side)
{
    return info.absoluteFilePath().toUtf8() + '|' + QByteArray::number(info.size()) + '|'
           + QByteArray::number(info.lastModified().toMSecsSinceEpoch()) + '|' + QByteArray::number(side);
}

QByteArray seal(const QByteArray &identity, QByteArrayView payload)
{
    QCryptographicHash hash(QCryptographicHash::Md5);
    hash.addData(identity);
    hash.addData(payload);
    return hash.result();
}

qint64 walk(const QString &root, std::vector<std::pair<QFileInfo, qint64>> *entries)
{
    qint64 total = 0;
    QDirIterator it(root, {QStringLiteral("*") + kSuffix}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        total += info.size();
        if (entries)
            entries->emplace_back(info, info.lastModified().toMSecsSinceEpoch());
    }
    return total;
}

// Counts the store once per folder (the data root may change, in tests).
void ensureCounted(State &s, const QString &root)
{
    if (s.root == root && s.total >= 0)
        return;
    s.root = root;
    s.total = walk(root, nullptr);
}

void account(const QString &root, qint64 delta)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    ensureCounted(s, root);
    s.total = std::max<qint64>(0, s.total + delta);
}

void removeEntry(const QString &root, const QString &entry)
{
    const qint64 size = QFileInfo(entry).size();
    if (QFile::remove(entry))
        account(root, -size);
}

// Over the bound: the entries used longest ago go until a quarter is free,
// so that the next writes do not walk the store again.
void evictIfOver(const QString &root)
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    ensureCounted(s, root);
    if (s.total <= s.limit)
        return;
    std::vector<std::pair<QFileInfo, qint64>> entries;
    s.total = walk(root, &entries);
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) { return a.second < b.second; });
    const qint64 target = s.limit - s.limit / 4;
    for (const auto &[info, time] : entries) {
        if (s.total <= target)
            break;
        Q_UNUSED(time)
        if (QFile::remove(info.absoluteFilePath()))
            s.total -= info.size();
    }
}

// The kept picture when the entry is whole and made from this photo as it
// is now; null otherwise (missing, stale or damaged).
QImage readEntry(const QString &entry, const QByteArray &id, int side)
{
    QFile file(entry);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    const qsizetype trailer = kMagic.size() + kDigestBytes;
    if (bytes.size() <= trailer)
        return {};
    const QByteArrayView payload(bytes.constData(), bytes.size() - trailer);
    const QByteArrayView magic(bytes.constData() + payload.size(), kMagic.size());
    const QByteArrayView digest(bytes.constData() + payload.size() + kMagic.size(), kDigestBytes);
    if (magic != QByteArrayView(kMagic) || digest != QByteArrayView(seal(id, payload)))
        return {};
    const bool jpeg = payload.size() > 2 && uchar(payload[0]) == 0xFF && uchar(payload[1]) == 0xD8;
    const QImage image = QImage::fromData(payload, jpeg ? "JPEG" : "PNG");
    if (image.size() != QSize(side, side))
        return {};
    const QDateTime now = QDateTime::currentDateTimeUtc();
    if (file.fileTime(QFileDevice::FileModificationTime).secsTo(now) > kTouchAfterSecs)
        file.setFileTime(now, QFileDevice::FileModificationTime);
    return image;
}

void writeEntry(const QString &root, const QString &entry, const QImage &image, const QByteArray &id)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, image.hasAlphaChannel() ? "PNG" : "JPEG", 90))
        return;
    bytes += kMagic + seal(id, bytes);
    if (!AppFolders::ensureFolder(QFileInfo(entry).absolutePath()))
        return;
    // Written beside and renamed over: a reader sees the old entry or the
    // new one, never half of one. No sync: an entry cut short by a crash
    // fails its digest and is decoded again.
    const QString part =
        entry + QStringLiteral(".%1.part").arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    QFile file(part);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        file.close();
        QFile::remove(part);
        return;
    }
    file.close();
    account(root, 0);  // counted before the new entry is there, so it counts once
    const qint64 before = QFileInfo(entry).size();
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(entry).constData()) != 0) {
        QFile::remove(part);
        Log::warning(QStringLiteral("thumbnail store: an entry could not be kept"));
        return;
    }
    account(root, bytes.size() - before);
    evictIfOver(root);
}

}  // namespace

QString ThumbnailStore::folder()
{
    return AppFolders::caches() + QStringLiteral("/Thumbnails");
}

QString ThumbnailStore::entryPath(const QString &path, int side)
{
    const QFileInfo info(path);
    return albumFolder(folder(), info.absolutePath()) + QLatin1Char('/') + entryName(info.fileName(), side);
}

QImage ThumbnailStore::thumbnail(const QString &path, int side)
{
    if (path.isEmpty() || side <= 0)
        return {};
    const QString root = folder();
    const QFileInfo info(path);
    const QString entry = albumFolder(root, info.absolutePath()) + QLatin1Char('/') + entryName(info.fileName(), side);
    if (!info.isFile()) {
        if (QFileInfo::exists(entry))
            removeEntry(root, entry);
        return {};
    }
    const QByteArray id = identity(info, side);
    const QImage kept = readEntry(entry, id, side);
    if (!kept.isNull())
        return kept;
    const QImage image = MediaLibrary::thumbnail(path, side);
    if (image.isNull()) {
        if (QFileInfo::exists(entry))
            removeEntry(root, entry);
        return {};
    }
    writeEntry(root, entry, image, id);
    return image;
}

void ThumbnailStore::keepOnly(const QString &folder, const QStringList &files)
{
    if (folder.isEmpty())
        return;
    const QString root = ThumbnailStore::folder();
    const QString album = albumFolder(root, QFileInfo(folder).absoluteFilePath());
    if (!QFileInfo(album).isDir())
        return;
    QSet<QString> kept;
    for (const QString &file : files)
        kept.insert(shortHash(QFileInfo(file).fileName()));
    const auto entries = QDir(album).entryInfoList(QDir::Files);
    for (const QFileInfo &entry : entries) {
        const QString name = entry.fileName();
        if (!name.endsWith(kSuffix)) {
            // A write cut short before its rename.
            if (entry.lastModified().secsTo(QDateTime::currentDateTimeUtc()) > 60)
                QFile::remove(entry.absoluteFilePath());
            continue;
        }
        if (!kept.contains(name.section(QLatin1Char('-'), 0, 0)))
            removeEntry(root, entry.absoluteFilePath());
    }
}

qint64 ThumbnailStore::limitBytes()
{
    State &s = state();
    QMutexLocker lock(&s.mutex);
    return s.limit;
}

void ThumbnailStore::setLimitBytes(qint64 bytes)
{
    {
        State &s = state();
        QMutexLocker lock(&s.mutex);
        s.limit = std::max<qint64>(0, bytes);
    }
    evictIfOver(folder());
}

qint64 ThumbnailStore::storedBytes()
{
    return walk(folder(), nullptr);
}

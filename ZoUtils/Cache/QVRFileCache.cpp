/*
 * Keeps data as files in one folder, finds them through table rows looked up by the md5 of the
 * key, and puts a size-limited memory cache in front. Storing writes the file before its row;
 * reading tries memory, then the row, then the file, and drops a row whose file cannot be opened.
 * Look-ups share indexRow, which remembers answers until the database's write generation moves.
 * New rows are made inside insertNewRows, which supplies the ids that rowWithId turns into file
 * names and, where the caller gave no key, into keys.
 */
#include "Cache/QVRFileCache.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRDatabaseReadWriteQueue.h"
#include "Foundation/BaseTimeUtil.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRFoundationString.h"
#include "foundation/AppFolders.h"
#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <QHash>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <unistd.h>

namespace {

// Atomic, as the switch may be set on one thread while another logs a removal.
std::atomic<bool> g_log{false};

const QString kFolderName = QStringLiteral("/QVRFileCache");
const QString kTable = QStringLiteral("QVRFileCacheData");

QVRDBHelper &db() { return *QVRDBHelper::shareDBHelper(); }

QString md5(const QString &key) { return QVRFoundationString::md5(key); }

// Hashes the key itself, so it takes the plain key; a filekey passed here would be hashed twice
// and match nothing.
QVRDBWhere keyWhere(const QString &key) { return QVRDBWhere(QStringLiteral("filekey=?"), {md5(key)}); }

QString documents() { return QDir::cleanPath(AppFolders::documents()); }

// True when `path` (already cleaned) lies inside `folder`.
bool inside(const QString &path, const QString &folder)
{
    // The added slash keeps out siblings with the same beginning: for folder "/d/docs",
    // "/d/docs/a" passes while "/d/docs2/a" and "/d/docs/" fail. An uncleaned "/d/docs/../x" would
    // pass, hence the precondition.
    return path.startsWith(folder + QLatin1Char('/')) && path.size() > folder.size() + 1;
}

// Weight of a memory entry in bytes. An image counts its decoded pixels, not its file: 100 x 100
// at 4 bytes a pixel weighs 40,000. Other types are given 0.
qint64 costOf(const QVariant &object)
{
    if (object.typeId() == QMetaType::QByteArray)
        return object.toByteArray().size();
    if (object.typeId() == QMetaType::QImage)
        return object.value<QImage>().sizeInBytes();
    return 0;
}

void logRemoval(const QString &text)
{
    if (g_log)
        Log::info(QStringLiteral("\x1b[fg255,0,0;") + text + QStringLiteral("\x1b[;"));
}

}  // namespace

// Index rows as last read, good while the database has seen no write since:
// a hit then costs no statement. Any write to the file (of any table)
// empties it, so it never answers what the table would not.
struct QVRFileCache::IndexMemo {
    static constexpr qsizetype kMostRows = 512;

    // Guards the fields below. It is held for work on the map only, never while the table is
    // searched.
    std::mutex mutex;
    // Compared with the current queue and never dereferenced, so it need not keep the queue alive.
    const QVRDatabaseReadWriteQueue *queue = nullptr;
    quint64 generation = 0;
    QHash<QString, std::shared_ptr<const QVRFileCacheData>> rows;  // by md5 of the key; null: no row
};

QVRFileCache &QVRFileCache::shareCache()
{
    // The lambda runs once even if several threads arrive together, and makes the table before the
    // cache that searches it. The object is never deleted, so no destructor runs for it at exit.
    static QVRFileCache *shared = [] {
        db().createTableWithModelClass<QVRFileCacheData>();
        return new QVRFileCache;
    }();
    return *shared;
}

void QVRFileCache::configLog(bool enabled) { g_log = enabled; }

// m_folder is built from m_documents, which relies on the class declaring m_documents first.
QVRFileCache::QVRFileCache()
    : m_documents(documents()), m_folder(m_documents + kFolderName), m_index(std::make_unique<IndexMemo>())
{
    AppFolders::ensureFolder(m_folder);
    m_memory.setTotalCostLimit(kMemoryCostLimit);
    // Evictions need no work here.
    m_memory.setEvictionDelegate([](const QString &, const QVariant &) {});
}

QVRFileCache::~QVRFileCache() = default;

QString QVRFileCache::cacheFolder() const { return m_folder; }

// Entries in here are stored under the md5 of their key, so a caller that looks one up directly
// must hash the key first.
QVRMemoryCache &QVRFileCache::memoryCache() { return m_memory; }

std::shared_ptr<QVRFileCacheData> QVRFileCache::indexRow(const QString &key) const
{
    const std::shared_ptr<QVRDatabaseReadWriteQueue> queue = db().queueForTableName(kTable);
    // Without a queue there is no generation to compare, so the answer comes straight from the
    // table and is not remembered.
    if (!queue)
        return db().searchSingle<QVRFileCacheData>(keyWhere(key));
    const QString filekey = md5(key);
    // Read before the search: a write that lands meanwhile makes the answer
    // stale at once.
    const quint64 generation = queue->writeGeneration();
    {
        std::lock_guard<std::mutex> lock(m_index->mutex);
        // A different queue or generation voids all remembered rows at once: rows read at
        // generation 7 are dropped by the first look-up that sees 8.
        if (m_index->queue != queue.get() || m_index->generation != generation) {
            m_index->rows.clear();
            m_index->queue = queue.get();
            m_index->generation = generation;
        }
        const auto it = m_index->rows.constFind(filekey);
        // A remembered null is a hit too: the key is known to have no row and no search is run. A
        // remembered row is handed out as a copy, so a caller that changes it leaves the memo as
        // it was.
        if (it != m_index->rows.constEnd())
            return it.value() ? std::make_shared<QVRFileCacheData>(*it.value()) : nullptr;
    }
    auto row = db().searchSingle<QVRFileCacheData>(QVRDBWhere(QStringLiteral("filekey=?"), {filekey}));
    std::lock_guard<std::mutex> lock(m_index->mutex);
    // Another thread may have moved the memo to a newer generation during the search. Inserting
    // then would pass an old answer off as current, so the row is returned without being
    // remembered.
    if (m_index->queue == queue.get() && m_index->generation == generation) {
        // At the limit the whole map is emptied; remembered rows carry no order of use, and a lost
        // one costs just one search.
        if (m_index->rows.size() >= IndexMemo::kMostRows)
            m_index->rows.clear();
        m_index->rows.insert(filekey, row ? std::make_shared<const QVRFileCacheData>(*row) : nullptr);
    }
    return row;
}

// Builds the row without inserting it. With a null filekey the id makes the key: id 12 gives
// "fileCache-12", whose md5 is stored. Methods that return a generated key must build exactly this
// text, or later look-ups would hash to something else. The file name joins the time and the id.
std::shared_ptr<QVRFileCacheData> QVRFileCache::rowWithId(int id, const QString &filekey)
{
    auto row = std::make_shared<QVRFileCacheData>();
    row->cacheId = id;
    row->filekey = filekey.isNull() ? md5(QStringLiteral("fileCache-%1").arg(id)) : filekey;
    const QString name = QStringLiteral("%1_%2CacheFile").arg(BaseTimeUtil::nowString()).arg(id);
    row->cacheFilePath = QStringLiteral("%1/%2").arg(kFolderName, name);
    row->cacheFileName = name;
    return row;
}

bool QVRFileCache::insertNewRows(const std::function<bool(QVRDatabase *db, const std::function<int()> &nextId)> &make)
{
    // The id is taken and its row inserted in one transaction under the id
    // lock, so that an id is never seen (or taken again) without its row.
    return db().newIdsInTransaction(kTable, make);
}

QString QVRFileCache::filePath(const QVRFileCacheData &row) const
{
    if (row.cacheFilePath.isEmpty())
        return QString();
    // The folder as it was when the cache was made, like the cache folder:
    // asking again would look at the disk twice on every hit.
    const QString &root = m_documents;
    // Stored paths begin with a slash, so the join holds two; cleanPath folds them and resolves
    // "..". A row with "/../x" therefore ends outside the root and yields an empty path, which
    // callers treat as no file.
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + row.cacheFilePath);
    return inside(path, root) ? path : QString();
}

// The file is complete on disk before its index row exists (or is replaced
// whole under an existing row): a look-up on another thread that finds a row
// without its file drops the row, so a row must never precede its file.
static bool writeWhole(const QString &path, const QByteArray &data)
{
    if (path.isEmpty())
        return false;
    // QSaveFile writes to a temporary file and renames it on commit, so a reader sees the old data
    // or the new, never a part. After a failed step the old file is still there.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size() && file.commit();
}

// A whole, synced copy of the data in the cache folder, written before the
// index transaction: inside it the copy only takes its row's name, so the
// database is never held while a file goes to disk. Empty when it failed.
static QString stageWhole(const QString &folder, const QByteArray &data)
{
    QTemporaryFile file(folder + QStringLiteral("/staged-XXXXXX"));
    // The file has to outlive this object, so from here on a failure must remove it explicitly.
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    // The order matters: flush hands Qt's buffer to the system, and only then can fdatasync bring
    // those bytes to the disk.
    if (file.write(data) == data.size() && file.flush() && ::fdatasync(file.handle()) == 0)
        return file.fileName();
    file.remove();
    return QString();
}

// A second name for a staged copy, for another key with the same bytes: the
// data is on disk once and synced once, and each key still has a file of its
// own name, so removing one key's file leaves the others. Empty when the
// file system refuses links.
static QString linkStaged(const QString &staged, int n)
{
    // The caller passes its loop index as n, so several links to one staged copy get different
    // names.
    const QString name = QStringLiteral("%1-%2").arg(staged).arg(n);
    if (::link(QFile::encodeName(staged).constData(), QFile::encodeName(name).constData()) == 0)
        return name;
    return QString();
}

// Both names lie in the cache folder, so this is a rename within one directory: no bytes are
// copied, and the file appears under its final name in one step.
static bool moveInto(const QString &staged, const QString &path)
{
    return !path.isEmpty() && std::rename(QFile::encodeName(staged).constData(), QFile::encodeName(path).constData()) == 0;
}

// Memory is filled only once the row exists, so a failed disk store adds no entry that the disk
// lacks.
std::shared_ptr<QVRFileCacheData> QVRFileCache::store(const QByteArray &data, const QString &key, bool toMemory)
{
    const auto rows = storeFilesToDisk({{data, key}});
    const auto row = rows.value(0);
    if (row && toMemory)
        storeFileToMemory(data, key);
    return row;
}

// Works in three stages: keys that have a row get their file rewritten, the others are staged as
// files without a row, and one transaction then renames the staged files and inserts their rows.
// Slot i of the result belongs to entry i throughout; skipped and failed entries stay null.
QList<std::shared_ptr<QVRFileCacheData>> QVRFileCache::storeFilesToDisk(const QList<QPair<QByteArray, QString>> &entries)
{
    QList<std::shared_ptr<QVRFileCacheData>> rows(entries.size());
    QList<int> fresh;
    for (int i = 0; i < entries.size(); ++i) {
        const auto &[data, key] = entries.at(i);
        // Null data is refused, while empty data that is not null passes and is stored as an empty
        // file.
        if (data.isNull() || NSStrUtil::isEmptyOrNull(key))
            continue;
        std::shared_ptr<QVRFileCacheData> row;
        if (db().rowCount<QVRFileCacheData>(keyWhere(key)) != 0)
            row = indexRow(key);
        if (!row) {
            fresh.append(i);
            continue;
        }
        // The row keeps its id and path, and only the file changes. Since the commit renames a new
        // file over the name, other keys linked to the old bytes keep them.
        if (writeWhole(filePath(*row), data))
            rows[i] = row;
        else
            db().deleteToDB(row);
    }
    if (fresh.isEmpty())
        return rows;
    QHash<int, QString> staged;
    for (int k = 0; k < fresh.size(); ++k) {
        const int i = fresh.at(k);
        QString copy;
        // Looks for equal data among the entries staged so far. For data A, B, A the first two are
        // written and the third becomes a link to the first. If no link can be made, copy stays
        // empty and a full write follows.
        for (int e = 0; e < k && copy.isEmpty(); ++e) {
            const int j = fresh.at(e);
            if (staged.contains(j) && entries.at(j).first == entries.at(i).first)
                copy = linkStaged(staged.value(j), k);
        }
        if (copy.isEmpty())
            copy = stageWhole(m_folder, entries.at(i).first);
        if (!copy.isEmpty())
            staged.insert(i, copy);
    }
    if (staged.isEmpty())
        return rows;
    QStringList written;
    const bool committed = insertNewRows([&](QVRDatabase *connection, const std::function<int()> &nextId) {
        for (int i : std::as_const(fresh)) {
            // Taking the copy out of the map hands it to this round, so whatever is left in the
            // map afterwards was never reached and can be removed.
            const QString copy = staged.take(i);
            if (copy.isEmpty())
                continue;
            auto row = rowWithId(nextId(), md5(entries.at(i).second));
            const QString path = filePath(*row);
            // A failed rename costs this entry alone and the loop goes on, whereas a failed insert
            // returns false and gives up the whole batch.
            if (!moveInto(copy, path)) {
                QFile::remove(copy);
                continue;
            }
            // Noted before the insert, so the file of the very row that fails is also cleaned up.
            written.append(path);
            if (!db().insertSingleBase(connection, row))
                return false;
            rows[i] = row;
        }
        return true;
    });
    // Copies a failed transaction did not reach.
    for (const QString &copy : std::as_const(staged))
        QFile::remove(copy);
    // No row was committed for the renamed files, so they are removed, and results already set for
    // fresh entries are taken back. Entries rewritten in the first stage keep their results.
    if (!committed) {
        for (const QString &path : std::as_const(written))
            QFile::remove(path);
        for (int i : std::as_const(fresh))
            rows[i] = nullptr;
    }
    return rows;
}

std::shared_ptr<QVRFileCacheData> QVRFileCache::storeFile(const QByteArray &data, const QString &key)
{
    return store(data, key, true);
}

std::shared_ptr<QVRFileCacheData> QVRFileCache::storeFileToDisk(const QByteArray &data, const QString &key)
{
    return store(data, key, false);
}

QString QVRFileCache::storeFileToDisk(const QByteArray &data)
{
    if (data.isNull())
        return QString();
    std::shared_ptr<QVRFileCacheData> row;
    QString path;
    const bool committed = insertNewRows([&](QVRDatabase *connection, const std::function<int()> &nextId) {
        row = rowWithId(nextId(), QString());
        path = filePath(*row);
        // The write stands first, so when it fails no row is inserted. The path is kept outside
        // the lambda so that a file whose insert or commit failed can be removed below.
        return writeWhole(path, data) && db().insertSingleBase(connection, row);
    });
    if (!committed) {
        if (!path.isEmpty())
            QFile::remove(path);
        return QString();
    }
    return QStringLiteral("fileCache-%1").arg(row->cacheId);
}

QString QVRFileCache::storeFile(const QByteArray &data)
{
    const QString key = storeFileToDisk(data);
    if (!key.isNull())
        storeFileToMemory(data, key);
    return key;
}

bool QVRFileCache::storeFileToMemory(const QVariant &object, const QString &key)
{
    if (!object.isValid() || object.isNull() || key.isEmpty())
        return false;
    // Entries carry their size, so the 8 MiB limit holds.
    m_memory.setObject(object, md5(key), costOf(object));
    return true;
}

bool QVRFileCache::storeImageToMemory(const QVariant &image, const QString &key)
{
    if (image.typeId() != QMetaType::QImage)
        return false;
    return storeFileToMemory(image, key);
}

bool QVRFileCache::insertRow(const QString &relativePath, const QString &key, const QString &fileName)
{
    return !insertPathRow(relativePath, key.isNull() ? QString() : md5(key), fileName).isEmpty();
}

// Checks where the path lies, not whether a file is there. The returned text works as a key only
// when filekey was null; with a caller's key the row is stored under that key's hash, and the text
// merely signals success.
QString QVRFileCache::insertPathRow(const QString &relativePath, const QString &filekey, const QString &fileName)
{
    const QString &root = m_documents;
    if (!inside(QDir::cleanPath(root + QLatin1Char('/') + relativePath), root))
        return QString();
    int id = 0;
    const bool committed = insertNewRows([&](QVRDatabase *connection, const std::function<int()> &nextId) {
        auto row = rowWithId(nextId(), filekey);
        row->cacheFilePath = relativePath;
        row->cacheFileName = fileName;
        id = row->cacheId;
        return db().insertSingleBase(connection, row);
    });
    return committed ? QStringLiteral("fileCache-%1").arg(id) : QString();
}

QString QVRFileCache::storeIndirectFilePath(const QString &relativePath)
{
    if (relativePath.isNull())
        return QString();
    return insertPathRow(relativePath, QString(), QString());
}

QString QVRFileCache::storeFilePath(const QString &absolutePath)
{
    const QString &root = m_documents;
    const QString path = QDir::cleanPath(absolutePath);
    if (absolutePath.isNull() || !inside(path, root))
        return QString();
    // Cutting off the root keeps the slash after it, the form that rows hold: root "/d/docs" and
    // path "/d/docs/v/a.mp4" give "/v/a.mp4".
    return storeIndirectFilePath(path.mid(root.size()));
}

bool QVRFileCache::storeIndirectFilePath(const QString &relativePath, const QString &key, const QString &fileName)
{
    if (relativePath.isNull() || key.isNull())
        return false;
    return insertRow(relativePath, key, fileName);
}

bool QVRFileCache::storeFilePath(const QString &absolutePath, const QString &key, const QString &fileName)
{
    const QString &root = m_documents;
    const QString path = QDir::cleanPath(absolutePath);
    if (absolutePath.isNull() || key.isNull() || !inside(path, root))
        return false;
    return storeIndirectFilePath(path.mid(root.size()), key, fileName);
}

QVariant QVRFileCache::getDataFromMemory(const QString &key)
{
    if (key.isNull())
        return QVariant();
    return m_memory.objectForKey(md5(key));
}

QImage QVRFileCache::getImageFromMemory(const QString &key)
{
    if (key.isEmpty())
        return QImage();
    const QVariant entry = m_memory.objectForKey(md5(key));
    // An entry held as undecoded bytes counts as absent here; getImageFromCache is the method that
    // decodes it.
    return entry.typeId() == QMetaType::QImage ? entry.value<QImage>() : QImage();
}

QByteArray QVRFileCache::getDataFromDisk(const QString &key)
{
    if (!NSStrUtil::notEmptyOrNull(key))
        return QByteArray();
    if (auto row = indexRow(key)) {
        QFile file(filePath(*row));
        // An empty path means the row points outside the documents folder. Such a row, like one
        // whose file does not open, is deleted, and the key then counts as not stored.
        if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
            db().deleteToDB(row);
            return QByteArray();
        }
        QByteArray data = file.readAll();
        // Callers read a null array as "not found", so an empty file must come back as empty but
        // not null.
        if (data.isNull())
            data = QByteArray("");
        return data;
    }
    // A key without a row is read as a path, but only inside the cache folder.
    const QString path = QDir::cleanPath(QFileInfo(key).absoluteFilePath());
    if (!inside(path, m_folder))
        return QByteArray();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray data = file.readAll();
    if (data.isNull())
        data = QByteArray("");
    return data;
}

QImage QVRFileCache::getImageFromDisk(const QString &key)
{
    const QByteArray data = getDataFromDisk(key);
    return data.isEmpty() ? QImage() : QImage::fromData(data);
}

// Data found on disk is not put into memory here; a caller that wants it held calls
// storeFileToMemory.
QVariant QVRFileCache::getDataFromCache(const QString &key)
{
    if (!NSStrUtil::notEmptyOrNull(key))
        return QVariant();
    const QVariant entry = getDataFromMemory(key);
    if (entry.isValid())
        return entry;
    const QByteArray data = getDataFromDisk(key);
    return data.isNull() ? QVariant() : QVariant(data);
}

// Looks for a decoded image first, then for bytes in memory or on disk. The image decoded from
// bytes is not kept, so each such call decodes again until the image is stored with
// storeImageToMemory.
QImage QVRFileCache::getImageFromCache(const QString &key)
{
    const QImage held = getImageFromMemory(key);
    if (!held.isNull())
        return held;
    const QVariant data = getDataFromCache(key);
    // Reached when another thread stored the decoded image after the first look above.
    if (data.typeId() == QMetaType::QImage)
        return data.value<QImage>();
    if (data.typeId() == QMetaType::QByteArray && !data.toByteArray().isEmpty())
        return QImage::fromData(data.toByteArray());
    return QImage();
}

bool QVRFileCache::fileCached(const QString &key)
{
    if (key.isEmpty())
        return false;
    auto row = indexRow(key);
    if (!row)
        return false;
    const QString path = filePath(*row);
    if (!path.isEmpty() && QFileInfo::exists(path))
        return true;
    db().deleteToDB(row);
    return false;
}

// The path comes from the row alone, without a check that the file exists; fileCached makes that
// check.
QString QVRFileCache::filePathForKey(const QString &key)
{
    if (!NSStrUtil::notEmptyOrNull(key))
        return QString();
    auto row = indexRow(key);
    return row ? filePath(*row) : QString();
}

void QVRFileCache::unStoreDataForKey(const QString &key)
{
    logRemoval(QStringLiteral("移除key = %1").arg(key));
    if (NSStrUtil::isEmptyOrNull(key))
        return;
    m_memory.removeObjectForKey(md5(key));
    // The file is removed before its row. A look-up in between may find the row alone, which
    // fileCached and getDataFromDisk answer by dropping it.
    if (auto row = indexRow(key)) {
        logRemoval(QStringLiteral("移除成功key = %1").arg(key));
        const QString path = filePath(*row);
        if (!path.isEmpty() && QFileInfo::exists(path))
            QFile::remove(path);
        db().deleteToDB(row);
    }
}

void QVRFileCache::forwardDataFromKey(const QString &fromKey, const QString &toKey)
{
    forwardDataFromKeys({{fromKey, toKey}});
}

void QVRFileCache::forwardDataFromKeys(const QList<QPair<QString, QString>> &pairs, const QString &thenRemove)
{
    QList<std::pair<std::shared_ptr<QVRFileCacheData>, QString>> forwards;
    // Sources are resolved before the transaction opens, which leaves it only rows to write. A
    // pair whose source has no row or no file is skipped without a sign to the caller.
    for (const auto &[fromKey, toKey] : pairs) {
        if (NSStrUtil::isEmptyOrNull(fromKey) || toKey.isNull())
            continue;
        auto from = indexRow(fromKey);
        if (!from)
            continue;
        const QString path = filePath(*from);
        if (path.isEmpty() || !QFileInfo::exists(path))
            continue;
        forwards.append({from, md5(toKey)});
    }
    // The removed key's row goes in the same commit; its file after it.
    std::shared_ptr<QVRFileCacheData> removed;
    if (!NSStrUtil::isEmptyOrNull(thenRemove)) {
        logRemoval(QStringLiteral("移除key = %1").arg(thenRemove));
        m_memory.removeObjectForKey(md5(thenRemove));
        removed = indexRow(thenRemove);
    }
    if (forwards.isEmpty() && !removed)
        return;
    const bool committed = insertNewRows([&](QVRDatabase *connection, const std::function<int()> &nextId) {
        for (const auto &[from, filekey] : std::as_const(forwards)) {
            auto row = rowWithId(nextId(), filekey);
            // Replaces the fresh name from rowWithId with the source's path. No bytes are copied,
            // and a later rewrite of the file through one key shows on disk under the other.
            row->cacheFilePath = from->cacheFilePath;
            row->cacheFileName = from->cacheFileName;
            db().insertSingleBase(connection, row);
        }
        // With no key to remove the lambda ends in true; otherwise the result of the delete
        // decides.
        return !removed
            || connection->executeUpdate(QStringLiteral("delete from QVRFileCacheData where filekey=?"),
                                         {removed->filekey});
    });
    if (!removed)
        return;
    logRemoval(QStringLiteral("移除成功key = %1").arg(thenRemove));
    const QString path = filePath(*removed);
    if (!path.isEmpty() && QFileInfo::exists(path))
        QFile::remove(path);
    // When the commit failed, its delete did not take effect either, so the row is deleted on its
    // own.
    if (!committed)
        db().deleteToDB(removed);
}

// Rows go first, so a look-up meanwhile finds no row instead of a row without its file. The folder
// is made again at once because later stores write straight into it. Files registered by path
// elsewhere under the documents folder lose their rows but stay on disk.
void QVRFileCache::clearCache()
{
    QVRDBHelper::clearTableData(QVRRecordClass::of<QVRFileCacheData>());
    m_memory.removeAllObjects();
    QDir(m_folder).removeRecursively();
    AppFolders::ensureFolder(m_folder);
}

void QVRFileCache::clearMemCache() { m_memory.removeAllObjects(); }

quint64 QVRFileCache::cacheSize() const { return quint64(QFileInfo(m_folder).size()); }

// Asks about the disk only: an entry held just in memory gives false here and is found through
// memoryCachedObject.
bool QVRFileCache::cached(const QString &key) { return fileCached(key); }
QVariant QVRFileCache::memoryCachedObject(const QString &key) { return getDataFromMemory(key); }
QByteArray QVRFileCache::diskCachedObject(const QString &key) { return getDataFromDisk(key); }
bool QVRFileCache::storeToDiskCache(const QByteArray &data, const QString &key)
{
    return storeFileToDisk(data, key) != nullptr;
}
bool QVRFileCache::storeToMemoryCache(const QVariant &object, const QString &key)
{
    return storeFileToMemory(object, key);
}

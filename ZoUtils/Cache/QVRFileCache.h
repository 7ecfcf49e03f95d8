#pragma once

// The process's file cache: files in "QVRFileCache" of the documents folder,
// found again by a key (as a rule the file's address) through the index
// table QVRFileCacheData, and held in memory as data or decoded images.
//
// Keys are never taken as paths outside the cache folder, and a path read
// from an index row never leaves the documents folder.

#include "Cache/QVRCacheProtocol.h"
#include "Cache/QVRFileCacheData.h"
#include "Cache/QVRMemoryCache.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>

class QVRDatabase;

class QVRFileCache : public QVRCacheProtocol {
public:
    // 8 MiB of data and images in memory.
    static constexpr qint64 kMemoryCostLimit = 8 * 1024 * 1024;

    // The shared cache; its first use makes sure the index table exists.
    static QVRFileCache &shareCache();
    // Debug lines of removals.
    static void configLog(bool enabled);

    QVRFileCache();
    ~QVRFileCache() override;
    QVRFileCache(const QVRFileCache &) = delete;
    QVRFileCache &operator=(const QVRFileCache &) = delete;

    QString cacheFolder() const;

    // Stores the data for the key (and in memory); the index row, or null.
    std::shared_ptr<QVRFileCacheData> storeFile(const QByteArray &data, const QString &key);
    std::shared_ptr<QVRFileCacheData> storeFileToDisk(const QByteArray &data, const QString &key);
    // Several (data, key) entries at once: the new index rows commit in one
    // transaction; new entries with equal data are written and synced once,
    // as links of one file. The rows in the entries' order, null where one
    // failed.
    QList<std::shared_ptr<QVRFileCacheData>> storeFilesToDisk(const QList<QPair<QByteArray, QString>> &entries);
    // Stores data under a generated key "fileCache-<id>"; the key, or null.
    QString storeFile(const QByteArray &data);
    QString storeFileToDisk(const QByteArray &data);
    // Data or an image under the key.
    bool storeFileToMemory(const QVariant &object, const QString &key);
    bool storeImageToMemory(const QVariant &image, const QString &key);
    // Registers a file that already lies under the documents folder (no
    // copy): by its path relative to the documents folder, or absolute.
    QString storeIndirectFilePath(const QString &relativePath);
    QString storeFilePath(const QString &absolutePath);
    bool storeIndirectFilePath(const QString &relativePath, const QString &key, const QString &fileName);
    bool storeFilePath(const QString &absolutePath, const QString &key, const QString &fileName);

    QVariant getDataFromMemory(const QString &key);
    QImage getImageFromMemory(const QString &key);
    QByteArray getDataFromDisk(const QString &key);
    QImage getImageFromDisk(const QString &key);
    // The memory entry (data or image), else the file's bytes; invalid for none.
    QVariant getDataFromCache(const QString &key);
    QImage getImageFromCache(const QString &key);

    // Whether the key has a row whose file exists; a row without file goes.
    bool fileCached(const QString &key);
    QString filePathForKey(const QString &key);
    QString filePath(const QVRFileCacheData &row) const;

    // Removes the memory entry, the file and the row.
    void unStoreDataForKey(const QString &key);
    // The second key shares the first key's file.
    void forwardDataFromKey(const QString &fromKey, const QString &toKey);
    // Several (from, to) forwards whose new rows commit together, and in the
    // same commit the removal of a key (as unStoreDataForKey) when given.
    void forwardDataFromKeys(const QList<QPair<QString, QString>> &pairs, const QString &thenRemove = QString());
    void clearCache() override;
    void clearMemCache();
    // Size of the cache folder's own entry.
    quint64 cacheSize() const;

    // QVRCacheProtocol.
    bool cached(const QString &key) override;
    QVariant memoryCachedObject(const QString &key) override;
    QByteArray diskCachedObject(const QString &key) override;
    bool storeToDiskCache(const QByteArray &data, const QString &key) override;
    bool storeToMemoryCache(const QVariant &object, const QString &key) override;

    // Converts a movie (local address or path) into an MPEG-4 file
    // "<cache folder>/<date>-<id>CacheFile.mp4" that gets no index row. The
    // callback gets that path and the source's whole seconds, on the
    // export's thread; a failed export calls nothing.
    using MovieCallback = std::function<void(const QString &path, qint64 seconds)>;
    void convertMovieFileToCache(const QString &movieAddress, MovieCallback callback);

    // The memory part (tests and the image loader's statistics).
    QVRMemoryCache &memoryCache();

private:
    std::shared_ptr<QVRFileCacheData> indexRow(const QString &key) const;
    static std::shared_ptr<QVRFileCacheData> rowWithId(int id, const QString &filekey);
    bool insertNewRows(const std::function<bool(QVRDatabase *db, const std::function<int()> &nextId)> &make);
    std::shared_ptr<QVRFileCacheData> store(const QByteArray &data, const QString &key, bool toMemory);
    bool insertRow(const QString &relativePath, const QString &key, const QString &fileName);
    // A row naming a file under the documents folder; its key "fileCache-<id>", or null.
    QString insertPathRow(const QString &relativePath, const QString &filekey, const QString &fileName);

    struct IndexMemo;

    QString m_documents;
    QString m_folder;
    std::unique_ptr<IndexMemo> m_index;
    QVRMemoryCache m_memory;
};

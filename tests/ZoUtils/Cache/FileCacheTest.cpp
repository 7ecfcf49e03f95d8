/*
 * Checks the file cache through its three layers: a file in the cache folder, a database row found
 * by the MD5 of the key, and an entry in memory. Some calls touch one layer and others combine
 * them, so many tests change one layer and then look at the rest. The fixture uses the shared
 * cache and clears it first, because entries would otherwise pass from test to test. The memory
 * part is also tested alone for its cost limit, and the model cache for rebuilding objects from
 * its table through a callback.
 */
#include "CachedThing.h"

#include "Cache/QVRCache.h"
#include "Cache/QVRFileCache.h"
#include "Cache/QVRMemoryCache.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/BaseTimeUtil.h"
#include "Foundation/QVRFoundationString.h"
#include "foundation/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QBuffer>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <sys/stat.h>

QVR_MODEL_DEFINE(CachedThing)

namespace {

// The sides differ, 4 by 3, so a decoded picture can be told from the 2 by 2 image kept in memory
// and from one with its sides swapped.
QByteArray pngBytes()
{
    QImage image(4, 3, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// The index files a row under the MD5 of its key, so the plain key would match nothing. The count
// goes straight to the database, because a look-up through the cache can itself drop a row.
int rows(const QString &key)
{
    return QVRDBHelper::shareDBHelper()->rowCount<QVRFileCacheData>(
        QVRDBWhere(QStringLiteral("filekey=?"), {QVRFoundationString::md5(key)}));
}

class FileCacheTest : public ::testing::Test {
protected:
    // The cache below is a reference to one shared instance, so a new fixture object alone would
    // not give an empty cache.
    void SetUp() override { cache.clearCache(); }
    // Copies written ahead of their rows, left in the folder.
    int stagedLeft() const
    {
        // A store must leave no file under this prefix when it returns, whether it worked or
        // failed; zero is the expected count after both.
        return QDir(cache.cacheFolder()).entryList({QStringLiteral("staged-*")}, QDir::Files).size();
    }
    QVRFileCache &cache = QVRFileCache::shareCache();
};

TEST_F(FileCacheTest, StoreReadAndStoreAgainKeepsOneFile)
{
    const QString key = QStringLiteral("http://example.test/a.png?token=1");
    auto row = cache.storeFile(QByteArray("first"), key);
    ASSERT_TRUE(row);
    const QString path = cache.filePath(*row);
    EXPECT_TRUE(path.startsWith(cache.cacheFolder() + "/"));
    // The file name is built from the row id: a row with id 7 gets a name ending in 7CacheFile.
    // That ties each name to its own row.
    EXPECT_TRUE(row->cacheFileName.endsWith(QStringLiteral("%1CacheFile").arg(row->cacheId)));
    EXPECT_TRUE(row->cacheFileName.startsWith(BaseTimeUtil::nowString() + "_"));
    // The row keeps a path that starts at the cache folder's own name, not the full path; filePath
    // turns it into the full one.
    EXPECT_EQ(row->cacheFilePath, "/QVRFileCache/" + row->cacheFileName);
    EXPECT_EQ(cache.getDataFromMemory(key).toByteArray(), QByteArray("first"));
    EXPECT_TRUE(cache.fileCached(key));

    // This call writes to disk only. The key already has a row, so the row and its file name are
    // used again, while memory still holds the first bytes.
    auto again = cache.storeFileToDisk(QByteArray("second"), key);
    ASSERT_TRUE(again);
    EXPECT_EQ(cache.filePath(*again), path);
    EXPECT_EQ(rows(key), 1);
    EXPECT_EQ(cache.getDataFromDisk(key), QByteArray("second"));
    // The memory entry wins on the combined read until memory is cleared.
    EXPECT_EQ(cache.getDataFromCache(key).toByteArray(), QByteArray("first"));
    // Only the memory layer is emptied here, so the next combined read has to fall through to the
    // file.
    cache.clearMemCache();
    EXPECT_EQ(cache.getDataFromCache(key).toByteArray(), QByteArray("second"));

    // Refusals.
    EXPECT_FALSE(cache.storeFile(QByteArray(), key));
    // A key of nothing but blanks and the literal text "(null)" both count as no key at all, and
    // empty data is refused even under a good key.
    EXPECT_FALSE(cache.storeFile(QByteArray("x"), QStringLiteral("  ")));
    EXPECT_FALSE(cache.storeFile(QByteArray("x"), QStringLiteral("(null)")));

    // Data stored without a key gets a generated one.
    const QString generated = cache.storeFile(QByteArray("anon"));
    EXPECT_TRUE(generated.startsWith(QStringLiteral("fileCache-")));
    EXPECT_EQ(cache.getDataFromDisk(generated), QByteArray("anon"));
    EXPECT_EQ(cache.getDataFromMemory(generated).toByteArray(), QByteArray("anon"));
}

TEST_F(FileCacheTest, FileDeletedBehindTheCacheDropsItsRow)
{
    const QString key = QStringLiteral("k-gone");
    auto row = cache.storeFile(QByteArray("data"), key);
    ASSERT_TRUE(row);
    QFile::remove(cache.filePath(*row));
    // This look-up is what finds the file missing and deletes the row, so the row count has to
    // come after it.
    EXPECT_FALSE(cache.fileCached(key));
    EXPECT_EQ(rows(key), 0);
    EXPECT_TRUE(cache.filePathForKey(key).isNull());

    auto again = cache.storeFileToDisk(QByteArray("data"), key);
    ASSERT_TRUE(again);
    // The second round lets a read of the data find the loss instead of fileCached. Both roads
    // must drop the row, or later look-ups would go on pointing at nothing.
    QFile::remove(cache.filePath(*again));
    EXPECT_TRUE(cache.getDataFromDisk(key).isNull());
    EXPECT_EQ(rows(key), 0);
}

TEST_F(FileCacheTest, LookUpOnAnotherThreadNeverDropsAFreshEntry)
{
    // A look-up drops a row whose file is missing; a store must therefore
    // never show its row before the file is there.
    const QByteArray data(64 * 1024, 'x');
    // Minus one keeps the prober idle until the first number is set.
    std::atomic<int> current{-1};
    std::atomic<bool> done{false};
    std::thread prober([&] {
        while (!done.load()) {
            const int n = current.load();
            if (n >= 0)
                cache.fileCached(QStringLiteral("race-%1").arg(n));
        }
    });
    int lost = 0;
    for (int n = 0; n < 200; ++n) {
        // The number is published before the store begins, so the other thread can look the key up
        // during the whole store, including any moment between the row and its file.
        current = n;
        const QString key = QStringLiteral("race-%1").arg(n);
        // Losses are counted, not asserted, inside the loop. A failed ASSERT would return while
        // the prober is still joinable, and destroying such a thread ends the whole program.
        if (!cache.storeFileToDisk(data, key) || rows(key) != 1)
            ++lost;
    }
    // The flag has to be set before the join, since the prober loops until it sees it.
    done = true;
    prober.join();
    EXPECT_EQ(lost, 0);
}

TEST_F(FileCacheTest, SeveralEntriesStoredAtOnce)
{
    // One key already has a row, so the batch below mixes an update with inserts.
    ASSERT_TRUE(cache.storeFileToDisk(QByteArray("old"), QStringLiteral("many-b")));
    const auto stored = cache.storeFilesToDisk({{QByteArray("a"), QStringLiteral("many-a")},
                                                {QByteArray("b"), QStringLiteral("many-b")},
                                                {QByteArray(), QStringLiteral("many-none")},
                                                {QByteArray("c"), QStringLiteral("many-c")}});
    // The result has one slot per input, in the same order. The entry with empty data leaves a
    // null in slot 2 and does not stop the ones around it.
    ASSERT_EQ(stored.size(), 4);
    EXPECT_TRUE(stored[0] && stored[1] && stored[3]);
    EXPECT_FALSE(stored[2]);
    EXPECT_NE(stored[0]->cacheId, stored[3]->cacheId);
    EXPECT_EQ(cache.getDataFromDisk(QStringLiteral("many-a")), QByteArray("a"));
    EXPECT_EQ(cache.getDataFromDisk(QStringLiteral("many-b")), QByteArray("b"));
    EXPECT_EQ(cache.getDataFromDisk(QStringLiteral("many-c")), QByteArray("c"));
    EXPECT_EQ(rows(QStringLiteral("many-b")), 1);
    EXPECT_EQ(rows(QStringLiteral("many-none")), 0);
    EXPECT_EQ(stagedLeft(), 0);

    // Forwards and a removal in one step.
    const QString removedPath = cache.filePath(*stored[3]);
    // The path was read beforehand because the row that names it is gone after this call. Pairs
    // run from the existing key to the new one, and the last argument is the key to remove. A pair
    // with an unknown source adds no row and does not hold up the others.
    cache.forwardDataFromKeys({{QStringLiteral("many-a"), QStringLiteral("to-a")},
                               {QStringLiteral("missing"), QStringLiteral("to-missing")}},
                              QStringLiteral("many-c"));
    EXPECT_EQ(cache.getDataFromDisk(QStringLiteral("to-a")), QByteArray("a"));
    EXPECT_EQ(rows(QStringLiteral("to-missing")), 0);
    EXPECT_EQ(rows(QStringLiteral("many-c")), 0);
    EXPECT_FALSE(QFileInfo::exists(removedPath));
}

TEST_F(FileCacheTest, EqualDataUnderSeveralKeysIsWrittenOnce)
{
    const QByteArray data(4096, 'p');
    const QStringList keys{QStringLiteral("same-a"), QStringLiteral("same-b"), QStringLiteral("same-c"),
                           QStringLiteral("same-d")};
    const auto stored = cache.storeFilesToDisk(
        {{data, keys[0]}, {data, keys[1]}, {QByteArray("other"), keys[2]}, {data, keys[3]}});
    ASSERT_EQ(stored.size(), 4);
    ASSERT_TRUE(stored[0] && stored[1] && stored[2] && stored[3]);
    EXPECT_EQ(stagedLeft(), 0);
    // Each key has a file of its own name; the equal ones are one file on disk.
    const auto inode = [&](int i) {
        struct stat info {};
        // Names that lead to the same file report the same inode number, so equal numbers mean the
        // bytes are on disk once. A failed stat gives 0, and two failures would compare equal,
        // which is why the first number is also checked against 0.
        return ::stat(QFile::encodeName(cache.filePath(*stored[i])).constData(), &info) == 0 ? info.st_ino : 0;
    };
    EXPECT_NE(cache.filePath(*stored[0]), cache.filePath(*stored[1]));
    EXPECT_NE(inode(0), 0u);
    // Entries 0, 1 and 3 carry the same bytes and share a file even though entry 2, with other
    // bytes, stands between them.
    EXPECT_EQ(inode(0), inode(1));
    EXPECT_EQ(inode(0), inode(3));
    EXPECT_NE(inode(0), inode(2));
    EXPECT_EQ(cache.getDataFromDisk(keys[2]), QByteArray("other"));

    // Removing one key, or storing new bytes under it, leaves the others whole.
    cache.unStoreDataForKey(keys[0]);
    EXPECT_FALSE(cache.fileCached(keys[0]));
    // Writing through the shared file would change what keys[3] reads as well. The new bytes must
    // therefore go into a separate file that replaces only the name of keys[1].
    ASSERT_TRUE(cache.storeFileToDisk(QByteArray("new"), keys[1]));
    EXPECT_EQ(cache.getDataFromDisk(keys[1]), QByteArray("new"));
    EXPECT_EQ(cache.getDataFromDisk(keys[3]), data);
}

TEST_F(FileCacheTest, ReadsFollowIndexChangesMadeElsewhere)
{
    // Hits are answered without a statement while the database is unchanged;
    // a change through any other road must show at once.
    const QString key = QStringLiteral("http://example.test/elsewhere.png");
    auto row = cache.storeFileToDisk(QByteArray("one"), key);
    ASSERT_TRUE(row);
    // The read is done twice so that the second is a repeated hit. The changes below then meet an
    // index that has already answered for this key.
    ASSERT_EQ(cache.getDataFromDisk(key), QByteArray("one"));
    ASSERT_EQ(cache.getDataFromDisk(key), QByteArray("one"));
    QVRDBHelper *helper = QVRDBHelper::shareDBHelper();

    // The row now points at another file of the folder.
    QFile other(cache.cacheFolder() + QStringLiteral("/moved"));
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.write("two");
    other.close();
    row->cacheFilePath = QStringLiteral("/QVRFileCache/moved");
    // The helper changes the table without telling the file cache. The row's filekey is already
    // the hashed form, so it goes into the condition as it is.
    ASSERT_TRUE(helper->updateToDB(row, QVRDBWhere(QStringLiteral("filekey=?"), {row->filekey})));
    EXPECT_EQ(cache.getDataFromDisk(key), QByteArray("two"));
    EXPECT_EQ(cache.filePathForKey(key), other.fileName());

    // The row is gone.
    ASSERT_TRUE(helper->deleteWithClass(QVRRecordClass::of<QVRFileCacheData>(),
                                        QVRDBWhere(QStringLiteral("filekey=?"), {row->filekey})));
    // The file "moved" is still in the folder, so an empty result here comes from the missing row
    // and not from a missing file.
    EXPECT_TRUE(cache.getDataFromDisk(key).isNull());
    EXPECT_FALSE(cache.fileCached(key));
}

TEST_F(FileCacheTest, FailedWriteLeavesNoRow)
{
    auto probe = cache.storeFileToDisk(QByteArray("p"), QStringLiteral("probe"));
    ASSERT_TRUE(probe);
    // The next row's file name is taken by a folder, so the write fails.
    const QString next = QStringLiteral("%1_%2CacheFile").arg(BaseTimeUtil::nowString()).arg(probe->cacheId + 1);
    // If the probe got id 41, the next row gets 42 and its file name ends in _42CacheFile. A
    // folder of that name stands in the way, because a file cannot take the place of a folder.
    ASSERT_TRUE(QDir().mkpath(cache.cacheFolder() + "/" + next));
    // A store that fails late has to undo everything: no row, no staged copy and no memory entry
    // may remain, or a later read would find a key whose data was never written.
    EXPECT_FALSE(cache.storeFile(QByteArray("lost"), QStringLiteral("blocked")));
    EXPECT_EQ(rows(QStringLiteral("blocked")), 0);
    EXPECT_EQ(stagedLeft(), 0);
    EXPECT_FALSE(cache.getDataFromMemory(QStringLiteral("blocked")).isValid());
}

TEST_F(FileCacheTest, KeysAndRowsNeverReachOutsideTheirFolders)
{
    // A key that is a path is read only inside the cache folder.
    const QString inside = cache.cacheFolder() + "/loose-file";
    QFile in(inside);
    ASSERT_TRUE(in.open(QIODevice::WriteOnly));
    in.write("loose");
    in.close();
    // No row exists for this key. The path itself serves as the key, and the file is read because
    // it lies in the cache folder.
    EXPECT_EQ(cache.getDataFromDisk(inside), QByteArray("loose"));
    const QString outside = AppFolders::dataRoot() + "/secret.txt";
    QFile out(outside);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("secret");
    out.close();
    EXPECT_TRUE(cache.getDataFromDisk(outside).isNull());
    // This path begins with the cache folder's text but climbs out again through the dots, so
    // comparing the start of the raw string would let it through. The path has to be resolved
    // before it is compared.
    EXPECT_TRUE(cache.getDataFromDisk(cache.cacheFolder() + "/../../secret.txt").isNull());

    // Registering files: only under the documents folder.
    EXPECT_TRUE(cache.storeFilePath(outside).isNull());
    // Here the path is given relative to a root, and one step up is already enough to be refused.
    EXPECT_FALSE(cache.storeIndirectFilePath(QStringLiteral("/../secret.txt"), "k", "n"));
    const QString doc = AppFolders::documents() + "/notes/n.txt";
    QDir().mkpath(AppFolders::documents() + "/notes");
    QFile d(doc);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write("note");
    d.close();
    const QString key = cache.storeFilePath(doc);
    EXPECT_TRUE(key.startsWith(QStringLiteral("fileCache-")));
    // A registered file is read where it lies; the check on the "named" key below shows that the
    // index points at the document itself.
    EXPECT_EQ(cache.getDataFromDisk(key), QByteArray("note"));
    EXPECT_TRUE(cache.storeFilePath(doc, QStringLiteral("named"), QStringLiteral("n.txt")));
    EXPECT_EQ(cache.filePathForKey(QStringLiteral("named")), QDir::cleanPath(doc));
    // With an explicit key argument an empty key is refused, while the form with the path alone
    // makes up a key.
    EXPECT_FALSE(cache.storeFilePath(doc, QString(), QStringLiteral("n.txt")));

    // Clearing the cache leaves registered outside files on disk.
    cache.clearCache();
    EXPECT_TRUE(QFileInfo::exists(doc));
    EXPECT_FALSE(cache.fileCached(QStringLiteral("named")));
}

TEST_F(FileCacheTest, ForwardedKeysShareOneFile)
{
    ASSERT_TRUE(cache.storeFile(QByteArray("shared"), QStringLiteral("local-key")));
    // Forwarding gives the new key a row of its own that leads to the same path. The bytes are not
    // copied, so the path comparison below must hold.
    cache.forwardDataFromKey(QStringLiteral("local-key"), QStringLiteral("http://server/f1"));
    EXPECT_EQ(cache.getDataFromDisk(QStringLiteral("http://server/f1")), QByteArray("shared"));
    EXPECT_EQ(cache.filePathForKey(QStringLiteral("http://server/f1")), cache.filePathForKey(QStringLiteral("local-key")));

    // Both keys lead to one path, so removing the forwarded key ends the local key too. This
    // differs from equal data stored under several keys, where each key has its own file name and
    // outlives the others.
    cache.unStoreDataForKey(QStringLiteral("http://server/f1"));
    EXPECT_FALSE(cache.fileCached(QStringLiteral("http://server/f1")));
    EXPECT_FALSE(cache.fileCached(QStringLiteral("local-key")));
    // The combined read also looks in memory, so this shows that no copy of the bytes is left
    // there under the forwarded key.
    EXPECT_FALSE(cache.getDataFromCache(QStringLiteral("http://server/f1")).isValid());

    // Nothing to forward from an unknown key.
    cache.forwardDataFromKey(QStringLiteral("unknown"), QStringLiteral("other"));
    EXPECT_EQ(rows(QStringLiteral("other")), 0);
}

TEST_F(FileCacheTest, ImagesInMemoryAndDecodedFromData)
{
    // Bytes that cannot be decoded as an image are refused, so nothing is stored under the key
    // that the next store uses.
    EXPECT_FALSE(cache.storeImageToMemory(QByteArray("not an image"), QStringLiteral("img")));
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::blue);
    EXPECT_TRUE(cache.storeImageToMemory(image, QStringLiteral("img")));
    EXPECT_EQ(cache.getImageFromMemory(QStringLiteral("img")).size(), QSize(2, 2));

    ASSERT_TRUE(cache.storeFileToDisk(pngBytes(), QStringLiteral("png")));
    // Only the encoded bytes are on disk, so both calls decode them on the way out. The size 4 by
    // 3 proves that the picture came from there.
    EXPECT_EQ(cache.getImageFromCache(QStringLiteral("png")).size(), QSize(4, 3));
    EXPECT_EQ(cache.getImageFromDisk(QStringLiteral("png")).size(), QSize(4, 3));
    // A decoded image is not put into memory.
    EXPECT_FALSE(cache.getDataFromMemory(QStringLiteral("png")).isValid());
    EXPECT_TRUE(cache.getImageFromMemory(QStringLiteral("png")).isNull());
}

TEST(MemoryCacheTest, CostLimitEvictsLeastRecentlyUsed)
{
    QVRMemoryCache memory;
    QStringList evicted;
    memory.setTotalCostLimit(10);
    memory.setEvictionDelegate([&](const QString &key, const QVariant &) { evicted << key; });
    memory.setObject(1, "a", 4);
    memory.setObject(2, "b", 4);
    memory.objectForKey("a");  // a is now the most recent
    // The costs of a and b make 8 of the allowed 10, and c would bring them to 12. One entry has
    // to go, and it is b, because reading a just before made b the least recently used. That
    // leaves 8.
    memory.setObject(3, "c", 4);
    EXPECT_EQ(evicted, QStringList{"b"});
    EXPECT_TRUE(memory.contains("a"));
    EXPECT_TRUE(memory.contains("c"));
    EXPECT_LE(memory.totalCost(), 10);
    // With cost 0 the total stays at 8, so nothing is evicted and the count rises to three: a, c
    // and free.
    memory.setObject(4, "free", 0);  // no cost never counts
    EXPECT_EQ(memory.count(), 3);
}

TEST_F(FileCacheTest, MemoryPartHoldsAtMostEightMebibytes)
{
    // At 3 MiB apiece two entries fit into the limit with 6, and a third would make 9. By the
    // fourth store the oldest must have gone, while the newest has to be kept.
    const QByteArray big(3 * 1024 * 1024, 'x');
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(cache.storeFileToMemory(big, QStringLiteral("big%1").arg(i)));
    EXPECT_LE(cache.memoryCache().totalCost(), QVRFileCache::kMemoryCostLimit);
    EXPECT_FALSE(cache.getDataFromMemory(QStringLiteral("big0")).isValid());
    EXPECT_TRUE(cache.getDataFromMemory(QStringLiteral("big3")).isValid());
}

TEST(ModelCacheTest, ModelsSurviveTheMemoryCopy)
{
    QVRCache first;
    auto thing = std::make_shared<CachedThing>();
    thing->name = QStringLiteral("box");
    thing->size = 3;
    first.setObject(QVariant::fromValue(QVRJsonModelPtr(thing)), QStringLiteral("thing"));

    QVRCache second;  // a fresh memory part over the same table
    // The row is in the table, but without a callback this cache cannot turn the stored map back
    // into an object. The miss must not be remembered, since the same instance has to find the
    // model once the callback is set.
    EXPECT_FALSE(second.objectForKey(QStringLiteral("thing")).isValid());
    // The callback gets the stored properties as a map and decides which class to build, here by
    // the meta object of CachedThing.
    second.createModelCallback = [](const QVariantMap &map) {
        return QVRJsonModel::objectFromDictionary(&CachedThing::staticMetaObject, map);
    };
    auto model = std::dynamic_pointer_cast<CachedThing>(
        QVRJsonModel::modelFromValue(second.objectForKey(QStringLiteral("thing"))));
    ASSERT_TRUE(model);
    EXPECT_EQ(model->name, QStringLiteral("box"));
    EXPECT_EQ(model->size, 3);

    // Storing again updates the one row; removing deletes it.
    thing->size = 4;
    first.setObject(QVariant::fromValue(QVRJsonModelPtr(thing)), QStringLiteral("thing"));
    // The second cache may still hold its own copy with size 3 in memory, so a new instance is
    // needed to see what the row says now.
    QVRCache third;
    third.createModelCallback = second.createModelCallback;
    auto updated = std::dynamic_pointer_cast<CachedThing>(
        QVRJsonModel::modelFromValue(third.objectForKey(QStringLiteral("thing"))));
    ASSERT_TRUE(updated);
    EXPECT_EQ(updated->size, 4);
    first.removeObjectForKey(QStringLiteral("thing"));
    // The removal went through the first cache. A fourth one starts with empty memory and has the
    // callback set, so a miss can only mean that the row is gone.
    QVRCache fourth;
    fourth.createModelCallback = second.createModelCallback;
    EXPECT_FALSE(fourth.objectForKey(QStringLiteral("thing")).isValid());
}

}  // namespace

/*
 * Runs downloads through the shared download module against the fake gateway and follows each
 * record's status: 1 running, 2 failed, 3 done, 4 paused or cancelled. A file is named by key or
 * address; a key is first resolved by an address request, then the bytes are fetched and land in
 * the file cache under that key. The tests stall a transfer to catch it in the middle, then pause,
 * resume or delete it. They compare the record in hand, the posted statuses, the stored rows and
 * the cache, which must agree at each step.
 */
#include "TransferFixture.h"

#include "Cache/QVRFileCache.h"
#include "Network/QVRDownloadFileModule.h"
#include "GatewayFileSystem.h"
#include "SourceTree.h"

#include <QFile>
#include <QJsonObject>
#include <QTest>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

// The url field carries the key or address exactly as given, and the id, if there is one, becomes
// the primary key of the stored record.
PelmoFileModelPtr worldFile(const QString &key, const QString &name, const QString &id)
{
    auto file = std::make_shared<PelmoFileModel>();
    file->url = key;
    file->name = name;
    file->id = id;
    file->gCoId = QStringLiteral("20001");
    return file;
}

// The expected content, read from the test data. A file that can't be opened gives an empty array,
// which then shows as a failed comparison.
QByteArray worldBytes(const QString &name)
{
    QFile f(testingFile(QStringLiteral("files/")) + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

using DownloadModuleTest = TransferGatewayTest;

TEST_F(DownloadModuleTest, AKeyDownloadsPausesResumesAndIsFoundAgain)
{
    // Set up before the download starts, so that the first post, status 1, is caught too.
    TransferPosts posts;
    const QString key = QStringLiteral("zo/docs/plan.pdf");
    // The stall keeps the transfer unfinished, otherwise it could be done before the pause is
    // called.
    gateway.stallDownload(key, 200);
    QStringList toasts;
    downloads()->setShowText([&](const QString &text) { toasts.append(text); });

    // The key lookup is held until the start returned: a lookup that held
    // up the window would wait here for nothing.
    auto released = std::make_shared<std::atomic<bool>>(false);
    const QString address = gateway.fileUrl(key, kMid);
    gateway.onFileUrl([released, address](const GatewayRequest &) {
        // The hold ends by itself after 800 waits of 10 ms, about 8 seconds, so a start that
        // blocks makes the test fail and not hang.
        for (int i = 0; i < 800 && !released->load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"id", "f-plan"}, {"url", address}}}};
    });
    const auto record = downloads()->downLoadFile(worldFile(key, QStringLiteral("plan.pdf"), QStringLiteral("f-plan")), 0);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->transportStatus(), 1u);  // a blocking lookup would have timed out into 2
    released->store(true);
    const qint64 id = record->transportId();
    EXPECT_EQ(record->coId(), QStringLiteral("20001"));
    EXPECT_EQ(record->mid, kMid);
    EXPECT_TRUE(downloads()->downloadFiles().contains(QString::number(id)));
    // Progress above zero shows that the address was resolved and bytes are coming, so the pause
    // below interrupts a real transfer.
    ASSERT_TRUE(waitUntil([&] { return record->transportProgress() > 0; }, 30000));
    EXPECT_EQ(requestsTo(QStringLiteral("fileUrl.do")).size(), 1);

    // The pause takes effect within the call: the status is 4 and the list of running downloads is
    // empty before any event is handled.
    downloads()->pauseFile(record);
    EXPECT_EQ(record->transportStatus(), 4u);
    EXPECT_TRUE(downloads()->downloadFiles().isEmpty());
    QTest::qWait(300);  // the cancelled transfer's report arrives and is ignored
    EXPECT_EQ(record->transportStatus(), 4u);
    EXPECT_EQ(posts.statuses(id), (QList<quint64>{1, 4}));

    // The stall has to be lifted before the resume, or the second attempt would stop at the same
    // place.
    gateway.clearDownloadFault(key);
    downloads()->downloadFile(record);
    EXPECT_FALSE(downloads()->downloadFiles().contains(QString::number(id)));
    ASSERT_TRUE(waitUntil([&] { return record->transportStatus() == 3; }, 30000));
    // The whole life of the record in order: started, paused, started again, done. A late report
    // of the cancelled transfer would show here as an extra entry.
    EXPECT_EQ(posts.statuses(id), (QList<quint64>{1, 4, 1, 3}));
    EXPECT_TRUE(posts.allOnMain());
    EXPECT_TRUE(toasts.isEmpty());

    QVRFileCache &cache = QVRFileCache::shareCache();
    ASSERT_TRUE(cache.fileCached(key));
    QFile got(cache.filePathForKey(key));
    ASSERT_TRUE(got.open(QIODevice::ReadOnly));
    // A full comparison of the bytes, since a resumed file could have the right name and still
    // lack a part or hold it twice.
    EXPECT_EQ(got.readAll(), worldBytes(QStringLiteral("plan.pdf")));

    // Not running any more: the stored record answers.
    const auto found = downloads()->fileDownloading(key);
    ASSERT_TRUE(found);
    // A different object with the same state, so it was not handed out from the running downloads.
    EXPECT_NE(found, record);
    EXPECT_EQ(found->transportStatus(), 3u);

    // Done is final: a new transfer after the cache lost the file registers
    // it again while the state stays done.
    cache.unStoreDataForKey(key);
    downloads()->downloadFile(record);
    ASSERT_TRUE(waitUntil([&] { return cache.fileCached(key); }, 30000));
    EXPECT_EQ(record->transportStatus(), 3u);
}

TEST_F(DownloadModuleTest, StartedOfflineOrWithAnUnknownKeyFailsAndIsStored)
{
    TransferPosts posts;
    offline();
    // The file is given by its full address, not by a key. Offline the failure comes inside the
    // call, so statuses 1 and 2 are both posted before the first check.
    const auto record = downloads()->downLoadFile(
        worldFile(gateway.fileUrl(QStringLiteral("zo/docs/notes.txt")), QStringLiteral("notes.txt"), QStringLiteral("f-notes")), 0);
    EXPECT_EQ(record->transportStatus(), 2u);
    EXPECT_EQ(posts.statuses(record->transportId()), (QList<quint64>{1, 2}));
    EXPECT_TRUE(downloads()->downloadFiles().isEmpty());
    const auto stored = db()->searchSingle<PelmoDownloadFileModel>(QVRDBWhere(QStringLiteral("primaryKey=?"), {"f-notes"}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->transportStatus(), 2u);
    online();

    // A key the server does not know, a company file he may not download:
    // failed, with the server's reason shown once.
    GatewayFileSystem fileSystem(gateway);
    // Installed only for the second half, where the refusal texts come from the file system's
    // answers.
    fileSystem.install();
    QStringList toasts;
    downloads()->setShowText([&](const QString &text) { toasts.append(text); });
    struct Refusal {
        QString key;
        QString why;
    };
    const QList<Refusal> refusals = {
        {QStringLiteral("zo/finance/notes.txt"), QStringLiteral("没有下载权限")},  // 财务报表（保密） keeps him from it
        {QStringLiteral("zo/none"), QStringLiteral("文件不存在")},
    };
    PelmoDownloadFileModelPtr missing;
    for (const Refusal &r : refusals) {
        // Cleared for each key, so the comparison below proves exactly one toast with that key's
        // own reason.
        toasts.clear();
        missing = downloads()->downLoadFile(worldFile(r.key, QStringLiteral("x.bin"), QString()), 0);
        ASSERT_TRUE(waitUntil([&] { return missing->transportStatus() == 2; }, 30000)) << qPrintable(r.key);
        EXPECT_EQ(toasts, QStringList{r.why});
    }
    // Without an id the record is keyed by its address.
    EXPECT_TRUE(db()->searchSingle<PelmoDownloadFileModel>(QVRDBWhere(QStringLiteral("primaryKey=?"), {"zo/none"})));
    EXPECT_EQ(downloads()->fileDownloading(QStringLiteral("zo/none"))->transportStatus(), 2u);
}

TEST_F(DownloadModuleTest, DeleteCancelsTheRunningDownloadAndRemovesEveryRecordOfTheAddress)
{
    const QString key = QStringLiteral("zo/docs/minutes.docx");
    gateway.stallDownload(key, 100);
    const auto first = downloads()->downLoadFile(worldFile(key, QStringLiteral("minutes.docx"), QStringLiteral("m-1")), 9);
    ASSERT_TRUE(waitUntil([&] { return first->transportProgress() > 0; }, 30000));
    // A second record of the same address under another id.
    auto other = std::make_shared<PelmoDownloadFileModel>();
    // The other id gives this record its own row, so the table holds two rows with one url when
    // the delete comes.
    other->id = QStringLiteral("m-2");
    other->url = key;
    other->inserToStorage();

    // A newly built file is passed, not the running record, so the download must be found by what
    // the file says. Both rows go, including m-2, whose id was not named.
    downloads()->deleteFile(worldFile(key, QStringLiteral("minutes.docx"), QStringLiteral("m-1")));
    EXPECT_TRUE(downloads()->downloadFiles().isEmpty());
    // A deleted download ends in 4 like a paused one, and not in 2, so it does not look like a
    // failure to whoever still holds the record.
    EXPECT_EQ(first->transportStatus(), 4u);
    EXPECT_EQ(db()->rowCount<PelmoDownloadFileModel>(QVRDBWhere(QStringLiteral("url=?"), {key})), 0);
    EXPECT_FALSE(downloads()->fileDownloading(key));
    // Leaves time for the cancelled transfer's late report, which must neither change the status
    // nor put the file into the cache.
    QTest::qWait(300);
    EXPECT_EQ(first->transportStatus(), 4u);
    EXPECT_FALSE(QVRFileCache::shareCache().fileCached(key));
}

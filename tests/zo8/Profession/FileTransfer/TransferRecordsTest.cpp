/*
 * These tests drive the transfer records directly, without a gateway or network: they set states
 * and progress, then compare three views of each change, namely the posts caught by TransferPosts,
 * the observers' calls and the row read back from the database. The tests share one database, so
 * each keeps to its own rows through a new transport id or a fixed key. Upload and download
 * records follow different rules for a refused change, which is why they are tested apart.
 */
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/FileTransfer/Model/PelmoDownloadFileModel.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRKVOObject.h"

#include "TestSupport.h"
#include "TransferPosts.h"
#include "TransferTables.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"

#include <gtest/gtest.h>

#include <QThread>

namespace {

QVRDBHelper *db()
{
    // Makes sure the tables exist before the first query, whichever test runs first.
    ensureTransferTables();
    return PelmoMainModule::mainModule()->dbModule();
}

PelmoUploadFileModelPtr newUpload()
{
    auto record = std::make_shared<PelmoUploadFileModel>();
    // A new id per record keeps the lookups by transportId apart from the rows of other tests.
    record->setTransportId(PelmoFileUploadModule::newTransportId());
    return record;
}

PelmoUploadFileModelPtr storedUpload(qint64 id)
{
    return db()->searchSingle<PelmoUploadFileModel>(QVRDBWhere(QStringLiteral("transportId=?"), {id}));
}

}  // namespace

TEST(TransferRecordsTest, UploadStatusRules)
{
    TransferPosts posts;
    auto record = newUpload();
    // Collects the observer's flag: true for the call made on registration, false for later
    // changes. Two accepted changes, to 1 and to 3, give {true, false, false}.
    QList<bool> observed;
    QVRKVOObject::addObservePropertForKeyPath(*record, QStringLiteral("transportStatus"),
                                             [&](bool initial) { observed.append(initial); });

    // Not stored yet: posted, nothing written; the insert stores the state.
    record->setTransportStatusWithKVO(1);
    EXPECT_EQ(db()->rowCount<PelmoUploadFileModel>(QVRDBWhere(QStringLiteral("transportId=?"), {record->transportId()})), 0);
    // The insert takes the state as it stands in memory, so the 1 set beforehand is in the row
    // although the setter wrote nothing.
    ASSERT_TRUE(record->inserToStorage());
    EXPECT_EQ(storedUpload(record->transportId())->transportStatus(), 1u);

    record->setTransportStatusWithKVO(1);  // equal: nothing
    record->setTransportProgressWithKVO(0.5f);
    record->setTransportProgressWithKVO(0.5f);  // equal: nothing
    EXPECT_FLOAT_EQ(storedUpload(record->transportId())->transportProgress(), 0.5f);
    record->setTransportStatusWithKVO(3);
    record->setTransportStatusWithKVO(2);  // done is final
    record->setTransportProgressWithKVO(1.0f);  // progress still moves when done
    // Four status calls leave two posts: 1 is accepted, the second 1 is equal, 3 is accepted, and
    // 2 is refused because the record is done. Of three progress calls, the repeated 0.5 drops
    // out.
    EXPECT_EQ(posts.statuses(record->transportId()), (QList<quint64>{1, 3}));
    EXPECT_EQ(posts.progressCount(record->transportId()), 2);
    EXPECT_EQ(observed, (QList<bool>{true, false, false}));
    const auto stored = storedUpload(record->transportId());
    EXPECT_EQ(stored->transportStatus(), 3u);
    EXPECT_FLOAT_EQ(stored->transportProgress(), 1.0f);
    EXPECT_EQ(stored->primaryKeyValue(), QString::number(record->transportId()));
}

TEST(TransferRecordsTest, UploadChangesAreStoredBeforeTheyArePosted)
{
    TransferPosts posts;
    // An observer reading the row at each post finds the posted value there.
    posts.rowAtPost = [](qint64 id) {
        const auto row = storedUpload(id);
        // Status and progress are read together, so each post also shows that the other value was
        // not disturbed.
        return row ? QStringLiteral("%1 %2").arg(row->transportStatus()).arg(row->transportProgress()) : QString();
    };
    auto record = newUpload();
    ASSERT_TRUE(record->inserToStorage());
    const qint64 id = record->transportId();

    // Progress is still 0 here, hence the first expected row "1 0".
    record->setTransportStatusWithKVO(1);
    record->setTransportProgressWithKVO(0.25f);
    record->setTransportProgressWithKVO(0.5f);
    record->setTransportStatusWithKVO(2);
    // Failed (2) is not final as done (3) is: a resend may go back to 1. Progress keeps its old
    // value meanwhile, which gives "1 0.5".
    record->setTransportStatusWithKVO(1);  // sent again
    record->setTransportProgressWithKVO(0.75f);
    record->setTransportStatusWithKVO(3);
    record->setTransportProgressWithKVO(1.0f);

    const QString status = PelmoTransportNotification::statusName();
    const QString progress = PelmoTransportNotification::progressName();
    EXPECT_EQ(posts.rows(id, status), (QStringList{"1 0", "2 0.5", "1 0.5", "3 0.75"}));
    EXPECT_EQ(posts.rows(id, progress), (QStringList{"1 0.25", "1 0.5", "1 0.75", "3 1"}));
}

TEST(TransferRecordsTest, StatusPostsFromAnotherThreadArriveOnTheMainThread)
{
    TransferPosts posts;
    auto upload = newUpload();
    upload->inserToStorage();
    auto download = std::make_shared<PelmoDownloadFileModel>();
    download->id = QStringLiteral("thread-file");
    download->inserToStorage();
    // The setters run off the main thread; the posts they cause must still be delivered on it.
    QThread *worker = QThread::create([&] {
        upload->setTransportStatusWithKVO(2);
        download->setTransportStatusWithKVO(1);
        download->setTransportProgressWithKVO(0.25f);
    });
    worker->start();
    ASSERT_TRUE(waitUntil([&] { return worker->isFinished(); }));
    delete worker;
    // One upload status, one download status and one download progress; the inserts before them
    // post nothing.
    ASSERT_EQ(posts.list.size(), 3);
    for (const auto &post : posts.list)
        EXPECT_TRUE(post.onMain);
}

TEST(TransferRecordsTest, DownloadStatusRulesStoreEvenWhenRefused)
{
    TransferPosts posts;
    auto record = std::make_shared<PelmoDownloadFileModel>();
    record->id = QStringLiteral("d-1");
    record->url = QStringLiteral("http://h/d-1.pdf");
    ASSERT_TRUE(record->inserToStorage());
    record->setTransportStatusWithKVO(3);
    // Changed in memory only. If the new name is later found in the row, the refused status call
    // below must have written the record.
    record->name = QStringLiteral("changed.pdf");
    record->setTransportStatusWithKVO(2);  // refused, yet the record is stored
    EXPECT_EQ(posts.statuses(record->transportId()), (QList<quint64>{3}));
    auto stored = db()->searchSingle<PelmoDownloadFileModel>(QVRDBWhere(QStringLiteral("primaryKey=?"), {"d-1"}));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->transportStatus(), 3u);
    EXPECT_EQ(stored->name, QStringLiteral("changed.pdf"));

    // An equal progress is neither posted nor stored.
    record->setTransportProgressWithKVO(0.0f);
    EXPECT_EQ(posts.progressCount(record->transportId()), 0);

    // A file without id is keyed by its address.
    PelmoDownloadFileModel keyless;
    keyless.url = QStringLiteral("http://h/x.txt");
    EXPECT_EQ(keyless.primaryKeyValue(), QStringLiteral("http://h/x.txt"));
}

TEST(TransferRecordsTest, StartUpCorrectionsFailWhatWasLeftRunning)
{
    QList<qint64> ids;
    // Covers each state once: 0 and 1 were left unfinished and become failed (2), while 2 and 3
    // stay as they are.
    for (quint64 status : {0, 1, 2, 3}) {
        auto record = newUpload();
        // Set before the insert, so the row starts out in this state.
        record->setTransportStatus(status);
        record->inserToStorage();
        ids.append(record->transportId());
        auto download = std::make_shared<PelmoDownloadFileModel>();
        download->id = QStringLiteral("corr-%1").arg(status);
        download->setTransportStatus(status);
        download->inserToStorage();
    }
    // The corrections take no record and work on what is stored, so the results are read from the
    // rows and not from the objects above.
    PelmoUploadFileModel::correctionLaunching();
    PelmoDownloadFileModel::correctionLaunching();
    const QList<quint64> expected{2, 2, 2, 3};
    // The index serves both as position in `ids` and as the status in the download's key, so
    // "corr-1" is the download that began with status 1.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(storedUpload(ids[i])->transportStatus(), expected[i]);
        auto download = db()->searchSingle<PelmoDownloadFileModel>(
            QVRDBWhere(QStringLiteral("primaryKey=?"), {QStringLiteral("corr-%1").arg(i)}));
        EXPECT_EQ(download->transportStatus(), expected[i]);
    }
}

TEST(TransferRecordsTest, BaseTransferStateStaysInMemoryAndMergeKeepsPresentValues)
{
    auto set = std::make_shared<FileUploadRequest>();
    set->setTransportId(PelmoFileUploadModule::newTransportId());
    EXPECT_TRUE(set->couldInsertToDb(QStringLiteral("transportStatus")));
    EXPECT_FALSE(set->couldInsertToDb(QStringLiteral("files")));
    BaseData base;
    EXPECT_FALSE(base.couldInsertToDb(QStringLiteral("transportStatus")));

    PelmoFileModel local;
    local.name = QStringLiteral("local.jpg");
    local.url = QStringLiteral("cache-key");
    PelmoUploadFileModel server;
    server.url = QStringLiteral("http://h/server.jpg");
    server.id = QStringLiteral("55");
    // Values present on the server's side replace the local ones: the url changes from the cache
    // key to the server's address and the empty id becomes 55.
    local.uploadFinish(server);
    EXPECT_EQ(local.url, QStringLiteral("http://h/server.jpg"));
    EXPECT_EQ(local.id, QStringLiteral("55"));
    EXPECT_EQ(local.name, QStringLiteral("local.jpg"));  // absent values never clear

    // A source of another type brings nothing over, even where it has a field of the same name as
    // `mid`.
    ServiceParam unrelated;
    unrelated.mid = QStringLiteral("999");
    local.uploadFinish(unrelated);
    EXPECT_TRUE(local.mid.isNull());
}

TEST(TransferRecordsTest, AttachmentSetRebuildsItsParametersAndLoadsItsRecords)
{
    auto set = std::make_shared<FileUploadRequest>();
    set->setTransportId(PelmoFileUploadModule::newTransportId());
    auto param = std::make_shared<ServiceParam>(501);
    param->put(QStringLiteral("taskId"), QStringLiteral("77"));
    set->setParam(param);
    set->fileParamName = QStringLiteral("fiIds");
    ASSERT_TRUE(set->inserToStorage());
    for (int i = 0; i < 2; ++i) {
        auto record = newUpload();
        // This link is how the set finds its records; `files()` of the loaded set returns the two
        // that carry its transport id.
        record->relateTransportId = quint64(set->transportId());
        record->inserToStorage();
    }

    auto loaded = db()->searchSingle<FileUploadRequest>(
        QVRDBWhere(QStringLiteral("transportId=?"), {set->transportId()}));
    ASSERT_TRUE(loaded);
    // Taken before `param()` is first called, so the comparison at the end shows that rebuilding
    // the parameters and saving again leaves the stored text unchanged.
    const QString text = loaded->paramString;
    EXPECT_EQ(loaded->param()->itype(), 501);
    EXPECT_EQ(loaded->param()->params().value(QStringLiteral("taskId")).toString(), QStringLiteral("77"));
    EXPECT_EQ(loaded->files().size(), 2);
    loaded->updateToStorage();
    EXPECT_EQ(loaded->paramString, text);

    // Without a stored set there are no records to load, and the list is empty.
    FileUploadRequest unsaved;
    EXPECT_TRUE(unsaved.files().isEmpty());
}

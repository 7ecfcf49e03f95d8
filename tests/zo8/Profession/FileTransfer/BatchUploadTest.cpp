/*
 * Drives the upload module's batch calls against the fake gateway and checks how the results of
 * single files become one report for the batch. Items go in as pictures, file models or document
 * copies; the records that come back are followed through the database, where status 3 is done and
 * 2 is failed. A batch can also be a stored set, which is uploaded, read back and retried so that
 * only its failed file travels again. The tests drop the gateway offline or swap its upload answer
 * to force failures, and they count requests and rows to show that nothing is sent or stored
 * twice.
 */
#include "TransferFixture.h"

#include "Core/Network/ServiceParam.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"

#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Collects what a batch reports. Each call adds to reports, so a second report shows up as a
// longer list, while files holds just the latest call's files.
struct BatchResult {
    QList<bool> reports;
    QList<PelmoFileModelPtr> files;
    PelmoFileUploadModule::MultiComplete block()
    {
        // The block keeps a pointer to this object, so the BatchResult must live until the last
        // upload that could still report has ended.
        return [this](bool ok, const QList<PelmoFileModelPtr> &f) {
            reports.append(ok);
            files = f;
        };
    }
};

// A file that already has an address and an id, which the module counts as uploaded.
QVariant addressed(const QString &url, const QString &id)
{
    auto file = std::make_shared<PelmoFileModel>();
    file->url = url;
    file->id = id;
    return QVariant::fromValue(file);
}

QVariant picture()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return image;
}

}  // namespace

using BatchUploadTest = TransferGatewayTest;

TEST_F(BatchUploadTest, AFailingItemFailsTheBatchOnceWhileTheOthersGoOn)
{
    BatchResult result;
    // Four items, of which the file model without address or id is the failing one. It still gets
    // a record, so the picture is records[0], the empty file records[1] and the document
    // records[2].
    const QVariantList items{picture(), QVariant::fromValue(std::make_shared<PelmoFileModel>()),
                             documentCopy(QStringLiteral("notes.txt")), QVariant(3.5)};
    const auto records = uploads()->uploadFiles(items, ServiceParam::param(1000), 8, result.block());
    ASSERT_EQ(records.size(), 3);  // the number is refused: no record
    EXPECT_EQ(result.reports, QList<bool>{false});  // once, at once
    // The batch has already reported its failure, so the block can no longer tell when the good
    // files end. Their stored records are polled instead.
    ASSERT_TRUE(waitUntil([&] {
        return storedUpload(records[0]->transportId())->transportStatus() == 3
            && storedUpload(records[2]->transportId())->transportStatus() == 3;
    }, 30000));
    // The two later successes must not bring a second report.
    EXPECT_EQ(result.reports, QList<bool>{false});
}

TEST_F(BatchUploadTest, AddressedFilesCompleteBeforeTheCallReturns)
{
    BatchResult result;
    const QVariantList items{addressed(QStringLiteral("http://h/1.jpg"), QStringLiteral("1")),
                             addressed(QStringLiteral("http://h/2.pdf"), QStringLiteral("2"))};
    const auto records = uploads()->uploadFiles(items, ServiceParam::param(1000), 8, result.block(), 77);
    // There is no waiting before this check: with nothing to transfer, the block has run inside
    // the call.
    EXPECT_EQ(result.reports, QList<bool>{true});
    ASSERT_EQ(result.files.size(), 2);
    EXPECT_EQ(result.files[0]->id, QStringLiteral("1"));
    EXPECT_EQ(result.files[1]->id, QStringLiteral("2"));
    EXPECT_EQ(records.size(), 2);
    EXPECT_TRUE(requestsTo(QStringLiteral("fileUpload.do")).isEmpty());

    // An empty list counts as success, while one null entry spoils a list whose other file is
    // done.
    EXPECT_TRUE(PelmoFileUploadModule::uploadSuccess({}));
    EXPECT_FALSE(PelmoFileUploadModule::uploadSuccess({result.files[0], nullptr}));
    // An empty batch gives no records and does not call the block, which is why the report count
    // below is still the 1 from the batch before.
    EXPECT_TRUE(uploads()->uploadFiles({}, ServiceParam::param(1000), 8, result.block()).isEmpty());
    EXPECT_EQ(result.reports.size(), 1);
}

TEST_F(BatchUploadTest, ASetUploadsAndARetryMixesDoneAndFailedFiles)
{
    auto set = std::make_shared<FileUploadRequest>();
    // The id has to be set before the insert, because the set is later looked up in the database
    // by it.
    set->setTransportId(PelmoFileUploadModule::newTransportId());
    set->setParam(ServiceParam::param(1000));
    set->fileParamName = QStringLiteral("fiIds");
    set->source = 12;
    set->setFiles({documentCopy(QStringLiteral("plan.pdf")), documentCopy(QStringLiteral("notes.txt"))});
    set->setTransportStatus(1);
    ASSERT_TRUE(set->inserToStorage());

    // The second file is refused by the server.
    gateway.onUpload([](const GatewayRequest &r) {
        // One handler serves both uploads and tells them apart by the file name of the part:
        // notes.txt gets ret -3, anything else the address of the plan.
        for (const GatewayUploadPart &p : r.parts) {
            if (p.fileName == QLatin1String("notes.txt"))
                return QJsonObject{{"ret", -3}, {"msg", "busy"}};
        }
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"id", "plan-id"}, {"url", "uploads/plan.pdf"}}}};
    });
    BatchResult first;
    const auto records = uploads()->uploadFilesWithRequest(set, first.block());
    ASSERT_EQ(records.size(), 2);
    ASSERT_TRUE(waitUntil([&] { return !first.reports.isEmpty(); }, 30000));
    EXPECT_EQ(first.reports, QList<bool>{false});
    // The failure may be reported while plan.pdf is still on its way. The retry below counts on it
    // being done, so its own record is awaited first.
    ASSERT_TRUE(waitUntil([&] { return storedUpload(records[0]->transportId())->transportStatus() == 3; }, 30000));
    auto stored = db()->searchSingle<FileUploadRequest>(QVRDBWhere(QStringLiteral("transportId=?"), {set->transportId()}));
    EXPECT_EQ(stored->transportStatus(), 2u);

    // The set read back: its records; the done one counts as on the server,
    // only the failed one goes again, and no copy of the done one is stored.
    gateway.onUpload([](const GatewayRequest &) {
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"id", "notes-id"}, {"url", "uploads/notes.txt"}}}};
    });
    // Both counts are taken before the retry. Afterwards there must be exactly one more request,
    // for notes.txt, and the same number of rows, so the retry reuses the records it finds.
    const int uploadsBefore = int(requestsTo(QStringLiteral("fileUpload.do")).size());
    const int rows = db()->rowCount<PelmoUploadFileModel>();
    BatchResult retry;
    // Read from the database again, so the retry works from the stored state and not from the
    // object the first run was given.
    stored = db()->searchSingle<FileUploadRequest>(QVRDBWhere(QStringLiteral("transportId=?"), {set->transportId()}));
    EXPECT_EQ(uploads()->uploadFilesWithRequest(stored, retry.block()).size(), 2);
    ASSERT_TRUE(waitUntil([&] { return !retry.reports.isEmpty(); }, 30000));
    EXPECT_EQ(retry.reports, QList<bool>{true});
    ASSERT_EQ(retry.files.size(), 2);
    // Sorted, so the check does not depend on the order in which the files are reported.
    QStringList ids{retry.files[0]->id, retry.files[1]->id};
    ids.sort();
    EXPECT_EQ(ids, (QStringList{"notes-id", "plan-id"}));
    EXPECT_EQ(int(requestsTo(QStringLiteral("fileUpload.do")).size()), uploadsBefore + 1);
    EXPECT_EQ(db()->rowCount<PelmoUploadFileModel>(), rows);
    // The retry also moves the stored set itself from failed, 2, to done, 3.
    EXPECT_EQ(db()->searchSingle<FileUploadRequest>(QVRDBWhere(QStringLiteral("transportId=?"), {set->transportId()}))
                  ->transportStatus(),
              3u);

    // The set's files as JSON, while in the outbox.
    const QJsonArray json = QJsonDocument::fromJson(PelmoFileUploadModule::files(set->transportId()).toUtf8()).array();
    EXPECT_EQ(json.size(), 2);
    // An id without a set gives a null string, not the text of an empty array.
    EXPECT_TRUE(PelmoFileUploadModule::files(0).isNull());
}

TEST_F(BatchUploadTest, RetryByIdsTakesTextsAndRefusesUnknownIds)
{
    offline();
    BatchResult failed;
    // Being offline makes the upload fail before the call returns, which leaves a failed record
    // whose id the retries below can use.
    const auto records = uploads()->uploadFiles({documentCopy(QStringLiteral("notes.txt"))}, ServiceParam::param(1000),
                                                8, failed.block());
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(failed.reports, QList<bool>{false});
    online();

    BatchResult unknown;
    // One unknown id refuses the whole call. The valid id beside it is not retried either, and the
    // block is not called, so a caller has to look at the empty result.
    EXPECT_TRUE(uploads()->uploadFilesRetryWithFileIds({QString::number(records[0]->transportId()), 999999},
                                                       unknown.block()).isEmpty());
    EXPECT_TRUE(unknown.reports.isEmpty());

    BatchResult retried;
    // The same id works once it stands alone, and it may be passed as text.
    EXPECT_EQ(uploads()->uploadFilesRetryWithFileIds({QString::number(records[0]->transportId())}, retried.block()).size(), 1);
    ASSERT_TRUE(waitUntil([&] { return !retried.reports.isEmpty(); }, 30000));
    EXPECT_EQ(retried.reports, QList<bool>{true});
}

// Stores 101 records, k0 to k100, under one set id. The list stops after 100 of them, so k100, the
// last one made, is left out.
TEST_F(BatchUploadTest, ASetListsItsLowestHundredRecords)
{
    const qint64 setId = PelmoFileUploadModule::newTransportId();
    for (int i = 0; i < 101; ++i) {
        auto record = std::make_shared<PelmoUploadFileModel>();
        record->setTransportId(PelmoFileUploadModule::newTransportId());
        // This field alone ties a record to its set. No set is stored in this test, so the list is
        // built from the records.
        record->relateTransportId = quint64(setId);
        record->url = QStringLiteral("k%1").arg(i);
        record->inserToStorage();
    }
    const QJsonArray json = QJsonDocument::fromJson(PelmoFileUploadModule::files(setId).toUtf8()).array();
    ASSERT_EQ(json.size(), 100);
    EXPECT_EQ(json.first().toObject().value("url").toString(), QStringLiteral("k0"));
    EXPECT_EQ(json.last().toObject().value("url").toString(), QStringLiteral("k99"));
}

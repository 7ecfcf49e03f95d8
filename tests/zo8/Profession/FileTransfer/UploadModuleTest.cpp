#include "TransferFixture.h"

#include "Cache/QVRFileCache.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "UIKit/QVRImageSelectResult.h"

#include <QImage>
#include <QJsonObject>

namespace {

QImage uploadPicture(int w = 400, int h = 300)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    return image;
}

}  // namespace

using UploadModuleTest = TransferGatewayTest;

TEST_F(UploadModuleTest, PictureGoesUpAndIsShownFromTheCacheUnderTheServerAddress)
{
    TransferPosts posts;
    posts.rowAtPost = [](qint64 id) {
        const auto row = storedUpload(id);
        return row ? QStringLiteral("%1 %2").arg(row->transportStatus()).arg(row->url) : QString();
    };
    UploadResult result;
    auto param = ServiceParam::param(501);  // small thumbnails take code 3
    qint64 id = 0;
    QString rowAtCompletion;
    const auto record = uploads()->uploadImage(
        uploadPicture(), param, 2, [&, block = result.block()](bool ok, const PelmoFileModelPtr &f, const QVRResponsePtr &r) {
            const auto row = storedUpload(id);
            rowAtCompletion = row ? QStringLiteral("%1 %2").arg(row->transportStatus()).arg(row->id) : QString();
            block(ok, f, r);
        });
    ASSERT_TRUE(record);
    id = record->transportId();
    const QString localKey = PelmoFileUploadModule::pictureKey(id);
    EXPECT_EQ(record->url, localKey);
    EXPECT_FLOAT_EQ(record->picRadio(), 400.0f / 300.0f);
    auto stored = storedUpload(id);
    ASSERT_TRUE(stored);  // stored before the call returned
    EXPECT_EQ(stored->type, QStringLiteral("1"));
    EXPECT_EQ(stored->source, 2u);

    ASSERT_TRUE(waitUntil([&] { return result.calls > 0; }, 30000));
    EXPECT_EQ(result.calls, 1);
    ASSERT_TRUE(result.ok);
    EXPECT_TRUE(result.onMain);
    ASSERT_TRUE(result.file);
    const QString server = result.file->url;
    EXPECT_TRUE(server.startsWith(QLatin1String("uploads/")));
    EXPECT_EQ(posts.statuses(id), (QList<quint64>{1, 3}));
    EXPECT_TRUE(posts.allOnMain());
    // Each state is in the row when posted; the server's address follows the
    // done state, in a write of its own.
    EXPECT_EQ(posts.rows(id, PelmoTransportNotification::statusName()),
              (QStringList{QStringLiteral("1 ") + localKey, QStringLiteral("3 ") + localKey}));

    stored = storedUpload(id);
    EXPECT_EQ(stored->transportStatus(), 3u);
    EXPECT_EQ(stored->url, server);
    EXPECT_EQ(stored->id, result.file->id);
    // The row names the server's file before the completion sends a request
    // naming it (a resend after a crash takes the file from the row).
    EXPECT_EQ(rowAtCompletion.toStdString(), ("3 " + result.file->id).toStdString());

    // The picture went as re-encoded JPEG under the default content type.
    const auto sent = requestsTo(QStringLiteral("fileUpload.do"));
    ASSERT_EQ(sent.size(), 1);
    EXPECT_EQ(sent[0].itype, 501);
    EXPECT_EQ(sent[0].value(QStringLiteral("fileType")), QStringLiteral("1"));
    const GatewayUploadPart *file = part(sent[0], PelmoFileUploadModule::kPartName);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->contentType, QStringLiteral("image/png"));
    EXPECT_TRUE(file->data.startsWith("\xff\xd8"));

    // The loader finds the thumbnail under the server's address; the local
    // picture key is gone.
    QVRFileCache &cache = QVRFileCache::shareCache();
    const QString thumb = PelmoFileUploadModule::thumbnailKey(server, 3);
    EXPECT_TRUE(waitUntil([&] { return !cache.fileCached(localKey); }, 10000));
    EXPECT_FALSE(cache.getImageFromCache(thumb).isNull());
    EXPECT_TRUE(cache.fileCached(PelmoFileUploadModule::thumbnailKey(server, 1)));

    // One lossy pass: the bytes sent are the limited picture itself, the
    // thumbnail shown from memory is exactly what they decode to.
    EXPECT_EQ(file->data.size(), record->totalSize());
    const QImage sentPicture = QImage::fromData(file->data).convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(sentPicture.size(), QSize(400, 300));
    EXPECT_EQ(cache.getImageFromMemory(thumb).convertToFormat(QImage::Format_RGB32), sentPicture);
}

TEST_F(UploadModuleTest, FilesAndVideosGoWithTheirOwnTypeAndAreReFiled)
{
    UploadResult pdf;
    const QString pdfPath = documentCopy(QStringLiteral("plan.pdf"));
    const auto doc = uploads()->uploadFile(pdfPath, ServiceParam::param(1000), 3, pdf.block());
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->type, QStringLiteral("4"));
    EXPECT_EQ(doc->uploadType, 1u);
    EXPECT_EQ(doc->name, QStringLiteral("plan.pdf"));
    ASSERT_TRUE(waitUntil([&] { return pdf.calls > 0; }, 30000));
    ASSERT_TRUE(pdf.ok);
    // Opened from the cache under the server's address, without a download.
    EXPECT_EQ(QVRFileCache::shareCache().filePathForKey(pdf.file->url), pdfPath);

    UploadResult video;
    const auto clip = uploads()->uploadFile(documentCopy(QStringLiteral("meeting.mp4")), ServiceParam::param(1000), 3,
                                            video.block());
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->type, QStringLiteral("3"));
    EXPECT_EQ(clip->preFileUrl, PelmoFileUploadModule::pictureKey(clip->transportId()));
    ASSERT_TRUE(waitUntil([&] { return video.calls > 0; }, 30000));
    ASSERT_TRUE(video.ok);
    EXPECT_TRUE(video.file->preFileUrl.endsWith(QLatin1String("still.jpg")));
    EXPECT_EQ(storedUpload(clip->transportId())->preFileUrl, video.file->preFileUrl);

    const auto sent = requestsTo(QStringLiteral("fileUpload.do"));
    ASSERT_EQ(sent.size(), 2);
    EXPECT_EQ(part(sent[0], PelmoFileUploadModule::kPartName)->contentType, QStringLiteral("application/pdf"));
    EXPECT_EQ(part(sent[0], PelmoFileUploadModule::kPartName)->fileName, QStringLiteral("plan.pdf"));
    EXPECT_EQ(part(sent[1], PelmoFileUploadModule::kPartName)->contentType, QStringLiteral("video/mp4"));
    EXPECT_EQ(sent[1].value(QStringLiteral("fileType")), QStringLiteral("3"));
}

TEST_F(UploadModuleTest, FailuresLeaveTheRecordFailed)
{
    // Offline: failed before the call returns, on the main thread.
    offline();
    UploadResult noNetwork;
    const auto unsent = uploads()->uploadFile(documentCopy(QStringLiteral("notes.txt")), ServiceParam::param(1000), 3,
                                              noNetwork.block());
    EXPECT_EQ(noNetwork.calls, 1);
    EXPECT_FALSE(noNetwork.ok);
    EXPECT_TRUE(noNetwork.onMain);
    EXPECT_EQ(storedUpload(unsent->transportId())->transportStatus(), 2u);
    online();

    // A negative "ret": the server's answer is passed on, also through the
    // any-item entry.
    gateway.onUpload([](const GatewayRequest &) {
        return QJsonObject{{"ret", -5}, {"msg", QStringLiteral("文件太大")}};
    });
    UploadResult refused;
    const auto big = uploads()->uploadUnknownFile(documentCopy(QStringLiteral("notes.txt")),
                                                  ServiceParam::param(1000), 3, refused.block());
    ASSERT_TRUE(waitUntil([&] { return refused.calls > 0; }, 30000));
    EXPECT_FALSE(refused.ok);
    ASSERT_TRUE(refused.response);
    EXPECT_EQ(refused.response->getErrorObject().toString(), QStringLiteral("文件太大"));
    EXPECT_EQ(storedUpload(big->transportId())->transportStatus(), 2u);

    // Success without "object" is no success.
    gateway.onUpload([](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    UploadResult empty;
    const auto bare = uploads()->uploadFile(documentCopy(QStringLiteral("notes.txt")), ServiceParam::param(1000), 3,
                                            empty.block());
    ASSERT_TRUE(waitUntil([&] { return empty.calls > 0; }, 30000));
    EXPECT_FALSE(empty.ok);
    EXPECT_FALSE(empty.file);
    EXPECT_EQ(storedUpload(bare->transportId())->transportStatus(), 2u);
    EXPECT_FALSE(uploads()->uploadingFile(bare->transportId()));
}

TEST_F(UploadModuleTest, RetrySendsTheSameRecordOrFailsWhenItsCopyIsGone)
{
    offline();
    UploadResult first;
    const auto record = uploads()->uploadImage(uploadPicture(), ServiceParam::param(1000), 2, first.block());
    ASSERT_TRUE(waitUntil([&] { return first.calls > 0; }, 10000));
    EXPECT_FALSE(first.ok);
    EXPECT_TRUE(first.onMain);  // refused on the background queue, reported on the main thread
    online();

    // Held back so that the running request can be seen.
    gateway.onUploadRaw([](const GatewayRequest &) {
        GatewayResponse out = GatewayResponse::json(QJsonObject{
            {"ret", 0},
            {"object", QJsonObject{{"id", "retry-1"}, {"url", "uploads/retry/1.jpg"}, {"mime", "image/jpeg"}}}});
        out.delayMs = 300;
        return out;
    });
    UploadResult again;
    const auto stored = storedUpload(record->transportId());
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->transportStatus(), 2u);
    uploads()->uploadUnknownFile(QVariant::fromValue(stored), ServiceParam::param(1000), 2, again.block());
    EXPECT_TRUE(uploads()->uploadingFile(stored->transportId()));
    ASSERT_TRUE(waitUntil([&] { return again.calls > 0; }, 30000));
    EXPECT_TRUE(again.ok);
    EXPECT_FALSE(uploads()->uploadingFile(stored->transportId()));
    EXPECT_EQ(storedUpload(record->transportId())->transportStatus(), 3u);
    EXPECT_EQ(storedUpload(record->transportId())->url, QStringLiteral("uploads/retry/1.jpg"));

    // A failed record whose cached copy was removed fails at once.
    offline();
    UploadResult lost;
    const auto gone = uploads()->uploadImage(uploadPicture(), ServiceParam::param(1000), 2, lost.block());
    ASSERT_TRUE(waitUntil([&] { return lost.calls > 0; }, 10000));
    online();
    QVRFileCache::shareCache().unStoreDataForKey(gone->url);
    UploadResult retried;
    const int before = gateway.requestCount();
    uploads()->uploadFileRetry(storedUpload(gone->transportId()), retried.block());
    EXPECT_EQ(retried.calls, 1);
    EXPECT_FALSE(retried.ok);
    EXPECT_EQ(gateway.requestCount(), before);
}

TEST_F(UploadModuleTest, AnyItemRoutes)
{
    auto param = ServiceParam::param(1000);
    // A file already on the server: done at once, stored as a done record.
    auto onServer = std::make_shared<PelmoFileModel>();
    onServer->url = QStringLiteral("http://h/a.jpg");
    onServer->id = QStringLiteral("9");
    UploadResult done;
    const auto copied = uploads()->uploadUnknownFile(QVariant::fromValue(onServer), param, 1, done.block(), 44);
    EXPECT_EQ(done.calls, 1);
    EXPECT_TRUE(done.ok);
    EXPECT_EQ(done.file, onServer);
    auto row = storedUpload(copied->transportId());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->transportStatus(), 3u);
    EXPECT_EQ(row->relateTransportId, 44u);

    // No address: failed at once.
    auto nowhere = std::make_shared<PelmoFileModel>();
    UploadResult failed;
    EXPECT_TRUE(uploads()->uploadUnknownFile(QVariant::fromValue(nowhere), param, 1, failed.block()));
    EXPECT_EQ(failed.calls, 1);
    EXPECT_FALSE(failed.ok);

    // A done upload record is reported done without a second stored copy.
    const int rows = db()->rowCount<PelmoUploadFileModel>();
    UploadResult again;
    EXPECT_EQ(uploads()->uploadUnknownFile(QVariant::fromValue(row), param, 1, again.block()), row);
    EXPECT_TRUE(again.ok);
    EXPECT_EQ(again.file->url, QStringLiteral("http://h/a.jpg"));
    EXPECT_EQ(db()->rowCount<PelmoUploadFileModel>(), rows);

    // A picked picture the picker did not cache.
    auto picked = std::make_shared<QVRImageSelectResult>();
    picked->setImage(uploadPicture(200, 100));
    picked->setFilename(QStringLiteral("IMG_0001.JPG"));
    UploadResult pickedResult;
    const auto pickedRecord = uploads()->uploadUnknownFile(QVariant::fromValue(picked), param, 1, pickedResult.block());
    ASSERT_TRUE(pickedRecord);
    EXPECT_FLOAT_EQ(pickedRecord->picRadio(), 2.0f);
    ASSERT_TRUE(waitUntil([&] { return pickedResult.calls > 0; }, 30000));
    EXPECT_TRUE(pickedResult.ok);
    EXPECT_EQ(part(requestsTo(QStringLiteral("fileUpload.do")).last(), PelmoFileUploadModule::kPartName)->fileName,
              QStringLiteral("IMG_0001.JPG"));

    // Nothing it knows: no record, no completion; the caller's parameters
    // stay untouched by every route.
    UploadResult ignored;
    EXPECT_FALSE(uploads()->uploadUnknownFile(QVariant(42), param, 1, ignored.block()));
    EXPECT_EQ(ignored.calls, 0);
    EXPECT_FALSE(param->params().contains(QStringLiteral("fileType")));
    EXPECT_TRUE(param->fileParams().isEmpty());
}

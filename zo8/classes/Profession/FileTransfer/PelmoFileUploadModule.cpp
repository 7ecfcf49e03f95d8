/*
 * Turns pictures, videos and local files into upload records and passes them to the transport. The
 * entry methods build a record, put the file part into the parameters and call send, which a video
 * reaches through sendVideo once its still was tried. send moves the status from 1 to 3 or 2 and
 * keeps the record in a locked table meanwhile. On success it first runs a cache callback that
 * files local copies under the server's address, then overwrites the record's url, then completes.
 * A retry rebuilds the parameters from the JSON text kept in the record.
 */
#include "PelmoFileUploadModule.h"

#include "Cache/QVRFileCache.h"
#include "Cache/QVRFileCacheData.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/File/TransferStorage.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Utils/Enum.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/BaseTimeUtil.h"
#include "Image/NSImageUtil.h"
#include "Network/QVRUploadFileModule.h"
#include "UIKit/QVRImageSelectResult.h"

#include "foundation/Dispatch.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

// Table of the uploads in progress, keyed by the decimal text of the transport id. Callbacks hold
// it by shared pointer, so it can outlive the module, and each access takes the lock because
// callers and answers may be on different threads.
struct PelmoFileUploadModule::Running {
    mutable QMutex lock;
    QHash<QString, PelmoUploadFileModelPtr> files;

    void add(const PelmoUploadFileModelPtr &record)
    {
        QMutexLocker locker(&lock);
        // Inserting replaces an equal key, so a video added by sendVideo and again by send has one
        // entry, and one remove clears it.
        files.insert(QString::number(record->transportId()), record);
    }
    void remove(qint64 transportId)
    {
        QMutexLocker locker(&lock);
        files.remove(QString::number(transportId));
    }
};

namespace {

QString jsonText(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}


}  // namespace

qint64 PelmoFileUploadModule::newTransportId()
{
    return TransferStorage::newTransportId();
}

namespace {

// Every completion reaches its caller on the main thread.
PelmoFileUploadModule::Complete onMain(PelmoFileUploadModule::Complete complete)
{
    // An empty completion is accepted here, so callers need not test for one. On the main thread
    // the call is direct, so a completion can run before the method that started the upload has
    // returned; from another thread it is queued with copies of its arguments.
    return [complete = std::move(complete)](bool ok, const PelmoFileModelPtr &file, const QVRResponsePtr &response) {
        if (!complete)
            return;
        if (isMainThread())
            complete(ok, file, response);
        else
            dispatchMainAsync([complete, ok, file, response] { complete(ok, file, response); });
    };
}

uint smallCode(const std::shared_ptr<ServiceParam> &param)
{
    return Enum::smallImageType(param ? param->itype() : 0);
}

uint bigCode(const std::shared_ptr<ServiceParam> &param)
{
    return Enum::bigImageType(param ? param->itype() : 0);
}

void inBackground(const std::function<void()> &work)
{
    DispatchQueue::globalQueue()->async(work);
}

std::shared_ptr<ServiceParam> copyOf(const std::shared_ptr<ServiceParam> &param)
{
    // Null becomes an empty parameter object, so uploadUnknownFile accepts missing parameters that
    // the single upload methods would refuse.
    return param ? ServiceParam::initWithParams(param->getParams()) : std::make_shared<ServiceParam>();
}

std::shared_ptr<ServiceParam> paramsFromText(const QString &text)
{
    // Text that is not a JSON object parses to an empty one, so an unreadable record gives
    // parameters without entries instead of an error.
    return ServiceParam::initWithParams(QJsonDocument::fromJson(text.toUtf8()).object().toVariantMap());
}

PelmoFileModelPtr fileCopy(const PelmoFileModel &file)
{
    return QVRJsonModel::objectFromDictionary<PelmoFileModel>(file.toDictionary());
}

}  // namespace

PelmoFileUploadModule::PelmoFileUploadModule() : PelmoFileUploadModule(QVRUploadFileModule::shareModule()) {}

PelmoFileUploadModule::PelmoFileUploadModule(std::shared_ptr<QVRUploadFileModule> transport)
    : m_transport(std::move(transport)), m_running(std::make_shared<Running>())
{
}

PelmoFileUploadModule::~PelmoFileUploadModule() = default;

QString PelmoFileUploadModule::pictureKey(qint64 transportId)
{
    return QStringLiteral("PelmoFileUploadModule_Image_cache_%1").arg(transportId);
}

QString PelmoFileUploadModule::thumbnailKey(const QString &key, uint code)
{
    // The code follows the key as a suffix: "abc" with code 2 gives "abc&th=2". Local and server
    // keys are built alike, so re-filing a thumbnail changes only the part before the suffix.
    return QStringLiteral("%1&th=%2").arg(key).arg(code);
}

void PelmoFileUploadModule::correctionLaunching()
{
    PelmoUploadFileModel::correctionLaunching();
}

PelmoUploadFileModelPtr PelmoFileUploadModule::uploadingFile(qint64 transportId) const
{
    QMutexLocker locker(&m_running->lock);
    // An unknown id gives a null pointer and adds no entry to the table.
    return m_running->files.value(QString::number(transportId));
}

QHash<QString, PelmoUploadFileModelPtr> PelmoFileUploadModule::uploadFiles() const
{
    QMutexLocker locker(&m_running->lock);
    // The table is copied under the lock, so the caller can walk it while uploads come and go. The
    // records in it are still the shared ones.
    return m_running->files;
}

void PelmoFileUploadModule::setUploadFiles(const QHash<QString, PelmoUploadFileModelPtr> &files)
{
    QMutexLocker locker(&m_running->lock);
    // This replaces the whole table. An upload that was running and is no longer listed goes on,
    // and its later remove simply finds nothing.
    m_running->files = files;
}

// The parameters are stored as they are at this call, so an entry that a retry should find must be
// put in before it. With withId false the caller has to assign the transport id before the record
// is used as a key.
PelmoUploadFileModelPtr PelmoFileUploadModule::newRecord(const std::shared_ptr<ServiceParam> &param, quint64 source,
                                                         qint64 relateTransportId, bool withId) const
{
    auto record = std::make_shared<PelmoUploadFileModel>();
    // Negative ids are raised to 0 before the cast; -1 would otherwise become
    // 18446744073709551615.
    record->relateTransportId = quint64(qMax<qint64>(relateTransportId, 0));
    record->mid = PelmoMainModuleProtocol::currentMid();
    if (withId)
        record->setTransportId(PelmoFileUploadModule::newTransportId());
    record->cdate = BaseTimeUtil::now();
    record->source = source;
    record->param = jsonText(param->getParams());
    return record;
}

bool PelmoFileUploadModule::insertWithNewTransportId(const PelmoUploadFileModelPtr &record,
                                                     const std::function<void()> &fill)
{
    QVRDBHelper *ids = QVRDBHelper::shareDBHelper();
    QVRDBMapper *storage = record->getUsingQVRDBMapper();
    // One commit is possible only if the record is stored through the same helper that hands out
    // the ids. Otherwise the id is taken first and the insert follows on its own.
    if (!ids || storage != ids) {
        record->setTransportId(newTransportId());
        fill();
        return record->inserToStorage();
    }
    return ids->newIdsInTransaction(QStringLiteral("QVRTransportProtocol"),
                                    [&](QVRDatabase *db, const std::function<int()> &nextId) {
                                        // The order matters: fill derives values from the id, and
                                        // the insert must write those values, so the id comes
                                        // first and the insert last.
                                        record->setTransportId(nextId());
                                        fill();
                                        return ids->insertSingleBase(db, record);
                                    });
}

// ---- core send ----

void PelmoFileUploadModule::send(const std::shared_ptr<ServiceParam> &param, const PelmoUploadFileModelPtr &record,
                                 CacheCallback cacheCallback, Complete complete)
{
    complete = onMain(std::move(complete));
    // The callbacks below capture the table and the record but not the module, so an answer that
    // arrives after the module is gone can still finish its bookkeeping.
    const std::shared_ptr<Running> running = m_running;
    // Entered before the transport is asked, so the record can be found while it is queued and an
    // early answer cannot try to remove it too soon.
    running->add(record);
    const qint64 id = record->transportId();
    // An answer counts as success only if it yields a PelmoFileModel. Any other answer is a
    // failure, but the response still reaches the caller, who can read the server's reply from it.
    const auto answered = [running, record, id, cacheCallback, complete](const QVRResponsePtr &response) {
        const auto file = response ? std::dynamic_pointer_cast<PelmoFileModel>(
                                         response->getSingleObject(&PelmoFileModel::staticMetaObject))
                                   : nullptr;
        if (file) {
            record->setTransportStatusWithKVO(3);
            // This must run before the record's url is overwritten below: the callback of
            // sendVideo reads record->url as the local cache key.
            if (cacheCallback)
                cacheCallback(file);
            // In the row before the completion sends a request naming the
            // file: a process ended after that request can resend it.
            record->url = file->url;
            record->id = file->id;
            record->mime = file->mime;
            record->updateToStorage();
            complete(true, file, response);
        } else {
            record->setTransportStatusWithKVO(2);
            complete(false, nullptr, response);
        }
        // A completion called directly still finds the record in the table; one queued to the main
        // thread may run after the entry is gone.
        running->remove(id);
    };
    const auto failed = [running, record, id, complete](const QVRResponsePtr &response) {
        record->setTransportStatusWithKVO(2);
        complete(false, nullptr, response);
        running->remove(id);
    };
    const auto started = [record] { record->setTransportStatusWithKVO(1); };
    const auto progress = [record](qint64 sent, qint64 total) {
        record->setTransportStatusWithKVO(1);
        // A total of zero or less leaves the progress as it was and avoids a division by zero.
        // With 512 of 2048 bytes sent, the progress is 0.25.
        if (total > 0)
            record->setTransportProgressWithKVO(float(double(sent) / double(total)));
    };
    // Without a transport the upload takes the normal failure path, so the status becomes 2, the
    // caller is told and the table entry is removed.
    if (!m_transport) {
        failed(nullptr);
        return;
    }
    m_transport->uploadDataToServer(param, answered, failed, started, progress);
}

// ---- pictures ----

PelmoUploadFileModelPtr PelmoFileUploadModule::uploadImage(const QImage &image,
                                                           const std::shared_ptr<ServiceParam> &param, quint64 source,
                                                           Complete complete, qint64 relateTransportId)
{
    if (image.isNull() || !param)
        return nullptr;
    // The limiter's own JPEG bytes are the picture sent: they decode to
    // exactly the limited picture, so encoding it again would only lose more.
    // They are decoded in the background, for the thumbnail.
    QSize size;
    QByteArray data = NSImageUtil::limitSizeJpeg(image, &size);
    QImage limited;
    // If the limiter returned no bytes, the picture is limited and encoded in separate steps. The
    // limited image is then already at hand and the background work need not decode it.
    if (data.isEmpty()) {
        limited = NSImageUtil::limitSizeImage(image, 0);
        data = NSImageUtil::jpegData(limited, 0.5f);
        size = limited.size();
    }
    // Put in before newRecord, so the text stored for a retry contains it.
    param->put(QStringLiteral("fileType"), QStringLiteral("1"));
    PelmoUploadFileModelPtr record = newRecord(param, source, relateTransportId, false);
    record->type = QStringLiteral("1");
    // Width divided by height: 1200 by 800 gives 1.5. A height of 0 gives 0 instead of a division
    // by zero.
    record->setPicRadio(size.height() > 0 ? float(size.width()) / float(size.height()) : 0);
    record->uploadType = 0;
    // The size is kept as text in units of 1024 bytes with six decimals, so 1536 bytes become
    // "1.500000"; the total size keeps the plain byte count.
    record->setFileSize(QString::asprintf("%f", double(data.size()) / 1024.0));
    record->setTotalSize(data.size());
    insertWithNewTransportId(record, [&record] { record->url = pictureKey(record->transportId()); });
    // Copied now because send later replaces the record's url with the server's address, while the
    // cache entries stay under this key until they are re-filed.
    const QString key = record->url;

    const QString small = thumbnailKey(key, smallCode(param));
    const QString big = thumbnailKey(key, bigCode(param));
    inBackground([this, limited, data, key, small, big, param, record, complete = std::move(complete)] {
        QVRFileCache &cache = QVRFileCache::shareCache();
        // The limited picture already fits the limit, and limiting it again
        // would only recompress it at the same size; its JPEG bytes hold it
        // without loss, so they also serve as the small thumbnail's file.
        const QImage thumbnail = limited.isNull() ? NSImageUtil::imageWithData(data) : limited;
        if (!thumbnail.isNull())
            cache.storeImageToMemory(QVariant::fromValue(thumbnail), small);
        // The three entries' index rows commit together; their bytes are
        // equal, so they are one file on disk, written and synced once.
        const auto row = cache.storeFilesToDisk({{data, big}, {data, small}, {data, key}}).value(2);
        // The row is the third result, the one for the plain key. If there is none, the record's
        // name stays as it was.
        if (row)
            record->name = row->cacheFileName;
        // The row just stored names the file; no need to read it back.
        param->putFilePath(row ? cache.filePath(*row) : QString(), record->name, QString(), kPartName);
        const uint smallTag = smallCode(param);
        const uint bigTag = bigCode(param);
        send(param, record,
             [thumbnail, key, small, big, smallTag, bigTag](const PelmoFileModelPtr &file) {
                 // The cache work is not waited for, so the completion may run before the entries
                 // under the server's address exist.
                 inBackground([=] {
                     QVRFileCache &c = QVRFileCache::shareCache();
                     const QString serverSmall = thumbnailKey(file->url, smallTag);
                     if (!thumbnail.isNull())
                         c.storeImageToMemory(QVariant::fromValue(thumbnail), serverSmall);
                     c.forwardDataFromKeys({{small, serverSmall}, {big, thumbnailKey(file->url, bigTag)}}, key);
                 });
             },
             complete);
    });
    return record;
}

PelmoUploadFileModelPtr PelmoFileUploadModule::uploadImageWithResult(
    const std::shared_ptr<QVRImageSelectResult> &result, const std::shared_ptr<ServiceParam> &param, quint64 source,
    Complete complete, qint64 relateTransportId)
{
    if (!result || !param)
        return nullptr;
    QVRFileCache &cache = QVRFileCache::shareCache();
    // The transport id is taken at once, because a picture without a cache key needs it for its
    // own key below.
    PelmoUploadFileModelPtr record = newRecord(param, source, relateTransportId);
    record->uploadType = 0;
    // A picture already in the cache keeps its key and is not encoded again. Otherwise it is
    // encoded at quality 0.5 and stored under a key made from the transport id.
    if (!result->imageCacheKey().isEmpty()) {
        record->url = result->imageCacheKey();
        record->calculateForFilePath(cache.filePathForKey(record->url));
    } else if (!result->image().isNull()) {
        record->url = pictureKey(record->transportId());
        const QByteArray data = NSImageUtil::jpegData(result->image(), 0.5f);
        record->setFileSize(QString::asprintf("%f", double(data.size()) / 1024.0));
        record->setTotalSize(data.size());
        if (const auto row = cache.storeFileToDisk(data, record->url))
            record->name = row->cacheFileName;
    }
    // The list shows the picture under its own name, the one the server
    // gets, not the cache file's.
    if (!result->filename().isEmpty())
        record->name = result->filename();
    record->type = QStringLiteral("1");
    const QImage big = result->bigImage();
    record->setPicRadio(big.height() > 0 ? float(big.width()) / float(big.height()) : 0);
    // The row is written before the work starts, so the update after a successful send has a row
    // to change.
    record->inserToStorage();

    auto work = [this, result, param, record, complete = std::move(complete)] {
        QVRFileCache &c = QVRFileCache::shareCache();
        const QString small = thumbnailKey(record->url, smallCode(param));
        const QString bigKey = thumbnailKey(record->url, bigCode(param));
        // Both thumbnails are stored under local keys before the send, since the cache callback
        // forwards them from those keys to the server's.
        c.storeImageToMemory(QVariant::fromValue(result->thumbnailImage()), small);
        c.storeFileToDisk(NSImageUtil::jpegData(result->thumbnailImage(), 1.0f), small);
        c.storeFileToDisk(NSImageUtil::jpegData(result->bigImage(), 1.0f), bigKey);
        param->put(QStringLiteral("fileType"), QStringLiteral("1"));
        param->putFilePath(c.filePathForKey(record->url), result->filename(), QString(), kPartName);
        const uint smallTag = smallCode(param);
        const uint bigTag = bigCode(param);
        const QString local = record->url;
        send(param, record,
             [local, small, bigKey, smallTag, bigTag](const PelmoFileModelPtr &file) {
                 QVRFileCache &cc = QVRFileCache::shareCache();
                 cc.unStoreDataForKey(local);
                 cc.forwardDataFromKey(small, thumbnailKey(file->url, smallTag));
                 cc.forwardDataFromKey(bigKey, thumbnailKey(file->url, bigTag));
             },
             complete);
    };
    // Encoding and disk writes are kept off the main thread. A caller on another thread does them
    // itself, so there the record is returned only after send was called.
    if (isMainThread())
        inBackground(work);
    else
        work();
    return record;
}

// ---- files and videos ----

PelmoUploadFileModelPtr PelmoFileUploadModule::uploadFile(const QString &path,
                                                          const std::shared_ptr<ServiceParam> &param, quint64 source,
                                                          Complete complete, qint64 relateTransportId)
{
    if (path.isEmpty() || !param)
        return nullptr;
    PelmoUploadFileModelPtr record = newRecord(param, source, relateTransportId);
    record->calculateForFilePath(path);
    record->uploadType = 1;
    // The key returned here is what uploadFileRetry later resolves to a path, so the record's url
    // must keep it until the upload succeeds.
    record->url = QVRFileCache::shareCache().storeFilePath(path);
    record->mime = PelmoFileModel::mimeTypeForPath(path);
    const quint64 type = PelmoFileModel::fileTypeFromMime(record->mime);
    record->type = QString::number(type);
    // Files and videos go with their own MIME type.
    param->putFilePath(path, QString(), record->mime, kPartName);
    // Type 3 is the video case, which needs a still before it is sent; other types go straight to
    // send.
    if (type == 3) {
        sendVideo(path, record, std::move(complete), param);
    } else {
        const QString local = record->url;
        send(param, record,
             [local](const PelmoFileModelPtr &file) {
                 // An empty key means there is no local cache entry to file under the server's
                 // address.
                 if (!local.isEmpty())
                     QVRFileCache::shareCache().forwardDataFromKey(local, file->url);
             },
             std::move(complete));
    }
    record->inserToStorage();
    return record;
}

// Takes a still from the video asynchronously and then sends the video whether or not the still
// worked; a null still only means that no preview is cached. Both uploadFile and uploadFileRetry
// come through here, with the file part already in the parameters.
void PelmoFileUploadModule::sendVideo(const QString &path, const PelmoUploadFileModelPtr &record, Complete complete,
                                      const std::shared_ptr<ServiceParam> &param)
{
    // Running from now on, under its still's key: the still itself comes a
    // moment later, and the upload after it.
    m_running->add(record);
    const QString localKey = pictureKey(record->transportId());
    const uint smallTag = smallCode(param);
    const QString small = thumbnailKey(localKey, smallTag);
    // The preview address points to the local still until the server's own address replaces it in
    // the cache callback.
    record->preFileUrl = localKey;
    const std::weak_ptr<bool> alive = m_alive;
    NSImageUtil::getVideoThumbnailImage(path, QCoreApplication::instance(), [this, alive, record, complete, param,
                                                                             small, smallTag](const QImage &still) {
        // The callback holds a plain pointer to the module, so this test has to come before any
        // use of its members. If the module is gone, the video is not sent.
        if (!alive.lock())
            return;
        QVRFileCache &cache = QVRFileCache::shareCache();
        if (!still.isNull()) {
            cache.storeFileToDisk(NSImageUtil::jpegData(still, 1.0f), small);
            cache.storeImageToMemory(QVariant::fromValue(still), small);
        }
        send(param, record,
             [record, still, small, smallTag](const PelmoFileModelPtr &file) {
                 QVRFileCache &c = QVRFileCache::shareCache();
                 // This is still the local key, because send assigns the server's url only after
                 // this callback returns.
                 const QString local = record->url;
                 record->preFileUrl = file->preFileUrl;
                 record->preFileId = file->preFileId;
                 // Without a preview address from the server there is no key to file the still
                 // under, so it stays under its local one.
                 if (!file->preFileUrl.isEmpty()) {
                     const QString serverSmall = thumbnailKey(file->preFileUrl, smallTag);
                     c.forwardDataFromKey(small, serverSmall);
                     if (!still.isNull())
                         c.storeImageToMemory(QVariant::fromValue(still), serverSmall);
                 }
                 if (!local.isEmpty())
                     c.forwardDataFromKey(local, file->url);
                 record->updateToStorage();
             },
             complete);
    });
}

void PelmoFileUploadModule::uploadFileRetry(const PelmoUploadFileModelPtr &record, Complete complete)
{
    if (!record)
        return;
    QVRFileCache &cache = QVRFileCache::shareCache();
    const QString path = record->url.isEmpty() ? QString() : cache.filePathForKey(record->url);
    // A retry needs the local copy behind the record's url. If the key or the file is missing, the
    // record fails at once and the transport is not asked.
    if (path.isEmpty() || !QFileInfo(path).isFile()) {
        record->setTransportStatusWithKVO(2);
        onMain(std::move(complete))(false, nullptr, nullptr);
        return;
    }
    const auto param = paramsFromText(record->param);
    // The stored text was made before the upload added its file part, so the part is added again
    // here from the cached file.
    param->putFilePath(path, record->name, record->mime, kPartName);
    // The path of the cached file decides whether this is a video, not the MIME type stored in the
    // record.
    if (PelmoFileModel::fileTypeFromMime(PelmoFileModel::mimeTypeForPath(path)) == 3) {
        sendVideo(path, record, std::move(complete), param);
        return;
    }
    // uploadFile sets upload type 1 and the two picture methods set 0, so only pictures go on to
    // the thumbnail handling below.
    if (record->uploadType != 0) {
        const QString local = record->url;
        send(param, record,
             [local](const PelmoFileModelPtr &file) { QVRFileCache::shareCache().forwardDataFromKey(local, file->url); },
             std::move(complete));
        return;
    }
    // uploadImageWithResult stores its parameters before it sets this entry, so a retried record
    // may lack it.
    param->put(QStringLiteral("fileType"), QStringLiteral("1"));
    const uint smallTag = smallCode(param);
    const uint bigTag = bigCode(param);
    const QString local = record->url;
    send(param, record,
         [local, smallTag, bigTag](const PelmoFileModelPtr &file) {
             auto refile = [=] {
                 QVRFileCache &c = QVRFileCache::shareCache();
                 const QString small = thumbnailKey(local, smallTag);
                 // The picture is fetched before its key is forwarded, then stored again in memory
                 // under the server's key, so a thumbnail still in memory can be shown without
                 // reading the disk.
                 const QImage picture = c.getImageFromMemory(small);
                 const QString serverSmall = thumbnailKey(file->url, smallTag);
                 c.forwardDataFromKey(small, serverSmall);
                 c.forwardDataFromKey(thumbnailKey(local, bigTag), thumbnailKey(file->url, bigTag));
                 c.unStoreDataForKey(local);
                 if (!picture.isNull())
                     c.storeImageToMemory(QVariant::fromValue(picture), serverSmall);
             };
             // The re-filing leaves the main thread if the answer came there; on another thread it
             // runs in place and is done before the completion is called.
             if (isMainThread())
                 inBackground(refile);
             else
                 refile();
         },
         std::move(complete));
}

// ---- any item ----

PelmoUploadFileModelPtr PelmoFileUploadModule::uploadUnknownFile(const QVariant &item,
                                                                 const std::shared_ptr<ServiceParam> &param,
                                                                 quint64 source, Complete complete,
                                                                 qint64 relateTransportId)
{
    const auto copy = copyOf(param);
    // Success needs a file; a failure passes the server's answer on.
    Complete wrapped = [complete = std::move(complete)](bool ok, const PelmoFileModelPtr &file,
                                                        const QVRResponsePtr &response) {
        if (!complete)
            return;
        if (ok && file)
            complete(true, file, response);
        else
            complete(false, nullptr, response);
    };
    if (item.typeId() == QMetaType::QImage)
        return uploadImage(item.value<QImage>(), copy, source, wrapped, relateTransportId);
    // A map without the path entry gives an empty path, which uploadFile refuses by returning null
    // without calling the completion.
    if (item.typeId() == QMetaType::QVariantMap)
        return uploadFile(item.toMap().value(kVideoPathKey).toString(), copy, source, wrapped, relateTransportId);
    if (QVRJsonModel::isModelValue(item)) {
        const auto model = QVRJsonModel::modelFromValue(item);
        // The upload record is tested before its base type, since it would pass that test too. A
        // record whose status is neither 2 nor 3 falls through and is handled as a plain file
        // model.
        if (auto upload = std::dynamic_pointer_cast<PelmoUploadFileModel>(model)) {
            // A failed record is sent again with the parameters stored in it; the parameters,
            // source and related id passed to this call are not used.
            if (upload->transportStatus() == 2) {
                uploadFileRetry(upload, wrapped);
                return upload;
            }
            if (upload->transportStatus() == 3) {
                // Already on the server: reported done without a second record.
                onMain(wrapped)(true, fileCopy(*upload), nullptr);
                return upload;
            }
        }
        if (auto file = std::dynamic_pointer_cast<PelmoFileModel>(model)) {
            auto record = QVRJsonModel::objectFromDictionary<PelmoUploadFileModel>(file->toDictionary());
            record->relateTransportId = quint64(qMax<qint64>(relateTransportId, 0));
            record->setTransportId(PelmoFileUploadModule::newTransportId());
            // A file model is not transferred: an address means it is on the server, so its new
            // record is stored with status 3 and success is reported. Without an address the
            // record gets status 2 and a failure is reported.
            if (!file->url.isEmpty()) {
                record->setTransportStatus(3);
                onMain(wrapped)(true, file, nullptr);
            } else {
                record->setTransportStatus(2);
                onMain(wrapped)(false, nullptr, nullptr);
            }
            record->inserToStorage();
            return record;
        }
        return nullptr;
    }
    if (item.typeId() == QMetaType::QString)
        return uploadFile(item.toString(), copy, source, wrapped, relateTransportId);
    if (item.canConvert<QVRImageSelectResultPtr>()) {
        if (const auto picked = item.value<QVRImageSelectResultPtr>())
            return uploadImageWithResult(picked, copy, source, wrapped, relateTransportId);
    }
    // Reached for an unsupported type or a null picked result. The caller must take the null as
    // the refusal, because the completion is not called.
    return nullptr;
}

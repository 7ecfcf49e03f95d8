#pragma once

// The one entry through which features send files: each item (a picture, a
// picked picture, a picked video, a local file, a file already on the
// server, or a failed upload record) becomes a stored upload record, its
// local copy is kept in the file cache, the file is sent whole through the
// shared upload module, and after success the local copies are re-filed
// under the server's address so that the sender's screens show them without
// a download.
//
// Every completion runs on the main thread. Start uploads from any thread.

#include "Core/Hub/PelmoFileUploadModuleProtocol.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Network/QVRNetworkProtocol.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QVariant>
#include <functional>
#include <memory>

class FileUploadRequest;
class QVRImageSelectResult;
class QVRUploadFileModule;
class ServiceParam;

class PelmoFileUploadModule : public PelmoFileUploadModuleProtocol {
public:
    // (success, the server's file or null, the answer or null).
    using Complete = std::function<void(bool success, const PelmoFileModelPtr &file, const QVRResponsePtr &response)>;
    // (success, one file per item in item order on success).
    using MultiComplete = std::function<void(bool success, const QList<PelmoFileModelPtr> &files)>;
    using CacheCallback = std::function<void(const PelmoFileModelPtr &serverFile)>;

    static inline const QString kVideoPathKey = QStringLiteral("QVRVedioSelectFilePath");
    static inline const QString kPartName = QStringLiteral("uploadFile");

    PelmoFileUploadModule();
    // Sends through `transport` instead of the shared upload module.
    explicit PelmoFileUploadModule(std::shared_ptr<QVRUploadFileModule> transport);
    ~PelmoFileUploadModule() override;

    // ---- single uploads: the record made or reused, or null (no completion) ----
    PelmoUploadFileModelPtr uploadImage(const QImage &image, const std::shared_ptr<ServiceParam> &param,
                                        quint64 source, Complete complete, qint64 relateTransportId = 0);
    PelmoUploadFileModelPtr uploadImageWithResult(const std::shared_ptr<QVRImageSelectResult> &result,
                                                  const std::shared_ptr<ServiceParam> &param, quint64 source,
                                                  Complete complete, qint64 relateTransportId = 0);
    PelmoUploadFileModelPtr uploadFile(const QString &path, const std::shared_ptr<ServiceParam> &param,
                                       quint64 source, Complete complete, qint64 relateTransportId = 0);
    // Any accepted item, on a copy of the parameters.
    PelmoUploadFileModelPtr uploadUnknownFile(const QVariant &item, const std::shared_ptr<ServiceParam> &param,
                                              quint64 source, Complete complete, qint64 relateTransportId = 0);
    // Sends a stored record again under its own transport id.
    void uploadFileRetry(const PelmoUploadFileModelPtr &record, Complete complete);
    // The record whose request is queued or running under that id.
    PelmoUploadFileModelPtr uploadingFile(qint64 transportId) const;
    QHash<QString, PelmoUploadFileModelPtr> uploadFiles() const;
    void setUploadFiles(const QHash<QString, PelmoUploadFileModelPtr> &files);

    // ---- batches ----
    // One record per accepted item; empty for no items (no completion). The
    // completion reports once: YES with every file, or NO at the first
    // failure (an item the module refuses fails at once).
    QList<PelmoUploadFileModelPtr> uploadFiles(const QVariantList &items, const std::shared_ptr<ServiceParam> &param,
                                               quint64 source, MultiComplete complete, qint64 relateTransportId = 0);
    // The set's items; its state becomes 3 or 2 with the report.
    QList<PelmoUploadFileModelPtr> uploadFilesWithRequest(const std::shared_ptr<FileUploadRequest> &set,
                                                          MultiComplete complete);
    // Done records count as on the server; the others are sent again.
    void uploadFilesRetry(const QList<PelmoUploadFileModelPtr> &records, MultiComplete complete);
    // The same by transport ids (numbers or decimal texts); empty and
    // nothing sent when one is unknown.
    QList<PelmoUploadFileModelPtr> uploadFilesRetryWithFileIds(const QVariantList &ids, MultiComplete complete);
    // No null placeholder in the list (also for an empty one).
    static bool uploadSuccess(const QList<PelmoFileModelPtr> &files);
    // JSON array text of a set's records (lowest 100 transport ids); null
    // for an id below 1.
    static QString files(qint64 relateTransportId);
    // The same for many sets in a few reads: "[]" for a set without records;
    // empty without a store.
    static QHash<qint64, QString> files(const QList<qint64> &relateTransportIds);

    void correctionLaunching() override;

    // The next id of the transfer sequence shared by every transfer record.
    static qint64 newTransportId();
    // Cache keys.
    static QString pictureKey(qint64 transportId);
    static QString thumbnailKey(const QString &key, uint code);

private:
    void send(const std::shared_ptr<ServiceParam> &param, const PelmoUploadFileModelPtr &record,
              CacheCallback cacheCallback, Complete complete);
    void sendVideo(const QString &path, const PelmoUploadFileModelPtr &record, Complete complete,
                   const std::shared_ptr<ServiceParam> &param);
    PelmoUploadFileModelPtr newRecord(const std::shared_ptr<ServiceParam> &param, quint64 source,
                                      qint64 relateTransportId, bool withId = true) const;
    // Gives the record its transport id and inserts it, in one commit when
    // the records live in the file of the id sequence; `fill` sets what
    // depends on the id first.
    static bool insertWithNewTransportId(const PelmoUploadFileModelPtr &record, const std::function<void()> &fill);

    struct Running;
    std::shared_ptr<QVRUploadFileModule> m_transport;
    // Shared with the callbacks of running requests.
    std::shared_ptr<Running> m_running;
    // Gone with the module: a video's still, taken later, finds it so.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

#pragma once

// Downloads attachment files into "downloadDestinationPath" of the documents,
// resumes an interrupted download from its partial file in
// "temporaryFileDownloadPath", names the local copy after the file's own
// name without overwriting another copy, remembers address key → local name
// in the preferences, and serves every caller waiting for the same address
// with one download.
//
// Meant for the main thread: the HTTP client reports there.

#include "Network/QVRFileDownCallback.h"
#include "Network/QVRFileURLConvertProtocol.h"
#include "Network/QVRNetworkProtocol.h"

#include <QHash>
#include <QList>
#include <QMetaObject>
#include <QString>
#include <functional>
#include <memory>

class QVRDownloadFileModule : public QVRNetworkProtocol {
public:
    QVRDownloadFileModule();
    explicit QVRDownloadFileModule(const QVRFileURLConvertPtr &convertor);
    ~QVRDownloadFileModule() override;
    QVRDownloadFileModule(const QVRDownloadFileModule &) = delete;
    QVRDownloadFileModule &operator=(const QVRDownloadFileModule &) = delete;

    template <class T = QVRDownloadFileModule>
    static std::shared_ptr<QVRDownloadFileModule> shareModule()
    {
        return shareModuleImpl([] { return std::shared_ptr<QVRDownloadFileModule>(std::make_shared<T>()); });
    }

    QVRFileURLConvertPtr convertor() const;
    void setConvertor(const QVRFileURLConvertPtr &convertor);
    // The application's file record class; kept only.
    const QMetaObject *fileClass() const;
    void setFileClass(const QMetaObject *fileClass);
    QHash<QString, QVRHttpRequestPtr> downloadOperations() const;
    QHash<QString, QList<std::shared_ptr<QVRFileDownCallback>>> downloadCallbacks() const;

    // `param` must adopt QVRFileProtocol. Starts or joins the download of its
    // address; answers the running request (or the running key lookup), or
    // null. A key that is not an address is looked up with the convertor's
    // asynchronous lookup first. The complete block gets a null response and
    // no bytes: the finished file is at downLoadFilePath(key) and is never
    // read into memory here. The failed block gets a QVRNetErrorModel (codes
    // 1 and 7) before anything starts, null after.
    QVRHttpRequestPtr downloadDataFromServer(const QVRJsonModelPtr &param, QVRProgressBlock progressBlock,
                                             QVRDataCompleteBlock completeBlock, QVRFailedBlock failedBlock) override;

    // Full path of the local copy under the recorded name; null when none is
    // recorded (the file may be gone).
    QString downLoadFilePath(const QString &urlKey) const;
    // The same relative to the documents folder: "/downloadDestinationPath/<name>".
    QString IndirectFilePath(const QString &urlKey) const;
    // Deletes the local copy (and a partial one) with its name entry.
    void deleteDownLoadFile(const QString &urlKey);
    // Cancels the running download of the key; its waiters are told it failed.
    void cancle(const QString &urlKey);
    void registerKeyNameMap(const QString &urlKey, const QString &fileName);
    QString fileNameFor(const QString &urlKey) const;

    // The two folders, created on demand.
    QString downloadDestinationPath() const;
    QString temporaryFileDownloadPath() const;

    void addProgressCallback(QVRProgressBlock progressCallback, QVRDataCompleteBlock completeCallback,
                             QVRFailedBlock failedCallback, const QString &urlKey);
    void completeCallback(const QVRResponsePtr &object, const QByteArray &data, const QString &urlKey);
    void failedCallback(const QVRResponsePtr &error, const QString &urlKey);
    void progressCallback(qint64 size, qint64 totalSize, const QString &urlKey);

    // A server-given name made safe as a local file name: its base name
    // without path separators, ".." or control characters; null when nothing
    // usable remains.
    static QString safeFileName(const QString &name);

    struct Private;

private:
    static std::shared_ptr<QVRDownloadFileModule> shareModuleImpl(
        const std::function<std::shared_ptr<QVRDownloadFileModule>()> &make);
    QString newLocalName(const QString &fileName) const;
    QVRHttpRequestPtr joinOrStart(const QUrl &url, const QString &fileName, QVRProgressBlock progressBlock,
                                  QVRDataCompleteBlock completeBlock, QVRFailedBlock failedBlock,
                                  const QString &urlKey);

    std::shared_ptr<Private> d;
    // Expires with the module; pending key lookups test it.
    std::shared_ptr<char> m_alive = std::make_shared<char>(0);
};

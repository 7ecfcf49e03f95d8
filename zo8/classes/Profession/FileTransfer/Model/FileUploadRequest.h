#pragma once

// The attachments of one business request: the items to upload, the upload
// parameters sent with each, the feature's number, the business field that
// receives the uploaded files ("fiUrls": addresses, else ids) and the outbox
// entry's transport id that ties the set and its upload records together.
// The transport fields are plain; nothing is announced.

#include "Core/Model/BaseData.h"
#include "Network/QVRTransportProtocol.h"

#include <QVariantList>
#include <memory>

class ServiceParam;

class FileUploadRequest : public BaseData, public QVRTransportProtocol {
    Q_GADGET
    QVR_MODEL(FileUploadRequest)
    Q_PROPERTY(QVariantList files READ files WRITE setFiles)
    Q_PROPERTY(quint64 transportStatus READ transportStatus WRITE setTransportStatus)
    Q_PROPERTY(float transportProgress READ transportProgress WRITE setTransportProgress)
    Q_PROPERTY(qint64 transportId READ transportId WRITE setTransportId)
    Q_PROPERTY(qint64 totalSize READ totalSize WRITE setTotalSize)
    Q_PROPERTY(quint64 source MEMBER source)
    Q_PROPERTY(QString fileParamName MEMBER fileParamName)
    Q_PROPERTY(QString paramString MEMBER paramString)

public:
    FileUploadRequest();
    ~FileUploadRequest() override;
    FileUploadRequest(const FileUploadRequest &other);
    FileUploadRequest &operator=(const FileUploadRequest &other);

    quint64 source = 0;
    QString fileParamName;
    QString paramString;  // JSON object text of the text fields of param

    // The items; when none are held and the set has an id, its upload
    // records (at most 100), loaded once.
    QVariantList files() const;
    void setFiles(const QVariantList &files) { m_files = files; }
    // The upload parameters; rebuilt from paramString when none are held.
    std::shared_ptr<ServiceParam> param() const;
    void setParam(const std::shared_ptr<ServiceParam> &param) { m_param = param; }

    qint64 transportId() const override { return m_transportId; }
    void setTransportId(qint64 value) override { m_transportId = value; }
    qint64 totalSize() const override { return m_totalSize; }
    void setTotalSize(qint64 value) override { m_totalSize = value; }
    quint64 transportStatus() const override { return m_transportStatus; }
    void setTransportStatus(quint64 value) override { m_transportStatus = value; }
    float transportProgress() const override { return m_transportProgress; }
    void setTransportProgress(float value) override { m_transportProgress = value; }

    QString createPrimaryKey() const override;
    void willStorage() override;
    bool couldInsertToDb(const QString &name) const override;

private:
    mutable QVariantList m_files;
    mutable std::shared_ptr<ServiceParam> m_param;
    qint64 m_transportId = 0;
    qint64 m_totalSize = 0;
    quint64 m_transportStatus = 0;
    float m_transportProgress = 0;
};

using FileUploadRequestPtr = std::shared_ptr<FileUploadRequest>;

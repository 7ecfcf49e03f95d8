#pragma once

// One entry of the outbox: a publication a feature sends to the server,
// kept with everything a later resend needs (the request's parameters, the
// entity shown while it is pending, the attachments' upload records tied by
// relateTransportId). Key: the transport id in decimal, drawn from the
// sequence shared with the upload and download records.
// States: 0 waiting, 1 sending, 2 failed, 3 sent (final).
//
// The status of one entry is changed by one thread at a time: the main
// thread, or the outbox's resend queue before the resend's work starts.

#include "Core/Model/BaseData.h"
#include "Network/QVRTransportProtocol.h"

#include <QList>
#include <memory>

class PelmoUploadFileModel;

class PelmoMsgSenderModel : public BaseData, public QVRTransportProtocol {
    Q_GADGET
    QVR_MODEL(PelmoMsgSenderModel)
    Q_PROPERTY(qint64 msgType MEMBER msgType)
    Q_PROPERTY(QString belongId MEMBER belongId)
    Q_PROPERTY(QString param MEMBER param)
    Q_PROPERTY(QString entity MEMBER entity)
    Q_PROPERTY(QString entityClassName MEMBER entityClassName)
    Q_PROPERTY(bool failedAutoRetry MEMBER failedAutoRetry)
    Q_PROPERTY(qint64 sentAt MEMBER sentAt)
    Q_PROPERTY(qint64 transportId READ transportId WRITE setTransportId)
    Q_PROPERTY(qint64 totalSize READ totalSize WRITE setTotalSize)
    Q_PROPERTY(quint64 transportStatus READ transportStatus WRITE setTransportStatus)
    Q_PROPERTY(float transportProgress READ transportProgress WRITE setTransportProgress)

public:
    static inline const QString kTransportSequence = QStringLiteral("QVRTransportProtocol");

    PelmoMsgSenderModel();
    ~PelmoMsgSenderModel() override;
    PelmoMsgSenderModel(const PelmoMsgSenderModel &other);
    PelmoMsgSenderModel &operator=(const PelmoMsgSenderModel &other);

    // A new entry in state 0 with the next transport id. The entity (may be
    // null) is tied to it, marked local and kept as JSON text.
    static std::shared_ptr<PelmoMsgSenderModel> initWithObject(const std::shared_ptr<BaseData> &entity);

    qint64 msgType = 0;        // the publishing feature's kind of entry
    QString belongId;          // the record the entry belongs to, often empty
    QString param;             // the request's parameters as JSON object text
    QString entity;            // the entity's dictionary form as JSON text
    QString entityClassName;
    bool failedAutoRetry = false;  // resent automatically at the next launch
    qint64 sentAt = 0;             // when the last attempt began, ms since 1970

    // The live entity, else one rebuilt from entity / entityClassName (null
    // when that fails); the entry's status is copied into it.
    std::shared_ptr<BaseData> entityObject();
    // The upload records of the attachments while they are sent (memory only).
    QList<std::shared_ptr<PelmoUploadFileModel>> fileUploadModels() const { return m_fileUploadModels; }
    void setFileUploadModels(const QList<std::shared_ptr<PelmoUploadFileModel>> &models) { m_fileUploadModels = models; }
    // The first upload record tied to this entry, or null.
    std::shared_ptr<PelmoUploadFileModel> firstFile() const;

    // QVRTransportProtocol: plain accessors.
    qint64 transportId() const override { return m_transportId; }
    void setTransportId(qint64 value) override { m_transportId = value; }
    qint64 totalSize() const override { return m_totalSize; }
    void setTotalSize(qint64 value) override { m_totalSize = value; }
    quint64 transportStatus() const override { return m_transportStatus; }
    void setTransportStatus(quint64 value) override { m_transportStatus = value; }
    float transportProgress() const override { return m_transportProgress; }
    void setTransportProgress(float value) override { m_transportProgress = value; }
    // Ignored once sent (3). Otherwise sets, tells the "transportStatus"
    // observers, saves the row, copies the status into the live entity and
    // posts the status notification on the main thread (a caller elsewhere
    // waits for it). An equal status is saved and announced again.
    void setTransportStatusWithKVO(quint64 status) override;
    // Ignored for an equal value; else sets, tells the observers and posts
    // the progress notification on the calling thread. Not saved.
    void setTransportProgressWithKVO(float progress) override;

    QString createPrimaryKey() const override;
    bool couldInsertToDb(const QString &name) const override;
    // Inserts (or replaces) the row and registers the entry as the live one.
    bool inserToStorage() override;

    // Entries a killed process left waiting (0) or sending (1) become
    // failed (2), for every member; no notification.
    static void correctionLaunching();

private:
    void copyStatusToEntity() const;

    QList<std::shared_ptr<PelmoUploadFileModel>> m_fileUploadModels;
    std::shared_ptr<BaseData> m_entityObject;
    qint64 m_transportId = 0;
    qint64 m_totalSize = 0;
    quint64 m_transportStatus = 0;
    float m_transportProgress = 0;
};

using PelmoMsgSenderModelPtr = std::shared_ptr<PelmoMsgSenderModel>;

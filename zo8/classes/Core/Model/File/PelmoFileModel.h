#pragma once

// One file the client shows, sends, uploads or downloads, in the form the
// server describes it. Features keep files as JSON text in their own records
// and read them back through this class. Only the subclasses are stored.
//
// The transport fields are plain here; the upload and download records add
// the announcing setters. fileSize is observed (setFileSize tells the
// observers of "fileSize").

#include "Core/Model/BaseData.h"
#include "Network/QVRFileProtocol.h"

#include <QImage>
#include <QString>
#include <QVariantList>

class PelmoFileModel : public BaseData, public QVRFileProtocol {
    Q_GADGET
    QVR_MODEL(PelmoFileModel)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString createDate MEMBER createDate)
    Q_PROPERTY(QString cdate MEMBER cdate)
    Q_PROPERTY(QString mime MEMBER mime)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString type MEMBER type)
    Q_PROPERTY(QString fileSize READ fileSize WRITE assignFileSize)
    Q_PROPERTY(int playTime MEMBER playTime)
    Q_PROPERTY(float picRadio READ picRadio WRITE setPicRadio)
    Q_PROPERTY(QString preFileId MEMBER preFileId)
    Q_PROPERTY(QString preFileUrl MEMBER preFileUrl)
    Q_PROPERTY(qint64 itype MEMBER itype)
    Q_PROPERTY(qint64 transportId READ transportId WRITE setTransportId)
    Q_PROPERTY(qint64 totalSize READ totalSize WRITE setTotalSize)
    Q_PROPERTY(quint64 transportStatus READ transportStatus WRITE setTransportStatus)
    Q_PROPERTY(float transportProgress READ transportProgress WRITE setTransportProgress)

public:
    PelmoFileModel();
    ~PelmoFileModel() override;
    PelmoFileModel(const PelmoFileModel &other);
    PelmoFileModel &operator=(const PelmoFileModel &other);

    QString id;          // the server's file id
    QString url;         // download address, or a file key to convert
    QString createDate;
    QString cdate;       // milliseconds since 1970 as text
    QString mime;
    QString name;        // file name with extension
    QString type;        // "1" picture, "2" voice, "3" video, "4" other
    int playTime = 0;    // seconds of a voice or video
    QString preFileId;   // the still of a video
    QString preFileUrl;
    qint64 itype = 0;    // request kind of the owning business record

    QString fileSize() const { return m_fileSize; }  // KB as text
    void setFileSize(const QString &value);
    void setPicRadio(float value) { m_picRadio = value; }

    // QVRTransportProtocol: plain fields.
    qint64 transportId() const override { return m_transportId; }
    void setTransportId(qint64 value) override { m_transportId = value; }
    qint64 totalSize() const override { return m_totalSize; }
    void setTotalSize(qint64 value) override { m_totalSize = value; }
    quint64 transportStatus() const override { return m_transportStatus; }
    void setTransportStatus(quint64 value) override { m_transportStatus = value; }
    float transportProgress() const override { return m_transportProgress; }
    void setTransportProgress(float value) override { m_transportProgress = value; }

    // QVRFileProtocol.
    QString fileURL() const override { return url; }
    QString fileName() const override { return name; }
    QString fileMime() const override { return mime; }
    quint64 fileType() const override;
    int vsTime() const override { return playTime; }
    float picRadio() const override { return m_picRadio; }
    QString fileSuffix() const override;

    bool isImage() const;
    // The same rule over the three fields, for readers that keep no record.
    static bool isImage(const QString &type, const QString &url, const QString &mime);
    bool isVedio() const;
    // Resource names of the large and the small type icon.
    QString fileLogoName() const;
    QString addFileLogoName() const;
    QImage fileLogo() const;
    QImage addFileLogo() const;
    QString fileSizeDescription() const;
    QString fileSizeDescriptionOfPercent(float fraction) const;
    // The address of a thumbnail: url + "&th=" + code; url itself below 1.
    QString imageUrlForTag(qint64 tag) const;
    // The JSON form: exactly the eleven file keys.
    QVariantMap toDictionary() const;
    // Size, name, MIME type and type from a local file; unchanged when the
    // file can't be read.
    void calculateForFilePath(const QString &path);

    bool couldInsertToDb(const QString &name) const override;

    static quint64 fileTypeFromMime(const QString &mime);
    // The platform's MIME type for a path's extension, or
    // "application/octet-stream".
    static QString mimeTypeForPath(const QString &path);
    // Comma-joined ids or addresses of the file records in the list.
    static QString getFileIds(const QVariantList &files);
    static QString getFileURLs(const QVariantList &files);
    // The file records of a list in one of the forms above.
    static QList<std::shared_ptr<PelmoFileModel>> filesIn(const QVariantList &files);
    // The part of url from its last "." on, "." included; null without one.
    QString urlExtension() const;

private:
    // The property's writer; writes by name tell the observers themselves.
    void assignFileSize(const QString &value) { m_fileSize = value; }
    QString m_fileSize;
    float m_picRadio = 0;
    qint64 m_transportId = 0;
    qint64 m_totalSize = 0;
    quint64 m_transportStatus = 0;
    float m_transportProgress = 0;
};

using PelmoFileModelPtr = std::shared_ptr<PelmoFileModel>;

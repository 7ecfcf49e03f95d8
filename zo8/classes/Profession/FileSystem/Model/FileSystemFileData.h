#pragma once

// One entry of the own or company file system, a folder or a file, as the
// server lists it. Never stored: the screen that loaded it keeps it. Its
// name is always the entry's docName, so wherever it serves as a file (the
// preview, the upload list, the image viewer) it shows that name.

#include "Core/Model/File/PelmoFileModel.h"

#include <QList>
#include <memory>

class FileSystemFileData : public PelmoFileModel {
    Q_GADGET
    QVR_MODEL(FileSystemFileData)
    Q_PROPERTY(QString docId MEMBER docId)
    Q_PROPERTY(QString docName READ docName WRITE setDocName)
    Q_PROPERTY(QString docType MEMBER docType)
    Q_PROPERTY(QString classify_id MEMBER classify_id)
    Q_PROPERTY(QString is_public MEMBER is_public)
    Q_PROPERTY(QString orderNum MEMBER orderNum)
    Q_PROPERTY(QString mname MEMBER mname)
    Q_PROPERTY(QString isManager MEMBER isManager)
    Q_PROPERTY(QString isView MEMBER isView)
    Q_PROPERTY(QString isDown MEMBER isDown)
    Q_PROPERTY(QString modifyDate MEMBER modifyDate)
    Q_PROPERTY(QString modifyMid MEMBER modifyMid)
    Q_PROPERTY(QString cdate MEMBER cdate)
public:
    static inline const QString kFile = QStringLiteral("1");
    static inline const QString kFolder = QStringLiteral("2");

    QString docId;        // file id or folder id, 64-bit in decimal
    QString docType;      // "1" file, "2" folder
    QString classify_id;  // folder id (the new folder's after creating one)
    QString is_public;
    QString orderNum;
    QString mname;
    QString isManager;    // "1" manages the entry's folder, "2" does not
    QString isView;
    QString isDown;       // "1" may download
    QString modifyDate;
    QString modifyMid;

    QString docName() const { return name; }
    void setDocName(const QString &value) { name = value; }
    QString fileName() const override { return name; }

    bool isFolder() const { return docType.toInt() == 2; }
    bool isFile() const { return docType.toInt() == 1; }
    // The menus count an entry managed only when isManager reads 1.
    bool managed() const { return isManager.toInt() == 1; }
    // The rename and delete checks refuse only the text "2".
    bool refusedManager() const { return isManager == QLatin1String("2"); }

    // The entries of an answer's list; the name always follows docName,
    // whatever "name" the object carried.
    static QList<std::shared_ptr<FileSystemFileData>> fromList(const QVariant &list);
    static std::shared_ptr<FileSystemFileData> fromObject(const QVariant &object);
};

using FileSystemFileDataPtr = std::shared_ptr<FileSystemFileData>;

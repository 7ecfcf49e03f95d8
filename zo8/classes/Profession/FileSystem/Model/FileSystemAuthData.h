#pragma once

// The rights of one company folder as 1116 answers them: public or private,
// its managers and, for a private folder, who may download and who may
// view. Never stored; the rights screens share one record by reference.
//
// Received rights entries carry "type" 1 (a person: "mid", "coId"), 2 (a
// department: "dpId") or 3 (everyone, which adds nobody: the all-flag says
// it); "type" may come as a number or as its text. Saving sends the
// managers as one text of ids each followed by a comma, and each right as
// a JSON array of {"mid": text, "type": 1} and {"dpId": number, "type": 2},
// or the single {"type": 3} when the list is empty and everyone holds it.

#include "Core/Model/File/PelmoFileModel.h"

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

class ContactData;

class FileSystemAuthData : public PelmoFileModel {
    Q_GADGET
    QVR_MODEL(FileSystemAuthData)
    Q_PROPERTY(QString classifyId MEMBER classifyId)
    Q_PROPERTY(QString isPublic MEMBER isPublic)
    Q_PROPERTY(QVariantList managerList MEMBER managerList)
    Q_PROPERTY(QVariantList downList MEMBER downList)
    Q_PROPERTY(QVariantList viewList MEMBER viewList)
    Q_PROPERTY(QString downAll MEMBER downAll)
    Q_PROPERTY(QString viewAll MEMBER viewAll)
    Q_PROPERTY(QString modifyMid MEMBER modifyMid)
    Q_PROPERTY(QString createMid MEMBER createMid)
    Q_PROPERTY(QString cDate MEMBER cDate)
public:
    static inline const QString kYes = QStringLiteral("1");
    static inline const QString kNo = QStringLiteral("2");

    enum EntryType { Person = 1, Department = 2, Everyone = 3 };

    QString classifyId;
    QString isPublic;  // "1" public, "2" private
    QVariantList managerList;
    QVariantList downList;
    QVariantList viewList;
    QString downAll;  // "1" everyone may download
    QString viewAll;  // "1" everyone may view
    QString modifyMid;
    QString createMid;
    QString cDate;

    // One received entry, read whatever JSON types it came in.
    struct Entry {
        int type = 0;
        QString mid;
        QString coId;
        QString dpId;
    };
    static Entry entryOf(const QVariant &element);

    // The record of an answer's "object"; null for anything but an object.
    static std::shared_ptr<FileSystemAuthData> fromObject(const QVariant &object);

    // The members of a right on the wire (people and departments; anything
    // else is skipped), as pretty-printed JSON text.
    static QString rightsText(const QList<std::shared_ptr<BaseData>> &members, const QString &allFlag);
    static QString managersText(const QList<std::shared_ptr<ContactData>> &managers);
};

using FileSystemAuthDataPtr = std::shared_ptr<FileSystemAuthData>;

#pragma once

// The entry of a directory-rights message as the message centre shows it:
// the entry concerned and who changed its rights. Filled from the message's
// content; never stored. The row's title and picture are the changing
// member's; the text is the message's own alert.

#include "FileSystemFileData.h"

#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"

class FileSystemMsgGroupData : public FileSystemFileData, public PelmoMessageDisplayProtocol {
    Q_GADGET
    QVR_MODEL(FileSystemMsgGroupData)
    Q_PROPERTY(QString modifyId MEMBER modifyId)
    Q_PROPERTY(QString classify_name MEMBER classify_name)
    Q_PROPERTY(QString companyType MEMBER companyType)
    Q_PROPERTY(QString lastMessage MEMBER lastMessage)
    Q_PROPERTY(QString currentTime MEMBER currentTime)
    Q_PROPERTY(int unReadCount READ unReadCount)
    Q_PROPERTY(bool fixed MEMBER fixed)
    Q_PROPERTY(qint64 sortIndex MEMBER sortIndex)
    Q_PROPERTY(bool shouldCalculateAgain MEMBER shouldCalculateAgain)
public:
    FileSystemMsgGroupData();
    ~FileSystemMsgGroupData() override;

    QString modifyId;       // the member who changed the rights
    QString classify_name;  // carried, not shown
    QString companyType;    // carried, not shown
    // Kept for the list-row shape; nothing reads them.
    QString lastMessage;
    QString currentTime;
    bool fixed = false;
    qint64 sortIndex = 0;
    bool shouldCalculateAgain = false;

    int unReadCount() const { return 0; }

    // The changing member's name in the record's company; empty when he is
    // not known.
    QString displayTitle() const override;
    // His avatar; the shipped "people.png" when he is not known.
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override { return {}; }
    QVariantList displayFiles() const override { return {}; }
    QString displayMainKey() const override { return {}; }
    QString displayChildKey() const override { return {}; }
};

#pragma once

// A file record of the file system's shape: who deleted it and when.

#include "Core/Model/File/PelmoFileModel.h"

class DeletedFileRecord : public PelmoFileModel {
    Q_GADGET
    QVR_MODEL(DeletedFileRecord)
    Q_PROPERTY(QString modifyMid MEMBER modifyMid)
    Q_PROPERTY(QString modifyDate MEMBER modifyDate)
public:
    QString modifyMid;
    QString modifyDate;
};

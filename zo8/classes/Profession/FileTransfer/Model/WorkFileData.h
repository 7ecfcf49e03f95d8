#pragma once

// The attachment of a task or project, as the task and project file lists
// send it.

#include "Core/Model/File/PelmoFileModel.h"

class WorkFileData : public PelmoFileModel {
    Q_GADGET
    QVR_MODEL(WorkFileData)
    Q_PROPERTY(QString tfId MEMBER tfId)
    Q_PROPERTY(QString task_id MEMBER task_id)
    Q_PROPERTY(QString reply_id MEMBER reply_id)
    Q_PROPERTY(QString project_id MEMBER project_id)
    Q_PROPERTY(QString cdate MEMBER cdate)

public:
    QString tfId;        // the file's id within the task or project list
    QString task_id;
    QString reply_id;    // the progress reply the file came with
    QString project_id;
};

#pragma once

// The writes of one group of project messages (see PelmoWriteBatch) and
// what the project look-ups find in it before the stored rows: notices rows
// and side copies by project id.

#include "Profession/Message/PelmoWriteBatch.h"

#include <QHash>

class ProjectData;
class ProjectMsgGroupData;

class ProjectBatch : public PelmoWriteBatch {
public:
    ProjectBatch();
    ~ProjectBatch() override;

    // The project batch open on this thread; null for none.
    static ProjectBatch *current() { return currentAs<ProjectBatch>(); }

    QHash<QString, std::shared_ptr<ProjectMsgGroupData>> rows;
    QHash<QString, std::shared_ptr<ProjectData>> sides;
};

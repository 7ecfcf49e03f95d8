#pragma once

// What the project detail hands its tabs. A tab takes the project id, the
// loaded record, or both, by deriving from the matching interface; the
// container gives each value only to the tabs that take it.

#include "Core/Model/Project/ProjectData.h"

class FileUpLoadViewControllerDelegate;

class ProjectDetailPjIdTab {
public:
    virtual ~ProjectDetailPjIdTab() = default;
    virtual void setPjId(const QString &pjId) = 0;
};

class ProjectDetailProjectTab {
public:
    virtual ~ProjectDetailProjectTab() = default;
    virtual void setProject(const ProjectDataPtr &project) = 0;
};

// The files tab: the container supplies its upload requests.
class ProjectDetailUploadTab {
public:
    virtual ~ProjectDetailUploadTab() = default;
    virtual void setUploadDelegate(FileUpLoadViewControllerDelegate *delegate) = 0;
    virtual void uploadFileAction() = 0;
};

#pragma once

// One row of the project notices list: the project record with the row's
// latest event, time and unread count. Key: the project's (owner, project
// id, temp). A row counts the login member's unread alerting project and
// progress messages (categories 7 and 8) that belong to its project.

#include "Core/Model/Project/ProjectData.h"
#include "Profession/Project/Model/ProjectNoticeRow.h"

// moc names the base through one plain name.
using ProjectNoticeRowOfProjects = ProjectNoticeRow<ProjectData, 7, 8>;

class ProjectMsgGroupData : public ProjectNoticeRowOfProjects {
    Q_GADGET
    QVR_MODEL(ProjectMsgGroupData)
    Q_PROPERTY(int unReadCount MEMBER unReadCount)
    Q_PROPERTY(QString lastMessage MEMBER lastMessage)
    Q_PROPERTY(QString currentTime MEMBER currentTime)
    Q_PROPERTY(bool fixed READ fixedValue WRITE setFixedValue)
    Q_PROPERTY(qint64 sortIndex MEMBER sortIndex)
    Q_PROPERTY(bool shouldCalculateAgain MEMBER shouldCalculateAgain)
public:
    static inline const QString kAddNotification = QStringLiteral("PelmoAddProjectMsgGroupNotification");
    static inline const QString kDeleteNotification = QStringLiteral("PelmoDeleteProjectMsgGroupNotification");
    static inline const QString kAlertUpdateNotification =
        QStringLiteral("PelmoProjectMsgGroupMessageAlertUpdateNotification");
    // Message categories of a project's messages.
    static constexpr int kProjectCategory = 7;
    static constexpr int kProgressCategory = 8;

    ProjectMsgGroupData();
    ~ProjectMsgGroupData() override;

    // The login member's row of a project, the live one when in use; null
    // when none.
    static std::shared_ptr<ProjectMsgGroupData> rowOf(const QString &pjId);

    // Storing flags the count stale; an insert posts the add notification.
    bool inserToStorage() override;
    void inserToStorageAsync(Completion complete) override;
    bool updateToStorage() override;
    void updateToStorageAsync(Completion complete) override;

private:
    void postAdded();
};

using ProjectMsgGroupDataPtr = std::shared_ptr<ProjectMsgGroupData>;

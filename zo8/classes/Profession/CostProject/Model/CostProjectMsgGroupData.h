#pragma once

// One row of the "咨询项目" list: the cost-consulting project with the
// row's latest event, time and unread count. Key: the project's (owner,
// project id, temp). A row counts the login member's unread alerting
// cost-project and cost-progress messages (categories 9 and 10) that belong
// to its project.

#include "CostConsultProjectData.h"
#include "Profession/Project/Model/ProjectNoticeRow.h"

// moc names the base through one plain name.
using ProjectNoticeRowOfCostProjects = ProjectNoticeRow<CostConsultProjectData, 9, 10>;

class CostProjectMsgGroupData : public ProjectNoticeRowOfCostProjects {
    Q_GADGET
    QVR_MODEL(CostProjectMsgGroupData)
    Q_PROPERTY(int unReadCount MEMBER unReadCount)
    Q_PROPERTY(QString lastMessage MEMBER lastMessage)
    Q_PROPERTY(QString currentTime MEMBER currentTime)
    Q_PROPERTY(bool fixed READ fixedValue WRITE setFixedValue)
    Q_PROPERTY(qint64 sortIndex MEMBER sortIndex)
    Q_PROPERTY(bool shouldCalculateAgain MEMBER shouldCalculateAgain)
public:
    static inline const QString kAddNotification = QStringLiteral("PelmoAddCostProjectMsgGroupNotification");
    static inline const QString kDeleteNotification = QStringLiteral("PelmoDeleteCostProjectNotification");
    static constexpr int kProjectCategory = 9;
    static constexpr int kProgressCategory = 10;

    CostProjectMsgGroupData();
    ~CostProjectMsgGroupData() override;

    // The login member's row of a project, the live one when in use.
    static std::shared_ptr<CostProjectMsgGroupData> rowOf(const QString &pjId);

    bool inserToStorage() override;
    void inserToStorageAsync(Completion complete) override;
    bool updateToStorage() override;
    void updateToStorageAsync(Completion complete) override;

private:
    void postAdded();
};

using CostProjectMsgGroupDataPtr = std::shared_ptr<CostProjectMsgGroupData>;

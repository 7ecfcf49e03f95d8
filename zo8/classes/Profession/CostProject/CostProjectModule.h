#pragma once

// The cost-consulting project module (the hub's costprojectModule): keeps
// the "咨询项目" entry of the conversation list and one row per project in
// its list, and deletes cost-consulting projects. Same steps as the project
// module with its own request codes, texts, row class and refresh kind.
//
// Runs on the caller's thread; request callbacks on the main thread. While
// request 1022 for a project is out, later progress of that project waits
// for its answer instead of asking again.

#include "Profession/Project/ProjectModule.h"

class CostConsultProjectData;
class CostProjectMsgGroupData;
struct CostProjectRowKinds;

class CostProjectModule : public ProjectModule {
public:
    static constexpr qint64 kFetchRequest = 1022;
    static constexpr qint64 kDeleteRequest = 1010;
    static constexpr quint64 kListType = 5;
    static inline const QString kListTitle = QStringLiteral("咨询项目");
    static inline const QString kPublishedText = QStringLiteral("发起了咨询项目");
    static inline const QString kEditedText = QStringLiteral("编辑了咨询项目");

    CostProjectModule();
    ~CostProjectModule() override;

    void updatePelmoMsgGroup(const std::shared_ptr<CostProjectMsgGroupData> &row);
    void projectHavePublish(const std::shared_ptr<ProjectData> &project) override;
    void projectHaveEdit(const std::shared_ptr<ProjectData> &project) override;
    using ProjectModule::projectProgressPublish;
    // The reminder text is not used by cost-consulting rows.
    void projectProgressPublish(const std::shared_ptr<ProjectProgressData> &entry,
                                const std::shared_ptr<ProjectData> &project, const QString &pjRemind) override;
    void deleteProject(const std::shared_ptr<ProjectData> &project, Deleted callback) override;
    void deleteProjectForTalkList(const QString &pjId) override;
    qint64 getDeleteTag() const override { return kDeleteRequest; }

    static std::shared_ptr<PelmoMsgGroupData> talkListEntry();
    bool isFetchingCost(const QString &pjId) const;

private:
    std::unique_ptr<ProjectRowKeeper<CostProjectRowKinds>> m_costRows;
};

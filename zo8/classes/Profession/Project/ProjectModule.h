#pragma once

// The project module (the hub's projectModule): keeps the conversation list
// in step with what happens to projects (the "项目" entry and one row per
// project in the project notices list) and deletes projects.
//
// Operations run on the caller's thread: the main thread for screens, the
// receive queue for the project message handler. Request callbacks run on
// the main thread. While request 850 for a project is out, later progress of
// that project waits for its answer (and is applied after it, in order)
// instead of asking again.

#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QString>
#include <functional>
#include <memory>

class PelmoMsgGroupData;
class ProjectData;
class ProjectMsgGroupData;
class ProjectProgressData;
struct ProjectRowKinds;
template <class Kinds>
class ProjectRowKeeper;

class ProjectModule {
public:
    static constexpr qint64 kFetchRequest = 850;
    static constexpr quint64 kListType = 4;  // the "项目" entry of the conversation list
    static inline const QString kListTitle = QStringLiteral("项目");
    static inline const QString kPublishedText = QStringLiteral("我发起了项目");
    static inline const QString kEditedText = QStringLiteral("编辑了项目");

    using Deleted = std::function<void(bool ok, const QVRResponsePtr &answer)>;

    ProjectModule();
    virtual ~ProjectModule();

    // The "项目" entry shows the row's last message and time (made when missing).
    virtual void updatePelmoMsgGroup(const std::shared_ptr<ProjectMsgGroupData> &row);
    // A published project gets a row ("我发起了项目") unless it has one.
    virtual void projectHavePublish(const std::shared_ptr<ProjectData> &project);
    // The project is written into its row with "编辑了项目".
    virtual void projectHaveEdit(const std::shared_ptr<ProjectData> &project);
    // The entry's one-line text goes into its project's row, made when
    // missing from the given project, the stored side copy, or the project
    // fetched with request 850. A non-empty pjRemind sets the row's switch.
    void projectProgressPublish(const std::shared_ptr<ProjectProgressData> &entry, const QString &pjRemind);
    virtual void projectProgressPublish(const std::shared_ptr<ProjectProgressData> &entry,
                                        const std::shared_ptr<ProjectData> &project, const QString &pjRemind);
    // Deletes the project on the server (811) and then its stored record and rows.
    virtual void deleteProject(const std::shared_ptr<ProjectData> &project, Deleted callback);
    // Marks the project's messages read and removes its rows from the
    // notices list; the list hears of it on the main thread.
    virtual void deleteProjectForTalkList(const QString &pjId);
    virtual qint64 getDeleteTag() const { return 811; }

    // The login member's "项目" entry; null when none.
    static std::shared_ptr<PelmoMsgGroupData> talkListEntry();
    // Whether request 850 for the project is out.
    bool isFetching(const QString &pjId) const;

private:
    std::unique_ptr<ProjectRowKeeper<ProjectRowKinds>> m_rows;
};

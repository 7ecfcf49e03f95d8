#pragma once

// The progress tab of a project: the project's entries, newest first, each
// with its replies, and above them a banner with the project's notices not
// yet read. Stored entries show at once, the server's first page (808)
// replaces them only once it is answered, the foot control pages on by
// nextId; this member's entries still in the outbox come first and follow
// the outbox as they are sent. Entries and replies are deleted with 812,
// failed ones resent through the outbox.

#include "Profession/Project/Detail/ProjectDetailTab.h"
#include "Profession/Share/Feed/WorkProgressFeedViewController.h"

#include <QList>
#include <QVariant>
#include <memory>
#include <optional>

class PelmoMsgSenderModel;
class ProjectProgressData;

class ProjectDetailProgressViewController : public WorkProgressFeedViewController,
                                            public ProjectDetailPjIdTab,
                                            public ProjectDetailProjectTab {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectDetailProgressViewController");
    static inline const QString kComposer = QStringLiteral("ProjectReplyProgressViewController");

    using Entry = std::shared_ptr<ProjectProgressData>;
    using Entries = QList<Entry>;

    explicit ProjectDetailProgressViewController(QWidget *parent = nullptr);
    ~ProjectDetailProgressViewController() override;

    void setPjId(const QString &pjId) override { m_pjId = pjId; }
    void setProject(const ProjectDataPtr &project) override { m_project = project; }
    QString pjId() const { return m_pjId; }
    ProjectDataPtr project() const { return m_project; }

    // Hooks of the other project kinds.
    virtual qint64 getProjectListTag() const { return 808; }
    virtual qint64 getDeleteReplyTag() const { return 812; }
    virtual qint64 getMsgType() const { return 10; }
    // This member's unread notices of the project.
    virtual QVRDBWhere where() const;
    // The composer of entries and replies.
    QString composerIdentifier() const override { return kComposer; }

    // Null until the first load.
    const std::optional<Entries> &progressDatas() const { return m_progressDatas; }
    QString coId() const;
    // 20 on a 414-point-wide screen, else 14.
    static int pageSize(int screenWidth);

    // The paging contract.
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    int pageSize() const override;

    void forgetEntries() override;
    bool shouldUpdateForPushData(qint64 kinds) override;
    void uploadStatusChanged(const Notification &notification) override;
    void followOutbox(const Notification &notification);

    void addDynamicAction();
    void reply(const WorkEntry &answered) override;
    void deleteProgress(WorkEntry entry) override;
    void resend(const WorkEntry &entry) override;
    void appendProgress(const std::shared_ptr<PelmoMsgSenderModel> &record);
    QString itemId() const override;
    QVRDBWhere unreadWhere() const override;

    // This member's unsent roots of the project, from the outbox; null when
    // the outbox has none of this project.
    std::optional<Entries> localDatas() const;
    // The member's replies on their way or failed, oldest first.
    Entries ownReplies() const;
    // What the store holds of a project for a member: its roots with their
    // replies (then his replies being sent) and his pending roots, in
    // display order. Three reads.
    static Entries storedEntries(const QString &pjId, const QString &me, const QString &coId, qint64 msgType);
    // After a stored load: transport id, then rpId, both newest first; after
    // a server page: rpId, then transport id. A side without the value lets
    // the next key decide.
    static void sortEntries(Entries &entries, bool byTransportFirst);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    QList<WorkEntry> shownEntries() const override;
    int emptyViewTop() const override;

private:
    void setEntries(Entries entries, bool byTransportFirst);

    QString m_pjId;
    ProjectDataPtr m_project;
    std::optional<Entries> m_progressDatas;
    QWidget *m_publish = nullptr;
};

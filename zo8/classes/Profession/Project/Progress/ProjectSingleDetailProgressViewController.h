#pragma once

// "项目动态": one progress entry of a project with all its replies, opened
// from a project progress notice by "pjId" and "rpId". The entry is loaded
// with 808 by its id; a reply is answered, copied or (by its author or a
// role of 2 or more) deleted with 812, put back when the server refuses.
// Once an answer written here is sent, the entry is loaded again.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include "Profession/Share/Feed/PelmoShareCellDelegate.h"
#include "Profession/Voice/PlayAudioDelegate.h"
#include "Profession/Voice/ZTVoicePlayDelete.h"

#include <memory>

class ProjectProgressData;
class WorkProgressData;

class ProjectSingleDetailProgressViewController : public QVRRefreshBaseViewController,
                                                  public ZTVoicePlayDelete,
                                                  public PlayAudioDelegate,
                                                  public PelmoShareCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString pjId MEMBER m_pjId)
    Q_PROPERTY(QString rpId MEMBER m_rpId)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectSingleDetailProgressViewController");

    explicit ProjectSingleDetailProgressViewController(QWidget *parent = nullptr);
    ~ProjectSingleDetailProgressViewController() override;

    // Hooks of the other project kinds.
    virtual qint64 getProjectListTag() const { return 808; }
    virtual qint64 getProjectDeleteReplyTag() const { return 812; }
    virtual QString getReplyViewControllerIdentifier() const { return QStringLiteral("ProjectReplyProgressViewController"); }
    virtual qint64 getMsgType() const { return 10; }

    std::shared_ptr<ProjectProgressData> progress() const { return m_progress; }

    void loadDataFromServer();
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    void update() override { loadDataFromServer(); }
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & 16) != 0; }
    void uploadStatusChanged(const Notification &notification) override;
    void followOutbox(const Notification &notification);

    void replyAction(const std::shared_ptr<ProjectProgressData> &answered);
    // The entry's own reply button answers the entry.
    void shareCellReplyForShare(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void deleteReply(const std::shared_ptr<ProjectProgressData> &reply);

    int numberOfSections(TableView *tableView) override { Q_UNUSED(tableView) return 1; }
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

    void voicePlayViewPalySoundAction(QWidget *view, const std::shared_ptr<WorkProgressData> &data,
                                      ReadyCallback readyCallback) override;
    void voicePlayViewStopPalySoundAction(QWidget *view, const std::shared_ptr<WorkProgressData> &data) override;
    void voicePlayViewPlayModeChange(QWidget *, const std::shared_ptr<WorkProgressData> &) override {}
    void PlayStatus(int status) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    QString m_pjId;
    QString m_rpId;
    std::shared_ptr<ProjectProgressData> m_progress;
    std::shared_ptr<WorkProgressData> m_playData;
    int m_outboxObserver = 0;
};

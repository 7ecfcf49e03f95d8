#pragma once

// The work circle: the friends' posts of the login member, newest first,
// under his cover. The stored first page shows at once and the server's
// replaces it; the member's posts still in the outbox (waiting, sending,
// failed) stay on top; a banner counts unread circle notices and opens them
// in the message centre. Rows report praise, replies, deletion, resending,
// links, places and scope lists; the reply bar answers posts and replies
// with a draft per post and reply (WorkCycleListRowActions.cpp).

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Share/Feed/PelmoShareCellDelegate.h"
#include "Profession/Share/WeiboToolBar.h"
#include "foundation/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <memory>

class ImageView;
class Label;
class PelmoRecordChangeFollower;
class PelmoMsgSenderModel;
class WorkCycleData;
class WorkCycleReplyData;
class WorkCycleReplyToolBar;

class WorkCycleListViewController : public QVRRefreshBaseViewController,
                                    public PelmoShareCellDelegate,
                                    public PelmoTableViewCellDelegate,
                                    public WeiboToolBarDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WorkCycleListViewController");
    static constexpr qint64 kPageRequest = 1408;
    static constexpr qint64 kReplyRequest = 1409;
    static constexpr qint64 kDeleteReplyRequest = 1410;
    static constexpr qint64 kPraiseRequest = 1412;
    static constexpr qint64 kUnpraiseRequest = 1413;
    static constexpr qint64 kDeleteRequest = 1414;
    static constexpr qint64 kCoverRequest = 1416;
    static constexpr int kPageSize = 10;
    static constexpr qint64 kRefreshBit = 512;
    // A page overtaken by messages taken while it came is asked again, this
    // often at most.
    static constexpr int kPageRetries = 3;

    explicit WorkCycleListViewController(QWidget *parent = nullptr);
    ~WorkCycleListViewController() override;

    QList<std::shared_ptr<WorkCycleData>> datas() const { return m_datas; }
    WorkCycleReplyToolBar *toolBar() const { return m_toolBar; }
    std::shared_ptr<WorkCycleData> currentData() const { return m_currentData; }
    qint64 unreadCount() const { return m_unreadCount; }
    ImageView *coverView() const { return m_cover; }

    int pageSize() const override { return kPageSize; }
    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & kRefreshBit) != 0; }
    void update() override;
    void clear() override;
    void uploadStatusChanged(const Notification &notification) override;
    void append(const std::shared_ptr<PelmoMsgSenderModel> &record);
    void addLocalDatas();
    void createAction();
    void msgCenterAction();

    // Row actions.
    void shareCellReplyForShare(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellReplyForReply(PelmoBaseShareTableViewCell *cell, const Reply &reply, const Post &post) override;
    void shareCellDeleteShare(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellDeleteReply(PelmoBaseShareTableViewCell *cell, const Reply &reply, const Post &post) override;
    void shareCellFailedToResend(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellHideTool(PelmoBaseShareTableViewCell *cell) override;
    void shareCellFavour(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellLookURLAction(PelmoBaseShareTableViewCell *cell, const std::shared_ptr<PelmoURLModel> &link) override;
    void shareCellTapEmptyAction(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void tableViewCell(TableViewCell *cell, const QString &operation, const QVariant &object) override;
    // Hides the reply bar and every open praise panel.
    void hideTools();

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    // Scrolling puts the reply bar and open panels away.
    void scrollViewDidScroll(TableView *tableView) override;

    // --- header, for tests
    Label *signLabel() const { return m_sign; }
    ImageView *avatarView() const { return m_avatar; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // `draftReply` names the draft the bar showed, dropped once the reply is in.
    void reply(const std::shared_ptr<WorkCycleData> &post, const std::shared_ptr<WorkCycleReplyData> &answered,
               const QString &content, const QString &draftReply);
    void deleteData(const std::shared_ptr<WorkCycleData> &post);
    void loadCover();
    void configureHeader();
    void layoutHeader();
    // The member's own name, avatar and signature in the header.
    void showOwnRecord();
    void requestPage(const QVariant &nextId, Completion complete, int retries);
    void mergeStorePage(const QList<std::shared_ptr<WorkCycleData>> &page, bool first, Completion complete);
    // Takes the stored feed copies of the rows shown where they changed.
    void refreshShownFromStore();
    qint64 storedUnreadCount() const;
    void sortDatas();
    void toast(const QString &text);
    int rowOf(const std::shared_ptr<WorkCycleData> &post) const;

    QList<std::shared_ptr<WorkCycleData>> m_datas;
    bool m_appeared = false;
    std::shared_ptr<WorkCycleData> m_currentData;
    QPointer<WorkCycleReplyToolBar> m_toolBar;
    qint64 m_unreadCount = 0;
    QWidget *m_header = nullptr;
    ImageView *m_cover = nullptr;
    ImageView *m_avatar = nullptr;
    Label *m_name = nullptr;
    Label *m_sign = nullptr;
    NotificationCenter::Token m_outboxToken = 0;
    std::unique_ptr<PelmoRecordChangeFollower> m_memberFollower;
    bool m_ready = false;
};

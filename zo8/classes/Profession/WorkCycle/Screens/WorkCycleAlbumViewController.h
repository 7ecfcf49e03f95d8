#pragma once

// "相册": one member's own work-circle posts, page by page from the server
// (1408 by "oid"), grouped by day under his cover header. A row opens the
// post; on one's own album a long press offers deletion. The menu on the
// right leads to the circle's message history. Only one's own album stores
// its posts: another member's pages would otherwise turn into copies in
// the login member's feed.

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Weibo/Screens/WeiboHeadView.h"

#include <QList>
#include <QPointer>
#include <memory>

class QVRShortcutsPupopViewController;
class WorkCycleData;

class WorkCycleAlbumViewController : public QVRRefreshBaseViewController, public WeiboHeadViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString mid READ mid WRITE setMid)
public:
    static inline const QString kIdentifier = QStringLiteral("WorkCycleAlbumViewController");
    static constexpr qint64 kPageRequest = 1408;
    static constexpr qint64 kCoverRequest = 1416;
    static constexpr qint64 kSetCoverRequest = 1417;
    static constexpr qint64 kUploadCoverRequest = 519;
    static constexpr int kPageSize = 10;

    explicit WorkCycleAlbumViewController(QWidget *parent = nullptr);
    ~WorkCycleAlbumViewController() override;

    QString mid() const { return m_mid; }
    void setMid(const QString &mid) { m_mid = mid; }
    bool isOwnAlbum() const;
    QList<std::shared_ptr<WorkCycleData>> datas() const { return m_datas; }
    WeiboHeadView *photoheadView() const { return m_photoheadView; }
    QVRShortcutsPupopViewController *pupopView() const { return m_pupopView; }

    // Marks the posts that open a new day; `above` is the post shown
    // directly above the first (null on a first page).
    static void markDays(const QList<std::shared_ptr<WorkCycleData>> &posts, const std::shared_ptr<WorkCycleData> &above);

    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    void update() override;
    void clear() override;
    void createAction();
    void openHistory();
    // The delete sheet of a post of one's own album, and its choice.
    void deleteSheet(const std::shared_ptr<WorkCycleData> &post);
    void deletePost(const std::shared_ptr<WorkCycleData> &post);

    void weiboHeadViewToMemberShare(WeiboHeadView *view) override;
    std::optional<int> weiboHeadViewUploadImageTag(WeiboHeadView *) override { return int(kUploadCoverRequest); }
    std::optional<int> weiboHeadViewSetPhotoTag(WeiboHeadView *) override { return int(kSetCoverRequest); }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void willDisplayCell(TableView *tableView, TableViewCell *cell, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;

private:
    void loadCover();

    QString m_mid;
    QList<std::shared_ptr<WorkCycleData>> m_datas;
    QPointer<WeiboHeadView> m_photoheadView;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
};

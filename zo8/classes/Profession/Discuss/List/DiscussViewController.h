#pragma once

// The member's discussions by status: a title drop-down switches between
// "进行中" (2), "已完成" (3) and, when the join-applications list is plugged
// in, "待审核" (5). Rows come from the local table first, then from the
// server (901) page by page, with the discussions still being sent on top.
// The right items create a discussion and toggle the grouping view; a long
// press on a row completes, restarts, deletes or leaves it, or files it
// under a label.
//
// Merges run on a background queue over a snapshot taken here. Rows get a
// serial number when they are read (a local read as it starts, a server page
// as it arrives), and rows older than those already shown are dropped, so a
// local read that began before a server page landed never hides it. A local
// read asked for while a merge is under way waits until it has landed.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <QPointer>
#include <QSet>
#include <functional>
#include <memory>
#include <optional>

class AlertView;
class BarButtonItem;
class CustomSearchBar;
class DiscussApplyListSource;
class DiscussData;
class DiscussGroupViewController;
class QVRNavBarTitleSubViewController;
class QVRTopPupopTableViewController;

class DiscussViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussViewController");
    static constexpr int kStatusInProgress = 2;
    static constexpr int kStatusCompleted = 3;
    static constexpr int kStatusPending = 5;

    using Records = QList<std::shared_ptr<DiscussData>>;
    using PageDone = std::function<void(const std::optional<Records> &records)>;

    explicit DiscussViewController(QWidget *parent = nullptr);
    ~DiscussViewController() override;

    const Records &datas() const { return m_datas; }
    int currentTag() const { return m_tag; }
    QVRTopPupopTableViewController *topPupopView() const { return m_topPupopView; }
    QVRNavBarTitleSubViewController *titleView() const;
    CustomSearchBar *searchBar() const { return m_searchBar; }
    DiscussGroupViewController *subController() const;
    BarButtonItem *groupToggle() const { return m_groupToggle; }
    DiscussApplyListSource *applyViewHandle() const { return m_applyViewHandle.get(); }

    // --- loading
    // Local read of the current status; the block gets the rows read.
    void loadDataFromDb(std::function<void(const Records &)> block);
    // 901: a null cursor refreshes the first page.
    void loadDataFromService(std::optional<qint64> cursor, PageDone complete);
    void loadComplete(const std::optional<Records> &records, bool first);
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void update() override;
    bool shouldUpdateForPushData(qint64 kinds) override;
    void uploadStatusChanged(const Notification &notification) override;

    // --- filters
    void finishSelectItem(int tag);

    // --- row operations
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    void completeAction(const std::shared_ptr<DiscussData> &discussion);
    void restartAction(const std::shared_ptr<DiscussData> &discussion);
    // The delete or leave question for deleteDiscuss.
    AlertView *sureDelete();
    void deleteAction(const std::shared_ptr<DiscussData> &discussion);
    const std::shared_ptr<DiscussData> &deleteDiscuss() const { return m_deleteDiscuss; }
    // The question's title: the manager deletes, anyone else leaves.
    static QString deleteQuestion(const DiscussData &discussion);

    // --- screens opened from here
    void openDiscuss(const std::shared_ptr<DiscussData> &discussion);
    void createNewDiscuss();
    void groupView();
    void showSubController();
    void backAction() override;

    // --- table
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;
    // Rows read their newest stored message again (sent or received while
    // another screen was on top).
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The grouping view appears and disappears with the list.
    QList<ViewController *> childViewControllersForAppearance() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setNavTitileView();
    void useApplyHandle(bool on);
    // The merge of rows numbered `serial`.
    void mergeRows(const std::optional<Records> &records, bool first, quint64 serial);
    void startHeldReads();
    void applyPageLoaded(std::optional<int> count, std::function<void()> finish);
    void loadFirstPages();
    void changeStatus(const std::shared_ptr<DiscussData> &discussion, int status);
    void removeRow(const std::shared_ptr<DiscussData> &discussion);
    void showNoData(bool show);
    void toast(const QString &text);
    QString listCoId() const;
    QString me() const;

    Records m_datas;
    std::shared_ptr<DiscussData> m_deleteDiscuss;
    QPointer<QVRNavBarTitleSubViewController> m_titleView;
    QVRTopPupopTableViewController *m_topPupopView = nullptr;
    std::unique_ptr<DiscussApplyListSource> m_applyViewHandle;
    CustomSearchBar *m_searchBar = nullptr;
    QPointer<DiscussGroupViewController> m_subController;
    BarButtonItem *m_groupToggle = nullptr;
    bool m_subViewShouldShow = false;
    int m_tag = kStatusInProgress;
    // Merge order: the serial of the last rows read and of the last shown.
    quint64 m_mergeSerial = 0;
    quint64 m_shownSerial = 0;
    // Merges not landed yet, and the blocks of the local reads waiting for them.
    int m_mergesRunning = 0;
    QList<std::function<void(const Records &)>> m_heldReads;
    // Discussions taken out of the list since the last server refresh began.
    QSet<QString> m_removed;
};

#pragma once

// The conversation list, root of the first tab: one row per stored
// conversation record of the login member (the shared live records), pinned
// rows first, then newest first, read a page at a time (the next one as the
// list nears its end). Swipes pin, mark read or unread and delete; a tap
// opens the conversation; the search bar above the rows opens the local
// search. Keeps the tab badge: the unread messages of every conversation,
// shown or not, but the message centre.

#include "Core/Screens/BaseTableViewController.h"
#include "foundation/NotificationCenter.h"

#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QStringList>
#include <memory>

class CustomSearchBar;
class CustomSearchDisplayController;
class MainShortcutTool;
class PelmoMsgGroupData;
class PelmoRecordChangeFollower;
class PelmoViewLocalSearchDataSource;

class PelmoViewController : public BaseTableViewController {
    Q_OBJECT
public:
    using Row = std::shared_ptr<PelmoMsgGroupData>;
    static inline const QString kIdentifier = QStringLiteral("PelmoViewController");
    static inline const QString kUpdateNotification = QStringLiteral("PelmoUpdatePelmoMsgGroupNotification");
    static constexpr int kMaxRows = 1000;
    // A page: several screens of rows, so a refresh reads a few keys only.
    static constexpr int kPageRows = 50;
    static constexpr int kRowHeight = 61;

    explicit PelmoViewController(QWidget *parent = nullptr);
    ~PelmoViewController() override;

    QList<Row> datas() const { return m_datas; }

    // Reads the first page again from the store, and the badge's total.
    void setTalkList();
    // Brings the list up to the store. A notification naming a row reads
    // and recounts that row only and moves it to its place; otherwise the
    // keys of the loaded rows' range are read in list order, only the rows
    // not shown yet are read (the shown ones are live records), the new and
    // changed rows and the message centre recounted.
    void refreshTalkList(const Notification &notification = {});
    // Reads and counts the next page; false when there is none.
    bool loadNextPage();
    // Recounts the stale rows and the message centre, re-sorts, redraws: the
    // reads and counts run off the main thread, which takes their result;
    // updates asked for meanwhile make one more pass after it.
    void update() override;
    // Whether such a pass is under way.
    bool refreshing() const { return m_refreshing; }
    bool shouldUpdateForPushData(qint64 kinds) override;
    void addMsgGroupData(const Notification &notification);
    // Marks every row read off the main thread; the busy overlay stays
    // until the counts are back.
    void markAllReaded();
    void stick(const Row &row);
    void deleteTalkData(const Row &row);
    Q_INVOKABLE void jumpToUnread();
    void reloadData();
    // The swipe button at `index` of the row's titles was tapped.
    void didTriggerRightUtilityButton(const IndexPath &indexPath, int index);
    // Whether the background read marking runs.
    bool markingAllRead() const { return m_markingAll; }

    static void sortRows(QList<Row> &rows);
    // The rows of the login member as the list shows them (also the search's
    // source): all with a current company, else all but invitations.
    static QList<Row> readRows(int offset = 0, int count = kMaxRows);
    // The keys of the first `count` of those rows in list order; *read is
    // false when the store could not be read.
    static QStringList readRowKeys(bool *read, int count = kMaxRows);
    // The unread messages of all those rows but the message centre, in one
    // statement on the indexes. Grouped counts of every partner's or
    // discussion's unread messages, when given, stand for that kind's walk.
    static int unreadTotal(const QHash<QString, int> *byPartner = nullptr,
                           const QHash<QString, int> *byDiscussion = nullptr);
    int badgeTotal() const { return m_total; }

    CustomSearchBar *searchBar() const { return m_searchBar; }
    CustomSearchDisplayController *displayViewController() const { return m_displayViewController; }
    PelmoViewLocalSearchDataSource *localSearchDataSource() const { return m_localSearchDataSource.get(); }
    MainShortcutTool *shortCutTool() const { return m_shortCutTool.get(); }

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

private:
    void setTableViewAndSearchBar();
    void resortAndReload();
    // Counts the rows and moves the badge's total by what their counts
    // changed; rows not counted before are taken from a fresh total.
    void countRows(const QList<Row> &rows);
    void loadMoreIfNearEnd();
    // Reads the keys of the loaded range and the rows new to it; recounts
    // the new and changed rows, the message centre and, with `stale`, the
    // rows marked for a recount.
    void refreshLoaded(bool stale);
    // What a refresh of the loaded range read: the keys in list order, their
    // rows (the shown ones reused), the rows to recount.
    struct LoadedRead {
        bool read = false;
        bool readMissing = false;  // rows new to the range were read
        QStringList keys;
        QList<Row> rows;
        QList<Row> changed;
    };
    // Reads on any thread; `counted` and `shownRows` are the list's at the start.
    static LoadedRead readLoaded(int range, const QList<Row> &shownRows, const QHash<QString, QString> &counted,
                                 bool stale);
    // The list takes the rows read, counted already.
    void takeLoaded(const LoadedRead &pass, int range);
    void refreshInBackground();
    // What a row showed when its unread messages were last counted.
    static QString countedState(const PelmoMsgGroupData &row);

    QList<Row> m_datas;
    QHash<QString, QString> m_counted;  // by key: countedState at the last count
    bool m_allLoaded = false;
    int m_total = 0;
    bool m_totalStale = false;
    bool m_loadPending = false;  // messages of rows not loaded may have been read
    std::unique_ptr<MainShortcutTool> m_shortCutTool;
    std::unique_ptr<PelmoRecordChangeFollower> m_memberFollower;
    std::unique_ptr<PelmoViewLocalSearchDataSource> m_localSearchDataSource;
    CustomSearchBar *m_searchBar = nullptr;
    CustomSearchDisplayController *m_displayViewController = nullptr;
    QList<NotificationCenter::Token> m_tokens;
    bool m_markingAll = false;
    bool m_refreshing = false;
    bool m_refreshAgain = false;
    QElapsedTimer m_lastRefresh;  // since the last background pass was shown
};

#pragma once

// The colleague circle's feed: the posts of one company (of one category
// when "type" is set by key), newest first, with a banner row leading to
// the message centre while subclasses count unread circle notices. The
// stored first page shows at once and the server's first page (503)
// replaces it; paging goes back by post id (from the store while offline).
// Rows act through the reply bar (505), praise (522, 523, shown at once and
// rolled back on a refusal), deletions (506, 507), links and places.
// The search button searches the company's posts on the server (503 with
// "keyword", a first page per change of the text); results are never
// stored and open the post's detail.
//
// Subclasses (the main feed with its cover header, the followed and @me
// feeds) replace the hooks: unReadCount, lastMessage, setRightButton and
// the two loads.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Share/Feed/PelmoShareCellDelegate.h"
#include "Profession/Share/WeiboToolBar.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class AtContactTool;
class CustomSearchBar;
class CustomSearchDisplayController;
class WeiboSearchResults;
class PelmoMsgReceivedModel;
class PelmoMsgSenderModel;
class WeiboData;
class WeiboReplyData;
class WeiboTypeData;

class WeiboViewControlle : public QVRRefreshBaseViewController,
                           public WeiboToolBarDelegate,
                           public PelmoShareCellDelegate,
                           public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant type READ typeValue WRITE setTypeValue)
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboViewControlle");
    static constexpr int kStorePage = 5;
    static constexpr int kLargestFirstPage = 80;
    static constexpr int kBannerHeight = 60;

    explicit WeiboViewControlle(QWidget *parent = nullptr);
    ~WeiboViewControlle() override;

    QList<std::shared_ptr<WeiboData>> datas() const { return m_datas; }
    std::shared_ptr<WeiboTypeData> type() const { return m_type; }
    void setType(const std::shared_ptr<WeiboTypeData> &type) { m_type = type; }
    QVariant typeValue() const;
    void setTypeValue(const QVariant &value);
    WeiboToolBar *toolBar() const { return m_toolBar; }
    std::shared_ptr<WeiboData> currentData() const { return m_currentData; }
    // The company shown (the hub's current one unless the opener set one).
    QString company() const;

    // --- hooks
    virtual qint64 unReadCount() { return 0; }
    virtual std::shared_ptr<PelmoMsgReceivedModel> lastMessage();
    // The publish button.
    virtual void setRightButton();
    void publicWeiboAction();
    // The member's posts still in the outbox (waiting, sending, failed).
    QList<std::shared_ptr<WeiboData>> localDatas() const;
    // Brings the list in line with one outbox entry.
    void append(const std::shared_ptr<PelmoMsgSenderModel> &entry);
    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;

    void update() override;
    bool shouldUpdateForPushData(qint64 kinds) override;
    void msgCenterAction();

    // --- search
    // Whether the screen offers the server search (the feeds of one kind
    // of post do not).
    virtual bool searchable() const { return true; }
    void search();
    void searchBarTextDidChange(const QString &text);
    // A page of results for the bar's text; later pages after nextId.
    void loadSearchPage(const QVariant &nextId);
    // Hides the bar, drops the results, lets the feed page again.
    void endSearch();
    CustomSearchBar *searchBar() const { return m_searchBar; }
    CustomSearchDisplayController *displayViewController() const { return m_displayViewController; }
    QList<std::shared_ptr<WeiboData>> searchData() const { return m_searchData; }
    TableView *searchResultsTable() const;
    // Answers received, the dropped ones included.
    quint64 searchAnswers() const { return m_searchAnswers; }
    void openSearchResult(int row);
    // A reply made on a post's detail: the post's row here shows it at once.
    void replyAdded(const QString &msgId, const std::shared_ptr<WeiboReplyData> &reply);
    // Hides the reply bar and every open reply menu.
    void tapAction();

    // --- table
    int numberOfSections(TableView *tableView) override { Q_UNUSED(tableView) return 2; }
    int numberOfRowsInSection(TableView *tableView, int section) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void willDisplayCell(TableView *tableView, TableViewCell *cell, const IndexPath &indexPath) override;

    // --- rows
    void shareCellReplyForShare(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellReplyForReply(PelmoBaseShareTableViewCell *cell, const Reply &reply, const Post &post) override;
    void shareCellDeleteShare(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellDeleteReply(PelmoBaseShareTableViewCell *cell, const Reply &reply, const Post &post) override;
    void shareCellFavour(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellFailedToResend(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellHideTool(PelmoBaseShareTableViewCell *cell) override;
    void shareCellTapEmptyAction(PelmoBaseShareTableViewCell *cell, const Post &post) override;
    void shareCellLookURLAction(PelmoBaseShareTableViewCell *cell, const std::shared_ptr<PelmoURLModel> &link) override;
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    // --- reply bar
    void weiboToolBarAtButtonClickBlock(WeiboToolBar *bar) override;
    void weiboToolBarTextDidChange(WeiboToolBar *bar, const QString &text) override;
    // Keeps the answered post's lower edge above the bar.
    void weiboToolBarWillShow(WeiboToolBar *bar, float height) override;
    // Puts a lifted list back.
    void weiboToolBarWillHide(WeiboToolBar *bar) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void backAction() override;
    void toast(const QString &text);
    // Replaces the list (first page) or appends a page, then shows it.
    void takePage(const QList<std::shared_ptr<WeiboData>> &page, bool firstPage);
    // Keeps the page in the store as the feed copies (first page: in place of them).
    void storePage(const QList<std::shared_ptr<WeiboData>> &page, bool firstPage);
    void _reply(const std::shared_ptr<WeiboData> &post, const std::shared_ptr<WeiboReplyData> &reply);
    void _deleteData(const std::shared_ptr<WeiboData> &post);
    // 506 for a published post; its stored copies go once the server agrees.
    static void deleteOnServer(const QString &coId, const std::shared_ptr<WeiboData> &post,
                               std::function<void()> done);
    QVariantList asRecords(const QList<std::shared_ptr<WeiboData>> &posts) const;

    QList<std::shared_ptr<WeiboData>> m_datas;

private:
    void openBar(const QString &place, const std::shared_ptr<WeiboData> &post,
                 const std::shared_ptr<WeiboReplyData> &reply);

    friend class WeiboSearchResults;
    std::shared_ptr<WeiboTypeData> m_type;
    CustomSearchBar *m_searchBar = nullptr;
    CustomSearchDisplayController *m_displayViewController = nullptr;
    std::unique_ptr<WeiboSearchResults> m_searchResults;
    QList<std::shared_ptr<WeiboData>> m_searchData;
    quint64 m_searchGeneration = 0;  // answers to an earlier text are dropped
    quint64 m_searchAnswers = 0;
    bool m_searchMore = false;
    bool m_searchLoading = false;
    std::shared_ptr<WeiboData> m_currentData;
    std::shared_ptr<AtContactTool> m_atContactTool;
    WeiboToolBar *m_toolBar = nullptr;
    quint64 m_outboxToken = 0;
    int m_lift = 0;  // how far the list is lifted over the bar
};

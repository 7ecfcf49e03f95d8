#pragma once

// One post with praise and replies on its own screen, fetched from the
// server by its feature each time: the post, its praise line and replies,
// and an empty footer. The member answers the post or a reply through the
// reply bar (a draft per post and reply), copies or deletes his own
// replies, opens the post's link or place. The feature sends the requests
// and says how the post is praised (PelmoShareDetailScreen.h binds the
// feature's records and cells).

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Model/PelmoShareDisplayModelProtocol.h"
#include "Profession/Share/WeiboToolBar.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QPointer>
#include <functional>
#include <memory>

class PelmoBaseStorageKeyModel;
class PelmoResponseModel;
class TableView;

class PelmoShareDetailViewController : public BaseViewController,
                                       public PelmoTableViewCellDelegate,
                                       public WeiboToolBarDelegate,
                                       public TableViewDataSource,
                                       public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString msgId READ msgId WRITE setMsgId)
public:
    using Success = std::function<void(const std::shared_ptr<PelmoResponseModel> &answer)>;
    using Failure = std::function<void(const QString &message)>;

    ~PelmoShareDetailViewController() override;

    QString msgId() const { return m_msgId; }
    void setMsgId(const QString &msgId) { m_msgId = msgId; }
    TableView *tableView() const { return m_tableView; }

    virtual void loadDataFromServer() = 0;
    void update() override { loadDataFromServer(); }
    // Answers the post, or an entry of its list.
    void replyAction();
    void replyAction(const PelmoShareReplyPtr &entry);
    // Gone at once; back at its place when the server refuses.
    void deleteReplyAction(const PelmoShareReplyPtr &entry);
    virtual void favourAction() = 0;
    // The sheet of a reply row ("删除" for the author's own, "回复", "复制").
    void replySheet(const PelmoShareReplyPtr &entry);
    void chose(const PelmoShareReplyPtr &entry, const QString &title);

    // "reply", "favour", "lookURL" and "placeClickAction" of the head row.
    void tableViewCell(TableViewCell *cell, const QString &operation, const QVariant &object) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    struct Setting {
        QString title;
        // The post's id in the reply request ("msgId" or "msId").
        QString postKey;
        // "回复" on the praise line answers the post ("评论:") rather than
        // the line itself ("回复:").
        bool praiseLineAnswersPost;
    };
    enum class Request { Reply, DeleteReply };

    PelmoShareDetailViewController(Setting setting, QWidget *parent);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    WeiboToolBar *replyBar() const { return m_toolBar; }
    PelmoShareReplyPtr answeredEntry() const { return m_replyData; }
    void toast(const QString &text);
    // The head row's operations the shared ones above do not name.
    virtual void otherOperation(const QString &operation, const QVariant &object);

    // The feature's part.
    virtual WeiboToolBar *newReplyBar() = 0;
    virtual void sendRequest(Request request, const QVariantMap &fields, QWidget *overlay, Success success,
                             Failure failure) = 0;
    virtual std::shared_ptr<PelmoBaseStorageKeyModel> draftKey(const QString &replyId) const = 0;

    // The feature's records and cells (PelmoShareDetailScreen).
    virtual PelmoShareDisplayPtr shownPost() const = 0;
    virtual QString postId() const = 0;
    virtual QString replyIdOf(const PelmoShareReplyPtr &entry) const = 0;
    virtual void registerRows(TableView *table) = 0;
    virtual TableViewCell *headRow(TableView *table) = 0;
    virtual TableViewCell *entryRow(TableView *table, const PelmoShareReplyPtr &entry) = 0;
    virtual float headHeight() const = 0;
    virtual float entryHeight(const PelmoShareReplyPtr &entry) const = 0;
    virtual void removeEntry(const PelmoShareReplyPtr &entry) = 0;
    // What runs when the server answers, kept apart from the screen (which
    // may be gone by then): the sent reply joins the post and the post is
    // stored; the post is stored; the entry goes back to its place.
    virtual Success keepSentReply() const = 0;
    virtual std::function<void()> storePost() const = 0;
    virtual std::function<void()> restoreEntry(int index, const PelmoShareReplyPtr &entry) const = 0;

private:
    void sendReply(const QString &replyId, const QString &content);

    Setting m_setting;
    TableView *m_tableView = nullptr;
    QString m_msgId;
    PelmoShareReplyPtr m_replyData;
    QPointer<WeiboToolBar> m_toolBar;
};

#pragma once

// One colleague-circle post on its own screen, fetched from the server
// each time it opens (504 by "msgId") and kept in memory only: the post,
// its praise line and replies, and a footer row. The member praises or
// withdraws (shown at once, undone on a refusal), comments on the post or
// answers a reply through the reply bar (a draft per post and reply),
// copies replies and deletes his own, opens the post's place or link.
// Every request carries the screen's company: the opener's, else the
// post's once it has come.

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Share/WeiboToolBar.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QPointer>
#include <memory>

class AtContactTool;
class Label;
class ServiceParam;
class TableView;
class WeiboData;
class WeiboReplyData;

class WeiboDetailViewController : public BaseViewController,
                                  public PelmoTableViewCellDelegate,
                                  public WeiboToolBarDelegate,
                                  public TableViewDataSource,
                                  public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QString msgId READ msgId WRITE setMsgId)
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboDetailViewController");
    static constexpr qint64 kRefreshBit = 2;
    static constexpr int kLongestReply = 2000;

    explicit WeiboDetailViewController(QWidget *parent = nullptr);
    ~WeiboDetailViewController() override;

    QString msgId() const { return m_msgId; }
    void setMsgId(const QString &msgId) { m_msgId = msgId; }
    std::shared_ptr<WeiboData> weibo() const { return m_weibo; }
    std::shared_ptr<WeiboReplyData> replyData() const { return m_replyData; }
    WeiboToolBar *toolBar() const { return m_toolBar; }
    TableView *tableView() const { return m_tableView; }
    Label *emptyView() const { return m_emptyView; }
    QString company() const;
    // The entries under the head: the praise line first, then the replies.
    QList<std::shared_ptr<WeiboReplyData>> entries() const;

    void loadDataFromServer();
    // A circle change reloads the post.
    void update() override { loadDataFromServer(); }
    bool shouldUpdateForPushData(qint64 kinds) override { return (kinds & kRefreshBit) != 0; }

    void replyAction();
    void replyAction(const std::shared_ptr<WeiboReplyData> &entry);
    void favourAction();
    void deleteReplyAction(const std::shared_ptr<WeiboReplyData> &entry);
    // The sheet of an entry: "删除" for the author's own, "回复", "复制".
    void replySheet(const std::shared_ptr<WeiboReplyData> &entry);
    void chose(const std::shared_ptr<WeiboReplyData> &entry, const QString &title);
    // Sends the bar's text as a comment (no reply id) or an answer.
    void _reply(const QString &replyId);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    void weiboToolBarAtButtonClickBlock(WeiboToolBar *bar) override;
    void weiboToolBarTextDidChange(WeiboToolBar *bar, const QString &text) override;
    void weiboToolBarWillShow(WeiboToolBar *bar, float height) override;
    void weiboToolBarWillHide(WeiboToolBar *bar) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    // A drag puts the bar and the open panel away (not the screen's own scrolling).
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void backAction() override;

private:
    std::shared_ptr<ServiceParam> param(qint64 itype) const;
    void toast(const QString &text);
    void openBar(const QString &place, const std::shared_ptr<WeiboReplyData> &entry);

    TableView *m_tableView = nullptr;
    Label *m_emptyView = nullptr;
    QPointer<QWidget> m_errorView;
    QString m_msgId;
    std::shared_ptr<WeiboData> m_weibo;
    std::shared_ptr<WeiboReplyData> m_replyData;
    std::shared_ptr<AtContactTool> m_atContactTool;
    QPointer<WeiboToolBar> m_toolBar;
    int m_lift = 0;
    bool m_placing = false;
};

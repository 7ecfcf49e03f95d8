#pragma once

// The send-to screen ("选择"): the user chooses where an item goes, a
// colleague (one-to-one chat), a discussion, or the file system's folders.
// The item is a chat or discussion message or a file record ("sendTalkData"),
// a web link ("sendURLModel") or a file handed to the program
// ("sendFilePath", only from the inbox folder). "controller" is the opening
// screen: when it is the conversation chosen, it sends.
//
// The picker sends nothing itself: it hands the item to the target's chat
// screen (rebuilt by ForwardTool after a confirmation), to the link card
// over that screen, or to the file system in its relay mode.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <memory>

class ChatBaseViewController;
class NavigationController;
class PelmoMsgGroupData;
class PelmoURLModel;
class QVRJsonModel;
class SearchBar;

class ExteriorShareRootViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant sendTalkData READ sendTalkDataValue WRITE setSendTalkDataValue)
    Q_PROPERTY(QVariant sendURLModel READ sendURLModelValue WRITE setSendURLModelValue)
    Q_PROPERTY(QString sendFilePath MEMBER sendFilePath)
    Q_PROPERTY(QObject *controller READ controllerObject WRITE setControllerObject)
public:
    static inline const QString kIdentifier = QStringLiteral("ExteriorShareRootViewController");
    static inline const QString kTitle = QStringLiteral("选择");
    static inline const QString kRecentHeader = QStringLiteral("最近的聊天");
    static inline const QString kSentText = QStringLiteral("已发送");
    static inline const QString kCellContact = QStringLiteral("cellContact");
    static inline const QString kCellSelectDiscuss = QStringLiteral("cellSelectDiscuss");
    static inline const QString kCellMyFile = QStringLiteral("cellMyFile");
    static inline const QString kCellEnterpriseFile = QStringLiteral("cellEnterpriseFile");
    static constexpr int kRecentLimit = 100;
    using Item = std::shared_ptr<QVRJsonModel>;
    using Row = std::shared_ptr<PelmoMsgGroupData>;

    explicit ExteriorShareRootViewController(QWidget *parent = nullptr);
    ~ExteriorShareRootViewController() override;

    static void registerScreens();

    // The action rows on top, by cell identifier, for an item and the role
    // of the member in the current company (1 member .. 4 company admin).
    static QStringList actionRows(const Item &item, bool hasLink, const QString &filePath, qint64 role);

    Item sendTalkData;
    std::shared_ptr<PelmoURLModel> sendURLModel;
    QString sendFilePath;
    QPointer<QObject> controller;

    QList<Row> datas;
    QList<Row> searchDatas;
    bool Sent = false;
    QStringList actions() const { return m_actions; }
    SearchBar *searchBar() const { return m_searchBar; }
    bool searching() const { return !m_searchText.isEmpty(); }

    void searchBarTextDidChange(const QString &text);
    void friendContactsSelect();
    void jumpToTalkViewController(const QString &mid, NavigationController *nav);
    void jumpToDiscussProgressViewController(const Row &record);
    void jumpToDiscussViewController();
    void jumpToFileSystemViewController(const QString &ownType);
    void backAction() override;
    // The recent rows follow stored messages and conversations as the
    // conversation list does, the search typed on the screen kept.
    bool shouldUpdateForPushData(qint64 kinds) override;
    void update() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVariant sendTalkDataValue() const;
    void setSendTalkDataValue(const QVariant &value);
    QVariant sendURLModelValue() const;
    void setSendURLModelValue(const QVariant &value);
    QObject *controllerObject() const { return controller; }
    void setControllerObject(QObject *object) { controller = object; }

    void loadRecent();
    // The search's rows out of the recent ones, for the text typed.
    void filterSearch();
    // The item's send through a conversation screen, after "确定".
    void sendThrough(ChatBaseViewController *screen, bool discuss);
    void showLinkCard(ChatBaseViewController *screen);
    void markSentAndLeave();
    // The back callback of a link road's screen: sent, then leave.
    Callback sentCallback();
    // "取消" / "确定" before a send through `screen`; "取消" goes back one
    // screen on `nav`.
    void confirmSend(const QString &title, ChatBaseViewController *screen, bool created, bool discuss,
                     NavigationController *nav);
    QString safeFilePath() const;

    QStringList m_actions;
    QString m_searchText;
    QList<quint64> m_rowTokens;
    SearchBar *m_searchBar = nullptr;
};

#pragma once

// A colleague's profile in one company ("ContactInfoViewController"):
// header (avatar, name, member number, sex, role badge), one row per detail
// with a value, the friend row when he is also a friend, and the actions
// (message, befriend, call or text, labels, colleague circle, detailed
// information). Administrators of the company also get the menu that
// changes his role (383) or removes him (382).

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Model/Contact/FriendLabelData.h"

#include <QList>
#include <QPair>
#include <QPointer>
#include <QVariantList>
#include <memory>

class Button;
class ContactEmployeeData;
class ImageView;
class Label;
class PelmoRecordChangeFollower;
class QVRHttpRequest;
class QVRShortcutsPupopViewController;

class ContactInfoViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString friendMid READ friendMid WRITE setFriendMid)
public:
    static inline const QString kIdentifier = QStringLiteral("ContactInfoViewController");
    static constexpr int kDetailRequest = 831;
    static constexpr int kLabelsRequest = 1260;
    static constexpr int kRemoveRequest = 382;
    static constexpr int kRoleRequest = 383;
    static constexpr int kMobileTag = 301;
    static constexpr int kShortCodeTag = 302;

    explicit ContactInfoViewController(QWidget *parent = nullptr);
    ~ContactInfoViewController() override;

    QString friendMid() const { return m_friendMid; }
    void setFriendMid(const QString &mid) { m_friendMid = mid; }
    std::shared_ptr<ContactEmployeeData> data() const { return m_data; }
    // Null unless at least one label.
    FriendLabelList labels() const { return m_labels.isEmpty() ? FriendLabelList() : m_labels; }
    // The rows of section 0 (one-entry maps), and whether the friend row shows.
    QVariantList profileRows() const { return m_rows; }
    bool showsFriendRow() const { return m_isFriend; }
    bool hasMenuButton() const { return m_menuButton; }
    QVRShortcutsPupopViewController *pupopView() const;
    Button *sendButton() const;
    Button *addFriendButton() const;

    // The administrator menu's entries for the viewer's role R and the
    // colleague's role T: title and new role (0: removal).
    static QList<QPair<QString, int>> menuEntries(int viewerRole, int colleagueRole);
    // The "status" of request 383 for a new role; empty for another role.
    static QString roleStatus(int newRole);

    void sendMessage();
    void btnAddFriendAction();
    void tapAction();
    void callBackAction(int tag);
    void lookImageAction();
    // Refreshes the header from the record and reloads the table.
    void update() override;
    void btDetailViewClick();
    void setupPupopView();
    void manageRole(int role);
    // The removal alert; "确定" sends request 382.
    void askRemoval();
    void removeColleague();
    // The label screen's choice: shown at once, then request 1260.
    void applyLabels(const FriendLabelList &chosen);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The ··· button, shown only while its menu has an entry.
    void showMenuButton();
    void buildHeader();
    // The name, the sex and the role tag on the header's first line, for the
    // header's width (the tag on a line of its own when the name would not
    // show whole beside it), and the lines below after them.
    void placeFirstLine();
    // Where the header's number line and buttons sit, and its height, with
    // the tag on the first line.
    int m_numberTop = 0;
    int m_buttonsTop = 0;
    int m_headerHeight = 0;
    // The send-message and add-friend buttons share the header's width.
    void placeButtons();
    static constexpr int kButtonMargin = 15;
    void loadDetail();
    void setData(const std::shared_ptr<ContactEmployeeData> &record);
    QString rowKey(int row) const;
    QString departmentPath() const;
    QString screenCoId() const;
    void notifyOpener();

    QString m_friendMid;
    std::shared_ptr<ContactEmployeeData> m_data;
    FriendLabelList m_labels;
    QVariantList m_rows;
    bool m_isFriend = false;
    // A new friend state or profile of the member, whoever made it.
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
    void readFriendState();
    bool m_menuButton = false;
    // The viewer may manage colleagues here (a joined administrator).
    bool m_menuAllowed = false;
    bool m_fromTalk = false;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
    QPointer<Label> m_mName;
    QPointer<Label> m_mNo;
    QPointer<Label> m_sex;
    QPointer<ImageView> m_mLogo;
    QPointer<Label> m_roleId;
    QPointer<Button> m_button;
    QPointer<Button> m_btnAddFriend;
    QPointer<Button> m_detailButton;
    // Requests other than 831 (the screen's own), kept so they run to the end.
    std::shared_ptr<QVRHttpRequest> m_labelRequest;
    std::shared_ptr<QVRHttpRequest> m_adminRequest;
};

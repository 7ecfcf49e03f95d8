#pragma once

// A person's profile by member id ("详细资料"): a friend, a blacklisted
// friend, a stranger (or deleted friend) or the member himself. The stored
// friend record shows at once; request 1253 completes it (the stored
// relation state stays). By state the screen offers the chat, a friend
// request, and a menu with the remark and labels editor, the blacklist and
// deletion (1261). A person who is also an active colleague in one of the
// member's companies gets a row to his colleague data. The shown relation
// follows the stored one (a request accepted, a friendship ended elsewhere).

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Model/Contact/FriendLabelData.h"

#include <QList>
#include "Network/QVRHttpRequest.h"
#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QPointer>
#include <memory>

class Button;
class CoInfoData;
class PelmoRecordChangeFollower;
class CompanyContactData;
class FriendContactData;
class ImageView;
class Label;
class QVRShortcutsPupopViewController;
class TableViewCell;

class FriendDetailInfoViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString friendMid READ friendMid WRITE setFriendMid)
public:
    static inline const QString kIdentifier = QStringLiteral("FriendDetailInfoViewController");
    static constexpr int kThumbnail = 4;
    static constexpr int kLarge = 1;
    static constexpr int kRemarkedNameTop = 0;
    static constexpr int kRemarkedNumberBottom = -19;
    static constexpr int kPlainNameTop = 8;
    static constexpr int kPlainNumberBottom = -8;
    // The name's and the lines' below it designed sizes.
    static constexpr int kNamePoints = 17;
    static constexpr int kSubPoints = 13;

    explicit FriendDetailInfoViewController(QWidget *parent = nullptr);
    ~FriendDetailInfoViewController() override;

    QString friendMid() const { return m_friendMid; }
    void setFriendMid(const QString &mid) { m_friendMid = mid; }
    std::shared_ptr<FriendContactData> friendData() const { return m_friendData; }
    QList<std::shared_ptr<CoInfoData>> coInfos() const { return m_coInfos; }
    QList<std::shared_ptr<CompanyContactData>> coIdNumber() const { return m_coIdNumber; }
    QVRShortcutsPupopViewController *pupopView() const { return m_pupopView; }

    // Outlets.
    ImageView *mlogo() const { return m_mlogo; }
    Label *sex() const { return m_sex; }
    Label *name() const { return m_name; }
    Label *nickname() const { return m_nickname; }
    Label *pelmo() const { return m_pelmo; }
    Label *label() const { return m_label; }
    Label *phone() const { return m_phone; }
    Label *mail() const { return m_mail; }
    Label *place() const { return m_place; }
    Label *sign() const { return m_sign; }
    Button *btnCall() const { return m_btnCall; }
    Button *btnSendMsg() const { return m_btnSendMsg; }
    Button *btnAddFriend() const { return m_btnAddFriend; }
    Button *btnCycleAuthority() const { return m_btnCycleAuthority; }
    int nameWidth() const { return m_nameWidth; }
    int nameTopConstraint() const { return m_nameTop; }
    int pelmoNoBottomConstraint() const { return m_numberBottom; }
    bool hasMenuButton() const { return m_menuButton; }

    bool isSelf() const;
    // The relation state shown: 0 without a record.
    quint64 status() const;
    bool showLabel() const;
    void reloadRows();
    // The labels' titles as the profile shows them: empty titles left out.
    static QString labelsText(const FriendLabelList &labels);
    // The width of the name in the font it is drawn in (17 at the member's
    // text size), rounded up, plus 5; 196 on a 320-wide screen above 141.
    static int nameWidthFor(const QString &text, int screenWidth);
    // The header's lines: 24 and 20 points at the standard size, higher by
    // what their texts grow at the chosen size.
    static int nameLineHeight();
    static int subLineHeight();
    static int headerHeightFor(int lastLineBottom);

    void update() override;
    void btnEditAction();
    void enterBlackList();
    void outBlackList();
    void deleteFriend();
    void btnSendMsgAction();
    void btnAddFriendAction();
    void callAction();
    void openRemarkEditor();
    // The label picker's choice: shown at once, then request 1260.
    void applyLabels(const FriendLabelList &chosen);
    void backAction() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildHeader();
    // The caption column of the rows and the widths the screen lays out
    // across: its own once placed in its window.
    static int captionWidth();
    int layoutWidth() const;
    int lineWidth() const;
    int valueWidth() const;
    // The signature's row: the last of the first section.
    IndexPath signRow() const;
    // The name's width for its text (the sex after it), and the footer's keys.
    void placeName();
    void placeFooter();
    void loadProfile();
    void loadCompanies();
    // The relation as stored now (a request accepted or ended elsewhere).
    void followStoredRelation();
    void changeRelation(quint64 status);
    void relationChanged(quint64 status);
    void lookImageAction();
    TableViewCell *detailCell(const QString &identifier, const QString &caption, Label *value);

    QString m_friendMid;
    std::shared_ptr<FriendContactData> m_friendData;
    QList<std::shared_ptr<CoInfoData>> m_coInfos;
    QList<std::shared_ptr<CompanyContactData>> m_coIdNumber;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
    ImageView *m_mlogo = nullptr;
    Label *m_sex = nullptr;
    Label *m_name = nullptr;
    Label *m_nickname = nullptr;
    Label *m_pelmo = nullptr;
    Label *m_label = nullptr;
    Label *m_phone = nullptr;
    Label *m_mail = nullptr;
    Label *m_place = nullptr;
    Label *m_sign = nullptr;
    Button *m_btnCall = nullptr;
    Button *m_btnSendMsg = nullptr;
    Button *m_btnAddFriend = nullptr;
    Button *m_btnCycleAuthority = nullptr;
    Button *m_logoTap = nullptr;
    int m_nameWidth = 0;
    int m_laidOutWidth = 0;
    int m_nameTop = kPlainNameTop;
    int m_numberBottom = kPlainNumberBottom;
    bool m_menuButton = false;
    // Whether the rows laid out begin with the label row.
    bool m_labelRow = false;
    QVRHttpRequestPtr m_profileRequest;
    QVRHttpRequestPtr m_companyRequest;
    QVRHttpRequestPtr m_relationRequest;
    QVRHttpRequestPtr m_labelRequest;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
};

#pragma once

// One approval for anyone it names: the server's current state (1815),
// then its replies (1816), the record kept in the local table. A header
// with the status stamp (and amounts for expenses), a table whose sections
// follow the kind of approval, the one bottom bar that fits the viewer
// (withdraw for the applicant in progress, agree/reject for the approver
// whose turn it is), the reply bar and a menu by role and state.
//
// Opened by identifier with "data" (a record) or "aId", and optionally
// "dealCallBack" (std::function<void()>), run after a decision or a
// withdrawal. Reloads on a pull and when the form or the approver editor
// calls update().

#include "ApprovalDetailCells.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/Share/WeiboToolBar.h"
#include "component/control/CustomAlertDelegate.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class ActionSheet;
class ApprovalData;
class ApprovalDetailedData;
class ApprovalReplyData;
class AtContactTool;
class Button;
class ContactData;
class CustomAlertViewController;
class ImageView;
class Label;
class PelmoRecordChangeFollower;

class ApprovalDetialViewController : public QVRRefreshBaseViewController,
                                     public CustomAlertDelegate,
                                     public PelmoTableViewCellDelegate,
                                     public ApprovalShareCellDelegate,
                                     public WeiboToolBarDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalDetialViewController");
    static constexpr int kBarHeight = 44;
    static constexpr int kHeaderHeight = 100;
    static constexpr int kMaxReply = 1000;

    explicit ApprovalDetialViewController(QWidget *parent = nullptr);
    ~ApprovalDetialViewController() override;

    std::shared_ptr<ApprovalData> data() const { return m_data; }
    void setData(const std::shared_ptr<ApprovalData> &data) { m_data = data; }
    QString aId() const { return m_aId; }
    void setAId(const QString &aId) { m_aId = aId; }
    void setDealCallBack(std::function<void()> callback) { m_dealCallBack = std::move(callback); }

    qint64 mType() const { return m_mType; }
    bool canShake() const { return m_canShake; }
    bool hadDeal() const { return m_hadDeal; }
    bool loadComplete() const { return m_loadComplete; }
    QVariantList manDatas() const { return m_manDatas; }
    QStringList zhihuirenArray() const { return m_zhihuirenArray; }
    WeiboToolBar *toolBar() const { return m_toolBar; }
    AtContactTool *atContactTool() const { return m_atContactTool.get(); }
    QWidget *viewChehui() const { return m_viewChehui; }
    QWidget *viewDeal() const { return m_viewDeal; }
    ImageView *statusImage() const { return m_statusImage; }
    ImageView *moneyBackImage() const { return m_moneyBackImage; }
    Label *moneyLab() const { return m_moneyLab; }
    Label *rMony() const { return m_rMony; }
    Label *rMontLab() const { return m_rMontLab; }
    Label *money() const { return m_money; }
    int cheHuiHeight() const { return m_cheHuiHeight; }
    int dealHeight() const { return m_dealHeight; }

    // The menu's entries for a record (0s without one).
    static QStringList menuEntries(qint64 mType, qint64 aStatus, qint64 aType);
    // The people the reply may mention, in order (not de-duplicated): the
    // applicant unless the viewer is, the approvers, the notified people,
    // never the viewer.
    QStringList mentionMids() const;
    QList<std::shared_ptr<ContactData>> mentionSource() const;

    void loadDetail();
    void update() override;
    void hideBottomBar();
    void presentViewChehui();
    void presentViewDeal();
    void print();

    // Decisions and replies.
    void agreeClick();
    void disagreeClick();
    void chehuiBtnClick();
    void AlertViewConfirmWithMsssage(CustomAlertViewController *controller, const QString &text) override;
    void AlertViewcancelSend(CustomAlertViewController *controller) override;
    void shareCellReplyForShare(QWidget *cell, const std::shared_ptr<ApprovalData> &approval) override;
    void shareCellReplyForReply(QWidget *cell, const std::shared_ptr<ApprovalReplyData> &reply,
                                const std::shared_ptr<ApprovalData> &approval) override;
    void shareCellDeleteReply(QWidget *cell, const std::shared_ptr<ApprovalReplyData> &reply,
                              const std::shared_ptr<ApprovalData> &approval) override;
    void shareCellHideTool(QWidget *cell) override;
    void _reply(const std::shared_ptr<ApprovalData> &approval, const std::shared_ptr<ApprovalReplyData> &reply,
                const QString &content);
    void weiboToolBarAtButtonClickBlock(WeiboToolBar *bar) override;
    void weiboToolBarTextDidChange(WeiboToolBar *bar, const QString &text) override;
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    // The open comment dialogs.
    CustomAlertViewController *alertAgree() const { return m_alertAgree; }
    CustomAlertViewController *alertDisAgree() const { return m_alertDisAgree; }

    // Table.
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void scrollViewDidScroll(TableView *tableView) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    enum class Row { None, Title, Reason, Content, Expense, Hours, Files, Summary, Approver, RecordDate, Record, Company };
    Row rowKind(int section) const;
    double rowHeight(Row kind, int row) const;
    void loaded(const std::shared_ptr<ApprovalData> &record);
    void showTitle();
    void loadReplies();
    void sendDecision(qint64 status, const QString &content);
    void openReplyBar(const QString &place, const std::shared_ptr<ApprovalData> &approval,
                      const std::shared_ptr<ApprovalReplyData> &reply);
    void toast(QWidget *where, const QString &text);
    void layoutBars();
    QString shownAId() const;
    QString screenCoId() const;

    std::shared_ptr<ApprovalData> m_data;
    QString m_aId;
    std::function<void()> m_dealCallBack;
    qint64 m_mType = 0;
    bool m_canShake = false;
    bool m_hadDeal = false;
    bool m_loadComplete = false;
    // The error page of a refused read, taken away by a read that succeeds.
    QPointer<QWidget> m_errorPage;
    // A read (1815 or 1816) failed: read again once the server answers anew.
    bool m_readFailed = false;
    quint64 m_regainedToken = 0;
    QVariantList m_manDatas;
    QStringList m_zhihuirenArray;
    QList<std::shared_ptr<ApprovalDetailedData>> m_detaliListArr;
    QVariantList m_attendanceList;
    WeiboToolBar *m_toolBar = nullptr;
    std::shared_ptr<AtContactTool> m_atContactTool;
    QPointer<CustomAlertViewController> m_alertAgree;
    QPointer<CustomAlertViewController> m_alertDisAgree;

    QWidget *m_headView2;
    ImageView *m_moneyBackImage;
    ImageView *m_statusImage;
    Label *m_money;
    Label *m_moneyLab;
    Label *m_rMontLab;
    Label *m_rMony;
    QWidget *m_viewChehui;
    QWidget *m_viewDeal;
    int m_cheHuiHeight = 0;
    int m_dealHeight = kBarHeight;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
    std::unique_ptr<PelmoRecordChangeFollower> m_memberFollower;
};

// The print screen the menu opens: its title and back button only.
class ApprovalPrintViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalPrintViewController");
    explicit ApprovalPrintViewController(QWidget *parent = nullptr);

protected:
    void viewDidLoad() override;
};

#pragma once

// The group chat of one discussion: its messages as bubbles, older pages
// from the store and, once the store has no more, from the server, merged
// into one list ordered by local id then server id; new, withdrawn and
// read-notice changes while it is open; the title with the mute mark; the
// input bar with @-mentions of the members, sending, withdraw and delete.
//
// Opened by "DiscussProgressViewController" with "tkData" (the discussion)
// or "dId", and "coId"; optionally backActionCallback and
// viewDidAppearCallback.

#include "Profession/Chat/Screens/ChatBaseViewController.h"

#include "foundation/NotificationCenter.h"

#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

class AtContactTool;
class DiscussData;
class DiscussProgressData;
class PelmoRecordChangeFollower;
class QVRNavBarTitleRemindViewController;

class DiscussProgressViewController : public ChatBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant tkData READ tkDataValue WRITE setTkDataValue)
    Q_PROPERTY(QString dId READ dId WRITE setDId)
    Q_PROPERTY(QString coId READ screenCoId WRITE setScreenCoId)
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussProgressViewController");
    static constexpr int kPageSize = 10;
    static constexpr int kReadDelayMs = 1000;
    static constexpr int kDetailCode = 902;

    using Progress = std::shared_ptr<DiscussProgressData>;
    using Page = std::function<void(const QList<Progress> &rows)>;
    using ServerPage = std::function<void(bool ok, const QList<Progress> &rows)>;

    explicit DiscussProgressViewController(QWidget *parent = nullptr);
    ~DiscussProgressViewController() override;

    std::shared_ptr<DiscussData> tkData;
    bool dbFinish = false;
    bool hasDidAppear = false;
    QString lastText;
    qint64 lastInputLength = 0;

    QVariant tkDataValue() const;
    void setTkDataValue(const QVariant &value);
    // The given id, else the discussion's.
    QString dId() const;
    void setDId(const QString &value) { m_dId = value; }
    QString screenCoId() const;
    void setScreenCoId(const QString &value);
    AtContactTool *atContactTool() const { return m_atContactTool; }
    QVRNavBarTitleRemindViewController *remidTitle() const { return m_remidTitle; }

    // ---- loading ----
    void loadDiscussDetail();
    void loadHistoryDatas();
    void loadHistoryDiscuss(Page complete, const QVariant &preId, int count);
    bool loadHistoryFromServer(int size, const QVariant &preId, ServerPage complete);
    // Merges a page into the list as it stands when the page is applied.
    void loadComplete(const QList<Progress> &rows);
    void setTitleLabelText(const std::shared_ptr<DiscussData> &discussion);
    void setupBackground() override;
    std::shared_ptr<PelmoBaseStorageKeyModel> storageKey() const override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void backAction() override;
    void lookRemoteHistoryRecords();
    void btDetailViewClick();

    // ---- notifications (public for tests' posts) ----
    void receiveProgressMsg(const QVariant &object);
    void receiveChehuiProgressMsg(const QVariant &object);
    void updateRead();

    // ---- sending and actions ----
    PelmoIMModule *currentIMModule() const override;
    Message newTalkDataFotType(int contentType) const override;
    bool sendTextAction(const QString &text) override;
    void packagePlace(const std::shared_ptr<PelmoAddressModel> &place, const Message &message) override;
    void packageURL(const PelmoURLModelPtr &link, const Message &message) override;
    bool couldDeleteForData(const Message &message) const override;
    void toolBarTextChange(FaceToolBar *bar, const QString &text) override;
    void talkTableCellDeleteAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellChehuiAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellSendRetry(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellCreateTaskFor(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellLongPressMlogo(KDTalkTableViewCell *cell, const Message &message) override;
    void _deleteProgress(const Progress &message);

    // ---- red envelopes ----
    void toolbarSendEnvelope(FaceToolBar *bar) override;
    void talkTableCellOpenRedevnAction(KDTalkTableViewCell *cell, const QString &packetId, const QString &sender,
                                       const QString &envelope) override;
    // The platform's opened report: the server hears of another member's
    // envelope, and the opened line is added.
    void envelopeOpened(bool finished);
    // Members of the discussion; 10 when the list cannot be read.
    int groupSize() const;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    unsigned toolBarFrom() const override { return 1; }
    QVariant discussDataForTools() const override;

private:
    bool sameDiscussion(const QString &other) const;
    void stopObserving();
    void scheduleReadMarking(int delayMs = kReadDelayMs);
    void sendBuiltMessage(const Message &message);
    void withdrawOrDelete(const Message &message);

    QString m_dId;
    AtContactTool *m_atContactTool = nullptr;
    QVRNavBarTitleRemindViewController *m_remidTitle = nullptr;
    QList<NotificationCenter::Token> m_tokens;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
};

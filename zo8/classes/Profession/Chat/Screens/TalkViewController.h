#pragma once

// The one-to-one chat with a friend or colleague (input "mid"): pages the
// stored conversation ten messages at a time, shows the partner's name with
// the mute mark, follows new messages, read receipts and withdrawals while
// it is on the stack, and marks the conversation read.

#include "ChatBaseViewController.h"

#include "foundation/NotificationCenter.h"

#include <QPointer>

class QVRNavBarTitleRemindViewController;
class TalkData;

class TalkViewController : public ChatBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString mid MEMBER mid)
public:
    static inline const QString kIdentifier = QStringLiteral("TalkViewController");
    static constexpr int kRemindCode = 608;
    // Received messages are marked read this long after they arrive.
    static constexpr int kReadDelayMs = 1000;

    explicit TalkViewController(QWidget *parent = nullptr);
    ~TalkViewController() override;

    QString mid;
    // The screen of this conversation's mute state and name.
    QVRNavBarTitleRemindViewController *remidTitle() const { return m_remidTitle; }
    QString fName() const { return m_fName; }

    void loadHistoryTalk();
    void loadDatasFromDB(std::function<void(const QList<std::shared_ptr<TalkData>> &page)> complete = {});
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void setupBackground() override;
    void backAction() override;

    // Message actions and envelopes (TalkViewControllerActions.cpp).
    void talkTableCellDeleteAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellChehuiAction(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellSendRetry(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellCreateTaskFor(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellLongPressMlogo(KDTalkTableViewCell *cell, const Message &message) override;
    void talkTableCellOpenRedevnAction(KDTalkTableViewCell *cell, const QString &packetId, const QString &sender,
                                       const QString &envelope) override;
    void toolbarSendEnvelope(FaceToolBar *bar) override;
    void lookRemoteHistoryRecords();

    // The input base's hooks: the chat module, messages to the partner, the
    // partner's draft key, places and links as JSON content.
    PelmoIMModule *currentIMModule() const override;
    Message newTalkDataFotType(int contentType) const override;
    std::shared_ptr<PelmoBaseStorageKeyModel> storageKey() const override;
    void packagePlace(const std::shared_ptr<PelmoAddressModel> &place, const Message &message) override;
    void packageURL(const PelmoURLModelPtr &link, const Message &message) override;

    // Notification handlers (public for the tests' fake posts).
    void getTalkData(const QVariant &object);
    void receiveTalkReachMsg(const QVariant &object);
    void receiveChehuiProgressMsg(const QVariant &object);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void membersRenamed() override;

private:
    void readPartnerName();
    void setTitleView();
    void showTitle(bool remind);
    void addDetailButton();
    void detailAction();
    void stopObserving();
    void scheduleReadMarking();
    // What waited for the chat before it showed: read, and each message
    // reported to the partner.
    void readWhatWaits() const;

    QVRNavBarTitleRemindViewController *m_remidTitle = nullptr;
    QString m_fName;
    QList<NotificationCenter::Token> m_tokens;
};

#pragma once

// The incoming-message engine. Whenever something says messages may be
// waiting, it pulls them (request 371); each answer is one batch, handled
// on the serial receive queue:
//   1. messages without a send number are dropped; those stored before are
//      set aside (one bound query per batch);
//   2. the new ones are ordered by send number (as 64-bit numbers), grouped
//      by type, and each group is offered to the handlers in registration
//      order (groupHandle first, else message by message);
//   3. what was taken, and what nobody took (parked), is written in one
//      transaction (a group handler may write its group's rows in its own
//      transaction instead, beside its records); local notifications and
//      at most one sound follow;
//      the stored unread counts of the batch's chat and discussion rows
//      follow in one more write;
//   4. the refresh notification is posted on the main thread and waited
//      for, then request 372 acknowledges the messages whose rows are
//      committed (or were stored before), then the badges are updated.
// A message whose row did not commit is left unacknowledged and comes again.
// One pull runs at a time, from its request until its acknowledgement has
// been answered: a wake-up meanwhile only asks for one more pull after it,
// so the page in hand is never fetched a second time.
//
// Parked messages are offered to the handlers again once per member and
// process, after the handlers are registered (handlesRegistered).

#include "Core/Hub/PelmoMsgReceiveModuleProtocol.h"
#include "Database/datastorage/db/QVRDBWhere.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class DispatchQueue;
class LoginUserData;
class PelmoMainModule;
class PelmoMsgReceivedModel;

class PelmoMsgReceiveModule : public PelmoMsgReceiveModuleProtocol {
public:
    using Message = std::shared_ptr<PelmoMsgReceivedModel>;
    using Messages = QList<Message>;

    static constexpr int kPullCode = 371;
    static constexpr int kAcknowledgeCode = 372;
    static constexpr int kReadCode = 373;
    static constexpr int kAllRefreshBits = 1023;
    // Send numbers per bound query of the de-duplication.
    static constexpr int kLookupChunk = 500;
    // A pull not ended after this long is taken as lost (its answer may
    // never come), so that a later wake-up pulls again.
    static constexpr qint64 kPullLostMs = 3 * 60 * 1000;
    // How soon a pull asked for during a contact load is tried again.
    static constexpr int kLockRetryMs = 1000;

    // What the engine does to the platform, on the main thread. Tests
    // replace them; unset ones do nothing.
    struct Effects {
        std::function<void(const QString &alert)> localNotification;
        // true: the sound of a new message in the open chat; false: the
        // new-message sound.
        std::function<void(bool openChat)> playSound;
        // The badge total after a batch or a read report.
        std::function<void(int total)> updateBadges;
        // The message tab's badge plus the positive contact, work and
        // settings badges.
        std::function<int()> badgeTotal;
    };

    // The real platform: local notifications, the two sounds, the push and
    // icon badges and the application delegate's tab badges.
    static Effects platformEffects();

    explicit PelmoMsgReceiveModule(PelmoMainModule *hub);
    PelmoMsgReceiveModule(PelmoMainModule *hub, Effects effects);
    ~PelmoMsgReceiveModule() override;

    // PelmoMsgReceiveModuleProtocol.
    void addHandle(const std::shared_ptr<PelmoMessageHandleProtocol> &handle) override;
    void handlesRegistered() override;
    void loadUnreadMsg(const QString &position) override;
    void didReceiveRemoteNotification(const QVariantMap &userInfo) override;
    int unreadCountAll() const override;

    QList<std::shared_ptr<PelmoMessageHandleProtocol>> handles() const;
    // The serial receive queue "PelmoMsgReceiveModuleQueue" (one per process).
    static std::shared_ptr<DispatchQueue> handleQueue();

    // Handles one batch on the calling thread (the pull calls it on the
    // receive queue; chat and discussions call it with local messages).
    // Answers the acknowledgement list sent with 372 (null for no batch).
    // `answered` runs on the main thread once the 372 has been answered (or
    // failed), or once the batch is done when there was none to send.
    QString handleMessages(const Messages &batch, std::function<void()> answered = {});
    // Turns the "list" of a pull answer into messages; nothing when there is
    // no list. Send numbers stay exact (never via a double).
    static std::optional<Messages> messagesFromList(const QVariant &list);

    // Marks the matching stored messages read, reports them (373), posts
    // the refresh of everything and updates the badges. Caller's thread.
    void readMessagesForWhere(const QVRDBWhere &where);
    // The same for exactly these stored messages.
    void readMessages(const Messages &found);

    // Offers the login member's parked messages to the handlers again, in
    // send-number order, on the calling thread. Answers how many were taken.
    int offerParked();

    // Ordering and grouping of new messages (exposed for tests).
    static Messages sortedBySendNumber(Messages messages);
    static QList<Messages> groupedByType(const Messages &sorted);

private:
    struct Walk;
    void walkGroup(const Messages &group, Walk &walk) const;
    QSet<QString> storedSendNumbers(const Messages &messages) const;
    // Stores in one transaction with the stored counts of the conversations
    // of `recount`; answers the send numbers whose rows committed (none when
    // the commit failed).
    QSet<QString> store(const Messages &rows, const Messages &recount = {}) const;
    // The stored unread counts of the batch's chat and discussion rows.
    void storeUnreadCounts(const Messages &messages) const;
    void postRefresh(int bits) const;
    void sendAcknowledgement(int code, const QString &sendNos, std::function<void()> answered = {}) const;
    // Main thread: the running pull is over; a pull asked for meanwhile starts.
    void pullEnded(qint64 pull);
    void playBatchSound(const Messages &batch) const;
    void afterBatchBadges() const;

    PelmoMainModule *m_hub;
    Effects m_effects;
    mutable std::mutex m_lock;
    QList<std::shared_ptr<PelmoMessageHandleProtocol>> m_handles;
    QSet<QString> m_parkedOffered;  // members whose parked messages were offered
    // The pull under way (main thread only): its number (0 for none), its
    // login (a logout may cancel the request without an answer), when it
    // began and whether another was asked for meanwhile.
    struct Pull {
        qint64 number = 0;
        std::weak_ptr<LoginUserData> login;
        qint64 startedAt = 0;
        bool again = false;
    };
    Pull m_pull;
    qint64 m_pulls = 0;
    bool m_pullAfterLock = false;  // main thread only
    // Late answers and queued blocks check it before they touch the engine.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

#pragma once

// The one-to-one chat module (the hub's chatModule): composes and sends chat
// messages of every kind through the send pipeline, resends failed ones,
// pages a conversation from the database and from the server's history,
// reports read messages through the outbox, keeps each friend's
// conversation row, stores the per-friend mute setting and injects local
// lines into a conversation. Call on the main thread.

#include "Core/Hub/ChatModuleProtocol.h"
#include "Core/Hub/PelmoMsgSenderModuleProtocol.h"
#include "Profession/Chat/PelmoIMModule.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QVariant>
#include <functional>
#include <memory>
#include <mutex>

class DispatchQueue;
class QVRDBWhere;
class PelmoMsgSenderModel;
class TalkData;
class RemoteTalkData;

class ChatModule : public PelmoIMModule, public ChatModuleProtocol {
public:
    static constexpr int kSendCode = 601;
    static constexpr int kImageUploadCode = 602;
    static constexpr int kReadReportCode = 603;
    static constexpr int kVoiceUploadCode = 605;
    static constexpr int kVideoUploadCode = 606;
    static constexpr int kFileUploadCode = 607;
    static constexpr int kHistoryCode = 610;
    static constexpr int kReadReportMsgType = 9;
    static constexpr int kPageSize = 10;

    using Page = std::function<void(const QList<std::shared_ptr<TalkData>> &messages)>;
    using History = std::function<void(const QList<std::shared_ptr<RemoteTalkData>> &messages, const QVRResponsePtr &)>;

    ChatModule();
    ~ChatModule() override;

    // A new own message to the friend, with a provisional send number.
    std::shared_ptr<TalkData> createIMModel(const QString &friendId, int contentType) const;

    using PelmoIMModule::sendMessage;
    using PelmoIMModule::sendMessageRetry;
    void sendMessage(const std::shared_ptr<PelmoIMModel> &message, const QVariant &file,
                     std::function<void()> complete) override;
    void sendMessageRetry(const std::shared_ptr<PelmoIMModel> &message) override;

    // ChatModuleProtocol.
    void correctionLaunching() override;
    void simulateChatMsg(const QString &text, const QString &friendId) override;
    void setFileDownloadMark(qint64 talkId, const QString &isDownload) override;
    void readTalks(const QList<std::shared_ptr<PelmoMsgReceivedModel>> &messages) override;

    // Ten messages from the offset (newest first in the table), delivered
    // oldest first on the main thread; unread received ones are reported.
    void loadDatasFromDB(const QString &friendId, qint64 offset, Page complete);
    // The same, with the time of the stored message just before the page
    // (-1 when there is none).
    using PageAfter = std::function<void(const QList<std::shared_ptr<TalkData>> &messages, qint64 timeBefore)>;
    void loadDatasFromDB(const QString &friendId, qint64 offset, PageAfter complete);
    void loadDatasFromService(const QString &friendId, const QVariant &nextId, const QVariant &preId,
                              History complete);
    // The read report of a received message (and of its second send
    // number): once, never again after its entry was handed to the outbox.
    void readTalk(const std::shared_ptr<TalkData> &message);
    // readTalk for each of them, in bulk: one look-up of the outbox, the
    // reports published on the read-report queue, their entries and the
    // chat records' entry ids in one write, and the read marks of the ended
    // reports in one more. `stored` runs on that queue once this bulk's
    // reports are in the outbox, with the messages ("friend|send number")
    // whose reports could not be stored.
    using Stored = std::function<void(const QSet<QString> &unstored)>;
    void readTalks(const QList<std::shared_ptr<TalkData>> &messages, Stored stored = {});
    // The waiting received messages and the shown ones, reported in one
    // bulk and marked read once their reports are stored.
    void readTalks(const QList<std::shared_ptr<PelmoMsgReceivedModel>> &messages,
                   const QList<std::shared_ptr<TalkData>> &shown);
    // The received messages of the chat with the friend that wait unread.
    static QVRDBWhere waitingIn(const QString &friendId);
    // Where a bulk's reports are published, one bulk after the other.
    static std::shared_ptr<DispatchQueue> readReportQueue();
    static void updatePelmoList(const std::shared_ptr<TalkData> &message);
    void changeChatRemind(qint64 remind, const QString &mid, const QString &friendId);

    void simulateChatSystemMsg(const QString &text, const QString &friendId);
    void simulateChatOpenRedevnMsg(const QString &text, const QString &friendId, const QString &redEvn);

private:
    void simulate(const QString &text, const QString &friendId, int warnType, const QString &type,
                  const QString &pic);
    void sendThrough(const std::shared_ptr<TalkData> &talk, const QVariant &file, std::function<void()> complete,
                     bool retry);
    // A send that got no answer may have reached the server: its history is
    // searched for the message's id, newest pages first; found, the message
    // is taken as sent. Otherwise it stays failed for the member to resend.
    void lookUpSent(const std::shared_ptr<TalkData> &talk, const QVariant &preId, int pagesLeft);
    void takeAsSent(const std::shared_ptr<TalkData> &talk, const RemoteTalkData &remote);
    // At the launch: received messages whose reports are stored count as read.
    static void markReportedRead();
    // The stored received chat records of these messages, by
    // "friend|send number".
    static QHash<QString, std::shared_ptr<TalkData>> storedReceived(const QList<std::shared_ptr<TalkData>> &talks);
    // Messages ("friend|send number") whose bulk report is under way.
    static std::mutex &reportingLock();
    static QSet<QString> &reporting();
};

#pragma once

// The discussion module (the hub's discussModule): creates, loads, deletes
// and leaves discussions, sends messages and read notices through the send
// pipeline, and keeps the client's own bookkeeping of discussions in step:
// conversation-list entries, mute records, the system lines it writes
// itself and the stored group icons.
//
// Screens call it on the main thread; the message handler calls the
// bookkeeping operations on the receive queue. Notifications that screens
// observe are posted on the main thread (the caller waits when it runs
// elsewhere).

#include "Core/Hub/DiscussModuleProtocol.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "Profession/Chat/PelmoIMModule.h"
#include "Profession/Message/Model/ConversationDiscussion.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class ContactData;
class DiscussData;
class DiscussProgressData;
class NavigationController;
class PelmoMsgGroupData;
class PelmoMsgReceivedModel;
class PelmoResponseModel;

class DiscussModule : public PelmoIMModule, public DiscussModuleProtocol, public ConversationDiscussionSource {
public:
    static constexpr int kLoadCode = 902;
    static constexpr int kHistoryCode = 903;
    static constexpr int kCreateCode = 904;
    static constexpr int kSendCode = 906;
    static constexpr int kDeleteCode = 907;
    static constexpr int kWithdrawCode = 908;
    static constexpr int kImageUploadCode = 911;
    static constexpr int kVoiceUploadCode = 912;
    static constexpr int kVideoUploadCode = 913;
    static constexpr int kFileUploadCode = 914;
    static constexpr int kLeaveCode = 925;
    static constexpr int kFetchCode = 930;
    static constexpr int kReadNoticeCode = 940;
    static constexpr int kGoneRet = -657;
    static constexpr quint64 kListType = 3;  // conversation-list entries of discussions

    static inline const QString kProgressNotification = QStringLiteral("PelmoDiscussProgressNotification");
    static inline const QString kWithdrawNotification = QStringLiteral("PelmoDiscussChehuiProgressNotification");
    static inline const QString kReadProgressNotification = QStringLiteral("PelmoDiscussReadProgressNotification");
    static inline const QString kMsgGroupNotification = QStringLiteral("PelmoUpdatePelmoMsgGroupNotification");

    using ShowAlert = std::function<void(const QString &text)>;
    using Loaded = std::function<void(const std::shared_ptr<DiscussData> &discussion)>;
    using Deleted = std::function<void(bool ok, const std::shared_ptr<PelmoResponseModel> &answer)>;

    DiscussModule();
    ~DiscussModule() override;

    // ---- requests and sending (main thread) ----
    void createDiscuss(const QList<std::shared_ptr<ContactData>> &people, const QString &coId,
                       NavigationController *navController, std::function<void()> callback);
    // No call at all when the request fails.
    void loadSingleDisscussFromServer(const QString &dId, const QString &coId, Loaded complete);
    void deleteDiscuss(const std::shared_ptr<DiscussData> &discussion, Deleted callback);

    using PelmoIMModule::sendMessage;
    using PelmoIMModule::sendMessageRetry;
    void sendMessage(const std::shared_ptr<PelmoIMModel> &message, const QVariant &file,
                     std::function<void()> complete) override;
    void sendMessageRetry(const std::shared_ptr<PelmoIMModel> &message) override;
    void sendMessageRead(const std::shared_ptr<PelmoIMModel> &message) override;
    // DiscussModuleProtocol.
    void correctionLaunching() override;
    void refreshIconByMid(const QString &mid) override;
    void setFileDownloadMark(qint64 talkId, const QString &dId, const QString &isDownload) override;

    // ConversationDiscussionSource (main thread).
    std::shared_ptr<ConversationDiscussion> storedDiscussion(const QString &dId) override;
    void requestDiscussion(const QString &dId, ConversationDiscussionSource::Loaded loaded) override;
    std::shared_ptr<PelmoMsgRemindProtocol> remindData(const QString &dId) override;
    std::optional<NewestEntry> newestEntry(const QString &dId) override;

    // ---- local records (any thread) ----
    std::shared_ptr<DiscussProgressData> createIMModel(const QString &dId, int contentType) const;
    void discussHavePublish(const std::shared_ptr<DiscussData> &discussion);
    void discussHaveEdit(const std::shared_ptr<DiscussData> &discussion);
    // remind: "1", "2" or null for none.
    void discussProgressPublish(const std::shared_ptr<DiscussProgressData> &message, const QString &remind);
    // The same for a withdrawn message.
    void discussProgressPublish(const std::shared_ptr<DiscussProgressData> &message);
    void changeDiscussRemind(qint64 remind, const QString &dId);
    void deleteDiscussForTalkList(const QString &dId);
    void simulateGroupOpenRedevnMsg(const QString &dId, const QString &fromMid, const QString &coId,
                                    const QString &redevn);
    void simulateQuitMsg(const std::shared_ptr<PelmoMsgReceivedModel> &received);
    void simulateDeleteMsg(const std::shared_ptr<PelmoMsgReceivedModel> &received);
    void refreshIconByDiscuss(const DiscussData &discussion);
    // The conversation-list entry stores the title its row shows (that of
    // the conversation copy), so that a search finds it by that title.
    static void followTitle(const QString &dId);

    // The conversation-list entry of a discussion (the live object), null
    // when there is none.
    static std::shared_ptr<PelmoMsgGroupData> talkListEntry(const QString &dId);
    // The entries of several discussions in one query, by dId.
    static QHash<QString, std::shared_ptr<PelmoMsgGroupData>> talkListEntries(const QStringList &dIds);
    // Shows the message as the latest of its listed discussion, unstored.
    static void setLatest(PelmoMsgGroupData &entry, const DiscussProgressData &message, const QString &remind);
    // The stored conversation copy (temp 1) of a discussion.
    static std::shared_ptr<DiscussData> conversationCopy(const QString &dId);
    // Request 930: the discussion for the conversation list. `done` gets the
    // record, or null and the failure answer (ret -657: no longer
    // available). Runs on the main thread.
    void fetchDiscussForTalkList(const QString &dId,
                                 std::function<void(const std::shared_ptr<DiscussData> &,
                                                    const std::shared_ptr<PelmoResponseModel> &)> done);

    void setShowAlert(ShowAlert show) { m_showAlert = std::move(show); }
    // Posts on the main thread; waits when called elsewhere.
    static void postOnMain(const QString &name, const QVariant &object = QVariant());

private:
    void publishLatest(const std::shared_ptr<DiscussProgressData> &message, const QString &remind, bool withdrawn);
    void insertEntryFromCopy(const std::shared_ptr<PelmoMsgGroupData> &entry,
                             const std::shared_ptr<DiscussData> &copy, const QString &titlePrefix, bool withdrawn);
    void simulateLine(const std::shared_ptr<PelmoMsgReceivedModel> &received, bool removed);
    void sendThrough(const std::shared_ptr<DiscussProgressData> &message, const QVariant &file,
                     std::function<void()> complete, bool retry);
    // A send that got no answer may have reached the server: taken as sent
    // when the discussion's newest messages hold it (DiscussSentLookup).
    void lookUpSent(const std::shared_ptr<DiscussProgressData> &talk);
    void takeAsSent(const std::shared_ptr<DiscussProgressData> &talk, const DiscussProgressData &server);
    void requestRefresh() const;
    // Rows whose preview names the sender of their latest message take the
    // sender's name as stored now.
    static void renamePreviewSenders();

    ShowAlert m_showAlert;
    // Member names changed: the discussions' resolved member lists go.
    quint64 m_memberToken = 0;
};

#pragma once

// One row of the conversation list: a chat with one person (dataType 1), a
// discussion (3) or a feature's summary row (tasks, projects, notices, the
// message centre ...). Features create and refresh their row when they
// receive or publish something. Key: userMid, the partner (chat) or
// entityId, and dataType joined by "+".
//
// Every unread count is read from the stored received messages through the
// row's filters (the values bound); nothing is kept as a running total.

#include "Core/Model/BaseData.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "Profession/Message/Model/PelmoMessageGroupDisplayProtocol.h"

#include <QString>
#include <QHash>
#include <QSet>
#include <memory>
#include <optional>

class ConversationDiscussion;
class PelmoMsgRemindProtocol;
class TalkData;

class QVRDatabase;
class PelmoMsgReceivedModel;

class PelmoMsgGroupData : public BaseData, public PelmoMessageGroupDisplayProtocol {
    Q_GADGET
    QVR_MODEL(PelmoMsgGroupData)
    Q_PROPERTY(QString friendId MEMBER friendId)
    Q_PROPERTY(QString entityId MEMBER entityId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(quint64 dataType MEMBER dataType)
    Q_PROPERTY(QString lastMessage MEMBER lastMessage)
    Q_PROPERTY(QString currentTime MEMBER currentTime)
    Q_PROPERTY(int unReadCount MEMBER unReadCount)
    Q_PROPERTY(bool fixed MEMBER fixed)
    Q_PROPERTY(qint64 sortIndex MEMBER sortIndex)
    Q_PROPERTY(bool shouldCalculateAgain MEMBER shouldCalculateAgain)
public:
    // Kinds of row.
    static constexpr quint64 kTypeChat = 1;
    static constexpr quint64 kTypeTask = 2;
    static constexpr quint64 kTypeDiscuss = 3;
    static constexpr quint64 kTypeProject = 4;
    static constexpr quint64 kTypeCostProject = 5;
    static constexpr quint64 kTypeNotice = 6;
    static constexpr quint64 kTypeMessageCentre = 7;
    static constexpr quint64 kTypeInvite = 8;
    static constexpr quint64 kTypeCRM = 11;
    static constexpr quint64 kTypeApproval = 12;
    static constexpr quint64 kTypeAttendance = 13;
    static constexpr quint64 kTypeWallet = 14;

    // The received-message categories of the two conversation kinds.
    static constexpr int kChatCategory = 13;
    static constexpr int kDiscussCategory = 6;
    // Unread messages per conversation id of one category (member and
    // category bound, in that order).
    static QString unreadCountsByConversationSql();
    // Sets the stored unread count of the member's chat and discussion rows
    // of these messages' conversations to what their unread filter counts;
    // on the caller's connection (inside its transaction when it has one).
    // Answers the conversations whose rows were there, by unreadCountKey.
    static QSet<QString> storeUnreadCounts(QVRDatabase *connection, const QString &member,
                                           const QList<std::shared_ptr<PelmoMsgReceivedModel>> &messages);
    // A conversation of one received-message category, as storeUnreadCounts answers it.
    static QString unreadCountKey(int category, const QString &id);

    static inline const QString kAddNotification = QStringLiteral("PelmoAddPelmoMsgGroupNotification");
    // The conversation rows changed (a message came for one).
    static inline const QString kUpdateNotification = QStringLiteral("PelmoUpdatePelmoMsgGroupNotification");
    // Posts on the main thread, at once there, else waiting for it; row
    // notifications must reach the lists before the caller goes on.
    static void postOnMain(const QString &name, const QVariant &object);
    // Request 930: one discussion by id.
    static constexpr qint64 kDiscussionRequest = 930;
    // The discussion refresh bit.
    static constexpr int kDiscussRefreshBit = 8;

    PelmoMsgGroupData();
    ~PelmoMsgGroupData() override;
    PelmoMsgGroupData(const PelmoMsgGroupData &other);
    PelmoMsgGroupData &operator=(const PelmoMsgGroupData &other);

    QString friendId;      // chat rows: the partner
    QString entityId;      // discussion rows: the discussion id
    QString title;
    quint64 dataType = 0;
    QString lastMessage;
    QString currentTime;   // milliseconds since 1970 as text
    int unReadCount = 0;   // the row's operations; stored after each batch and read marking (chats, discussions)
    bool fixed = false;    // offers no delete
    qint64 sortIndex = 0;  // pin number; below 1 not pinned
    bool shouldCalculateAgain = false;

    // The mute record (chat or discussion); memory only, loaded by
    // calculateUnReadCount.
    std::shared_ptr<PelmoMsgRemindProtocol> remindData() const { return m_remindData; }
    void setRemindData(std::shared_ptr<PelmoMsgRemindProtocol> remind) { m_remindData = std::move(remind); }
    // Discussion rows: the discussion; memory only.
    std::shared_ptr<ConversationDiscussion> entity() const { return m_entity; }
    void setEntity(std::shared_ptr<ConversationDiscussion> discussion) { m_entity = std::move(discussion); }

    QString createPrimaryKey() const override;
    bool couldInsertToDb(const QString &name) const override;

    // Storing: every insert and update flags the count as stale. The add
    // notification is posted on the main thread after a successful insert.
    bool inserToStorage() override;
    void inserToStorageAsync(Completion complete) override;
    bool updateToStorage() override;
    void updateToStorageAsync(Completion complete) override;

    // The received messages of the row: unread (counting, marking read,
    // deleting), all (lists and the message-centre preview) and read
    // (marking unread). None for kinds that have no messages.
    std::optional<QVRDBWhere> _unreadWhereForDataType() const;
    std::optional<QVRDBWhere> whereForDataType() const;
    std::optional<QVRDBWhere> _unreadNotWhereForDataType() const;

    // PelmoMessageGroupDisplayProtocol.
    QString displayTitle() const override;
    quint64 badgeType() const override;
    PelmoImageStruct displayImage() const override;
    void calculateUnReadCount() override;
    void calculateNotReadCount() override;
    void markReadedAlready() override;
    void deleteMessages() override;
    QStringList rightButtons() const override;
    QString lastMessageValue() const override { return lastMessage; }
    void setLastMessageValue(const QString &value) override { lastMessage = value; }
    QString currentTimeValue() const override { return currentTime; }
    void setCurrentTimeValue(const QString &value) override { currentTime = value; }
    int unReadCountValue() const override { return unReadCount; }
    bool fixedValue() const override { return fixed; }
    void setFixedValue(bool value) override { fixed = value; }
    qint64 sortIndexValue() const override { return sortIndex; }
    void setSortIndexValue(qint64 value) override { sortIndex = value; }
    bool shouldCalculateAgainValue() const override { return shouldCalculateAgain; }
    void setShouldCalculateAgainValue(bool value) override { shouldCalculateAgain = value; }

    // Recounts many rows as calculateUnReadCount does each, with one
    // grouped count per conversation kind (chats, discussions) and one read
    // of the chat mute records instead of a query or two per row.
    static void calculateUnReadCounts(const QList<std::shared_ptr<PelmoMsgGroupData>> &rows);
    // The same in two steps, so that a list can read off the main thread:
    // readUnreadCounts reads (on any thread) what the chat and discussion
    // rows' recount finds, touching no row; applyUnreadCounts, on the main
    // thread, gives it to the rows and recounts the other rows as
    // calculateUnReadCount does.
    struct UnreadCounts {
        QHash<QString, int> counts;  // by row key
        QHash<QString, std::shared_ptr<PelmoMsgRemindProtocol>> reminds;
        QHash<QString, std::shared_ptr<ConversationDiscussion>> discussions;  // the stored ones
        // The grouped counts behind them, by partner and by discussion id;
        // read only when the rows had a row of that kind.
        QHash<QString, int> byPartner;
        QHash<QString, int> byDiscussion;
        bool partnersGrouped = false;
        bool discussionsGrouped = false;
    };
    static UnreadCounts readUnreadCounts(const QList<std::shared_ptr<PelmoMsgGroupData>> &rows);
    static void applyUnreadCounts(const QList<std::shared_ptr<PelmoMsgGroupData>> &rows, const UnreadCounts &read);

    // Chat rows: reports each of the partner's unread chat messages to him;
    // the chat module marks them read once the reports are stored. False
    // when it took none (no chat module, nothing unread).
    bool readTalkData();
    // The chat row of the message's partner takes the message as its last
    // one (made when missing).
    static void updateChatRow(const std::shared_ptr<TalkData> &message);
    // The member's stored chat rows of these partners, the live ones.
    static QList<std::shared_ptr<PelmoMsgGroupData>> chatRows(const QString &member, const QStringList &partners);
    // Whether the title, the preview or the partner's name holds the text,
    // ignoring case.
    bool isMatchForText(const QString &text) const;
    // The partner's display name the match looks in; none without a
    // partner or a contact for him.
    std::optional<QString> partnerNameForMatch() const;

    // The message-centre and invitations rows of the login member, made
    // once.
    static void createModel();
    // The default previews of the built-in rows (private server or not).
    static QString messageCentreDefaultPreview();
    static QString inviteDefaultPreview();

private:
    void loadDiscussion();
    void postAdded();

    std::shared_ptr<PelmoMsgRemindProtocol> m_remindData;
    std::shared_ptr<ConversationDiscussion> m_entity;
};

using PelmoMsgGroupDataPtr = std::shared_ptr<PelmoMsgGroupData>;

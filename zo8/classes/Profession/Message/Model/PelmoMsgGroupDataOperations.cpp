// What a conversation-list row does: counting, marking read and unread,
// deleting, swipe titles, display and search, and the built-in rows.

#include "ConversationDiscussion.h"
#include "PelmoMsgGroupData.h"
#include "PelmoMsgReceivedModel.h"
#include "PelmoMsgRemindProtocol.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Core/Hub/ChatModuleProtocol.h"
#include "Profession/Message/Model/ChatRemindData.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"

#include "foundation/UserDefaults.h"

#include <QHash>

namespace {

PelmoMainModule *hub()
{
    // Null when the current hub is some other implementation of the protocol; callers then act as
    // if the feature were absent.
    return dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
}

QVRDBMapper *db()
{
    PelmoMainModuleProtocol *h = PelmoMainModuleProtocol::mainModule();
    return h ? h->dbModule() : nullptr;
}

PelmoMsgReceiveModule *receiveModule()
{
    PelmoMainModule *h = hub();
    return h ? dynamic_cast<PelmoMsgReceiveModule *>(h->msgReceiveModule().get()) : nullptr;
}

std::optional<PelmoContactSummary> contactOf(const QString &member, const QString &company)
{
    PelmoMainModuleProtocol *h = PelmoMainModuleProtocol::mainModule();
    // An empty id is answered without asking the hub.
    if (!h || member.isEmpty())
        return std::nullopt;
    return h->contact(member, company);
}

bool countsMessages(quint64 kind)
{
    // Leaves out invitations (8) and the unused numbers 9 and 10. A new kind with messages has to
    // be added here as well as to the filters, or its row is never counted.
    return (kind >= 1 && kind <= 7) || (kind >= 11 && kind <= 14);
}

bool onPrivateServer()
{
    return UserDefaults::standardUserDefaults().boolForKey(UserDefaultsKeyManager::getServerSelectkey());
}

// The icon resource of each summary kind.
QString summaryIcon(quint64 kind)
{
    switch (kind) {
    case PelmoMsgGroupData::kTypeTask: return QStringLiteral("icon_assignment_132");
    case PelmoMsgGroupData::kTypeProject: return QStringLiteral("icon_project_132");
    case PelmoMsgGroupData::kTypeCostProject: return QStringLiteral("icon_ccproject");
    case PelmoMsgGroupData::kTypeNotice: return QStringLiteral("icon_announcement_132");
    case PelmoMsgGroupData::kTypeMessageCentre: return QStringLiteral("icon_message_132");
    case PelmoMsgGroupData::kTypeInvite: return QStringLiteral("icon_invite_132");
    case PelmoMsgGroupData::kTypeCRM: return QStringLiteral("icon_crm");
    case PelmoMsgGroupData::kTypeApproval: return QStringLiteral("icon_shenpi_132");
    case PelmoMsgGroupData::kTypeAttendance: return QStringLiteral("icon_dkph");
    case PelmoMsgGroupData::kTypeWallet: return QStringLiteral("icon_wdqb_group");
    default: return QString();
    }
}

// The module list a summary row stands for; its rows go with the row.
const char *moduleListTable(quint64 kind)
{
    // Given as names and not as types, so that deleteMessages can look the class up at run time
    // and pass over one that is not registered.
    switch (kind) {
    case PelmoMsgGroupData::kTypeTask: return "TaskMsgGroupData";
    case PelmoMsgGroupData::kTypeProject: return "ProjectMsgGroupData";
    case PelmoMsgGroupData::kTypeCostProject: return "CostProjectMsgGroupData";
    default: return nullptr;
    }
}

void updateBadgesAfterChange()
{
    PelmoMsgReceiveModule *receive = receiveModule();
    // Without a receive module the total is 0, which clears the badge.
    const int total = receive ? receive->unreadCountAll() : 0;
    if (total < 1)
        PelmoTabBadges::resetBadge();
    else
        PelmoTabBadges::setBadge(total);
}

// The unread messages of the member's conversations of one category, by
// partner or discussion, in one grouped count.
QHash<QString, int> groupedUnreadCounts(QVRDBMapper *d, const QString &member, int category)
{
    QHash<QString, int> counts;
    // The block fills a local by reference, so this relies on the read being finished when the
    // call returns. Conversations with nothing unread get no entry; readers use value() and its
    // default of 0.
    d->readExecuteDB(
        [&](QVRDatabase *connection) {
            auto rs = connection ? connection->executeQuery(PelmoMsgGroupData::unreadCountsByConversationSql(), {member, category})
                                 : nullptr;
            while (rs && rs->next())
                counts.insert(rs->stringForColumnIndex(0), rs->intForColumnIndex(1));
        },
        QStringLiteral("PelmoMsgReceivedModel"));
    return counts;
}

}  // namespace

// ---- counting ----

void PelmoMsgGroupData::calculateUnReadCount()
{
    // Invitations have no messages behind them, so their count is forced to 0. Other kinds outside
    // countsMessages keep the count they have.
    if (dataType == kTypeInvite) {
        unReadCount = 0;
        return;
    }
    if (!countsMessages(dataType))
        return;
    QVRDBMapper *d = db();
    if (!d)
        return;
    // Changes the row in memory only; nothing is written back here.
    if (const auto unread = _unreadWhereForDataType())
        unReadCount = d->rowCount<PelmoMsgReceivedModel>(*unread);

    if (dataType == kTypeChat) {
        // A record that is already loaded is kept, so repeated recounts cost no second query. An
        // absent one, or one of another class, is looked up.
        if (!std::dynamic_pointer_cast<ChatRemindData>(m_remindData)) {
            m_remindData = d->searchSingle<ChatRemindData>(
                QVRDBWhere(QStringLiteral("userMid=? and friendId=?"), {PelmoMainModuleProtocol::currentMid(), friendId}),
                QString(), true);
        }
    } else if (dataType == kTypeDiscuss) {
        loadDiscussion();
    } else if (dataType == kTypeMessageCentre) {
        const auto all = whereForDataType();
        // Takes the newest message whether read or not, so the preview does not jump back when
        // messages are marked read.
        const auto newest =
            all ? d->searchSingle<PelmoMsgReceivedModel>(*all, QStringLiteral("gmtCreate desc")) : nullptr;
        if (newest) {
            lastMessage = newest->alert();
            currentTime = newest->gmtCreate;
        } else {
            // Only the text falls back; currentTime keeps its value, so the row does not lose its
            // time.
            lastMessage = messageCentreDefaultPreview();
        }
    }
}

void PelmoMsgGroupData::loadDiscussion()
{
    // Fills the mute record and the discussion from the store, and asks the server only when the
    // discussion is not stored. Without the discussion feature the row stays as it is.
    ConversationDiscussionSource *source = ConversationDiscussionSource::current();
    if (!source)
        return;
    m_remindData = source->remindData(entityId);
    if (const auto stored = source->storedDiscussion(entityId)) {
        // The logo's member pictures are kept with the discussion.
        stored->getJoinManUrls();
        m_entity = stored;
        return;
    }
    // The request may outlive the row, so it holds it weakly: a row dropped meanwhile is neither
    // kept alive nor touched.
    const std::weak_ptr<QVRDBRecord> weak = weak_from_this();
    source->requestDiscussion(entityId, [weak](const std::shared_ptr<ConversationDiscussion> &discussion) {
        const auto self = std::dynamic_pointer_cast<PelmoMsgGroupData>(weak.lock());
        // A failed request brings no discussion; the old title then stays.
        if (!self || !discussion)
            return;
        self->m_entity = discussion;
        // Shown at once; the row is stored by its feature.
        self->title = QStringLiteral("[会议]") + discussion->getFullTitle();
        // The answer comes after the list was drawn, so a refresh is asked for through the
        // coalescer with the discussion bit.
        PelmoMainModule *h = hub();
        if (const auto coalescer = h ? h->notificationModule() : nullptr)
            coalescer->willPostNotification(PelmoMainModule::kViewControllerUpdateNotification, kDiscussRefreshBit);
    });
}

void PelmoMsgGroupData::calculateUnReadCounts(const QList<std::shared_ptr<PelmoMsgGroupData>> &rows)
{
    QVRDBMapper *d = db();
    if (!d)
        return;
    // A few rows are counted each by its own keyed look-up: the grouped
    // counts walk every unread message of the member.
    constexpr qsizetype kKeyedRows = 16;
    // Sixteen rows are counted one by one; from seventeen on, the grouped way is taken. The list
    // must hold no null rows in either case.
    if (rows.size() <= kKeyedRows) {
        for (const auto &row : rows)
            row->calculateUnReadCount();
        return;
    }
    applyUnreadCounts(rows, readUnreadCounts(rows));
}

PelmoMsgGroupData::UnreadCounts PelmoMsgGroupData::readUnreadCounts(const QList<std::shared_ptr<PelmoMsgGroupData>> &rows)
{
    UnreadCounts read;
    QVRDBMapper *d = db();
    // An empty answer is still usable: applyUnreadCounts finds no key in it and recounts each row
    // by itself.
    if (!d)
        return read;
    const QString member = PelmoMainModuleProtocol::currentMid();
    bool chats = false;
    bool discussions = false;
    // Looks first which kinds occur, so that a list without chats or without discussions is spared
    // that kind's grouped count.
    for (const auto &row : rows) {
        chats = chats || row->dataType == kTypeChat;
        discussions = discussions || row->dataType == kTypeDiscuss;
    }
    if (chats)
        read.byPartner = groupedUnreadCounts(d, member, kChatCategory);
    if (discussions)
        read.byDiscussion = groupedUnreadCounts(d, member, kDiscussCategory);
    // These tell an empty map that means nothing is unread from one that was never read.
    read.partnersGrouped = chats;
    read.discussionsGrouped = discussions;
    const QHash<QString, int> &chatCounts = read.byPartner;
    const QHash<QString, int> &discussCounts = read.byDiscussion;
    QHash<QString, std::shared_ptr<ChatRemindData>> chatReminds;
    if (chats) {
        // One query brings all the member's chat mute records, to be matched by partner in memory.
        for (const auto &remind : d->search<ChatRemindData>(QVRDBWhere(QStringLiteral("userMid=?"), {member}), QString(),
                                                             0, 0, true)) {
            // The first record of a partner wins if there are several.
            if (!chatReminds.contains(remind->friendId))
                chatReminds.insert(remind->friendId, remind);
        }
    }
    ConversationDiscussionSource *source = discussions ? ConversationDiscussionSource::current() : nullptr;
    // Summary rows get no entry on purpose: a missing count is what sends them to their own
    // recount in applyUnreadCounts.
    for (const auto &row : rows) {
        const QString key = row->primaryKeyValue();
        if (row->dataType == kTypeChat) {
            // A chat without unread messages is entered with 0, not left out; left out, it would
            // be counted again by a query on the main thread.
            read.counts.insert(key, chatCounts.value(row->friendId));
            read.reminds.insert(key, chatReminds.value(row->friendId));
        } else if (row->dataType == kTypeDiscuss) {
            read.counts.insert(key, discussCounts.value(row->entityId));
            // The count is kept even without the discussion feature; only the mute record and the
            // discussion are missing then.
            if (!source)
                continue;
            read.reminds.insert(key, source->remindData(row->entityId));
            if (const auto stored = source->storedDiscussion(row->entityId)) {
                // Done in the reading step, so that the main thread only has to take over the
                // finished discussion.
                stored->getJoinManUrls();
                read.discussions.insert(key, stored);
            }
        }
    }
    return read;
}

void PelmoMsgGroupData::applyUnreadCounts(const QList<std::shared_ptr<PelmoMsgGroupData>> &rows,
                                          const UnreadCounts &read)
{
    for (const auto &row : rows) {
        const QString key = row->primaryKeyValue();
        const auto count = read.counts.constFind(key);
        // Covers summary rows and also a row that joined the list after the reading step.
        if (count == read.counts.cend()) {
            row->calculateUnReadCount();
            continue;
        }
        row->unReadCount = *count;
        if (row->dataType == kTypeChat) {
            // A mute record the row already holds wins over the one just read, as in
            // calculateUnReadCount.
            if (!std::dynamic_pointer_cast<ChatRemindData>(row->m_remindData))
                row->m_remindData = read.reminds.value(key);
        } else if (const auto stored = read.discussions.value(key)) {
            // For discussions the mute record and the discussion are replaced together, so both
            // come from the same reading.
            row->m_remindData = read.reminds.value(key);
            row->m_entity = stored;
        } else {
            // Not stored yet: asked for as a recount asks.
            row->loadDiscussion();
        }
    }
}

// ---- marking ----

void PelmoMsgGroupData::calculateNotReadCount()
{
    // Marks a conversation unread by turning one read message back to unread. With 40 read
    // messages and none unread, one goes back to readed=0 and the stored count becomes 1.
    if (dataType != kTypeChat && dataType != kTypeDiscuss)
        return;
    // Shown at once in memory; the stored count is written below from the messages.
    unReadCount = 1;
    QVRDBMapper *d = db();
    const auto read = _unreadNotWhereForDataType();
    if (d && read) {
        const auto found = d->search<PelmoMsgReceivedModel>(*read, QString(), 0, 10000);
        if (!found.isEmpty()) {
            found.last()->readed = 0;
            // Must be stored before storeUnreadCounts runs, since that counts from the table and
            // not from this object.
            found.last()->updateToStorage();
            const QList<std::shared_ptr<PelmoMsgReceivedModel>> revived{found.last()};
            const QString member = PelmoMainModuleProtocol::currentMid();
            d->executeDB([&](QVRDatabase *connection) { storeUnreadCounts(connection, member, revived); },
                         QStringLiteral("PelmoMsgGroupData"));
        }
    }
    // Comes last, so that the total is asked for after the message and the row's count have been
    // written.
    updateBadgesAfterChange();
}

void PelmoMsgGroupData::markReadedAlready()
{
    if (dataType == kTypeInvite) {
        unReadCount = 0;
        return;
    }
    if (!countsMessages(dataType))
        return;
    // The row shows 0 right away; the messages themselves are marked by the calls below.
    unReadCount = 0;
    // When the chat module takes the messages this must stop here: marking them at once would get
    // ahead of the stored read reports. Without that module, or with nothing unread, the general
    // way follows.
    if (dataType == kTypeChat && readTalkData())
        return;
    PelmoMsgReceiveModule *receive = receiveModule();
    if (const auto unread = _unreadWhereForDataType(); receive && unread)
        receive->readMessagesForWhere(*unread);
}

bool PelmoMsgGroupData::readTalkData()
{
    QVRDBMapper *d = db();
    PelmoMainModule *h = hub();
    const auto chat = h ? h->chatModule() : nullptr;
    if (!d || !chat || dataType != kTypeChat)
        return false;
    // The same conditions as the chat's unread filter, so what is reported is what was counted. At
    // most 10000 messages are handed over in one call.
    const auto found = d->search<PelmoMsgReceivedModel>(
        QVRDBWhere(QStringLiteral("userMid=? and readed=0 and warn_type=1 and msgType=? and belongId=?"),
                   {PelmoMainModuleProtocol::currentMid(), PelmoMsgReceivedModel::kCategoryChat, friendId}),
        QString(), 0, 10000);
    if (found.isEmpty())
        return false;
    // The chat marks them read itself, once their reports are stored.
    chat->readTalks(found);
    // Means the messages were handed over, not that they are marked read already.
    return true;
}

QList<std::shared_ptr<PelmoMsgGroupData>> PelmoMsgGroupData::chatRows(const QString &member, const QStringList &partners)
{
    QList<std::shared_ptr<PelmoMsgGroupData>> rows;
    QVRDBMapper *d = db();
    if (!d)
        return rows;
    constexpr qsizetype kChunk = 400;  // bound values per query, well below SQLite's limit
    // Works through the partners in slices: 900 of them make queries of 400, 400 and 100. An empty
    // list makes no query. Partners without a row are simply missing, so the answer cannot be
    // matched to the input by position.
    for (qsizetype from = 0; from < partners.size(); from += kChunk) {
        QVariantList ids;
        for (const QString &partner : partners.mid(from, kChunk))
            ids.append(partner);
        const QVariantMap where{{QStringLiteral("userMid"), member},
                                {QStringLiteral("dataType"), kTypeChat},
                                {QStringLiteral("friendId"), ids}};
        rows.append(d->search<PelmoMsgGroupData>(QVRDBWhere(where), QString(), 0, 0, true));
    }
    return rows;
}

void PelmoMsgGroupData::updateChatRow(const std::shared_ptr<TalkData> &message)
{
    QVRDBMapper *d = db();
    if (!message || !d)
        return;
    const QString me = PelmoMainModuleProtocol::currentMid();
    // Looks for the stored row first, so that a partner keeps a single chat row however many
    // messages come.
    auto row = d->searchSingle<PelmoMsgGroupData>(
        QVRDBWhere(QStringLiteral("userMid=? and friendId=? and dataType=?"), {me, message->friendId, kTypeChat}),
        QString(), true);
    // Passing through a number gives the time one plain form; a text that is not a number becomes
    // "0".
    const QString when = QString::number(message->time.toLongLong());
    if (row) {
        row->dataType = kTypeChat;
        row->lastMessage = message->contentDescription();
        row->currentTime = when;
        row->shouldCalculateAgain = true;
        row->updateToStorage();
        return;
    }
    // Has to be owned by a shared pointer: the insert registers and announces the row only then.
    // The title is left empty, since displayTitle takes a chat's name from the contact.
    row = std::make_shared<PelmoMsgGroupData>();
    row->friendId = message->friendId;
    row->mid = me;
    row->currentTime = when;
    row->setCoId(message->coId());
    row->dataType = kTypeChat;
    row->lastMessage = message->contentDescription();
    row->shouldCalculateAgain = true;
    // Comes after partner, member and kind are set, because the key is made from them.
    row->inserToStorage();
}

// ---- deleting ----

void PelmoMsgGroupData::deleteMessages()
{
    // Does not look at fixed; that flag only keeps the delete title out of rightButtons, so a
    // caller from elsewhere has to check it.
    QVRDBMapper *d = db();
    if (!d)
        return;
    if (dataType == kTypeInvite)
        unReadCount = 0;
    // Unread messages go with the row so that no badge keeps counting them;
    // read ones stay.
    if (const auto unread = _unreadWhereForDataType())
        d->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), *unread);
    // Clears the member's whole module list, not single entries: deleting the task row empties his
    // TaskMsgGroupData.
    if (const char *table = moduleListTable(dataType)) {
        // The list's feature may not be part of this build.
        if (const QVRRecordClass *cls = DatabaseConfiguration::recordClass(QString::fromLatin1(table)))
            d->deleteWithClass(*cls, QVRDBWhere(QStringLiteral("userMid=?"), {PelmoMainModuleProtocol::currentMid()}));
    }
    // The row itself goes last, once the messages and list entries that hang on its kind are gone.
    deleteToStorage();
}

// ---- swipe titles, display, search ----

QStringList PelmoMsgGroupData::rightButtons() const
{
    // An unpinned chat with 3 unread messages offers pin, mark read and delete. A fixed message
    // centre with nothing unread offers only the pin title, as marking unread is for chats and
    // discussions.
    QStringList titles;
    titles.append(sortIndex < 1 ? QStringLiteral("置顶") : QStringLiteral("取消置顶"));
    if (unReadCount > 0)
        titles.append(QStringLiteral("标记已读"));
    if (unReadCount < 1 && (dataType == kTypeChat || dataType == kTypeDiscuss))
        titles.append(QStringLiteral("标为未读"));
    if (!fixed)
        titles.append(QStringLiteral("删除"));
    return titles;
}

quint64 PelmoMsgGroupData::badgeType() const
{
    return dataType == kTypeMessageCentre ? 1 : 0;
}

QString PelmoMsgGroupData::displayTitle() const
{
    if (dataType != kTypeChat)
        return title;
    // The name is looked up at each call, so a renamed contact shows without touching the row; an
    // unknown contact gives an empty title.
    const auto contact = contactOf(friendId, PelmoMainModuleProtocol::currentCoId());
    return contact ? contact->displayName : QString();
}

PelmoImageStruct PelmoMsgGroupData::displayImage() const
{
    if (dataType == kTypeChat) {
        const auto contact = contactOf(friendId, PelmoMainModuleProtocol::currentCoId());
        // Without a contact the image is empty, which the cell takes as no image.
        return PelmoImageStruct::imageStruct(0, contact ? contact->mLogo : QString());
    }
    const QString icon = summaryIcon(dataType);
    // Discussions have no entry among the summary icons, so they come out here with an empty
    // image, as unknown kinds do.
    return icon.isEmpty() ? PelmoImageStruct() : PelmoImageStruct::imageStruct(1, icon);
}

bool PelmoMsgGroupData::isMatchForText(const QString &text) const
{
    // The stored texts are tried first, so the contact is looked up only when neither holds the
    // text. An empty search text matches as soon as one of them is not empty.
    if (!title.isEmpty() && title.contains(text, Qt::CaseInsensitive))
        return true;
    if (!lastMessage.isEmpty() && lastMessage.contains(text, Qt::CaseInsensitive))
        return true;
    const auto name = partnerNameForMatch();
    return name && name->contains(text, Qt::CaseInsensitive);
}

std::optional<QString> PelmoMsgGroupData::partnerNameForMatch() const
{
    if (friendId.isEmpty())
        return std::nullopt;
    // Searches in the row's own company, whereas displayTitle uses the current one.
    const auto contact = contactOf(friendId, coId());
    return contact ? std::optional<QString>(contact->displayName) : std::nullopt;
}

// ---- built-in rows ----

QString PelmoMsgGroupData::messageCentreDefaultPreview()
{
    return onPrivateServer() ? QStringLiteral("你的消息助手，重要信息不漏看") : QStringLiteral("同事约你吃饭，约吗?");
}

QString PelmoMsgGroupData::inviteDefaultPreview()
{
    return onPrivateServer() ? QStringLiteral("邀请你的同事，提升工作效率")
                             : QStringLiteral("一个人太孤单，快去召唤基友三千！");
}

void PelmoMsgGroupData::createModel()
{
    QVRDBMapper *d = db();
    if (!d)
        return;
    const QString member = PelmoMainModuleProtocol::currentMid();
    // The message-centre row stands for both: while it is there, an invitations row the member has
    // deleted is not made again. That works because the centre is fixed and the invitations row is
    // not.
    if (d->rowCount<PelmoMsgGroupData>(QVRDBWhere(QStringLiteral("userMid=? and dataType=?"), {member, kTypeMessageCentre})) > 0)
        return;
    auto centre = std::make_shared<PelmoMsgGroupData>();
    centre->title = QStringLiteral("消息");
    centre->fixed = true;
    centre->dataType = kTypeMessageCentre;
    centre->lastMessage = messageCentreDefaultPreview();
    centre->inserToStorage();
    auto invite = std::make_shared<PelmoMsgGroupData>();
    invite->title = QStringLiteral("邀请");
    invite->fixed = false;
    invite->dataType = kTypeInvite;
    invite->lastMessage = inviteDefaultPreview();
    invite->inserToStorage();
}

// ---- the discussion feature's side ----

ConversationDiscussionSource *ConversationDiscussionSource::current()
{
    // The hub that holds the modules, also while the member-facing hub is
    // wrapped (the wrapper holds no discussion module).
    return dynamic_cast<ConversationDiscussionSource *>(PelmoMainModule::mainModule()->discussModule().get());
}

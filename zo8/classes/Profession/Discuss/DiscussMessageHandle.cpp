#include "DiscussMessageHandle.h"

#include "DiscussModule.h"
#include "Model/DiscussData.h"
#include "Model/DiscussProgressData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Storage/PelmoStoredChange.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <QDateTime>
#include <QHash>
#include <QSet>

namespace {

QVRDBHelper *db()
{
    return PelmoMainModule::mainModule()->dbModule();
}

std::shared_ptr<DiscussModule> module()
{
    return std::dynamic_pointer_cast<DiscussModule>(PelmoMainModule::mainModule()->discussModule());
}

// The entity of the message, in the message's company.
template <class T>
std::shared_ptr<T> entityOf(const PelmoMsgReceivedModel &message)
{
    auto entity = DiscussJson::decode<T>(message.content);
    if (entity && !message.coId().isEmpty())
        entity->setCoId(message.coId());
    return entity;
}

QVariant objectOf(const std::shared_ptr<DiscussProgressData> &message)
{
    return QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(message));
}

// Whether the server copy of this message is stored for the login member.
bool stored(QVRDBHelper *d, const DiscussProgressData &message, const QString &me)
{
    return d->rowCount<DiscussProgressData>(QVRDBWhere(QStringLiteral("rpId=? and dId=? and local=? and userMid=?"),
                                                       {message.rpId, message.dId, 0, me}))
        > 0;
}

// The server copy of a message this device is still sending can arrive
// before the send's answer gives the local row its rpId: the local row
// stands for it. Text matches by what was sent, attachments by kind; each
// local row answers for one copy (taken collects the rows used up).
class PendingSends {
public:
    PendingSends(QVRDBHelper *d, const QString &me) : m_db(d), m_me(me) {}

    bool echoes(const DiscussProgressData &message)
    {
        if (!m_db || message.mid != m_me)
            return false;
        // One query per discussion and pull.
        auto found = m_rows.find(message.dId);
        if (found == m_rows.end())
            found = m_rows.insert(message.dId,
                                  m_db->search<DiscussProgressData>(
                                      QVRDBWhere(QStringLiteral("userMid=? and dId=? and local=? and dataStatu=?"),
                                                 {m_me, message.dId, 1, int(PelmoIMModel::StatuSending)})));
        for (const auto &row : std::as_const(*found)) {
            if (m_taken.contains(row->talkId) || row->contentType != message.contentType)
                continue;
            if (message.contentType == PelmoIMModel::Text && row->content != message.content
                && row->atString != message.content)
                continue;
            m_taken.insert(row->talkId);
            return true;
        }
        return false;
    }

private:
    QVRDBHelper *m_db;
    QString m_me;
    QHash<QString, QList<std::shared_ptr<DiscussProgressData>>> m_rows;
    QSet<qint64> m_taken;
};

// Completes a new incoming message, its content type derived already; its
// local id (talkId) comes with the transaction that stores it.
void prepare(DiscussProgressData &message, const QString &time, const QString &me)
{
    message.local = false;
    message.time = time;
    message.fromSelf = message.mid == me;
    message.setUserMid(me);
}

void setTalkId(DiscussProgressData &message, int talkId)
{
    message.talkId = talkId;
    message.setPrimaryKey(QString());
}

}  // namespace

QString DiscussMessageHandle::remindOf(const PelmoMsgReceivedModel &message)
{
    if (message.msgType == 0 || message.warn_type == 2)
        return {};
    return message.voiceType == 1 ? QStringLiteral("1") : QStringLiteral("2");
}

bool DiscussMessageHandle::handle(const Message &message)
{
    if (!message)
        return false;
    switch (btypeOf(message)) {
    case 904:
        receiveCreated(message);
        break;
    case 905:
    case 909:
    case 910:
    case 916:
        receiveChanged(message);
        break;
    case 906:
        if (!receiveProgress(message))
            return false;
        break;
    case 907:
        receiveDeleted(message);
        break;
    case 908:
        receiveWithdraw(message);
        break;
    case 917:
        if (const auto m = module())
            m->simulateDeleteMsg(message);
        break;
    case 918:
        if (const auto m = module())
            m->simulateQuitMsg(message);
        break;
    case 919:
        receiveApply(message);
        break;
    case 920:
        receiveDecided(message);
        break;
    default:
        return false;
    }
    message->updateType = kRefreshBit;
    // Its open chat and lists follow a change to the discussion itself (its
    // title, members, state); its messages have their own notifications.
    if (btypeOf(message) != 906 && btypeOf(message) != 908) {
        const auto discussion = entityOf<DiscussData>(*message);
        if (discussion && !discussion->dId.isEmpty())
            PelmoStoredChange::announce(PelmoRecordChange::Kind::Discussion, discussion->dId);
    }
    return true;
}

bool DiscussMessageHandle::groupHandle(const Messages &group)
{
    if (group.isEmpty() || btypeOf(group.last()) != 906)
        return false;
    receiveProgresses(group, nullptr);
    return true;
}

bool DiscussMessageHandle::groupHandleWithRows(const Messages &group, PelmoGroupRows &rows)
{
    if (group.isEmpty() || btypeOf(group.last()) != 906)
        return false;
    receiveProgresses(group, &rows);
    return true;
}

void DiscussMessageHandle::receiveProgresses(const Messages &messages, PelmoGroupRows *groupRows)
{
    QVRDBHelper *d = db();
    const auto discuss = module();
    const QString me = PelmoMainModuleProtocol::currentMid();
    const QString table = QStringLiteral("DiscussProgressData");

    // Decoding is independent per message: it runs on a few threads at once.
    // Each message's content type is derived as the single path does, before
    // it is known whether the message is new.
    QList<std::shared_ptr<DiscussProgressData>> decoded(messages.size());
    dispatchApply(messages.size(), [&](qsizetype i) {
        auto progress = entityOf<DiscussProgressData>(*messages.at(i));
        if (progress) {
            progress->isDownload = QStringLiteral("1");
            progress->configureContentType();
        }
        decoded[i] = std::move(progress);
    });
    QVariantList rpIds;
    for (const auto &progress : std::as_const(decoded)) {
        if (progress)
            rpIds.append(progress->rpId);
    }
    // Server copies stored already (one query per chunk of ids) and those
    // repeated within the pull count as known.
    // Keyed by views of the records' own texts (the stored rows are kept
    // alongside): no text is joined or copied per message.
    QSet<std::pair<QStringView, QStringView>> known;
    QList<std::shared_ptr<DiscussProgressData>> storedCopies;
    for (qsizetype from = 0; d && from < rpIds.size(); from += kQueryChunk) {
        const QVariantMap where{{QStringLiteral("userMid"), me},
                                {QStringLiteral("local"), 0},
                                {QStringLiteral("rpId"), rpIds.mid(from, kQueryChunk)}};
        storedCopies += d->search<DiscussProgressData>(QVRDBWhere(where));
    }
    for (const auto &row : std::as_const(storedCopies))
        known.insert({row->dId, row->rpId});

    // The latest message and mute text of each discussion, for its entry.
    struct Latest {
        std::shared_ptr<DiscussProgressData> message;
        QString remind;
    };
    QHash<QString, Latest> latest;
    QStringList order;
    QList<std::shared_ptr<DiscussProgressData>> newRows;
    QVRDBMapper::Records rows;
    QVariantList fresh;
    PendingSends pending(d, me);
    for (qsizetype i = 0; i < messages.size(); ++i) {
        const Message &message = messages.at(i);
        const auto &progress = decoded.at(i);
        if (!progress)
            continue;
        // Stored or not (an echo of the member's own send, a copy known
        // already), it may be the discussion's latest: its entry takes its time.
        prepare(*progress, message->gmtCreate, me);
        const std::pair<QStringView, QStringView> key{progress->dId, progress->rpId};
        if (d && !known.contains(key)) {
            known.insert(key);
            if (!pending.echoes(*progress)) {
                newRows.append(progress);
                rows.append(progress);
                fresh.append(objectOf(progress));
            }
        }
        message->belongId = progress->dId;
        const QString remind = remindOf(*message);
        message->msgType = 6;
        if (!latest.contains(progress->dId))
            order.append(progress->dId);
        Latest &last = latest[progress->dId];
        last.message = progress;
        if (!remind.isEmpty())
            last.remind = remind;
    }

    // One entry update per discussion: the end state of one per message.
    // Listed discussions are written with the messages; the others are
    // listed afterwards, which may ask the server.
    QVRDBMapper::Records entries;
    QStringList unlisted;
    QHash<QString, std::shared_ptr<PelmoMsgGroupData>> listed;
    if (discuss && d)
        listed = DiscussModule::talkListEntries(order);
    for (const QString &dId : std::as_const(order)) {
        if (const auto entry = listed.value(dId)) {
            DiscussModule::setLatest(*entry, *latest.value(dId).message, latest.value(dId).remind);
            entries.append(entry);
        } else {
            unlisted.append(dId);
        }
    }

    // The whole pull is one transaction: the local ids, the messages, their
    // list entries and, from the engine, the received rows.
    bool committed = false;
    if (d) {
        committed = d->newIdsInTransaction(table, [&](QVRDatabase *connection, const std::function<int()> &nextId) {
            for (const auto &row : std::as_const(newRows))
                setTalkId(*row, nextId());
            return d->insertNewKeyedOn(connection, rows, QStringLiteral("talkId"))
                && !d->insertEachOn(connection, entries).contains(false)
                && (!groupRows || groupRows->storeOn(connection));
        });
    }
    if (groupRows)
        groupRows->ended(committed);
    if (!committed) {
        if (d)
            Log::warning(QStringLiteral("discuss: %1 pulled messages not stored").arg(fresh.size()));
        fresh.clear();
    } else if (discuss) {
        for (const QString &dId : std::as_const(unlisted))
            discuss->discussProgressPublish(latest.value(dId).message, latest.value(dId).remind);
    }
    DiscussModule::postOnMain(DiscussModule::kProgressNotification, fresh);
}

bool DiscussMessageHandle::receiveProgress(const Message &message)
{
    QVRDBHelper *d = db();
    const auto progress = entityOf<DiscussProgressData>(*message);
    if (progress) {
        progress->isDownload = QStringLiteral("1");
        const QString me = PelmoMainModuleProtocol::currentMid();
        progress->configureContentType();
        if (d && !stored(d, *progress, me) && !PendingSends(d, me).echoes(*progress)) {
            prepare(*progress, QString::number(progress->cDate.toLongLong()), me);
            setTalkId(*progress, d->newIdforTable(QStringLiteral("DiscussProgressData")));
            const QString remind = remindOf(*message);
            if (!progress->insertNewKeyedToStorage(QStringLiteral("talkId"))) {
                Log::warning(QStringLiteral("discuss message %1 not stored; declined").arg(message->send_no));
                return false;
            }
            if (const auto discuss = module())
                discuss->discussProgressPublish(progress, remind);
            DiscussModule::postOnMain(DiscussModule::kProgressNotification, objectOf(progress));
        }
        message->belongId = progress->dId;
    }
    message->msgType = 6;
    message->msgContentFromObject = true;
    return true;
}

void DiscussMessageHandle::receiveWithdraw(const Message &message)
{
    const auto progress = entityOf<DiscussProgressData>(*message);
    if (!progress)
        return;
    progress->type = DiscussProgressData::kSystemLine;
    progress->contentType = PelmoIMModel::Text;
    // Screens show the posted copy as it is: it reads as the stored line.
    progress->content = kWithdrawnText;
    if (QVRDBHelper *d = db()) {
        // Only this discussion's copies of the login member.
        const QVariantList where{progress->rpId, progress->dId, PelmoMainModuleProtocol::currentMid()};
        d->executeSQL(QStringLiteral("update DiscussProgressData set content=? where rpId=? and dId=? and userMid=?"),
                      QVariantList{kWithdrawnText} + where, QStringLiteral("DiscussProgressData"));
        d->executeSQL(QStringLiteral("update DiscussProgressData set type=? where rpId=? and dId=? and userMid=?"),
                      QVariantList{DiscussProgressData::kSystemLine} + where, QStringLiteral("DiscussProgressData"));
    }
    progress->time = QString::number(QDateTime::currentMSecsSinceEpoch());
    if (const auto discuss = module())
        discuss->discussProgressPublish(progress);
    DiscussModule::postOnMain(DiscussModule::kWithdrawNotification, objectOf(progress));
}

void DiscussMessageHandle::receiveCreated(const Message &message)
{
    const auto discussion = entityOf<DiscussData>(*message);
    if (!discussion)
        return;
    discussion->temp = true;
    discussion->setPrimaryKey(QString());
    discussion->inserToStorage();
    if (const auto discuss = module())
        discuss->discussHavePublish(discussion);
    message->msgType = 5;
    message->belongId = discussion->dId;
}

void DiscussMessageHandle::receiveChanged(const Message &message)
{
    const auto discussion = entityOf<DiscussData>(*message);
    if (!discussion)
        return;
    discussion->updateToStorage();
    // The conversation copy takes the same values.
    discussion->temp = true;
    discussion->setPrimaryKey(QString());
    discussion->updateToStorage();
    if (const auto discuss = module()) {
        discuss->changeDiscussRemind(discussion->remind.toLongLong(), discussion->dId);
        // Members added or changed: the picture is composed again.
        if (!DiscussJson::list(discussion->manIds).isEmpty())
            discuss->refreshIconByDiscuss(*discussion);
    }
    // A rename shows on the list's row: its stored title follows.
    DiscussModule::followTitle(discussion->dId);
    message->msgType = 5;
    message->belongId = discussion->dId;
}

void DiscussMessageHandle::receiveDeleted(const Message &message)
{
    const auto discussion = entityOf<DiscussData>(*message);
    message->msgType = 15;
    if (!discussion)
        return;
    if (const auto discuss = module())
        discuss->deleteDiscussForTalkList(discussion->dId);
}

void DiscussMessageHandle::receiveApply(const Message &message)
{
    const auto apply = entityOf<DiscussApplyData>(*message);
    message->msgType = 16;
    if (apply)
        message->belongId = apply->dId;
    message->couldInterMsgCenter = true;
}

void DiscussMessageHandle::receiveDecided(const Message &message)
{
    const auto apply = entityOf<DiscussApplyData>(*message);
    message->msgType = 17;
    if (apply && apply->status == 2)
        message->setAlert(QStringLiteral("同意你加入会议"));
    else if (apply && apply->status == 3)
        message->setAlert(QStringLiteral("拒绝你加入会议"));
    message->couldInterMsgCenter = true;
}

#pragma once

// What the task and project progress tabs do alike with their entries
// before they show them: the server's first page replaces the stored feed,
// the store gives the roots with their replies, the outbox the entries on
// their way. `column` is the entries' task or project column ("tkId",
// "pjId"), `owner` its value.

#include "WorkProgressRootTableViewCell.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Storage/PelmoRecordStore.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "ui/TableView.h"

#include <QHash>
#include <QList>
#include <QVariantList>
#include <algorithm>
#include <memory>

namespace WorkProgressFeedSupport {

inline qint64 idValue(const QString &text)
{
    return text.trimmed().toLongLong();
}

template <class Entry>
QVariantList asRecords(const QList<std::shared_ptr<Entry>> &entries)
{
    QVariantList out;
    for (const auto &entry : entries)
        out.append(QVariant::fromValue(QVRJsonModelPtr(entry)));
    return out;
}

// Read from the outbox record's text straight into the entry; null unless
// it is one JSON object.
template <class Entry, class Record>
std::shared_ptr<Entry> entryFromOutbox(const Record &record)
{
    return RecordJson::decode<Entry>(QVariant(record.entity));
}

// The member's own entry rebuilt from its outbox record: local, and tied to
// the record, whose state its row reads (sending, failed).
template <class Entry, class Record>
std::shared_ptr<Entry> ownEntryFromOutbox(const Record &record)
{
    const auto entry = entryFromOutbox<Entry>(record);
    if (entry) {
        entry->local = true;
        entry->relateTransportId = quint64(record.transportId());
    }
    return entry;
}

// A reply of the member's outbox shows under its root while it is sent and
// after it failed, so that it can be sent again from there.
inline bool showsOwnReply(const PelmoMsgSenderModel &record)
{
    return record.transportStatus() == 1 || record.transportStatus() == 2;
}

// The member's own replies of the outbox being sent or failed that `where`
// picks and `belongs` keeps, oldest first: each hangs above the one before.
template <class Entry, class Belongs>
QList<std::shared_ptr<Entry>> ownReplies(QVRDBMapper *db, const QVRDBWhere &where, Belongs belongs)
{
    QList<std::shared_ptr<Entry>> out;
    if (!db)
        return out;
    const auto records = db->search<PelmoMsgSenderModel>(where, QStringLiteral("transportId asc"), 0, 10000);
    for (const auto &record : records) {
        const auto entry = record ? ownEntryFromOutbox<Entry>(*record) : nullptr;
        if (entry && !entry->root && belongs(*record, *entry))
            out.append(entry);
    }
    return out;
}

// Hangs the member's own reply from the outbox under its root among those
// shown, once: newest first, the same reply known by its record while it
// has no id of its own (two replies on their way both lack one), else by
// its id. Answers the root, or null when none shown is the one it answers.
template <class Entry>
std::shared_ptr<Entry> hangOwnReply(const QList<std::shared_ptr<Entry>> &list, const std::shared_ptr<Entry> &reply)
{
    const auto root = std::find_if(list.cbegin(), list.cend(), [&](const std::shared_ptr<Entry> &e) {
        return e->root && idValue(e->rpId) == idValue(reply->prId);
    });
    if (root == list.cend())
        return nullptr;
    QList<std::shared_ptr<Entry>> replies = (*root)->replys.value_or(QList<std::shared_ptr<Entry>>());
    const bool known = std::any_of(replies.cbegin(), replies.cend(), [&](const std::shared_ptr<Entry> &shown) {
        return (shown->relateTransportId && shown->relateTransportId == reply->relateTransportId)
               || (idValue(reply->rpId) && idValue(shown->rpId) == idValue(reply->rpId));
    });
    if (known)
        return *root;
    reply->setCoId((*root)->coId());
    replies.prepend(reply);
    (*root)->replys = replies;
    WorkProgressRootTableViewCell::clearup({*root});
    WorkProgressRootTableViewCell::calculate(**root);
    return *root;
}

// Takes the member's own reply still in the outbox off its root among those
// shown, and out of the outbox: the server never listed it. Answers the root.
template <class Entry>
std::shared_ptr<Entry> dropOwnReply(const QList<std::shared_ptr<Entry>> &list, const std::shared_ptr<Entry> &reply)
{
    std::shared_ptr<Entry> holder;
    for (const auto &root : list) {
        if (!root->replys)
            continue;
        auto replies = *root->replys;
        const qsizetype before = replies.size();
        replies.removeIf([&](const std::shared_ptr<Entry> &r) { return r->relateTransportId == reply->relateTransportId; });
        if (replies.size() != before) {
            root->replys = replies;
            WorkProgressRootTableViewCell::clearup({root});
            holder = root;
            break;
        }
    }
    if (const auto record = reply->uploadMsg()) {
        if (QVRDBMapper *db = PelmoRecordStore::db())
            db->deleteToDB(record);
    }
    return holder;
}

// The server's page of roots, stored (a first page first drops the stored
// feed of the item) with their replies and measured; empty for a refused
// answer, which leaves the stored feed alone. Runs off the main thread.
template <class Entry>
QList<std::shared_ptr<Entry>> storePage(const QVRResponsePtr &response, bool first, const QString &column,
                                        const QString &owner, const QString &me, const QString &company)
{
    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
    if (!answer || !answer->isSuccess())
        return {};
    if (first) {
        if (QVRDBMapper *db = PelmoRecordStore::db())
            db->deleteWithClass(QVRRecordClass::of<Entry>(),
                                QVRDBWhere(QStringLiteral("%1=? and userMid=? and temp=0").arg(column), {owner, me}));
    }
    const auto page = RecordJson::decodeList<Entry>(answer->list);
    for (const auto &entry : page) {
        entry->root = true;
        entry->setCoId(company);
        entry->setLinesLimit(true);
        entry->inserToStorage();
        // Heights are measured here, off the main thread, and kept.
        WorkProgressRootTableViewCell::calculate(*entry);
    }
    return page;
}

// The stored replies of the item by the id of their root, newest first.
template <class Entry>
QHash<qint64, QList<std::shared_ptr<Entry>>> storedReplies(QVRDBMapper *db, const QString &column, const QString &owner,
                                                          const QString &me)
{
    QHash<qint64, QList<std::shared_ptr<Entry>>> replies;
    for (const auto &reply : db->search<Entry>(
             QVRDBWhere(QStringLiteral("%1=? and userMid=? and root=0").arg(column), {owner, me}),
             QStringLiteral("rpId+0 desc")))
        replies[idValue(reply->prId)].append(reply);
    return replies;
}

// The stored roots with their replies, then the pending roots with their
// attachments (a few reads, not one per entry).
template <class Entry>
QList<std::shared_ptr<Entry>> withPending(QList<std::shared_ptr<Entry>> roots,
                                          const QHash<qint64, QList<std::shared_ptr<Entry>>> &replies,
                                          const QList<std::shared_ptr<Entry>> &pending, const QString &coId)
{
    QList<qint64> transports;
    for (const auto &entry : pending)
        transports.append(qint64(entry->relateTransportId));
    const QHash<qint64, QString> attached = PelmoFileUploadModule::files(transports);
    for (const auto &entry : pending)
        entry->files = attached.value(qint64(entry->relateTransportId));
    for (const auto &root : std::as_const(roots)) {
        root->replys = replies.value(idValue(root->rpId));
        root->local = root->type == 1;
        root->setCoId(coId);
    }
    return roots + pending;
}

// Takes a root off the list shown (the table shows it gone); a root still in
// the outbox leaves the outbox too. Answers whether the server still has to
// be asked.
template <class Entry>
bool dropRoot(QList<std::shared_ptr<Entry>> &list, const std::shared_ptr<Entry> &entry, TableView *table)
{
    const auto found = std::find_if(list.begin(), list.end(), [&](const std::shared_ptr<Entry> &e) {
        return idValue(e->rpId) == idValue(entry->rpId) && e->local == entry->local
               && e->relateTransportId == entry->relateTransportId;
    });
    if (found != list.end()) {
        list.erase(found);
        table->reloadData();
    }
    if (!entry->local)
        return true;
    if (const auto record = entry->uploadMsg()) {
        if (QVRDBMapper *db = PelmoRecordStore::db())
            db->deleteToDB(record);
    }
    return false;
}

// Takes a reply off the replies of its root among those shown. Answers the
// root, or null when no root shown under that id holds replies.
template <class Entry>
std::shared_ptr<Entry> dropReply(const QList<std::shared_ptr<Entry>> &list, const std::shared_ptr<Entry> &reply,
                                 bool *removed)
{
    *removed = false;
    const auto root = std::find_if(list.cbegin(), list.cend(), [&](const std::shared_ptr<Entry> &e) {
        return idValue(e->rpId) == idValue(reply->prId) && e->replys;
    });
    if (root == list.cend())
        return nullptr;
    auto replies = *(*root)->replys;
    const auto it = std::find_if(replies.begin(), replies.end(), [&](const std::shared_ptr<Entry> &r) {
        return idValue(r->rpId) == idValue(reply->rpId);
    });
    if (it != replies.end()) {
        replies.erase(it);
        (*root)->replys = replies;
        *removed = true;
    }
    return *root;
}

// The delete request of an entry; ids above 2^31 go whole.
inline std::shared_ptr<ServiceParam> deleteParam(qint64 code, const QString &coId, const QString &rpId)
{
    auto param = ServiceParam::param(code, coId);
    param->put(QStringLiteral("rpId"), QString::number(idValue(rpId)));
    return param;
}

}  // namespace WorkProgressFeedSupport

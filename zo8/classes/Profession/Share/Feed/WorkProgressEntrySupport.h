#pragma once

// What the task and project progress records do alike: a root is stored
// with the replies it arrives with, a reply hangs under its root, and a
// reply's row names who answers whom. `owner` is the record's field of the
// task or project the entry belongs to.

#include "Core/Model/RecordJson.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <type_traits>

class BaseData;
class WorkProgressData;

namespace WorkProgressEntrySupport {

using Store = bool (*)(const std::shared_ptr<BaseData> &record);

// The login member, who owns every stored entry.
QString me();
// The title context of a reply's row (its author and the member replied
// to), made on the first read and kept in `kept`; invalid for a root.
QVariant replyContext(const WorkProgressData &entry, bool root, QVariant &kept);
// The base key, "+", the task or project id, "+", the entry id; a null part
// reads "(null)".
QString storageKey(const QString &base, const QString &owner, const QString &entry);

// One reply for the login member; with a father it takes the father's task
// or project and hangs under it.
template <class Entry>
bool insertChild(const std::shared_ptr<Entry> &reply, const std::shared_ptr<Entry> &father, std::type_identity_t<QString Entry::*> owner,
                 Store store)
{
    if (!reply)
        return false;
    reply->root = false;
    reply->setUserMid(me());
    if (father) {
        (*reply).*owner = (*father).*owner;
        reply->prId = father->rpId;
    }
    reply->setPrimaryKey(QString());
    return store(reply);
}

// A root for the login member, then each reply of `items` (given the root's
// company) under it; the replies end up in `replys`. Answers whether the
// root's own row was written.
template <class Entry>
bool insertRoot(const std::shared_ptr<Entry> &entry, const QVariantList &items, std::type_identity_t<QString Entry::*> owner,
                Store store)
{
    if (!entry)
        return false;
    entry->setUserMid(me());
    entry->setPrimaryKey(QString());
    entry->root = true;
    const bool stored = store(entry);
    QList<std::shared_ptr<Entry>> replies;
    for (const QVariant &item : items) {
        auto reply = RecordJson::decode<Entry>(item);
        if (!reply)
            continue;
        reply->setCoId(entry->coId());
        insertChild(reply, entry, owner, store);
        replies.append(reply);
    }
    entry->replys = replies;
    return stored;
}

// The replies of a root as the feed's entries.
template <class Entry>
QList<std::shared_ptr<WorkProgressData>> entries(const std::optional<QList<std::shared_ptr<Entry>>> &replies)
{
    if (!replies)
        return {};
    return QList<std::shared_ptr<WorkProgressData>>(replies->cbegin(), replies->cend());
}

}  // namespace WorkProgressEntrySupport

#pragma once

// What the project notices rows and the cost-project rows do alike: each
// counts, reads and deletes the login member's unread alerting messages of
// its two categories that belong to its project, posts its notifications
// from any thread, keeps an inserted row as the live object and shows the
// principal's avatar. The rows keep their own tables, categories and names.

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Message/PelmoImageStruct.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDBWhere.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

class BaseData;

class ProjectRowSupport {
public:
    static QVRDBWhere unreadWhere(int projectCategory, int progressCategory, const QString &pjId);
    static int unreadCount(const QVRDBWhere &unread);
    static void markRead(const QVRDBWhere &unread);
    // False (and nothing deleted) without a database.
    static bool deleteUnread(const QVRDBWhere &unread);

    // Posts on the main thread; from another thread without waiting, so a
    // receive queue holding the database never waits for the main thread.
    static void postOnMain(const QString &name, const QVariant &object);
    // Posts that the row was added, when it is held by a shared pointer.
    static void postAdded(const QString &name, BaseData &row);
    // Stores a new row in the open write batch or at once; the list that took
    // the row from the add notification holds this object, so later look-ups
    // hand out the same one.
    static bool insertLive(const std::shared_ptr<BaseData> &row);

    // The login member's row of a project: the one the open batch holds,
    // else the stored one (the live object when in use), which the batch
    // then holds; null when none.
    template <class Row, class Batch>
    static std::shared_ptr<Row> rowOf(const QString &pjId)
    {
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        QVRDBMapper *d = hub ? hub->dbModule() : nullptr;
        if (!d || pjId.isEmpty())
            return nullptr;
        Batch *batch = Batch::current();
        if (batch) {
            if (const auto held = batch->rows.value(pjId))
                return held;
        }
        auto row = d->searchSingle<Row>(
            QVRDBWhere(QStringLiteral("userMid=? and pjId=?"), {PelmoMainModuleProtocol::currentMid(), pjId}), QString(),
            true);
        if (batch && row) {
            batch->rows.insert(pjId, row);
            batch->found(row->primaryKeyValue());
        }
        return row;
    }

    static PelmoImageStruct principalImage(const QString &prinId, const QString &coId);
    // "标记已读" while unread messages are left, then "删除".
    static QStringList rightButtons(int unReadCount);
};

#include "ContactFormerNames.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Profession/Contact/Model/ContactFormerNameData.h"
#include "Profession/Contact/Model/FriendContactData.h"

#include <QHash>
#include <QSet>
#include <mutex>

namespace {

bool formerNameGiven(const QString &text)
{
    return !text.trimmed().isEmpty() && text != QLatin1String("(null)");
}

// The start-up makes every table; a store opened without it (a library
// test's) gets this one on first use.
void ensureFormerNames(QVRDBMapper *db)
{
    static std::mutex lock;
    static QVRDBMapper *made = nullptr;
    std::lock_guard guard(lock);
    if (made != db && db->createTableWithModelClass<ContactFormerNameData>())
        made = db;
}

}  // namespace

void ContactFormerNames::keep(QVRDBMapper *db, const QString &owner, const QVRDBMapper::Records &incoming)
{
    if (!db || owner.isEmpty() || incoming.isEmpty())
        return;
    QHash<QString, QString> arriving;  // member id → the name he has now
    for (const QVRRecordPtr &record : incoming) {
        const auto person = std::dynamic_pointer_cast<ContactData>(record);
        if (person && formerNameGiven(person->mName) && !person->msgMid().isEmpty())
            arriving.insert(person->msgMid(), person->mName);
    }
    if (arriving.isEmpty())
        return;
    ensureFormerNames(db);
    // What each of them is stored as now, in any of the person tables.
    QSet<std::pair<QString, QString>> former;
    for (const QVRRecordClass *cls : {&QVRRecordClass::of<CompanyContactData>(), &QVRRecordClass::of<FriendContactData>(),
                                      &QVRRecordClass::of<CachedContactData>()}) {
        const QString table = cls->tableName();
        const QString sql = QStringLiteral("select mid, mName from %1 where userMid=?").arg(table);
        db->readExecuteDB(
            [&](QVRDatabase *database) {
                const auto rs = database ? database->executeQuery(sql, {owner}) : nullptr;
                while (rs && rs->next()) {
                    const QString mid = rs->stringForColumnIndex(0);
                    const QString name = rs->stringForColumnIndex(1);
                    const auto now = arriving.constFind(mid);
                    if (now != arriving.constEnd() && formerNameGiven(name) && name != *now)
                        former.insert({mid, name});
                }
            },
            table);
    }
    for (const auto &[mid, name] : std::as_const(former)) {
        auto row = std::make_shared<ContactFormerNameData>();
        row->setUserMid(owner);
        row->mid = mid;
        row->mName = name;
        db->insertWhenNotExists(row);
    }
    // A name someone has again is his current one, not a former one (the
    // kept names are few: read them all).
    for (const auto &kept : db->search<ContactFormerNameData>(QVRDBWhere(QStringLiteral("userMid=?"), {owner})))
        if (arriving.value(kept->mid) == kept->mName)
            db->deleteToDB(kept);
}

QString ContactFormerNames::memberOf(QVRDBMapper *db, const QString &owner, const QString &name)
{
    if (!db || owner.isEmpty() || !formerNameGiven(name))
        return QString();
    ensureFormerNames(db);
    const auto row = db->searchSingle<ContactFormerNameData>(
        QVRDBWhere(QStringLiteral("userMid=? and mName=?"), {owner, name}), QStringLiteral("rowid desc"));
    return row ? row->mid : QString();
}

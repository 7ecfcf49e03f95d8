#include "ContactFormerNames.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Profession/Contact/Model/ContactFormerNameData.h"
#include "Profession/Contact/Model/FriendContactData.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <mutex>

namespace {

// Up to this many people written, their stored rows are read by member id.
constexpr qsizetype kKeyedLimit = 1000;
constexpr qsizetype kIdsPerStatement = 500;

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
    // What each of them is stored as now, in any of the person tables: only
    // the people written are read (by the member index), a few hundred ids a
    // statement; a write of thousands (a full load) reads the owner's rows
    // once instead, which costs less than that many look-ups.
    const QStringList mids = arriving.keys();
    const bool byMember = mids.size() <= kKeyedLimit;
    QSet<std::pair<QString, QString>> former;
    for (const QVRRecordClass *cls : {&QVRRecordClass::of<CompanyContactData>(), &QVRRecordClass::of<FriendContactData>(),
                                      &QVRRecordClass::of<CachedContactData>()}) {
        const QString table = cls->tableName();
        db->readExecuteDB(
            [&](QVRDatabase *database) {
                if (!database)
                    return;
                const auto collect = [&](const QString &sql, const QVariantList &values) {
                    const auto rs = database->executeQuery(sql, values);
                    while (rs && rs->next()) {
                        const QString mid = rs->stringForColumnIndex(0);
                        const QString name = rs->stringForColumnIndex(1);
                        const auto now = arriving.constFind(mid);
                        if (now != arriving.constEnd() && formerNameGiven(name) && name != *now)
                            former.insert({mid, name});
                    }
                };
                if (!byMember) {
                    collect(QStringLiteral("select mid, mName from %1 where userMid=?").arg(table), {owner});
                    return;
                }
                for (qsizetype from = 0; from < mids.size(); from += kIdsPerStatement) {
                    const qsizetype count = std::min<qsizetype>(kIdsPerStatement, mids.size() - from);
                    QVariantList values{owner};
                    for (qsizetype i = from; i < from + count; ++i)
                        values.append(mids.at(i));
                    QString marks = QStringLiteral("?");
                    marks += QStringLiteral(",?").repeated(count - 1);
                    collect(QStringLiteral("select mid, mName from %1 where userMid=? and mid in (%2)").arg(table, marks),
                            values);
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

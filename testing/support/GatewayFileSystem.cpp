/*
 * Keeps the members' own trees and the company trees of folders and files in one flat map, where
 * entries point to their parent by id. install() seeds it from the world and registers handlers
 * that share the state and lock its mutex. A change first passes a check such as changeable() or
 * targetFolder(), then edits the entry. Rights changes also collect messages, which are queued
 * once the lock is released. useMessages() must come before install(), which copies that pointer,
 * and restoreState() after it, as it replaces the seeded entries.
 */
#include "GatewayFileSystem.h"

#include "GatewayNames.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayResponse.h"
#include "GatewayWorld.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QMimeDatabase>
#include <QSet>

#include <algorithm>
#include <functional>
#include <mutex>

namespace {

// Sizes in KB with two decimals, as the upload endpoint answers them, so a
// file reads the same in every list.
QString fileSizeKb(qint64 bytes)
{
    // 1536 bytes give "1.50".
    return QString::number(double(bytes) / 1024.0, 'f', 2);
}

QString fileSystemText(const QJsonValue &value)
{
    // Going through an integer writes large ids out in digits, where the text of a double could
    // use an exponent. A fraction is cut off.
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toVariant().toString();
}

// 0 stands for "no valid id", which works because 0 is also the root and no entry carries it. " 15
// " gives 15; "", "x" and "-3" give 0.
qint64 fileSystemIdOf(const QString &text)
{
    bool ok = false;
    const qint64 id = text.trimmed().toLongLong(&ok);
    return ok && id > 0 ? id : 0;
}

QJsonObject fileSystemFailure(const QString &msg)
{
    return QJsonObject{{"ret", -1}, {"msg", msg}};
}

// Ids given as numbers or text come out alike, and repeated ones fall together.
QSet<QString> midsOf(const QJsonValue &list)
{
    QSet<QString> out;
    for (const QJsonValue &v : list.toArray())
        out.insert(fileSystemText(v));
    return out;
}

// A rights entry as kept: {"type": 1, "mid"} or {"type": 2, "dpId"}.
QJsonObject rightsEntryOf(const QJsonObject &seed)
{
    // An entry with "dpId" counts as a department even if it also has a "mid".
    if (seed.contains("dpId"))
        return QJsonObject{{"type", 2}, {"dpId", fileSystemText(seed.value("dpId"))}};
    return QJsonObject{{"type", 1}, {"mid", fileSystemText(seed.value("mid"))}};
}

QJsonArray rightsEntriesOf(const QJsonValue &seeds)
{
    QJsonArray out;
    for (const QJsonValue &v : seeds.toArray())
        out.append(rightsEntryOf(v.toObject()));
    return out;
}

}  // namespace

struct GatewayFileSystem::State {
    // Serves for folders and files alike; the rights fields matter for company folders and "file"
    // for files. A deleted entry stays in the map with its flag set, so that it can be listed and
    // restored.
    struct Entry {
        qint64 id = 0;
        qint64 parent = 0;  // 0: the root
        QString owner;      // own tree: its member; empty: the company's
        QString company;    // the company of a company entry
        bool folder = false;
        QString name;
        QString from;
        // The position among its siblings. Values come from one counter for all trees, so siblings
        // may have gaps between them; a move swaps two values.
        qint64 order = 0;
        qint64 cdate = 0;
        QSet<QString> managers;
        // Members who may not download from this folder or from anything below it, whether the
        // folder is public or not.
        QSet<QString> noDown;
        QJsonObject file;   // url, type, mime, fileSize of a file
        // Set on the named entry alone. What lies inside a deleted folder keeps its own flag, so a
        // restore has one flag to clear.
        bool deleted = false;
        QString deletedBy;
        qint64 deletedAt = 0;
        // Rights of a company folder.
        QString isPublic = QStringLiteral("1");
        // "1" means everyone and "2" means just those in the matching list. Both all-flags take
        // effect only while isPublic is "2".
        QString downAll = QStringLiteral("1");
        QString viewAll = QStringLiteral("1");
        QJsonArray downs;
        QJsonArray views;
        QString modifyMid;
        QJsonArray history;  // newest last
    };
    // What one member may do with a folder.
    struct Standing {
        bool manager = false;
        bool download = false;
        bool view = false;
        // Lets a rights save compare each member's standing before and after, to find out who has
        // to be told.
        bool operator==(const Standing &) const = default;
    };

    // Guards all fields of the state. It is not recursive, so methods ending in Locked, and the
    // lookups called from them, must not take it again.
    std::mutex mutex;
    QString worldCoId;
    QHash<QString, int> roles;
    QSet<QString> members;
    QHash<QString, QJsonObject> files;  // world file key -> file fields
    // Folders and files share this map but draw ids from separate counters, so the two ranges must
    // not meet.
    QMap<qint64, Entry> entries;
    qint64 nextFolder = kFirstFolderId;
    qint64 nextFile = kFirstFileId;
    qint64 nextOrder = 1;
    qint64 nextHistory = kFirstHistoryId;
    GatewayNames names;  // member id -> name
    QHash<QString, QString> departmentOf;   // seeded member -> department id
    DepartmentLookup departments;
    // Other members' rights changes, due some seconds after the start.
    struct Pending {
        // Milliseconds on the state's clock, which install() starts, and not a time of day.
        qint64 dueMs = 0;
        QJsonObject change;
    };
    QList<Pending> schedule;
    QElapsedTimer clock;

    CompanyRoles companyRoles;

    // The members of a company with their roles.
    QHash<QString, int> peopleOf(const QString &coId) const
    {
        // Other companies are known only through the callback. Without it, or with an empty id,
        // nobody belongs to the company, so access to its tree is refused.
        if (coId != worldCoId)
            return companyRoles && !coId.isEmpty() ? companyRoles(coId) : QHash<QString, int>();
        QHash<QString, int> out;
        // A member with no seeded role counts as role 1, the same default roleIn() uses.
        for (const QString &mid : members)
            out.insert(mid, roles.value(mid, 1));
        return out;
    }
    // The member's role in the company; 0 when he is none of it.
    int roleIn(const QString &mid, const QString &coId) const
    {
        // Answers for the world's company without building the whole table. For another company,
        // someone missing from the callback's answer gets 0.
        if (coId == worldCoId)
            return members.contains(mid) ? roles.value(mid, 1) : 0;
        return peopleOf(coId).value(mid);
    }
    static bool inTree(const Entry &e, const QString &owner, const QString &company)
    {
        // In an own tree the owner alone decides. With an empty owner on both sides the company
        // must match too, so two companies' trees stay apart.
        return e.owner == owner && (!owner.isEmpty() || e.company == company);
    }

    void addFile(const QString &key, qint64 parent, const QString &owner, const QString &from, qint64 when)
    {
        const QJsonObject file = files.value(key);
        // A key that the world's file list doesn't name is skipped without a word, which is why
        // that list must be loaded before the trees.
        if (file.isEmpty())
            return;
        Entry e;
        e.id = nextFile++;
        e.parent = parent;
        e.owner = owner;
        e.company = owner.isEmpty() ? worldCoId : QString();
        e.name = file.value("name").toString();
        e.from = from;
        e.order = nextOrder++;
        e.cdate = when;
        e.file = file;
        entries.insert(e.id, e);
    }

    // Adds a seeded folder with all that lies in it, by calling itself for the subfolders. The
    // sender passes down: a child without "from" of its own takes its parent's.
    void addFolder(const QJsonObject &folder, qint64 parent, const QString &owner, const QString &fallbackFrom, qint64 when)
    {
        Entry e;
        e.id = nextFolder++;
        e.parent = parent;
        e.owner = owner;
        e.company = owner.isEmpty() ? worldCoId : QString();
        e.folder = true;
        e.name = folder.value("name").toString();
        e.from = folder.contains("from") ? fileSystemText(folder.value("from")) : fallbackFrom;
        e.order = nextOrder++;
        e.cdate = when;
        e.managers = midsOf(folder.value("managers"));
        e.noDown = midsOf(folder.value("noDown"));
        // Anything but "2", a missing value included, becomes "1", so a folder is open unless the
        // seed closes it. The next two lines follow the same rule.
        e.isPublic = folder.value("public").toString() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
        e.downAll = folder.value("downAll").toString() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
        e.viewAll = folder.value("viewAll").toString() == QLatin1String("2") ? QStringLiteral("2") : QStringLiteral("1");
        e.downs = rightsEntriesOf(folder.value("downs"));
        e.views = rightsEntriesOf(folder.value("views"));
        for (const QJsonValue &v : folder.value("history").toArray()) {
            const QJsonObject seed = v.toObject();
            QJsonArray lines;
            // A seeded line is a pair of texts, first the kind of edit and then its detail.
            for (const QJsonValue &line : seed.value("lines").toArray())
                lines.append(QJsonObject{{"editType", line.toArray().at(0).toString()}, {"opDetail", line.toArray().at(1).toString()}});
            // 1.5 days become 129,600,000 ms before now; without "daysAgo" the entry is dated now.
            const qint64 at = QDateTime::currentMSecsSinceEpoch() - qint64(seed.value("daysAgo").toDouble() * 86400000.0);
            // detailList is JSON text inside the JSON object, the same form saveRightsLocked()
            // writes. Ids rise along the list, so seeds should run from the oldest to the newest.
            e.history.append(QJsonObject{{"historyId", QString::number(nextHistory++)},
                                         {"mid", fileSystemText(seed.value("from"))},
                                         {"opTime", QString::number(at)},
                                         {"detailList", QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact))}});
            // Overwritten on each round, so the author of the last history entry remains as the
            // last one to modify the folder.
            e.modifyMid = fileSystemText(seed.value("from"));
        }
        // Stored before its content, so the children's parent id refers to an entry that exists.
        entries.insert(e.id, e);
        for (const QJsonValue &child : folder.value("folders").toArray())
            addFolder(child.toObject(), e.id, owner, e.from, when);
        for (const QJsonValue &key : folder.value("files").toArray())
            addFile(key.toString(), e.id, owner, e.from, when);
    }

    // Whether the member manages the folder (or one above it).
    bool manages(const QString &mid, qint64 folder) const
    {
        // Climbs from the folder to the root, where the id is 0. An id missing from the map yields
        // an empty entry whose parent is 0, which ends the walk as well. The root itself has no
        // managers.
        for (qint64 id = folder; id; id = entries.value(id).parent) {
            if (entries.value(id).managers.contains(mid))
                return true;
        }
        return false;
    }
    // All levels up to the root must agree, so one closed folder blocks the downloads of
    // everything below it. The root always allows.
    bool mayDownload(const QString &mid, qint64 folder) const
    {
        for (qint64 id = folder; id; id = entries.value(id).parent) {
            // On a const map this operator returns a copy, and the reference keeps that copy alive
            // for the round.
            const Entry &e = entries[id];
            if (e.noDown.contains(mid))
                return false;
            // Concerns private company folders whose downloads aren't open to all. Managers named
            // on this very level and those in its list pass. Unlike in mayView(), a high role in
            // the company gives no exemption here.
            if (e.owner.isEmpty() && e.isPublic == QLatin1String("2") && e.downAll != QLatin1String("1")
                && !e.managers.contains(mid) && !holds(e.downs, mid))
                return false;
        }
        return true;
    }
    // A private company folder shows only to those it names, its managers
    // and the company's administrators; a folder hidden hides all below it.
    bool mayView(const QString &mid, qint64 folder) const
    {
        // Administrators, role 3 and up, see the whole company tree whatever the folders say.
        if (roleIn(mid, entries.value(folder).company) >= 3)
            return true;
        for (qint64 id = folder; id; id = entries.value(id).parent) {
            const Entry &e = entries[id];
            // A manager of a folder above also passes, because manages() climbs. It doesn't work
            // upwards: with private folder 2 inside private folder 1, managing just 2 passes the
            // first round but fails at 1.
            if (e.owner.isEmpty() && e.isPublic == QLatin1String("2") && e.viewAll != QLatin1String("1")
                && !manages(mid, id) && !holds(e.views, mid))
                return false;
        }
        return true;
    }
    // Type 1 names a person and type 2 a department. Only members seeded with a department can
    // match the second kind.
    bool holds(const QJsonArray &list, const QString &mid) const
    {
        for (const QJsonValue &v : list) {
            const QJsonObject entry = v.toObject();
            if (entry.value("type").toInt() == 1 && entry.value("mid").toString() == mid)
                return true;
            if (entry.value("type").toInt() == 2 && departmentOf.contains(mid)
                && entry.value("dpId").toString() == departmentOf.value(mid))
                return true;
        }
        return false;
    }
    // Whether the member may have the file of this entry: his own, or a
    // company file he may see and download.
    bool mayHave(const QString &mid, const Entry &e) const
    {
        // Owners need no download right for their own files. For a company file both rights are
        // looked up on the folder it lies in.
        return maySee(mid, e) && (!e.owner.isEmpty() || mayDownload(mid, e.parent));
    }
    bool maySee(const QString &mid, const Entry &e) const
    {
        if (!e.owner.isEmpty())
            return e.owner == mid;
        // Meant for files: the folder around the entry decides, and the entry's own rights are not
        // looked at. The deleted flag plays no part either; callers that care test it themselves.
        return roleIn(mid, e.company) > 0 && mayView(mid, e.parent);
    }
    // "manager" is true only for members named in this folder itself, not for those who manage one
    // above it.
    Standing standingOf(const QString &mid, qint64 folder) const
    {
        const Entry &e = entries[folder];
        Standing out;
        out.manager = e.managers.contains(mid);
        out.download = mayDownload(mid, folder);
        out.view = mayView(mid, folder);
        return out;
    }

    // --- rights (1116, 1117, 1118)

    // A company folder the asker may read the rights of.
    Entry *rightsFolder(const GatewayRequest &r, QString *error)
    {
        // An own folder is refused below with the same words as a missing one, since only company
        // folders carry rights.
        Entry *e = reachable(r, "classifyId", true, error);
        if (e && !e->owner.isEmpty()) {
            *error = QStringLiteral("目录不存在");
            return nullptr;
        }
        return e;
    }
    bool managesRights(const QString &asker, const Entry &e) const
    {
        // Administrators of the company, or managers of this folder or one above it.
        return roleIn(asker, e.company) >= 3 || manages(asker, e.id);
    }
    // Turns stored rights into the form the client gets: people with the company's id added,
    // departments with a numeric id, and a closing entry of type 3 when the right is open to all.
    static QJsonArray answerEntries(const QJsonArray &list, const QString &all, const QString &coId)
    {
        QJsonArray out;
        for (const QJsonValue &v : list) {
            const QJsonObject entry = v.toObject();
            // People come with a numeric type, departments with its text.
            if (entry.value("type").toInt() == 1)
                out.append(QJsonObject{{"type", 1}, {"mid", entry.value("mid")}, {"coId", coId}});
            else
                out.append(QJsonObject{{"type", "2"}, {"dpId", entry.value("dpId").toString().toLongLong()}});
        }
        if (all == QLatin1String("1"))
            out.append(QJsonObject{{"type", 3}});
        return out;
    }
    QJsonObject rightsLocked(const GatewayRequest &r)
    {
        QString error;
        Entry *e = rightsFolder(r, &error);
        if (!e)
            return fileSystemFailure(error);
        QJsonArray managerList;
        // A set has no fixed order, so the managers are sorted to give the same answer each time.
        QStringList sorted(e->managers.begin(), e->managers.end());
        sorted.sort();
        for (const QString &mid : sorted)
            managerList.append(QJsonObject{{"mid", mid}, {"coId", e->company}});
        return QJsonObject{{"ret", 0},
                           {"object", QJsonObject{{"classifyId", QString::number(e->id)},
                                                  {"isPublic", e->isPublic},
                                                  {"managerList", managerList},
                                                  {"downList", answerEntries(e->downs, e->downAll, e->company)},
                                                  {"viewList", answerEntries(e->views, e->viewAll, e->company)},
                                                  {"downAll", e->downAll},
                                                  {"viewAll", e->viewAll},
                                                  {"modifyMid", e->modifyMid},
                                                  {"createMid", e->from},
                                                  {"cDate", QString::number(e->cdate)}}}};
    }
    // One right as sent: its entries and all-flag, or the refusal.
    bool parseRight(const QString &text, const QString &company, QJsonArray *list, QString *all, QString *error) const
    {
        const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
        // An empty array is valid and means nobody; text that isn't an array is refused.
        if (!document.isArray()) {
            *error = QStringLiteral("权限格式错误");
            return false;
        }
        // Fetched once for the whole list, so that all entries are checked against the same
        // tables.
        const QHash<QString, QString> known = departments ? departments(company) : QHash<QString, QString>();
        const QHash<QString, int> people = peopleOf(company);
        *all = QStringLiteral("2");
        *list = QJsonArray();
        // A type 3 entry sets the all-flag and adds nothing to the list; people and departments
        // sent beside it are still kept. After a refusal the list may be half filled, so the
        // caller must not use it.
        for (const QJsonValue &v : document.array()) {
            const QJsonObject entry = v.toObject();
            // Read through text, so that both 1 and "1" are accepted.
            const int type = fileSystemText(entry.value("type")).toInt();
            if (type == 1) {
                const QString mid = fileSystemText(entry.value("mid"));
                if (!people.contains(mid)) {
                    *error = QStringLiteral("人员不是本企业的成员");
                    return false;
                }
                list->append(QJsonObject{{"type", 1}, {"mid", mid}});
            } else if (type == 2) {
                bool ok = false;
                const qint64 id = fileSystemText(entry.value("dpId")).toLongLong(&ok);
                // Department 0 passes without a lookup; wording() has its own text for it. Without
                // a lookup function there is nothing to compare with, and any id from 0 up is
                // taken.
                if (!ok || id < 0 || (id && departments && !known.contains(QString::number(id)))) {
                    *error = QStringLiteral("部门不存在");
                    return false;
                }
                list->append(QJsonObject{{"type", 2}, {"dpId", QString::number(id)}});
            } else if (type == 3) {
                *all = QStringLiteral("1");
            } else {
                *error = QStringLiteral("权限类型错误");
                return false;
            }
        }
        return true;
    }
    // Puts a right into words for the history. The all-flag comes first and hides the list; a name
    // that isn't known falls back to the id.
    QString wording(const QJsonArray &list, const QString &all, const QString &company) const
    {
        if (all == QLatin1String("1"))
            return QStringLiteral("全体员工");
        const QHash<QString, QString> known = departments ? departments(company) : QHash<QString, QString>();
        QStringList out;
        for (const QJsonValue &v : list) {
            const QJsonObject entry = v.toObject();
            if (entry.value("type").toInt() == 1) {
                out.append(names.value(entry.value("mid").toString(), entry.value("mid").toString()));
            } else {
                const QString id = entry.value("dpId").toString();
                out.append(id == QLatin1String("0") ? QStringLiteral("未分配部门") : known.value(id, QStringLiteral("部门%1").arg(id)));
            }
        }
        return out.isEmpty() ? QStringLiteral("未选择员工") : out.join(QStringLiteral("、"));
    }
    QString managersWording(const QSet<QString> &mids) const
    {
        // Sorted by id, so the same managers always read in the same order.
        QStringList sorted(mids.begin(), mids.end());
        sorted.sort();
        QStringList out;
        for (const QString &mid : sorted)
            out.append(names.value(mid, mid));
        return out.join(QStringLiteral("、"));
    }
    using Outbox = QList<std::pair<QString, QJsonObject>>;
    // Checks the whole request before the first change, so a refusal leaves the folder as it was.
    // After that it notes the old standings, writes the new rights and a history entry, and fills
    // the outbox. The caller sends the messages once the lock is released.
    QJsonObject saveRightsLocked(const GatewayRequest &r, Outbox &out)
    {
        QString error;
        Entry *e = rightsFolder(r, &error);
        if (!e)
            return fileSystemFailure(error);
        const QString asker = r.value("mid");
        if (!managesRights(asker, *e))
            return fileSystemFailure(QStringLiteral("没有操作权限"));
        const QHash<QString, int> people = peopleOf(e->company);
        QSet<QString> managers;
        // Empty parts are skipped, so a list ending in a comma such as "5,7," gives two managers.
        for (const QString &mid : r.value("managers").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString id = mid.trimmed();
            if (id.isEmpty())
                continue;
            if (!people.contains(id))
                return fileSystemFailure(QStringLiteral("管理员不是本企业的成员"));
            managers.insert(id);
        }
        // A folder can't be left without a manager, not even by an administrator.
        if (managers.isEmpty())
            return fileSystemFailure(QStringLiteral("请选择管理员"));
        const QString isPublic = r.value("isPublic");
        if (isPublic != QLatin1String("1") && isPublic != QLatin1String("2"))
            return fileSystemFailure(QStringLiteral("isPublic is malformed"));
        // Parsed into locals because parseRight() may stop halfway; the folder takes them over
        // after both have passed.
        QJsonArray downs, views;
        QString downAll, viewAll;
        if (!parseRight(r.value("downs"), e->company, &downs, &downAll, &error)
            || !parseRight(r.value("views"), e->company, &views, &viewAll, &error))
            return fileSystemFailure(error);

        // Must happen before the fields are assigned, since standingOf() reads the stored folder.
        // Taken later, before and after would be equal and nobody would be told.
        QHash<QString, Standing> before;
        for (auto it = people.cbegin(); it != people.cend(); ++it)
            before.insert(it.key(), standingOf(it.key(), e->id));
        // The lines hold the new values, one line per right that differs from what is stored, so
        // they too are built before the assignments below.
        QJsonArray lines;
        if (managers != e->managers)
            lines.append(QJsonObject{{"editType", QStringLiteral("管理员")}, {"opDetail", managersWording(managers)}});
        if (isPublic != e->isPublic)
            lines.append(QJsonObject{{"editType", QStringLiteral("公开目录")},
                                     {"opDetail", isPublic == QLatin1String("1") ? QStringLiteral("是") : QStringLiteral("否")}});
        // Arrays compare in order, so the same entries in another order count as a change.
        if (downs != e->downs || downAll != e->downAll)
            lines.append(QJsonObject{{"editType", QStringLiteral("下载权限")}, {"opDetail", wording(downs, downAll, e->company)}});
        if (views != e->views || viewAll != e->viewAll)
            lines.append(QJsonObject{{"editType", QStringLiteral("查看权限")}, {"opDetail", wording(views, viewAll, e->company)}});
        e->managers = managers;
        e->isPublic = isPublic;
        e->downs = downs;
        e->downAll = downAll;
        e->views = views;
        e->viewAll = viewAll;
        e->modifyMid = asker;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Written on each accepted save. If no right differs, its detailList is an empty array.
        e->history.append(QJsonObject{{"historyId", QString::number(nextHistory++)},
                                      {"mid", asker},
                                      {"opTime", QString::number(now)},
                                      {"detailList", QString::fromUtf8(QJsonDocument(lines).toJson(QJsonDocument::Compact))}});
        const QString who = names.value(asker, asker);
        for (auto it = people.cbegin(); it != people.cend(); ++it) {
            const QString &mid = it.key();
            // The second look, now with the new rights in place. It covers all people of the
            // company, the asker included, and those whose standing is the same get no message.
            const Standing now = standingOf(mid, e->id);
            if (now == before.value(mid))
                continue;
            if (!now.view) {
                // One who can no longer see the folder hears that rights
                // changed, so that his lists read again, but not of which.
                const QJsonObject content{{"docType", "2"}, {"modifyId", asker}, {"companyType", "2"}};
                out.append({mid, QJsonObject{{"btype", 2140},
                                             {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                                             {"warn_type", 1},
                                             {"warn_content", QStringLiteral("%1修改了目录权限").arg(who)},
                                             {"msgType", 34},
                                             {"coId", e->company}}});
                continue;
            }
            // Sent to those who still see the folder, each with his own flags. isManager looks at
            // the folder's own list, while isDown takes the folders above into account.
            const QJsonObject content{{"docId", QString::number(e->id)}, {"docName", e->name},
                                      {"docType", "2"},                  {"classify_id", QString::number(e->id)},
                                      {"classify_name", e->name},       {"modifyId", asker},
                                      {"companyType", "2"},             {"isManager", e->managers.contains(mid) ? "1" : "2"},
                                      {"isDown", mayDownload(mid, e->id) ? "1" : "2"}};
            out.append({mid, QJsonObject{{"btype", 2140},
                                         {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                                         {"warn_type", 1},
                                         {"warn_content", QStringLiteral("%1修改了目录“%2”的权限").arg(who, e->name)},
                                         {"msgType", 34},
                                         {"coId", e->company}}});
        }
        return QJsonObject{{"ret", 0}};
    }
    // Writes a stored right as a request's text, for parseRight() to read again. Department ids,
    // stored as text, go back to numbers, and an empty list open to all becomes a single entry of
    // type 3.
    static QString rightsText(const QJsonArray &list, const QString &all)
    {
        QJsonArray out;
        for (const QJsonValue &v : list) {
            QJsonObject entry = v.toObject();
            if (entry.value("type").toInt() == 2)
                entry.insert("dpId", entry.value("dpId").toString().toLongLong());
            out.append(entry);
        }
        if (out.isEmpty() && all == QLatin1String("1"))
            out.append(QJsonObject{{"type", 3}});
        return QString::fromUtf8(QJsonDocument(out).toJson(QJsonDocument::Compact));
    }
    // Applies the scheduled changes that are due, as their members' saves.
    void applyDueLocked(Outbox &out)
    {
        // Before the clock has started the time is 0, so later changes keep waiting.
        const qint64 now = clock.isValid() ? clock.elapsed() : 0;
        QList<Pending> left;
        for (const Pending &p : std::as_const(schedule)) {
            // A change set for 5 seconds has dueMs 5000: a read at 3000 ms puts it back, one at
            // 6000 ms applies it. Nothing runs on a timer; changes wait for the next request that
            // reads.
            if (p.dueMs > now) {
                left.append(p);
                continue;
            }
            qint64 id = 0;
            // The schedule names a folder by its name. The search covers undeleted folders of the
            // world's company at any depth and doesn't stop at a hit, so of several equal names
            // the highest id wins.
            for (const Entry &e : std::as_const(entries)) {
                if (e.folder && inTree(e, QString(), worldCoId) && !e.deleted && e.name == p.change.value("folder").toString())
                    id = e.id;
            }
            // No such folder: the change is dropped and not tried again.
            if (!id)
                continue;
            const Entry &e = entries[id];
            QJsonArray downs = e.downs;
            const QString grant = fileSystemText(p.change.value("grantDownload"));
            // A member already covered by the list, also through his department, isn't added
            // twice.
            if (!grant.isEmpty() && !holds(downs, grant))
                downs.append(QJsonObject{{"type", 1}, {"mid", grant}});
            QSet<QString> managers = e.managers;
            if (p.change.contains("addManager"))
                managers.insert(fileSystemText(p.change.value("addManager")));
            GatewayRequest r;
            // Built like a client's own save, so it goes through the same checks, history and
            // messages. A grant sets the all-flag to "2", because the list of names counts only
            // then. "isPublic" keeps its present value unless the change gives one.
            r.pairs = {{"mid", fileSystemText(p.change.value("from"))},
                       {"mCoId", worldCoId},
                       {"classifyId", QString::number(id)},
                       {"isPublic", p.change.value("public").toString(e.isPublic)},
                       {"managers", QStringList(managers.begin(), managers.end()).join(QLatin1Char(',')) + QLatin1Char(',')},
                       {"downs", rightsText(downs, grant.isEmpty() ? e.downAll : QStringLiteral("2"))},
                       {"views", rightsText(e.views, e.viewAll)}};
            // The answer is ignored: a change whose sender may not make it has no effect, and it
            // isn't put back on the schedule.
            saveRightsLocked(r, out);
        }
        schedule = left;
    }
    QJsonObject historyLocked(const GatewayRequest &r) const
    {
        QString error;
        // rightsFolder() returns an entry that can be changed and so isn't const; here the entry
        // is just read.
        auto *self = const_cast<State *>(this);
        const Entry *e = self->rightsFolder(r, &error);
        if (!e)
            return fileSystemFailure(error);
        if (!managesRights(r.value("mid"), *e))
            return fileSystemFailure(QStringLiteral("没有操作权限"));
        const QString next = r.value("nextId");
        // 0 means no limit, so a given "nextId" that converts to 0 has to be refused, or it would
        // restart from the newest entry.
        const qint64 before = next.isEmpty() ? 0 : fileSystemIdOf(next);
        if (!next.isEmpty() && !before)
            return fileSystemFailure(QStringLiteral("nextId is malformed"));
        // A missing, zero or unreadable size becomes 14, and anything above 100 becomes 100.
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
        QJsonArray list;
        // The history is stored newest last, so it is read from the end. With "nextId" 105 the
        // answer starts at the next lower id, such as 104.
        for (qsizetype i = e->history.size() - 1; i >= 0 && list.size() < size; --i) {
            QJsonObject entry = e->history.at(i).toObject();
            if (before && entry.value("historyId").toString().toLongLong() >= before)
                continue;
            // Times come as numbers, as the server sends them.
            entry.insert("opTime", double(entry.value("opTime").toString().toLongLong()));
            list.append(entry);
        }
        return QJsonObject{{"ret", 0}, {"list", list}};
    }

    // Builds the row for an entry as the asker sees it, so the three flags differ from one member
    // to another. Listing, creating and the deleted list all use it.
    QJsonObject answerOf(const Entry &e, const QString &asker) const
    {
        // A file has no rights of its own and takes those of the folder around it.
        const qint64 rightsFolder = e.folder ? e.id : e.parent;
        const bool own = !e.owner.isEmpty();
        const bool manager = own || roleIn(asker, e.company) >= 3 || manages(asker, rightsFolder);
        // Starts from the stored file fields, which are empty for a folder; the keys set below are
        // added to them.
        QJsonObject out = e.file;
        out.insert("docId", QString::number(e.id));
        out.insert("docName", e.name);
        out.insert("docType", e.folder ? "2" : "1");
        out.insert("classify_id", QString::number(e.folder ? e.id : e.parent));
        out.insert("orderNum", QString::number(e.order));
        out.insert("mid", e.from);
        out.insert("cdate", QString::number(e.cdate));
        // For a plain row the creator and creation date stand here; deletedLocked() overwrites
        // both with those of the deletion.
        out.insert("modifyMid", e.from);
        out.insert("modifyDate", QString::number(e.cdate));
        out.insert("isManager", manager ? "1" : "2");
        out.insert("isView", own || mayView(asker, rightsFolder) ? "1" : "2");
        out.insert("isDown", own || mayDownload(asker, rightsFolder) ? "1" : "2");
        if (!own)
            out.insert("coId", e.company);
        return out;
    }

    // The tree the request names: the asker's own, or the company's; an
    // empty optional when the asker may not see it.
    bool treeOf(const GatewayRequest &r, QString *owner, QString *company, QString *error) const
    {
        const QString asker = r.value("mid");
        company->clear();
        if (r.value("ownType") == QLatin1String("1")) {
            *owner = asker;
            // Without a "mid" there is no own tree. No error text is set in this case, so callers
            // supply one.
            return !asker.isEmpty();
        }
        *company = r.value("mCoId");
        if (roleIn(asker, *company) <= 0) {
            *error = QStringLiteral("不是本企业的成员");
            return false;
        }
        owner->clear();
        return true;
    }

    // The entry an operation names, when the asker may reach it: his own
    // entry, or one of the company tree while he is a member of the named
    // company. Null with the refusal otherwise.
    Entry *reachable(const GatewayRequest &r, const QString &key, bool folder, QString *error)
    {
        const qint64 id = fileSystemIdOf(r.value(key));
        auto it = entries.find(id);
        // Covers a bad id, an unknown one, a deleted entry and one of the other kind: a file's id
        // given as a folder is not found.
        if (!id || it == entries.end() || it->deleted || it->folder != folder) {
            *error = folder ? QStringLiteral("目录不存在") : QStringLiteral("文件不存在");
            return nullptr;
        }
        const QString asker = r.value("mid");
        const bool mine = !it->owner.isEmpty() && it->owner == asker;
        // The request must name the entry's own company. For a folder its own view right counts,
        // for a file that of its parent.
        const bool company = it->owner.isEmpty() && r.value("mCoId") == it->company && roleIn(asker, it->company) > 0
                             && mayView(asker, it->folder ? it->id : it->parent);
        // An entry the asker may not see is refused with the same words as one that doesn't exist,
        // so the answer doesn't give it away.
        if (!mine && !company) {
            *error = folder ? QStringLiteral("目录不存在") : QStringLiteral("文件不存在");
            return nullptr;
        }
        // Points into the map, so it may be used only under the lock and while the entry stays
        // there.
        return &it.value();
    }
    // Whether the asker may change what lies in the folder (0: the root).
    bool mayChange(const QString &asker, const QString &owner, const QString &company, qint64 folder) const
    {
        if (!owner.isEmpty())
            return owner == asker;
        // Role 3 and up may change anything in the company. Role 2 may change what lies at the
        // root, but inside folder 40 he has to be a manager of it or of one above, just like role
        // 1.
        const int role = roleIn(asker, company);
        if (role >= 3)
            return true;
        return folder ? manages(asker, folder) : role >= 2;
    }

    // The named entry when the asker may change it: the folder's own rights
    // (a file: its folder's), or for a move the rights of the folder it
    // lies in. Null with the refusal otherwise.
    Entry *changeable(const GatewayRequest &r, bool folder, bool inParent, QString *error)
    {
        Entry *e = reachable(r, folder ? "classifyId" : "documentId", folder, error);
        // For folder 12 inside 10, a rename or delete asks for rights on 12 and a move for rights
        // on 10, as the order belongs to the parent. For a file it is the parent in all cases.
        if (e && !mayChange(r.value("mid"), e->owner, e->company, folder && !inParent ? e->id : e->parent)) {
            *error = QStringLiteral("没有操作权限");
            return nullptr;
        }
        return e;
    }

    QJsonObject renameLocked(const GatewayRequest &r, bool folder)
    {
        QString error;
        Entry *e = changeable(r, folder, false, &error);
        if (!e)
            return fileSystemFailure(error);
        const QString name = r.value(folder ? "classifyName" : "documentName").trimmed();
        if (name.isEmpty())
            return fileSystemFailure(QStringLiteral("名称不能为空"));
        // The entry itself is excepted, so saving it under its present name succeeds.
        if (nameTaken(e->owner, e->company, e->parent, folder, name, e->id))
            return fileSystemFailure(QStringLiteral("名称已存在"));
        e->name = name;
        return QJsonObject{{"ret", 0}};
    }

    QJsonObject deleteLocked(const GatewayRequest &r, bool folder)
    {
        QString error;
        Entry *e = changeable(r, folder, false, &error);
        if (!e)
            return fileSystemFailure(error);
        // The entry stays in the map, and its name is free for others at once, since nameTaken()
        // skips deleted entries.
        e->deleted = true;
        e->deletedBy = r.value("mid");
        e->deletedAt = QDateTime::currentMSecsSinceEpoch();
        return QJsonObject{{"ret", 0}};
    }

    QJsonObject moveLocked(const GatewayRequest &r, bool folder)
    {
        QString error;
        Entry *e = changeable(r, folder, true, &error);
        if (!e)
            return fileSystemFailure(error);
        // 1 moves the entry towards higher order values and -1 towards lower ones. Text that isn't
        // a number converts to 0 and is refused.
        const int direction = r.value("orderNum").toInt();
        if (direction != 1 && direction != -1)
            return fileSystemFailure(QStringLiteral("orderNum is malformed"));
        // The neighbour of the same kind in the same folder.
        Entry *neighbour = nullptr;
        // Looks for the nearest sibling on the wanted side. With orders 3, 5 and 9, moving the 5
        // by 1 finds 9, and the two swap; moving it by -1 finds 3.
        for (Entry &other : entries) {
            if (other.deleted || !inTree(other, e->owner, e->company) || other.parent != e->parent || other.folder != e->folder
                || other.id == e->id)
                continue;
            const bool after = other.order > e->order;
            // Skips the siblings on the wrong side of the entry.
            if (direction == 1 ? !after : after)
                continue;
            if (!neighbour || (direction == 1 ? other.order < neighbour->order : other.order > neighbour->order))
                neighbour = &other;
        }
        // At either end there is no neighbour; the order stays and the answer is still a success.
        if (neighbour)
            std::swap(neighbour->order, e->order);
        return QJsonObject{{"ret", 0}};
    }

    // The folder something is put into: the tree by `typeKey` (1 own, else
    // the named company's), the folder by `folderKey` (none: the root), and
    // the asker's right to change it.
    bool targetFolder(const GatewayRequest &r, const char *typeKey, const char *folderKey, QString *owner,
                      QString *company, qint64 *parent, QString *error) const
    {
        const QString asker = r.value("mid");
        owner->clear();
        company->clear();
        if (r.value(QLatin1String(typeKey)) == QLatin1String("1")) {
            *owner = asker;
        } else if (roleIn(asker, r.value("mCoId")) <= 0) {
            *error = QStringLiteral("不是本企业的成员");
            return false;
        } else {
            *company = r.value("mCoId");
        }
        const QString parentText = r.value(QLatin1String(folderKey));
        *parent = parentText.isEmpty() ? 0 : fileSystemIdOf(parentText);
        // A folder that was given but isn't valid is refused, not replaced by the root. The tree
        // check keeps a request for one tree from putting things into a folder of another.
        if (!parentText.isEmpty()) {
            const auto it = entries.constFind(*parent);
            if (!*parent || it == entries.cend() || !it->folder || it->deleted || !inTree(*it, *owner, *company)) {
                *error = QStringLiteral("目录不存在");
                return false;
            }
        }
        // Comes last, as it needs the tree and the parent found above.
        if (!mayChange(asker, *owner, *company, *parent)) {
            *error = QStringLiteral("没有操作权限");
            return false;
        }
        return true;
    }

    // Whether another entry of the kind in the folder carries the name.
    bool nameTaken(const QString &owner, const QString &company, qint64 parent, bool folder, const QString &name,
                   qint64 except) const
    {
        // Folders and files are compared apart, so one of each may share a name. The comparison is
        // case-sensitive, and deleted entries don't count.
        for (const Entry &e : entries) {
            if (!e.deleted && e.id != except && inTree(e, owner, company) && e.parent == parent && e.folder == folder
                && e.name == name)
                return true;
        }
        return false;
    }

    QJsonObject createLocked(const GatewayRequest &r)
    {
        const QString asker = r.value("mid");
        QString owner;
        QString company;
        qint64 parent = 0;
        QString error;
        if (!targetFolder(r, "classifyType", "classifyPid", &owner, &company, &parent, &error))
            return fileSystemFailure(error);
        const QString name = r.value("classifyName").trimmed();
        if (name.isEmpty())
            return fileSystemFailure(QStringLiteral("名称不能为空"));
        // 0 excepts nothing, as no entry has that id.
        if (nameTaken(owner, company, parent, true, name, 0))
            return fileSystemFailure(QStringLiteral("名称已存在"));
        Entry e;
        e.id = nextFolder++;
        e.parent = parent;
        e.owner = owner;
        e.company = company;
        e.folder = true;
        e.name = name;
        e.from = asker;
        // The counter only grows here, so a new folder lands behind its siblings.
        e.order = nextOrder++;
        e.cdate = QDateTime::currentMSecsSinceEpoch();
        entries.insert(e.id, e);
        // The whole entry, so its row shows its date and creator at once.
        return QJsonObject{{"ret", 0}, {"object", answerOf(e, asker)}};
    }

    // Files uploaded into a folder ("fiUrls": uploaded keys, comma
    // separated): their entries, or the refusal.
    QJsonObject fileUploadsLocked(const GatewayRequest &r, const FakeGateway &gateway)
    {
        const QString asker = r.value("mid");
        QString owner;
        QString company;
        qint64 parent = 0;
        QString error;
        if (!targetFolder(r, "documentType", "classifyId", &owner, &company, &parent, &error))
            return fileSystemFailure(error);
        // One entry per key. The folder was checked once above, so either all keys are filed or
        // none; an empty list succeeds without adding anything.
        for (const QString &key : r.value("fiUrls").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // The part after the last slash: "up/a.png" gives "a.png", and a key without a slash
            // is its own name.
            const QString name = key.section(QLatin1Char('/'), -1);
            const QString mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
            Entry e;
            e.id = nextFile++;
            e.parent = parent;
            e.owner = owner;
            e.company = company;
            e.name = name;
            e.from = asker;
            e.order = nextOrder++;
            e.cdate = QDateTime::currentMSecsSinceEpoch();
            // The size comes from the bytes the gateway holds under the key; the MIME type is told
            // from the name's extension.
            e.file = QJsonObject{{"id", key}, {"url", key}, {"name", name}, {"mime", mime},
                                 {"fileSize", fileSizeKb(gateway.file(key).size())},
                                 {"type", mime.startsWith(QLatin1String("image/")) ? "1" : "4"}};
            entries.insert(e.id, e);
        }
        return QJsonObject{{"ret", 0}};
    }

    // The answer of one page ("page" from 1, "size" or the fallback).
    static QJsonObject pageOf(const QList<const Entry *> &found, const GatewayRequest &r, int fallbackSize,
                              const std::function<QJsonObject(const Entry &)> &answer)
    {
        // A missing, zero or negative page becomes page 1.
        const int page = std::max(1, r.value("page").toInt());
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : fallbackSize, 1, 200);
        QJsonArray list;
        // Widened before the multiplication, so that a huge page number doesn't overflow an int.
        // Page 3 of size 20 starts at index 40; a page past the end gives an empty list.
        for (qsizetype i = qsizetype(page - 1) * size; i < found.size() && list.size() < size; ++i)
            list.append(answer(*found.at(i)));
        return QJsonObject{{"ret", 0}, {"list", list}};
    }

    // The deleted entries of the company tree ("ownType" 1: the asker's own),
    // newest deletion first, a page of "size" after "page".
    QJsonObject deletedLocked(const GatewayRequest &r) const
    {
        QString owner;
        QString company;
        QString error;
        // treeOf() can fail without a text, when the request names no member; the general refusal
        // stands in then.
        if (!treeOf(r, &owner, &company, &error))
            return fileSystemFailure(error.isEmpty() ? QStringLiteral("没有权限") : error);
        QList<const Entry *> found;
        for (const Entry &e : entries) {
            if (e.deleted && inTree(e, owner, company))
                found.append(&e);
        }
        // Stable, so entries deleted in the same millisecond keep the order of their ids.
        std::stable_sort(found.begin(), found.end(),
                         [](const Entry *a, const Entry *b) { return a->deletedAt > b->deletedAt; });
        const QString asker = r.value("mid");
        // The pointers in the list and the captured reference hold because pageOf() calls this
        // before it returns, with the lock still held.
        return pageOf(found, r, 14, [this, &asker](const Entry &e) {
            QJsonObject entry = answerOf(e, asker);
            entry.insert("modifyMid", e.deletedBy);
            entry.insert("modifyDate", QString::number(e.deletedAt));
            return entry;
        });
    }

    // Restores a deleted entry: a manager of its folder or an administrator
    // (own entries: their owner).
    QJsonObject restoreLocked(const GatewayRequest &r)
    {
        // "docId" may name a folder or a file, so the kind isn't checked here as reachable() does.
        const qint64 id = fileSystemIdOf(r.value("docId"));
        auto it = entries.find(id);
        if (!id || it == entries.end() || !it->deleted)
            return fileSystemFailure(QStringLiteral("文件不存在"));
        const QString asker = r.value("mid");
        const bool mine = !it->owner.isEmpty() && it->owner == asker;
        const bool company = it->owner.isEmpty() && r.value("mCoId") == it->company && roleIn(asker, it->company) > 0;
        if (!mine && !company)
            return fileSystemFailure(QStringLiteral("文件不存在"));
        // A deleted folder asks for a manager of that folder or one above, a file for a manager of
        // its parent. Role 2 alone isn't enough, even for something that lay at the root.
        if (company && roleIn(asker, it->company) < 3 && !manages(asker, it->folder ? it->id : it->parent))
            return fileSystemFailure(QStringLiteral("没有操作权限"));
        it->deleted = false;
        return QJsonObject{{"ret", 0}};
    }

    QJsonObject listLocked(const GatewayRequest &r) const
    {
        QString owner;
        QString company;
        QString error;
        if (!treeOf(r, &owner, &company, &error))
            return fileSystemFailure(error.isEmpty() ? QStringLiteral("没有权限") : error);
        const QString parentText = r.value("docParentId");
        const qint64 parent = parentText.isEmpty() ? 0 : fileSystemIdOf(parentText);
        if (!parentText.isEmpty()) {
            // An unknown id yields an empty entry, which is no folder, so the test below refuses
            // it too.
            const Entry folder = entries.value(parent);
            if (!parent || !folder.folder || folder.deleted || !inTree(folder, owner, company))
                return fileSystemFailure(QStringLiteral("目录不存在"));
        }
        const QString asker = r.value("mid");
        if (parent && owner.isEmpty() && !mayView(asker, parent))
            return fileSystemFailure(QStringLiteral("没有查看权限"));
        // A keyword counts only at the root, and there it searches the whole tree instead of one
        // level. Inside a folder it is ignored.
        const QString keyword = parent ? QString() : r.value("keyword");
        QList<const Entry *> found;
        for (const Entry &e : entries) {
            if (e.deleted || !inTree(e, owner, company))
                continue;
            if (keyword.isEmpty() ? e.parent != parent : !e.name.contains(keyword, Qt::CaseInsensitive))
                continue;
            // Tested per entry, because a listing may hold private folders, and a search reaches
            // files inside them.
            if (owner.isEmpty() && !mayView(asker, e.folder ? e.id : e.parent))
                continue;
            found.append(&e);
        }
        // Folders come before files, and each kind follows the order that moves change.
        std::stable_sort(found.begin(), found.end(), [](const Entry *a, const Entry *b) {
            if (a->folder != b->folder)
                return a->folder;
            return a->order < b->order;
        });
        return pageOf(found, r, 20, [this, &asker](const Entry &e) { return answerOf(e, asker); });
    }
};

GatewayFileSystem::GatewayFileSystem(FakeGateway &gateway) : m_gateway(gateway), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
}

GatewayFileSystem::~GatewayFileSystem() = default;

void GatewayFileSystem::useMessages(GatewayMessages &messages)
{
    // install() copies this pointer for its handlers, so a later call has no effect on them.
    // Without it, rights messages are dropped.
    m_messages = &messages;
}

void GatewayFileSystem::setDepartmentLookup(DepartmentLookup lookup)
{
    std::lock_guard lock(m_state->mutex);
    // The lookup is called while the mutex is held, so it must not call back into this object.
    m_state->departments = std::move(lookup);
}

bool GatewayFileSystem::mayHandOn(const QString &mid, const QString &key) const
{
    std::lock_guard lock(m_state->mutex);
    // The same key may be filed in several places; one undeleted entry that lets the member have
    // it is enough.
    for (const State::Entry &e : std::as_const(m_state->entries)) {
        if (!e.folder && !e.deleted && e.file.value("url").toString() == key && m_state->mayHave(mid, e))
            return true;
    }
    return false;
}

// Shows the entry as its creator sees it, with the parent and the deleted flag added. Deleted
// entries are found as well; an unknown or malformed id gives an empty object.
QJsonObject GatewayFileSystem::entry(const QString &docId) const
{
    std::lock_guard lock(m_state->mutex);
    const qint64 id = fileSystemIdOf(docId);
    if (!m_state->entries.contains(id))
        return {};
    const State::Entry &e = m_state->entries[id];
    QJsonObject out = m_state->answerOf(e, e.from);
    out.insert("parent", QString::number(e.parent));
    out.insert("deleted", e.deleted);
    return out;
}

// Company entries go before own ones. Within each group the lowest id wins, and deleted entries
// count too. An empty result means no match.
QString GatewayFileSystem::idOf(const QString &name) const
{
    std::lock_guard lock(m_state->mutex);
    for (const State::Entry &e : std::as_const(m_state->entries)) {
        if (e.name == name && e.owner.isEmpty())
            return QString::number(e.id);
    }
    for (const State::Entry &e : std::as_const(m_state->entries)) {
        if (e.name == name)
            return QString::number(e.id);
    }
    return {};
}

void GatewayFileSystem::setCompanyRoles(CompanyRoles roles)
{
    std::lock_guard lock(m_state->mutex);
    // Like the department lookup, it runs under the mutex and must not call back into this object.
    m_state->companyRoles = std::move(roles);
}

// Seeds the state in an order that matters: people and roles, then the file table, then the trees
// that draw on it. The handlers are registered afterwards and hold the state, not this object.
void GatewayFileSystem::install()
{
    const auto state = m_state;
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("fileSystem").toObject();
    {
        std::lock_guard lock(state->mutex);
        state->worldCoId = fileSystemText(world.value("company").toObject().value("coId"));
        QString firstMember;
        for (const QJsonValue &v : world.value("members").toArray()) {
            const QJsonObject m = v.toObject();
            const QString mid = fileSystemText(m.value("mid"));
            state->roles.insert(mid, m.value("roleId").toInt(1));
            state->members.insert(mid);
            if (m.contains("departmentId"))
                state->departmentOf.insert(mid, fileSystemText(m.value("departmentId")));
            // The first member listed becomes the sender of company entries whose seed names none.
            if (firstMember.isEmpty())
                firstMember = mid;
        }
        // Adds people beyond the "members" list. They get no entry in the role table, so they
        // count as role 1.
        const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
        for (auto it = people.cbegin(); it != people.cend(); ++it) {
            state->members.insert(it.key());
            state->names.insert(it.key(), it.value());
        }
        for (const QJsonValue &v : world.value("files").toArray()) {
            const QJsonObject f = v.toObject();
            const QString key = f.value("key").toString();
            const QString mime = f.value("mime").toString();
            // A key the gateway has no bytes for is kept with the size "0.00", so its entry still
            // shows in the tree.
            const qint64 bytes = m_gateway.hasFile(key) ? m_gateway.file(key).size() : 0;
            state->files.insert(key, QJsonObject{{"id", key},
                                                 {"url", key},
                                                 {"name", QFileInfo(key).fileName()},
                                                 {"mime", mime},
                                                 {"fileSize", fileSizeKb(bytes)},
                                                 {"type", mime.startsWith(QLatin1String("image/")) ? "1" : "4"}});
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Seeded entries are all dated one week back, so things made later sort as newer by date.
        const qint64 week = 7LL * 24 * 3600 * 1000;
        for (const QJsonValue &folder : section.value("company").toArray())
            state->addFolder(folder.toObject(), 0, QString(), firstMember, now - week);
        for (const QJsonValue &key : section.value("companyFiles").toArray())
            state->addFile(key.toString(), 0, QString(), firstMember, now - week);
        for (const QJsonValue &v : section.value("schedule").toArray())
            state->schedule.append({qint64(v.toObject().value("afterSeconds").toDouble() * 1000), v.toObject()});
        // The scheduled seconds count from here.
        state->clock.start();
        const QJsonObject own = section.value("own").toObject();
        // The keys are member ids; each serves as the tree's owner and as the sender of its
        // entries.
        for (auto it = own.begin(); it != own.end(); ++it) {
            const QJsonObject tree = it.value().toObject();
            for (const QJsonValue &folder : tree.value("folders").toArray())
                state->addFolder(folder.toObject(), 0, it.key(), it.key(), now - week);
            for (const QJsonValue &key : tree.value("files").toArray())
                state->addFile(key.toString(), 0, it.key(), it.key(), now - week);
        }
    }
    // A file kept in the tree (deleted ones too) goes only to a member who
    // may have it (or, for a look, see it) through one of its entries; other
    // files are not ours.
    m_gateway.addFileGuard([state](const QString &mid, const QString &key, bool download) {
        std::lock_guard lock(state->mutex);
        bool filed = false;
        // One entry that grants is enough, even if others with the same key refuse. An empty
        // string raises no objection, a text is the refusal.
        for (const State::Entry &e : std::as_const(state->entries)) {
            if (e.folder || e.file.value("url").toString() != key)
                continue;
            if (download ? state->mayHave(mid, e) : state->maySee(mid, e))
                return QString();
            filed = true;
        }
        if (!filed)
            return QString();
        return download ? QStringLiteral("没有下载权限") : QStringLiteral("没有查看权限");
    });
    // A copy for the handlers, so they don't have to hold this object.
    GatewayMessages *messages = m_messages;
    // Reading the tree or the rights first applies the due scheduled changes.
    const auto withSchedule = [state, messages](std::function<QJsonObject(State &, const GatewayRequest &)> read) {
        // Applies what is due and reads under one lock, so the answer already shows the change and
        // nothing slips in between.
        return [state, messages, read](const GatewayRequest &r) {
            State::Outbox out;
            QJsonObject answer;
            {
                std::lock_guard lock(state->mutex);
                state->applyDueLocked(out);
                answer = read(*state, r);
            }
            // Queued after the block above has released the mutex, so code reached from queue()
            // can use this state without a deadlock.
            for (const auto &[to, message] : std::as_const(out)) {
                if (messages)
                    messages->queue(to, message);
            }
            return answer;
        };
    };
    // Requests 1115, 1116 and 1118 go through withSchedule; the others don't set off scheduled
    // changes.
    m_gateway.on(1115, withSchedule([](State &s, const GatewayRequest &r) { return s.listLocked(r); }));
    // The upload list's business request: a file-system one ("documentType")
    // files the uploads into its folder; anything else goes on as before.
    const FakeGateway::RawHandler before = m_gateway.rawHandler(1111);
    FakeGateway *gateway = &m_gateway;
    // Takes the place of the handler fetched above, so that one has to be registered before
    // install() runs.
    m_gateway.onRaw(1111, [state, before, gateway](const GatewayRequest &r) {
        // Without an earlier handler, a request that isn't for the file system is unknown.
        if (r.value("documentType").isEmpty())
            return before ? before(r) : GatewayResponse::json(fileSystemFailure(QStringLiteral("unknown request")));
        {
            // The block ends the lock before the earlier handler runs. A refused filing returns at
            // once, so that handler never sees the request.
            std::lock_guard lock(state->mutex);
            const QJsonObject answer = state->fileUploadsLocked(r, *gateway);
            if (answer.value("ret").toInt() != 0)
                return GatewayResponse::json(answer);
        }
        // After a successful filing the earlier handler still gets the request, and its answer is
        // the one sent.
        return before ? before(r) : GatewayResponse::json(QJsonObject{{"ret", 0}});
    });
    m_gateway.on(1130, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->deletedLocked(r);
    });
    m_gateway.on(1131, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->restoreLocked(r);
    });
    m_gateway.on(1116, withSchedule([](State &s, const GatewayRequest &r) { return s.rightsLocked(r); }));
    m_gateway.on(1117, [state, messages](const GatewayRequest &r) {
        State::Outbox out;
        QJsonObject answer;
        {
            std::lock_guard lock(state->mutex);
            answer = state->saveRightsLocked(r, out);
        }
        // As with the scheduled changes, the messages leave after the lock is released.
        for (const auto &[to, message] : std::as_const(out)) {
            if (messages)
                messages->queue(to, message);
        }
        return answer;
    });
    m_gateway.on(1118, withSchedule([](State &s, const GatewayRequest &r) { return s.historyLocked(r); }));
    m_gateway.on(1101, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->createLocked(r);
    });
    // Folders and files: rename, delete, move.
    const QList<std::pair<int, std::function<QJsonObject(State &, const GatewayRequest &)>>> operations{
        {1102, [](State &s, const GatewayRequest &r) { return s.renameLocked(r, true); }},
        {1112, [](State &s, const GatewayRequest &r) { return s.renameLocked(r, false); }},
        {1104, [](State &s, const GatewayRequest &r) { return s.deleteLocked(r, true); }},
        {1113, [](State &s, const GatewayRequest &r) { return s.deleteLocked(r, false); }},
        {1119, [](State &s, const GatewayRequest &r) { return s.moveLocked(r, true); }},
        {1132, [](State &s, const GatewayRequest &r) { return s.moveLocked(r, false); }},
    };
    for (const auto &[code, operation] : operations) {
        // Each handler takes its own copy of the operation, as the list is gone once install()
        // returns.
        m_gateway.on(code, [state, operation](const GatewayRequest &r) {
            std::lock_guard lock(state->mutex);
            return operation(*state, r);
        });
    }
}

// Saves the entries and the four counters. Members, roles, the file table and the schedule are
// left out; install() fills those from the world.
QJsonObject GatewayFileSystem::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    QJsonArray entries;
    for (const State::Entry &e : std::as_const(m_state->entries)) {
        QJsonArray managers;
        for (const QString &mid : e.managers)
            managers.append(mid);
        QJsonArray noDown;
        for (const QString &mid : e.noDown)
            noDown.append(mid);
        // 64-bit values are written as text, and restoreState() reads them as such; a JSON number
        // would come back as 0. Sets have no fixed order, so their arrays may differ between two
        // saves of the same state.
        entries.append(QJsonObject{{"id", QString::number(e.id)},       {"parent", QString::number(e.parent)},
                                   {"owner", e.owner},                  {"company", e.company},
                                   {"folder", e.folder},
                                   {"name", e.name},                    {"from", e.from},
                                   {"order", QString::number(e.order)}, {"cdate", QString::number(e.cdate)},
                                   {"managers", managers},              {"noDown", noDown},
                                   {"file", e.file},                    {"deleted", e.deleted},
                                   {"deletedBy", e.deletedBy},          {"deletedAt", QString::number(e.deletedAt)},
                                   {"isPublic", e.isPublic},            {"downAll", e.downAll},
                                   {"viewAll", e.viewAll},              {"downs", e.downs},
                                   {"views", e.views},                  {"modifyMid", e.modifyMid},
                                   {"history", e.history}});
    }
    return QJsonObject{{"entries", entries},
                       {"nextFolder", QString::number(m_state->nextFolder)},
                       {"nextFile", QString::number(m_state->nextFile)},
                       {"nextOrder", QString::number(m_state->nextOrder)},
                       {"nextHistory", QString::number(m_state->nextHistory)}};
}

void GatewayFileSystem::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    // Without saved entries nothing is touched, and the seeded trees stay in place.
    if (!saved.contains("entries"))
        return;
    // The saved entries replace the seeds completely; merging would bring back seeds under changed
    // or reused ids.
    m_state->entries.clear();
    for (const QJsonValue &v : saved.value("entries").toArray()) {
        const QJsonObject o = v.toObject();
        State::Entry e;
        e.id = fileSystemIdOf(o.value("id").toString());
        // An entry without a valid id is left out, as 0 stands for the root.
        if (!e.id)
            continue;
        e.parent = o.value("parent").toString().toLongLong();
        e.owner = o.value("owner").toString();
        // Kept before companies were told apart: the world's.
        e.company = o.contains("company") ? o.value("company").toString()
                                          : (e.owner.isEmpty() ? m_state->worldCoId : QString());
        e.folder = o.value("folder").toBool();
        e.name = o.value("name").toString();
        e.from = o.value("from").toString();
        e.order = o.value("order").toString().toLongLong();
        e.cdate = o.value("cdate").toString().toLongLong();
        e.managers = midsOf(o.value("managers"));
        e.noDown = midsOf(o.value("noDown"));
        e.file = o.value("file").toObject();
        e.deleted = o.value("deleted").toBool();
        e.deletedBy = o.value("deletedBy").toString();
        e.deletedAt = o.value("deletedAt").toString().toLongLong();
        // A save without rights leaves the defaults, so its folders come back public and open to
        // all.
        if (o.contains("isPublic")) {
            e.isPublic = o.value("isPublic").toString();
            e.downAll = o.value("downAll").toString();
            e.viewAll = o.value("viewAll").toString();
            e.downs = o.value("downs").toArray();
            e.views = o.value("views").toArray();
            e.modifyMid = o.value("modifyMid").toString();
            e.history = o.value("history").toArray();
        }
        m_state->entries.insert(e.id, e);
    }
    // A missing or bad counter reads as 0, and the maximum then falls back to the first id. The
    // saved value has to lie above the saved entries' ids, or a new entry would replace one of
    // them.
    m_state->nextFolder = qMax(fileSystemIdOf(saved.value("nextFolder").toString()), kFirstFolderId);
    m_state->nextFile = qMax(fileSystemIdOf(saved.value("nextFile").toString()), kFirstFileId);
    m_state->nextOrder = qMax<qint64>(saved.value("nextOrder").toString().toLongLong(), 1);
    m_state->nextHistory = qMax(fileSystemIdOf(saved.value("nextHistory").toString()), kFirstHistoryId);
}

#include "GatewayFileSystem.h"

#include "FakeGateway.h"
#include "GatewayResponse.h"
#include "GatewayWorld.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QMimeDatabase>
#include <QSet>

#include <algorithm>
#include <functional>
#include <mutex>

namespace {

QString fileSystemText(const QJsonValue &value)
{
    if (value.isDouble())
        return QString::number(qint64(value.toDouble()));
    return value.toVariant().toString();
}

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

QSet<QString> midsOf(const QJsonValue &list)
{
    QSet<QString> out;
    for (const QJsonValue &v : list.toArray())
        out.insert(fileSystemText(v));
    return out;
}

}  // namespace

struct GatewayFileSystem::State {
    struct Entry {
        qint64 id = 0;
        qint64 parent = 0;  // 0: the root
        QString owner;      // own tree: its member; empty: the company's
        bool folder = false;
        QString name;
        QString from;
        qint64 order = 0;
        qint64 cdate = 0;
        QSet<QString> managers;
        QSet<QString> noDown;
        QJsonObject file;   // url, type, mime, fileSize of a file
        bool deleted = false;
        QString deletedBy;
        qint64 deletedAt = 0;
    };

    std::mutex mutex;
    QString worldCoId;
    QHash<QString, int> roles;
    QSet<QString> members;
    QHash<QString, QJsonObject> files;  // world file key -> file fields
    QMap<qint64, Entry> entries;
    qint64 nextFolder = kFirstFolderId;
    qint64 nextFile = kFirstFileId;
    qint64 nextOrder = 1;

    int roleOf(const QString &mid) const { return roles.value(mid, 1); }

    void addFile(const QString &key, qint64 parent, const QString &owner, const QString &from, qint64 when)
    {
        const QJsonObject file = files.value(key);
        if (file.isEmpty())
            return;
        Entry e;
        e.id = nextFile++;
        e.parent = parent;
        e.owner = owner;
        e.name = file.value("name").toString();
        e.from = from;
        e.order = nextOrder++;
        e.cdate = when;
        e.file = file;
        entries.insert(e.id, e);
    }

    void addFolder(const QJsonObject &folder, qint64 parent, const QString &owner, const QString &fallbackFrom, qint64 when)
    {
        Entry e;
        e.id = nextFolder++;
        e.parent = parent;
        e.owner = owner;
        e.folder = true;
        e.name = folder.value("name").toString();
        e.from = folder.contains("from") ? fileSystemText(folder.value("from")) : fallbackFrom;
        e.order = nextOrder++;
        e.cdate = when;
        e.managers = midsOf(folder.value("managers"));
        e.noDown = midsOf(folder.value("noDown"));
        entries.insert(e.id, e);
        for (const QJsonValue &child : folder.value("folders").toArray())
            addFolder(child.toObject(), e.id, owner, e.from, when);
        for (const QJsonValue &key : folder.value("files").toArray())
            addFile(key.toString(), e.id, owner, e.from, when);
    }

    // Whether the member manages the folder (or one above it).
    bool manages(const QString &mid, qint64 folder) const
    {
        for (qint64 id = folder; id; id = entries.value(id).parent) {
            if (entries.value(id).managers.contains(mid))
                return true;
        }
        return false;
    }
    bool mayDownload(const QString &mid, qint64 folder) const
    {
        for (qint64 id = folder; id; id = entries.value(id).parent) {
            if (entries.value(id).noDown.contains(mid))
                return false;
        }
        return true;
    }

    QJsonObject answerOf(const Entry &e, const QString &asker) const
    {
        const qint64 rightsFolder = e.folder ? e.id : e.parent;
        const bool own = !e.owner.isEmpty();
        const bool manager = own || roleOf(asker) >= 3 || manages(asker, rightsFolder);
        QJsonObject out = e.file;
        out.insert("docId", QString::number(e.id));
        out.insert("docName", e.name);
        out.insert("docType", e.folder ? "2" : "1");
        out.insert("classify_id", QString::number(e.folder ? e.id : e.parent));
        out.insert("orderNum", QString::number(e.order));
        out.insert("mid", e.from);
        out.insert("cdate", QString::number(e.cdate));
        out.insert("modifyMid", e.from);
        out.insert("modifyDate", QString::number(e.cdate));
        out.insert("isManager", manager ? "1" : "2");
        out.insert("isView", "1");
        out.insert("isDown", own || mayDownload(asker, rightsFolder) ? "1" : "2");
        if (!own)
            out.insert("coId", worldCoId);
        return out;
    }

    // The tree the request names: the asker's own, or the company's; an
    // empty optional when the asker may not see it.
    bool treeOf(const GatewayRequest &r, QString *owner, QString *error) const
    {
        const QString asker = r.value("mid");
        if (r.value("ownType") == QLatin1String("1")) {
            *owner = asker;
            return !asker.isEmpty();
        }
        const QString company = r.value("mCoId");
        if (company != worldCoId || !members.contains(asker)) {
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
        if (!id || it == entries.end() || it->deleted || it->folder != folder) {
            *error = folder ? QStringLiteral("目录不存在") : QStringLiteral("文件不存在");
            return nullptr;
        }
        const QString asker = r.value("mid");
        const bool mine = !it->owner.isEmpty() && it->owner == asker;
        const bool company = it->owner.isEmpty() && r.value("mCoId") == worldCoId && members.contains(asker);
        if (!mine && !company) {
            *error = folder ? QStringLiteral("目录不存在") : QStringLiteral("文件不存在");
            return nullptr;
        }
        return &it.value();
    }
    // Whether the asker may change what lies in the folder (0: the root).
    bool mayChange(const QString &asker, const QString &owner, qint64 folder) const
    {
        if (!owner.isEmpty())
            return owner == asker;
        if (roleOf(asker) >= 3)
            return true;
        return folder ? manages(asker, folder) : roleOf(asker) >= 2;
    }

    // The named entry when the asker may change it: the folder's own rights
    // (a file: its folder's), or for a move the rights of the folder it
    // lies in. Null with the refusal otherwise.
    Entry *changeable(const GatewayRequest &r, bool folder, bool inParent, QString *error)
    {
        Entry *e = reachable(r, folder ? "classifyId" : "documentId", folder, error);
        if (e && !mayChange(r.value("mid"), e->owner, folder && !inParent ? e->id : e->parent)) {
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
        e->name = name;
        return QJsonObject{{"ret", 0}};
    }

    QJsonObject deleteLocked(const GatewayRequest &r, bool folder)
    {
        QString error;
        Entry *e = changeable(r, folder, false, &error);
        if (!e)
            return fileSystemFailure(error);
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
        const int direction = r.value("orderNum").toInt();
        if (direction != 1 && direction != -1)
            return fileSystemFailure(QStringLiteral("orderNum is malformed"));
        // The neighbour of the same kind in the same folder.
        Entry *neighbour = nullptr;
        for (Entry &other : entries) {
            if (other.deleted || other.owner != e->owner || other.parent != e->parent || other.folder != e->folder
                || other.id == e->id)
                continue;
            const bool after = other.order > e->order;
            if (direction == 1 ? !after : after)
                continue;
            if (!neighbour || (direction == 1 ? other.order < neighbour->order : other.order > neighbour->order))
                neighbour = &other;
        }
        if (neighbour)
            std::swap(neighbour->order, e->order);
        return QJsonObject{{"ret", 0}};
    }

    // The folder something is put into: the tree by `typeKey` (1 own, else
    // the named company's), the folder by `folderKey` (none: the root), and
    // the asker's right to change it.
    bool targetFolder(const GatewayRequest &r, const char *typeKey, const char *folderKey, QString *owner,
                      qint64 *parent, QString *error) const
    {
        const QString asker = r.value("mid");
        owner->clear();
        if (r.value(QLatin1String(typeKey)) == QLatin1String("1")) {
            *owner = asker;
        } else if (r.value("mCoId") != worldCoId || !members.contains(asker)) {
            *error = QStringLiteral("不是本企业的成员");
            return false;
        }
        const QString parentText = r.value(QLatin1String(folderKey));
        *parent = parentText.isEmpty() ? 0 : fileSystemIdOf(parentText);
        if (!parentText.isEmpty()) {
            const auto it = entries.constFind(*parent);
            if (!*parent || it == entries.cend() || !it->folder || it->deleted || it->owner != *owner) {
                *error = QStringLiteral("目录不存在");
                return false;
            }
        }
        if (!mayChange(asker, *owner, *parent)) {
            *error = QStringLiteral("没有操作权限");
            return false;
        }
        return true;
    }

    QJsonObject createLocked(const GatewayRequest &r)
    {
        const QString asker = r.value("mid");
        QString owner;
        qint64 parent = 0;
        QString error;
        if (!targetFolder(r, "classifyType", "classifyPid", &owner, &parent, &error))
            return fileSystemFailure(error);
        const QString name = r.value("classifyName").trimmed();
        if (name.isEmpty())
            return fileSystemFailure(QStringLiteral("名称不能为空"));
        Entry e;
        e.id = nextFolder++;
        e.parent = parent;
        e.owner = owner;
        e.folder = true;
        e.name = name;
        e.from = asker;
        e.order = nextOrder++;
        e.cdate = QDateTime::currentMSecsSinceEpoch();
        entries.insert(e.id, e);
        return QJsonObject{{"ret", 0}, {"object", QJsonObject{{"classify_id", QString::number(e.id)}}}};
    }

    // Files uploaded into a folder ("fiUrls": uploaded keys, comma
    // separated): their entries, or the refusal.
    QJsonObject fileUploadsLocked(const GatewayRequest &r, const FakeGateway &gateway)
    {
        const QString asker = r.value("mid");
        QString owner;
        qint64 parent = 0;
        QString error;
        if (!targetFolder(r, "documentType", "classifyId", &owner, &parent, &error))
            return fileSystemFailure(error);
        for (const QString &key : r.value("fiUrls").split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            const QString name = key.section(QLatin1Char('/'), -1);
            const QString mime = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension).name();
            Entry e;
            e.id = nextFile++;
            e.parent = parent;
            e.owner = owner;
            e.name = name;
            e.from = asker;
            e.order = nextOrder++;
            e.cdate = QDateTime::currentMSecsSinceEpoch();
            e.file = QJsonObject{{"id", key}, {"url", key}, {"name", name}, {"mime", mime},
                                 {"fileSize", QString::number(std::max<qint64>(1, (gateway.file(key).size() + 1023) / 1024))},
                                 {"type", mime.startsWith(QLatin1String("image/")) ? "1" : "4"}};
            entries.insert(e.id, e);
        }
        return QJsonObject{{"ret", 0}};
    }

    // The answer of one page ("page" from 1, "size" or the fallback).
    static QJsonObject pageOf(const QList<const Entry *> &found, const GatewayRequest &r, int fallbackSize,
                              const std::function<QJsonObject(const Entry &)> &answer)
    {
        const int page = std::max(1, r.value("page").toInt());
        const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : fallbackSize, 1, 200);
        QJsonArray list;
        for (qsizetype i = qsizetype(page - 1) * size; i < found.size() && list.size() < size; ++i)
            list.append(answer(*found.at(i)));
        return QJsonObject{{"ret", 0}, {"list", list}};
    }

    // The deleted entries of the company tree ("ownType" 1: the asker's own),
    // newest deletion first, a page of "size" after "page".
    QJsonObject deletedLocked(const GatewayRequest &r) const
    {
        QString owner;
        QString error;
        if (!treeOf(r, &owner, &error))
            return fileSystemFailure(error.isEmpty() ? QStringLiteral("没有权限") : error);
        QList<const Entry *> found;
        for (const Entry &e : entries) {
            if (e.deleted && e.owner == owner)
                found.append(&e);
        }
        std::stable_sort(found.begin(), found.end(),
                         [](const Entry *a, const Entry *b) { return a->deletedAt > b->deletedAt; });
        const QString asker = r.value("mid");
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
        const qint64 id = fileSystemIdOf(r.value("docId"));
        auto it = entries.find(id);
        if (!id || it == entries.end() || !it->deleted)
            return fileSystemFailure(QStringLiteral("文件不存在"));
        const QString asker = r.value("mid");
        const bool mine = !it->owner.isEmpty() && it->owner == asker;
        const bool company = it->owner.isEmpty() && r.value("mCoId") == worldCoId && members.contains(asker);
        if (!mine && !company)
            return fileSystemFailure(QStringLiteral("文件不存在"));
        if (company && roleOf(asker) < 3 && !manages(asker, it->folder ? it->id : it->parent))
            return fileSystemFailure(QStringLiteral("没有操作权限"));
        it->deleted = false;
        return QJsonObject{{"ret", 0}};
    }

    QJsonObject listLocked(const GatewayRequest &r) const
    {
        QString owner;
        QString error;
        if (!treeOf(r, &owner, &error))
            return fileSystemFailure(error.isEmpty() ? QStringLiteral("没有权限") : error);
        const QString parentText = r.value("docParentId");
        const qint64 parent = parentText.isEmpty() ? 0 : fileSystemIdOf(parentText);
        if (!parentText.isEmpty()) {
            const Entry folder = entries.value(parent);
            if (!parent || !folder.folder || folder.deleted || folder.owner != owner)
                return fileSystemFailure(QStringLiteral("目录不存在"));
        }
        const QString keyword = parent ? QString() : r.value("keyword");
        QList<const Entry *> found;
        for (const Entry &e : entries) {
            if (e.deleted || e.owner != owner)
                continue;
            if (keyword.isEmpty() ? e.parent != parent : !e.name.contains(keyword, Qt::CaseInsensitive))
                continue;
            found.append(&e);
        }
        std::stable_sort(found.begin(), found.end(), [](const Entry *a, const Entry *b) {
            if (a->folder != b->folder)
                return a->folder;
            return a->order < b->order;
        });
        const QString asker = r.value("mid");
        return pageOf(found, r, 20, [this, &asker](const Entry &e) { return answerOf(e, asker); });
    }
};

GatewayFileSystem::GatewayFileSystem(FakeGateway &gateway) : m_gateway(gateway), m_state(std::make_shared<State>()) {}

GatewayFileSystem::~GatewayFileSystem() = default;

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
            if (firstMember.isEmpty())
                firstMember = mid;
        }
        const QHash<QString, QString> people = GatewayWorld::companyPeople(world);
        for (auto it = people.cbegin(); it != people.cend(); ++it)
            state->members.insert(it.key());
        for (const QJsonValue &v : world.value("files").toArray()) {
            const QJsonObject f = v.toObject();
            const QString key = f.value("key").toString();
            const QString mime = f.value("mime").toString();
            const qint64 bytes = m_gateway.hasFile(key) ? m_gateway.file(key).size() : 0;
            state->files.insert(key, QJsonObject{{"id", key},
                                                 {"url", key},
                                                 {"name", QFileInfo(key).fileName()},
                                                 {"mime", mime},
                                                 {"fileSize", QString::number(std::max<qint64>(1, (bytes + 1023) / 1024))},
                                                 {"type", mime.startsWith(QLatin1String("image/")) ? "1" : "4"}});
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        const qint64 week = 7LL * 24 * 3600 * 1000;
        for (const QJsonValue &folder : section.value("company").toArray())
            state->addFolder(folder.toObject(), 0, QString(), firstMember, now - week);
        for (const QJsonValue &key : section.value("companyFiles").toArray())
            state->addFile(key.toString(), 0, QString(), firstMember, now - week);
        const QJsonObject own = section.value("own").toObject();
        for (auto it = own.begin(); it != own.end(); ++it) {
            const QJsonObject tree = it.value().toObject();
            for (const QJsonValue &folder : tree.value("folders").toArray())
                state->addFolder(folder.toObject(), 0, it.key(), it.key(), now - week);
            for (const QJsonValue &key : tree.value("files").toArray())
                state->addFile(key.toString(), 0, it.key(), it.key(), now - week);
        }
    }
    m_gateway.on(1115, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->listLocked(r);
    });
    // The upload list's business request: a file-system one ("documentType")
    // files the uploads into its folder; anything else goes on as before.
    const FakeGateway::RawHandler before = m_gateway.rawHandler(1111);
    FakeGateway *gateway = &m_gateway;
    m_gateway.onRaw(1111, [state, before, gateway](const GatewayRequest &r) {
        if (r.value("documentType").isEmpty())
            return before ? before(r) : GatewayResponse::json(fileSystemFailure(QStringLiteral("unknown request")));
        {
            std::lock_guard lock(state->mutex);
            const QJsonObject answer = state->fileUploadsLocked(r, *gateway);
            if (answer.value("ret").toInt() != 0)
                return GatewayResponse::json(answer);
        }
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
        m_gateway.on(code, [state, operation](const GatewayRequest &r) {
            std::lock_guard lock(state->mutex);
            return operation(*state, r);
        });
    }
}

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
        entries.append(QJsonObject{{"id", QString::number(e.id)},       {"parent", QString::number(e.parent)},
                                   {"owner", e.owner},                  {"folder", e.folder},
                                   {"name", e.name},                    {"from", e.from},
                                   {"order", QString::number(e.order)}, {"cdate", QString::number(e.cdate)},
                                   {"managers", managers},              {"noDown", noDown},
                                   {"file", e.file},                    {"deleted", e.deleted},
                                   {"deletedBy", e.deletedBy},          {"deletedAt", QString::number(e.deletedAt)}});
    }
    return QJsonObject{{"entries", entries},
                       {"nextFolder", QString::number(m_state->nextFolder)},
                       {"nextFile", QString::number(m_state->nextFile)},
                       {"nextOrder", QString::number(m_state->nextOrder)}};
}

void GatewayFileSystem::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    if (!saved.contains("entries"))
        return;
    m_state->entries.clear();
    for (const QJsonValue &v : saved.value("entries").toArray()) {
        const QJsonObject o = v.toObject();
        State::Entry e;
        e.id = fileSystemIdOf(o.value("id").toString());
        if (!e.id)
            continue;
        e.parent = o.value("parent").toString().toLongLong();
        e.owner = o.value("owner").toString();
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
        m_state->entries.insert(e.id, e);
    }
    m_state->nextFolder = qMax(fileSystemIdOf(saved.value("nextFolder").toString()), kFirstFolderId);
    m_state->nextFile = qMax(fileSystemIdOf(saved.value("nextFile").toString()), kFirstFileId);
    m_state->nextOrder = qMax<qint64>(saved.value("nextOrder").toString().toLongLong(), 1);
}

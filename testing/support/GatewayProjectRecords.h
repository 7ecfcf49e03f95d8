#pragma once

// What the fake gateway's projects and cost projects keep alike: the
// company's people, the projects (live and deleted), their feeds (roots
// with their replies in "childReplys") and their files tabs, with the
// answers and rules that are one for both. Each feature's State builds on
// it with its own codes, texts and messages; the caller holds `mutex`.

#include "GatewayWorldPeople.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class FakeGateway;
class GatewayMessages;
struct GatewayRequest;

struct GatewayProjectRecords : GatewayWorldPeople {
    using Outbox = QList<QPair<QString, QJsonObject>>;

    // Names are read through the gateway, which knows the renames.
    GatewayProjectRecords(const FakeGateway &gateway, qint64 firstPj, qint64 firstRp, qint64 firstTf)
        : nextPj(firstPj), nextRp(firstRp), nextTf(firstTf)
    {
        names.bind(&gateway);
    }
    virtual ~GatewayProjectRecords() = default;

    // Applies an event of the feature's control route or timeline; the
    // messages it sends go to `out` (to `only` when given).
    virtual QJsonObject applyLocked(const QJsonObject &event, Outbox &out, const QStringList &only = {}) = 0;
    // The same with the lock held, its messages queued afterwards.
    QJsonObject applyQueued(GatewayMessages &messages, const QJsonObject &event);
    // The world's timeline events under `key` applied when due, each
    // reaching its member.
    static void followTimeline(GatewayMessages &messages, const QString &key, const std::shared_ptr<GatewayProjectRecords> &state);

    // Queues what tells the project's other members that its files changed
    // (`warn` with the actor's name and the title for %1 and %2).
    virtual void tellFilesChanged(Outbox &out, const QJsonObject &project, const QString &from, const QString &warn) const = 0;
    // A change of its files makes `mid` the project's last modifier; the
    // project as it now is (empty when unknown).
    QJsonObject modifiedBy(qint64 pjId, const QString &mid);

    std::mutex mutex;
    QMap<qint64, QJsonObject> projects;
    QMap<qint64, QJsonObject> deleted;            // status 3, kept for recovery
    QHash<qint64, QList<QJsonObject>> progress;   // roots, replies in "childReplys"
    QHash<qint64, QList<QJsonObject>> tabFiles;   // the files tab, newest first
    qint64 nextPj;
    qint64 nextRp;
    qint64 nextTf;

    // The creator, the principal and the listed members, each once.
    QStringList membersOf(const QJsonObject &project) const;
    // 0 when the member may see the project, else -625 (another company) or
    // -617 (members only).
    int refusalFor(const QString &mid, const QJsonObject &project) const;
    // The member list as the client keeps it: ids, and JSON text of member
    // objects in "mans".
    void writeMembers(QJsonObject &project, const QStringList &members) const;

    // The live projects' ids and one's feed, for the feature's readers
    // (these take the lock).
    QStringList projectIds();
    QList<QJsonObject> progressOf(const QString &pjId);

    // Seeded roots of a project, a minute apart from `at` on, each with its
    // "replies" answering it; `entryOf` makes an entry of a world item.
    void seedProgress(qint64 pjId, const QJsonArray &items, qint64 &at,
                      const std::function<QJsonObject(const QJsonObject &item, qint64 when)> &entryOf);

    // The root index holding an entry or reply, its author in `author`; -1
    // for none.
    static qsizetype rootHolding(const QList<QJsonObject> &roots, qint64 rpId, QString *author = nullptr);
    // The project whose feed holds the entry; empty for none.
    QString projectHolding(qint64 rpId) const;

    // Answers of a live project's reads, to its members or to those who may
    // see it: -604 for none.
    QJsonObject detailAnswer(const GatewayRequest &r, const std::function<QJsonObject(const QJsonObject &)> &shown) const;
    QJsonObject membersAnswer(const GatewayRequest &r) const;
    QJsonObject filesAnswer(const GatewayRequest &r) const;
    // Newest roots first, their replies newest first, "size" of them older
    // than "nextId"; with "rpId" the one root holding that entry.
    QJsonObject feedAnswer(const GatewayRequest &r) const;
    // -604 when the request names no live project, -617 when the member is
    // not among its members; empty when he is.
    QJsonObject memberRefusal(const GatewayRequest &r) const;

    // The company a request names ("mCoId"), else the world's.
    QString companyOf(const GatewayRequest &r) const;
    // A new project's members: the creator, the principal and `listed`,
    // each once; the project is kept under `id`.
    void keepNew(qint64 id, QJsonObject &project, const QString &from, const QJsonValue &listed);
    // What a list request asks: "search" for one without "btype" and
    // "status".
    struct ListQuery {
        QString mid, coId, btype, status, title, prin;
        bool search = false;
    };
    // Takes a project of the list (`gone`: a deleted one) as its row, or
    // leaves it out with an empty one.
    using ListRow = std::function<QJsonObject(const QJsonObject &project, bool gone, const ListQuery &query)>;
    // The lists of the company the request names, newest first and paged:
    // its deleted projects for "status" 3, else its live ones. A search
    // names a title (or, `byPrincipal`, a "prin").
    QJsonObject listAnswer(const GatewayRequest &r, bool byPrincipal, const ListRow &row) const;
    // -625 when the member is not of the company the request names.
    QJsonObject companyRefusal(const GatewayRequest &r) const;
    // Deletes the entry or reply "rpId" names, as the feature's
    // "deleteProgress" event rules (takes the lock).
    QJsonObject deleteEntry(GatewayMessages &messages, const GatewayRequest &r);
    // Seeds the world's projects of `list`, made `step` ms apart up to now,
    // oldest first.
    static void seedEach(const QJsonArray &list, qint64 now, qint64 step,
                         const std::function<void(const QJsonObject &item, qint64 made)> &seed);
    // Files `entry` as a reply in root `root`, its "prId" naming the root.
    static void fileReply(QList<QJsonObject> &roots, qsizetype root, QJsonObject &entry);

    // A file of the files tab, newest first.
    void addFile(qint64 pjId, const QString &from, QJsonObject file, qint64 when);
    // Adds the files to the tab of the project "pjId" names, for one of its
    // members, and tells the others; the refusal, else {"ret": 0}.
    QJsonObject attachFiles(const GatewayRequest &r, const QList<QJsonObject> &files, qint64 when, Outbox &out);
    enum class Removal { None, Refused, Removed };
    // Removes the file "tfId" names for its uploader, or a member `may`
    // lets (with the project it belongs to), and tells the others.
    Removal removeFile(const GatewayRequest &r, const std::function<bool(const QJsonObject &project)> &may, Outbox &out);

    // An uploaded file as the files tab lists it; empty when the gateway
    // holds no such file.
    static QJsonObject attachment(const FakeGateway &gateway, const QString &key);
    // Whether a member may hand on a company file (企业文件) by its key: the
    // file system's rule, which the program hands in.
    using SharedFiles = std::function<bool(const QString &mid, const QString &key)>;
    // The files "fiIds" names as the files tab lists them, each one an
    // upload `own` lets the member attach or a company file `shared` lets
    // him hand on; empty with the refusal in `refused` when there are none
    // or one is neither.
    static QList<QJsonObject> attachable(const FakeGateway &gateway, const GatewayRequest &r,
                                         const std::function<bool(const QString &key)> &own, const SharedFiles &shared,
                                         QJsonObject *refused);
};

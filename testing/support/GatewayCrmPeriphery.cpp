/*
 * Answers the fake gateway's requests around a CRM client: its change history, the deleted clients
 * and their return, and the files kept with it. install() copies GatewayCrm's clients, seeds files
 * and history for them in the shared State, and then registers the handlers, so the clients have
 * to exist before it runs. Each handler first checks the asking member, then reads or changes
 * State under its lock. History is put together at each request from the seeded entries and
 * GatewayCrm's saves. The lists are held oldest first and leave through one paging helper, newest
 * first.
 */
#include "GatewayCrmPeriphery.h"

#include "FakeGateway.h"
#include "GatewayCrm.h"
#include "GatewayOutbox.h"
#include "GatewayValues.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <QMimeDatabase>
#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

// The position in the list is the client's "busiStatus" code, so "4" reads 成交. Code 0 is an empty
// text, which changed() then shows as 无.
const QStringList &statusNames()
{
    static const QStringList names{QString(), QStringLiteral("潜在"), QStringLiteral("意向"), QStringLiteral("报价"),
                                   QStringLiteral("成交"), QStringLiteral("暂缓")};
    return names;
}

// An empty side is written as 无: from nothing to 北京 gives 由“无”改为“北京”.
QString changed(const QString &from, const QString &to)
{
    const auto shown = [](const QString &t) { return t.isEmpty() ? QStringLiteral("无") : t; };
    return QStringLiteral("由“%1”改为“%2”").arg(shown(from), shown(to));
}

QJsonObject line(const QString &type, const QString &detail)
{
    return QJsonObject{{"editType", type}, {"opDetail", detail}};
}

// A missing, unreadable, zero or negative "size" gives 14 and a larger one stops at 100: "30"
// stays 30, "-5" becomes 14, "500" becomes 100.
int pageSize(const QMap<QString, QString> &r)
{
    return std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
}

// Newest first: records kept oldest first, those whose key is below `before` when given.
QJsonArray newestPage(const QList<QJsonObject> &records, const char *key, qint64 before, int size)
{
    // Walks from the end, so the records must come in ascending order of `key`. The bound is
    // strict: with ids 1 to 5 and size 2, the first page is 5, 4, and asking again with 4 gives 3,
    // 2. A `before` of zero sets no bound.
    QJsonArray list;
    for (qsizetype i = records.size() - 1; i >= 0 && list.size() < size; --i) {
        if (before && GatewayValues::idOf(GatewayValues::text(records.at(i).value(QLatin1String(key)))) >= before)
            continue;
        list.append(records.at(i));
    }
    return list;
}

}  // namespace

// Held by shared pointer, because the file handlers keep their own copy of it. The lock covers the
// lists and the file counter once requests are answered; the calls into GatewayCrm are made before
// it is taken.
struct GatewayCrmPeriphery::State {
    mutable QMutex lock;
    QHash<QString, QList<QJsonObject>> files;    // customer id -> files, oldest first
    QHash<QString, QList<QJsonObject>> seeded;   // customer id -> seeded change entries, oldest first
    QHash<QString, QJsonObject> before;          // customer id -> the client when the gateway started
    QHash<QString, QString> mimes;               // world file key -> type
    // Rises by one for each file of whichever client, so a "tfId" names one file across all
    // clients and each client's list stays in ascending order for paging.
    qint64 nextFileId = kFirstFileId;
};

// Only keeps the references and makes an empty State; no request is answered until install(). The
// gateway, the CRM and the outbox have to outlive this object's use.
GatewayCrmPeriphery::GatewayCrmPeriphery(FakeGateway &gateway, GatewayCrm &crm, GatewayOutbox &outbox)
    : m_gateway(gateway), m_crm(crm), m_outbox(outbox), m_state(std::make_shared<State>())
{
}

GatewayCrmPeriphery::~GatewayCrmPeriphery() = default;

// Returns a copy taken under the lock; an unknown client gives an empty list and adds no entry.
QList<QJsonObject> GatewayCrmPeriphery::files(const QString &customerId) const
{
    QMutexLocker guard(&m_state->lock);
    return m_state->files.value(customerId);
}

// "type" follows from the front of the MIME name: 1 image, 2 audio, 3 video, 4 for the rest, an
// empty name included. "name" is what follows the last slash of the key, and "fileSize" is in KiB
// with two decimals, so 1536 bytes become "1.50".
static QJsonObject fileObject(const QString &key, const QString &mime, qint64 bytes, const QString &from,
                              const QString &customerId, qint64 when, qint64 tfId)
{
    const QString type = mime.startsWith(QLatin1String("image/"))   ? QStringLiteral("1")
                         : mime.startsWith(QLatin1String("audio/")) ? QStringLiteral("2")
                         : mime.startsWith(QLatin1String("video/")) ? QStringLiteral("3")
                                                                    : QStringLiteral("4");
    return QJsonObject{{"id", key},
                       {"url", key},
                       {"name", key.section(QLatin1Char('/'), -1)},
                       {"mime", mime},
                       {"type", type},
                       {"mid", from},
                       {"customerId", customerId},
                       {"cdate", QString::number(when)},
                       {"createDate", QString::number(when)},
                       {"fileSize", QString::number(double(bytes) / 1024.0, 'f', 2)},
                       {"tfId", QString::number(tfId)}};
}

void GatewayCrmPeriphery::install()
{
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("crmPeriphery").toObject();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const QList<QJsonObject> clients = m_crm.clients();
    // Filled without the lock, as the handlers that share the state are registered further down.
    State &s = *m_state;
    for (const QJsonValue &v : world.value("files").toArray())
        s.mimes.insert(v.toObject().value("key").toString(), v.toObject().value("mime").toString());

    // Keys the gateway holds no file for are dropped here, so a seeded file can be fetched. With
    // none left, no client gets files.
    QStringList keys;
    for (const QJsonValue &v : section.value("files").toArray())
        if (m_gateway.hasFile(v.toString()))
            keys.append(v.toString());
    const int perClient = section.value("filesPerClient").toInt(2);
    const int historyPer = section.value("historyPerClient").toInt(3);
    const QStringList editors = GatewayValues::members(section.value("editors"));
    // Runs on across the clients, so they take the keys in rotation: with three keys and two files
    // each, the first client gets keys 0 and 1, the second 2 and 0.
    int fileTurn = 0;
    qint64 historyId = kFirstHistoryId;
    for (int i = 0; i < clients.size(); ++i) {
        const QJsonObject c = clients.at(i);
        const QString id = c.value("customerId").toString();
        // The client as it stands before any later save; history() measures the first save against
        // it.
        s.before.insert(id, c);
        const QStringList followers = GatewayValues::members(c.value("mids"));
        const QString first = followers.value(0);
        const qint64 created = GatewayValues::idOf(c.value("gmtCreate").toString());
        // A client without a creation time counts as created a day ago.
        const qint64 start = created ? created : now - 86400000LL;
        // The client's files: uploaded by its followers in turn, an hour apart.
        for (int f = 0; !keys.isEmpty() && f < perClient; ++f) {
            const QString key = keys.at(fileTurn++ % keys.size());
            // qMax keeps the modulo from dividing by zero when the client has no followers; the
            // uploader is then an empty text.
            s.files[id].append(fileObject(key, s.mimes.value(key), m_gateway.file(key).size(),
                                          followers.value(f % qMax(1, int(followers.size()))), id,
                                          start + qint64(f + 1) * 3600000LL, s.nextFileId++));
        }
        // Its seeded history: the creation, then edits by the editors.
        QList<QJsonObject> entries;
        const auto add = [&](const QString &mid, qint64 at, const QJsonArray &detail) {
            entries.append(QJsonObject{{"historyId", QString::number(historyId++)},
                                       {"mid", mid},
                                       {"opTime", QString::number(at)},
                                       {"detailList", detail}});
        };
        // The creation counts as one of the entries: a "historyPerClient" of 3 gives it and two
        // edits, 0 gives no history at all.
        if (historyPer > 0)
            add(first, start - 3 * 3600000LL, QJsonArray{line(QStringLiteral("新建客户"), c.value("customerName").toString())});
        const int status = c.value("busiStatus").toString().toInt();
        for (int e = 1; e < historyPer; ++e) {
            // Starting from the client's index varies the editor from client to client; without
            // editors the first follower makes the edits.
            const QString mid = editors.isEmpty() ? first : editors.at((i + e) % editors.size());
            QJsonArray detail;
            // The first edit moves the status from 潜在 to the client's present one. A client still
            // at 0 or 1 is shown moving to 意向, since a change from 潜在 to itself would say nothing.
            if (e == 1) {
                detail.append(line(QStringLiteral("跟进进度"),
                                   changed(statusNames().at(1), statusNames().value(status > 1 ? status : 2))));
                detail.append(line(QStringLiteral("所在地区"), changed(QString(), c.value("areaName").toString())));
            } else {
                detail.append(line(QStringLiteral("联系人"), changed(QString(), c.value("names").toString())));
                detail.append(line(QStringLiteral("详细地址"), changed(QString(), c.value("addr").toString())));
                detail.append(line(QStringLiteral("客户分级"), changed(QString(), c.value("clientLevel").toString())));
            }
            // Keeps the times rising with the ids: the creation lies three hours before `start`,
            // edit 1 at two hours less one minute before it, edit 2 at one hour less two minutes.
            add(mid, start - qint64(3 - e) * 3600000LL + e * 60000LL, detail);
        }
        s.seeded.insert(id, entries);
    }
    // Deleted some hours ago by a member of the company.
    for (const QJsonValue &v : section.value("deleted").toArray()) {
        const QJsonObject d = v.toObject();
        // An index into the list copied at the start, so earlier removals in this loop don't shift
        // it. A missing or out-of-range index is skipped.
        const int index = d.value("client").toInt(-1);
        if (index < 0 || index >= clients.size())
            continue;
        // "hoursAgo" may be a fraction: 1.5 puts the deletion 5400000 ms before now. Without it
        // the deletion is an hour old.
        m_crm.remove(GatewayValues::text(d.value("from")), clients.at(index).value("customerId").toString(),
                     now - qint64(d.value("hoursAgo").toDouble(1) * 3600000));
    }

    GatewayCrm &crm = m_crm;
    std::shared_ptr<State> state = m_state;
    // The asking member of the company; a refusal or {}.
    const auto asking = [&crm](const GatewayRequest &r) -> QJsonObject {
        if (crm.roleOf(r.value("mid")) <= 0)
            return GatewayValues::failure(QStringLiteral("缺少成员"));
        if (r.value("mCoId") != crm.companyId())
            return GatewayValues::failure(QStringLiteral("无权查看该企业的客户"));
        return {};
    };
    // Captures `this`, as the attach handler does, so this object must live as long as requests
    // can arrive.
    m_gateway.on(kHistoryRequest, [this, asking](const GatewayRequest &r) {
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        return history(r.pairs);
    });
    m_gateway.on(kDeletedRequest, [&crm, asking](const GatewayRequest &r) {
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        QList<QJsonObject> gone = crm.deletedClients();
        // newestPage() reads from the end and needs the oldest deletion first; equal times keep
        // the order GatewayCrm gave them.
        std::stable_sort(gone.begin(), gone.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return a.value("gmtModify").toString().toLongLong() < b.value("gmtModify").toString().toLongLong();
        });
        const QString nextDate = r.value("nextDate");
        // A date that reads as zero would count as no bound and bring the first page again, so it
        // is refused instead.
        if (!nextDate.isEmpty() && !GatewayValues::idOf(nextDate))
            return GatewayValues::failure(QStringLiteral("参数错误"));
        QJsonArray list = newestPage(gone, "gmtModify", GatewayValues::idOf(nextDate), pageSize(r.pairs));
        return QJsonObject{{"ret", 0}, {"msg", QString()}, {"list", list}};
    });
    m_gateway.on(kRestoreRequest, [&crm, asking](const GatewayRequest &r) {
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        // Whether the client may come back, and the answer to it, is left to GatewayCrm.
        return crm.restore(r.value("mid"), r.value("customerId"));
    });
    m_gateway.on(kFilesRequest, [&crm, state, asking](const GatewayRequest &r) {
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        if (!crm.maySee(r.value("mid"), r.value("customerId")))
            return GatewayValues::failure(QStringLiteral("客户不存在"));
        QMutexLocker guard(&state->lock);
        const QJsonArray list =
            newestPage(state->files.value(r.value("customerId")), "tfId", GatewayValues::idOf(r.value("nextId")), pageSize(r.pairs));
        return QJsonObject{{"ret", 0}, {"msg", QString()}, {"list", list}};
    });
    m_gateway.on(kDeleteFileRequest, [&crm, state, asking](const GatewayRequest &r) {
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        const QString mid = r.value("mid");
        const bool administrator = crm.roleOf(mid) >= 3;
        QMutexLocker guard(&state->lock);
        // The request names the file by "tfId" alone, so the lists of all clients are searched.
        // The loop ends at the removal, so neither iterator nor index is used after it.
        for (auto it = state->files.begin(); it != state->files.end(); ++it) {
            for (qsizetype i = 0; i < it->size(); ++i) {
                if (GatewayValues::text(it->at(i).value("tfId")) != r.value("tfId"))
                    continue;
                if (!administrator && GatewayValues::text(it->at(i).value("mid")) != mid)
                    return GatewayValues::failure(QStringLiteral("只有上传者或管理员可以删除该文件"));
                it->removeAt(i);
                return QJsonObject{{"ret", 0}, {"msg", QString()}};
            }
        }
        return GatewayValues::failure(QStringLiteral("文件不存在或已被删除"));
    });
    // Registered with the outbox rather than the gateway, so the answer to an attach goes through
    // the outbox control.
    m_outbox.setAnswer(kAttachRequest, [this, asking](const GatewayRequest &r) {
        if (const QJsonObject refusal = asking(r); !refusal.isEmpty())
            return refusal;
        return attach(r.pairs);
    });
}

QJsonObject GatewayCrmPeriphery::history(const QMap<QString, QString> &r) const
{
    const QString id = r.value("customerId");
    if (!m_crm.maySee(r.value("mid"), id))
        return GatewayValues::failure(QStringLiteral("客户不存在"));
    QList<QJsonObject> entries;
    QJsonObject previous;
    {
        // The lock is held just for these copies and released before GatewayCrm is asked for its
        // saves and names. A client created after the start has no snapshot, and `previous` stays
        // empty until its "create" save.
        QMutexLocker guard(&m_state->lock);
        entries = m_state->seeded.value(id);
        previous = m_state->before.value(id);
    }
    // Each save lists what differs from the client before it.
    static const QList<QPair<const char *, QString>> fields{
        {"customerName", QStringLiteral("客户名称")}, {"busiStatus", QStringLiteral("跟进进度")},
        {"areaName", QStringLiteral("所在地区")},     {"addr", QStringLiteral("详细地址")},
        {"adName", QStringLiteral("地图定位")},       {"summary", QStringLiteral("备注")},
        {"clientClassify", QStringLiteral("客户分类")}, {"clientLevel", QStringLiteral("客户分级")},
        {"clientIndustry", QStringLiteral("所属行业")}, {"names", QStringLiteral("联系人")},
        {"mids", QStringLiteral("跟进人")}};
    const QList<QJsonObject> saves = m_crm.changes();
    for (qsizetype n = 0; n < saves.size(); ++n) {
        const QJsonObject save = saves.at(n);
        if (save.value("customerId").toString() != id)
            continue;
        const QJsonObject after = save.value("after").toObject();
        QJsonArray detail;
        if (save.value("kind").toString() == QLatin1String("create")) {
            detail.append(line(QStringLiteral("新建客户"), after.value("customerName").toString()));
        } else {
            for (const auto &[key, label] : fields) {
                QString from = previous.value(QLatin1String(key)).toString();
                QString to = after.value(QLatin1String(key)).toString();
                if (from == to)
                    continue;
                // The raw codes are compared first and turned into names only for display: "2" to
                // "4" reads 由“意向”改为“成交”. A code outside the list shows as 无.
                if (QLatin1String(key) == QLatin1String("busiStatus")) {
                    from = statusNames().value(from.toInt());
                    to = statusNames().value(to.toInt());
                } else if (QLatin1String(key) == QLatin1String("mids")) {
                    QStringList a, b;
                    for (const QString &mid : from.split(QLatin1Char(','), Qt::SkipEmptyParts))
                        a.append(m_crm.nameOf(mid));
                    for (const QString &mid : to.split(QLatin1Char(','), Qt::SkipEmptyParts))
                        b.append(m_crm.nameOf(mid));
                    from = a.join(QLatin1Char(','));
                    to = b.join(QLatin1Char(','));
                }
                detail.append(line(label, changed(from, to)));
            }
        }
        // Moves the base forward, so an address going from A to B to C is logged as A to B and
        // then B to C, not A to C.
        previous = after;
        // A save that changed nothing the log names is no entry: it showed a
        // name and a time over no lines.
        if (detail.isEmpty())
            continue;
        // The id comes from the save's place among all clients' saves, so it stays the same from
        // one request to the next. The offset puts it above the seeded ids, which keeps the joined
        // list ascending for paging.
        entries.append(QJsonObject{{"historyId", QString::number(kFirstHistoryId + 50000000LL + n)},
                                   {"mid", save.value("mid").toString()},
                                   {"opTime", save.value("time").toString()},
                                   {"detailList", detail}});
    }
    const QJsonArray list = newestPage(entries, "historyId", GatewayValues::idOf(r.value("nextId")), pageSize(r));
    return QJsonObject{{"ret", 0}, {"msg", QString()}, {"list", list}};
}

QJsonObject GatewayCrmPeriphery::attach(const QMap<QString, QString> &r)
{
    const QString mid = r.value("mid");
    const QString id = r.value("customerId");
    if (!m_crm.maySee(mid, id))
        return GatewayValues::failure(QStringLiteral("客户不存在"));
    const QStringList keys = r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (keys.isEmpty())
        return GatewayValues::failure(QStringLiteral("没有文件"));
    // Only files this member uploaded.
    const QList<GatewayRequest> seen = m_gateway.requests();
    // Every key is checked before the first is added, so one bad key refuses the whole request and
    // leaves the client's files as they were.
    for (const QString &key : keys) {
        // An upload is matched by bare file name among the "fileUpload.do" requests this member
        // has sent; the key must also lie under "uploads/" and still exist in the gateway.
        const QString name = QFileInfo(key).fileName();
        bool mine = false;
        for (const GatewayRequest &u : seen) {
            if (u.endpoint != QLatin1String("fileUpload.do") || u.value("mid") != mid)
                continue;
            for (const GatewayUploadPart &part : u.parts)
                mine = mine || (!part.fileName.isEmpty() && QFileInfo(part.fileName).fileName() == name);
        }
        if (!mine || !key.startsWith(QLatin1String("uploads/")) || !m_gateway.hasFile(key))
            return GatewayValues::failure(QStringLiteral("文件不存在"));
    }
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QMutexLocker guard(&m_state->lock);
    for (const QString &key : keys) {
        QString mime = m_state->mimes.value(key);
        // Only the world's own files have a recorded type; for an upload it is worked out from the
        // extension, without reading the content.
        if (mime.isEmpty())
            mime = QMimeDatabase().mimeTypeForFile(QFileInfo(key).fileName(), QMimeDatabase::MatchExtension).name();
        // Files attached together share one time and are told apart by "tfId"; a key listed twice
        // is added twice.
        m_state->files[id].append(fileObject(key, mime, m_gateway.file(key).size(), mid, id, now, m_state->nextFileId++));
    }
    return QJsonObject{{"ret", 0}, {"msg", QString()}};
}

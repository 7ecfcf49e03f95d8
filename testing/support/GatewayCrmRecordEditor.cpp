/*
 * Answers the record editor's requests: publishing a record, keeping and deleting server drafts,
 * and telling whether a client has an office address. publish() checks the request, then either
 * keeps a draft in State or hands the record to GatewayCrmVisits and drops the draft it came from.
 * A member's first draft sync starts timer threads that run the world's schedule through act(),
 * the same path the local control route takes. State sits behind one mutex and is shared with the
 * handlers and threads; the destructor stops and joins those threads. install() needs the world
 * and the clients loaded.
 */
#include "GatewayCrmRecordEditor.h"

#include "FakeGateway.h"
#include "GatewayCrm.h"
#include "GatewayCrmVisits.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"
#include "GatewayResponse.h"
#include "GatewayValues.h"

#include <QDateTime>
#include <QFileInfo>
#include <QJsonArray>
#include <QMap>
#include <QSet>
#include <QTimer>

#include <mutex>
#include <thread>

namespace {

// The request and the stored record use the same names for these, so publish() copies them across
// in one loop.
const char *const kPlaceKeys[] = {"addr", "adName", "prov", "city", "dist", "street", "stNum"};

}  // namespace

// The mutex guards all the fields below it. It is not recursive, so act(), draft(), draftIds() and
// hasOffice() must be called without it.
struct GatewayCrmRecordEditor::State {
    mutable std::mutex mutex;
    QString coId;
    QSet<QString> offices;              // client ids with an office address
    QMap<qint64, QJsonObject> drafts;   // server draft id -> draft (its "mid" the owner)
    qint64 nextDraftId = kFirstDraftId;
    QList<QJsonObject> schedule;
    // Members whose schedule has been started; a member stays here, so later syncs start no second
    // round.
    QSet<QString> started;
    // One thread per schedule step and member. They must be joined before the vector dies, since
    // destroying a joinable std::thread ends the program.
    std::vector<std::thread> timers;
    bool stopping = false;
};

GatewayCrmRecordEditor::GatewayCrmRecordEditor(FakeGateway &gateway, GatewayCrm &crm, GatewayCrmVisits &visits,
                                               GatewayMessages &messages)
    : m_gateway(gateway), m_crm(crm), m_visits(visits), m_messages(messages), m_state(std::make_shared<State>())
{
}

GatewayCrmRecordEditor::~GatewayCrmRecordEditor()
{
    std::vector<std::thread> timers;
    {
        // The threads take this mutex to look at "stopping", so they are moved out under the lock
        // and joined after it is released; joining inside would deadlock.
        std::lock_guard lock(m_state->mutex);
        m_state->stopping = true;
        timers.swap(m_state->timers);
    }
    for (std::thread &t : timers)
        if (t.joinable())
            t.join();
}

void GatewayCrmRecordEditor::install(GatewayOutbox &outbox)
{
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("crmRecordEditor").toObject();
    {
        std::lock_guard lock(m_state->mutex);
        m_state->coId = GatewayValues::text(world.value("company").toObject().value("coId"));
        const QList<QJsonObject> clients = m_crm.clients();
        const int offices = section.value("officeClients").toInt(0);
        // A count beyond the client list stops at its end, and a world without the section marks
        // none.
        for (int i = 0; i < offices && i < clients.size(); ++i)
            m_state->offices.insert(clients.at(i).value("customerId").toString());
        // Drafts kept while running take ids of their own on every start.
        m_state->nextDraftId = std::max(m_state->nextDraftId,
                                        kFirstDraftId + (QDateTime::currentMSecsSinceEpoch() / 1000) % 9000000 * 10);
        for (const QJsonValue &v : section.value("schedule").toArray())
            m_state->schedule.append(v.toObject());
    }
    outbox.setAnswer(kPublish, [this](const GatewayRequest &r) { return publish(r); });
    const auto state = m_state;
    m_gateway.on(kOfficeQuestion, [this, state](const GatewayRequest &r) {
        const QString customerId = r.value("customerId");
        bool known = false;
        for (const QJsonObject &c : m_crm.clients())
            known = known || c.value("customerId").toString() == customerId;
        if (!known)
            return GatewayValues::failure(QStringLiteral("客户不存在"));
        return QJsonObject{{"ret", hasOffice(customerId) ? 1 : 0}, {"msg", QString()}};
    });
    m_gateway.on(kDeleteDraft, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        // Text that is no number reads as 0, below the first draft id, so it finds nothing.
        // Another member's draft gets the same answer as an unknown one.
        const auto it = state->drafts.find(r.value("msgId").toLongLong());
        if (it == state->drafts.end() || it->value("mid").toString() != r.value("mid"))
            return GatewayValues::failure(QStringLiteral("草稿不存在或已被删除"));
        state->drafts.erase(it);
        return QJsonObject{{"ret", 0}, {"msg", QString()}};
    });
    m_gateway.onLocal(QStringLiteral("crmRecordEditor"), [this](const GatewayRequest &r) {
        const QJsonObject answer = act(GatewayValues::controlBody(r, {}));
        return GatewayResponse::json(answer, answer.value("ret").toInt() == 0 ? 200 : 400);
    });
}

QJsonObject GatewayCrmRecordEditor::act(const QJsonObject &event)
{
    const QString mid = GatewayValues::text(event.value("mid"));
    if (event.value("action").toString() != QLatin1String("deleteDraft"))
        return GatewayValues::failure(QStringLiteral("未知操作"));
    QString id;
    {
        std::lock_guard lock(m_state->mutex);
        // Ids grow and the map is ordered by them, so walking back from the end meets the member's
        // newest draft first.
        for (auto it = m_state->drafts.end(); it != m_state->drafts.begin() && id.isEmpty();) {
            --it;
            if (it->value("mid").toString() == mid) {
                id = QString::number(it.key());
                m_state->drafts.erase(it);
            }
        }
    }
    if (id.isEmpty())
        return GatewayValues::failure(QStringLiteral("草稿不存在"));
    // Queued after the lock is released, and only when a draft was really removed.
    m_messages.queue(mid, QJsonObject{{"btype", "1533"},
                                      {"content", QJsonObject{{"msgId", id}, {"id", id}}},
                                      {"warn_type", 0},
                                      {"coId", m_state->coId}});
    return QJsonObject{{"ret", 0}, {"msgId", id}};
}

// All checks come before any change, so a refused request leaves drafts and records as they were.
// The work then splits: a sync stores a draft, anything else a record.
QJsonObject GatewayCrmRecordEditor::publish(const GatewayRequest &r)
{
    const QString mid = r.value("mid");
    const QString customerId = r.value("customerId");
    QJsonObject client;
    for (const QJsonObject &c : m_crm.clients())
        if (c.value("customerId").toString() == customerId)
            client = c;
    if (client.isEmpty())
        return GatewayValues::failure(QStringLiteral("客户不存在"));
    const bool sync = r.value("msgType") == QLatin1String("1");
    const QString content = r.value("content").trimmed();
    // A draft may be empty; only a real record needs text.
    if (!sync && content.isEmpty())
        return GatewayValues::failure(QStringLiteral("请填写记录内容"));
    static const QStringList statuses{"1", "2", "3", "4", "5"};
    // An empty status passes and means no change of status is asked. The comparison is on text, so
    // "3" passes while "03" and "6" are refused.
    if (!r.value("busiStatus").isEmpty() && !statuses.contains(r.value("busiStatus")))
        return GatewayValues::failure(QStringLiteral("跟进进度无效"));
    // Only files this member uploaded.
    QJsonArray files;
    const QStringList keys = r.value("fiIds").split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (keys.size() > 9)
        return GatewayValues::failure(QStringLiteral("最多只能上传9张图片"));
    if (!keys.isEmpty()) {
        const QList<GatewayRequest> seen = m_gateway.requests();
        for (const QString &key : keys) {
            const QString name = QFileInfo(key).fileName();
            QString mime;
            // A key counts as the member's own when one of his earlier upload requests carried a
            // part with the same base name. That part's content type becomes "mime"; if it stays
            // empty the file is refused.
            for (const GatewayRequest &u : seen) {
                if (u.endpoint != QLatin1String("fileUpload.do") || u.value("mid") != mid)
                    continue;
                for (const GatewayUploadPart &part : u.parts)
                    if (!part.fileName.isEmpty() && QFileInfo(part.fileName).fileName() == name)
                        mime = part.contentType;
            }
            if (mime.isEmpty() || key.contains(QLatin1String("..")) || !m_gateway.hasFile(key))
                return GatewayValues::failure(QStringLiteral("文件不存在"));
            files.append(QJsonObject{{"id", key}, {"url", key}, {"name", name}, {"mime", mime}, {"type", "1"}});
        }
    }
    QJsonObject record{{"content", content},
                       {"customerId", customerId},
                       {"busiStatus", r.value("busiStatus")},
                       {"type", r.value("type") == QLatin1String("2") ? "2" : "1"},
                       {"recordDate", r.value("recordDate")},
                       {"px", r.value("pointx")},
                       {"py", r.value("pointy")},
                       {"files", files}};
    for (const char *key : kPlaceKeys)
        record.insert(QLatin1String(key), r.value(QLatin1String(key)));
    const qint64 draftId = r.value("msgId").toLongLong();

    if (sync) {
        std::lock_guard lock(m_state->mutex);
        // Syncing again with the id answered before overwrites that draft. No id, an unknown one
        // or another member's takes the next free id, so nobody can replace a draft that isn't
        // his.
        const qint64 id = draftId > 0 && m_state->drafts.value(draftId).value("mid").toString() == mid
                              ? draftId
                              : m_state->nextDraftId++;
        record.insert("id", QString::number(id));
        record.insert("mid", mid);
        record.insert("customerName", client.value("customerName"));
        record.insert("coId", m_state->coId);
        m_state->drafts.insert(id, record);
        // Runs while the lock is held, so startSchedule() must not take it.
        startSchedule(mid);
        return QJsonObject{{"ret", 0}, {"msg", QString()}, {"object", record}};
    }
    const bool office = r.value("locuStatus") == QLatin1String("1") && r.value("type") != QLatin1String("2");
    const QJsonObject stored = m_visits.addRecord(mid, record, office);
    // An empty answer means nothing was stored, and returning here leaves the draft in place for
    // another try.
    if (stored.isEmpty())
        return GatewayValues::failure(QStringLiteral("无权查看该客户"));
    {
        std::lock_guard lock(m_state->mutex);
        if (draftId > 0 && m_state->drafts.value(draftId).value("mid").toString() == mid)
            m_state->drafts.remove(draftId);
    }
    return QJsonObject{{"ret", 0}, {"msg", QString()}, {"object", stored}};
}

void GatewayCrmRecordEditor::startSchedule(const QString &mid)
{
    // Called under the lock.
    if (m_state->schedule.isEmpty() || m_state->started.contains(mid) || m_state->stopping)
        return;
    m_state->started.insert(mid);
    for (const QJsonObject &step : std::as_const(m_state->schedule)) {
        // Seconds may be fractions: 0.5 gives 500 ms, and a step without the value waits 10
        // seconds.
        const int wait = int(step.value("afterSeconds").toDouble(10) * 1000);
        const auto state = m_state;
        m_state->timers.emplace_back([this, state, step, mid, wait] {
            // Sleeps in slices of 100 ms so that the destructor need not wait out the whole delay.
            // A wait of 250 takes three slices, at 0, 100 and 200, so about 300 ms.
            for (int waited = 0; waited < wait; waited += 100) {
                {
                    std::lock_guard inner(state->mutex);
                    if (state->stopping)
                        return;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
            }
            act(QJsonObject{{"action", step.value("action")}, {"mid", mid}});
        });
    }
}

// Ids come out ascending, so oldest draft first; a draft synced again keeps its place.
QStringList GatewayCrmRecordEditor::draftIds(const QString &mid) const
{
    std::lock_guard lock(m_state->mutex);
    QStringList out;
    for (auto it = m_state->drafts.cbegin(); it != m_state->drafts.cend(); ++it)
        if (it->value("mid").toString() == mid)
            out.append(QString::number(it.key()));
    return out;
}

QJsonObject GatewayCrmRecordEditor::draft(const QString &id) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->drafts.value(id.toLongLong());
}

// True for a place set by a visit or for one of the clients marked at install. GatewayCrm is asked
// before the lock is taken.
bool GatewayCrmRecordEditor::hasOffice(const QString &customerId) const
{
    if (m_crm.hasVisitedOffice(customerId))
        return true;
    std::lock_guard lock(m_state->mutex);
    return m_state->offices.contains(customerId);
}

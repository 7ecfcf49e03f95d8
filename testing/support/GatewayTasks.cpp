/*
 * Builds a world of tasks from JSON and keeps it in one shared state that gateway handlers,
 * timeline events and direct calls work on. install fills the state, queues the waiting messages
 * and registers the handlers. Calls to apply and timeline events change tasks through applyLocked,
 * which collects messages in an outbox while the mutex is held. Entries and files sit in maps of
 * their own under the id of their task. saveState and restoreState carry these maps, the
 * reminders, the mutes and the id counters from one run to the next.
 */
#include "GatewayTasks.h"
#include "GatewayTasksState.h"

#include "FakeGateway.h"
#include "GatewayMentions.h"
#include "GatewayMessages.h"
#include "GatewayValues.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QMimeDatabase>
#include <QSet>

#include <algorithm>
#include <functional>
#include <mutex>

// Gives the creator, the prinId and the participants, without blanks or repeats. This is the
// default audience of send and the first test of canSee, so a new kind of member added here would
// both see the task and get its messages.
QStringList GatewayTasks::State::concerned(const QJsonObject &task) const
{
    QStringList out{GatewayValues::text(task.value("cId")), GatewayValues::text(task.value("prinId"))};
    out += GatewayValues::members(task.value("tMans"));
    out.removeAll(QString());
    out.removeDuplicates();
    return out;
}

// People concerned see a task whatever its vb. Others see it when vb is 1, which a task without
// the field counts as, and they belong to its company.
bool GatewayTasks::State::canSee(const QString &mid, const QJsonObject &task) const
{
    if (concerned(task).contains(mid))
        return true;
    return task.value("vb").toInt(1) == 1 && inCompany(mid, GatewayValues::text(task.value("coId")));
}

// Returns a copy of the task with up to kEmbeddedChildren of its children, lowest ids first; the
// stored task stays without childTasks. The children are embedded as stored, so their own children
// don't appear. An unknown id starts from an empty object.
QJsonObject GatewayTasks::State::taskWithChildren(qint64 id) const
{
    QJsonObject task = tasks.value(id);
    QJsonArray children;
    for (auto it = tasks.cbegin(); it != tasks.cend() && children.size() < kEmbeddedChildren; ++it) {
        if (GatewayValues::idOf(GatewayValues::text(it->value("prId"))) == id)
            children.append(*it);
    }
    if (!children.isEmpty())
        task.insert("childTasks", children);
    return task;
}

QJsonObject GatewayTasks::State::message(int btype, const QJsonObject &content, const QString &warn, const QString &coId) const
{
    return QJsonObject{{"btype", btype},       {"content", content},         {"warn_type", 1},
                       {"voiceType", 1},       {"warn_content", warn},       {"msgType", taskCategoryOf(btype)},
                       {"coId", coId}};
}

// Puts one copy of the message per recipient into the outbox; nothing is delivered here. With an
// empty list it goes to the people concerned, minus the sender. A list that isn't empty is used
// exactly as given, even if the sender is in it.
void GatewayTasks::State::send(Outbox &out, const QJsonObject &task, const QString &from, const QJsonObject &msg,
                               const QStringList &only) const
{
    const QStringList to = only.isEmpty() ? concerned(task) : only;
    for (const QString &mid : to) {
        if (only.isEmpty() && mid == from)
            continue;
        out.append({mid, msg});
    }
}

// Takes the next task id, fills the gaps of the event with defaults and stores the task. What it
// returns is a copy, so a caller that adds fields must insert the task again, as install does.
// Names are written into the task as nameOf knows them now, so people have to be loaded first.
QJsonObject GatewayTasks::State::newTask(const QJsonObject &event, const QString &from, qint64 created)
{
    const qint64 id = nextTk++;
    // An absent coId falls back to the world's company and an absent prinId to the creator, while
    // a field that is there but empty stays empty. The end date lies 7 days, or 604800000 ms,
    // after creation.
    QJsonObject task{{"tkId", QString::number(id)},
                     {"coId", event.contains("coId") ? GatewayValues::text(event.value("coId")) : worldCoId},
                     {"title", event.value("title").toString()},
                     {"content", event.value("content").toString()},
                     {"cId", from},
                     {"mdId", from},
                     {"prinId", event.contains("prinId") ? GatewayValues::text(event.value("prinId")) : from},
                     {"status", event.value("status").toInt(1)},
                     {"tType", event.value("tType").toInt(1)},
                     {"vb", event.value("vb").toInt(1)},
                     {"cDate", QString::number(created)},
                     {"bDate", QString::number(created)},
                     {"eDate", QString::number(created + 7 * 24 * 3600 * 1000LL)},
                     {"isTop", 2}};
    const QStringList participants = GatewayValues::members(event.value("tMans"));
    task.insert("tMans", participants.join(QLatin1Char(',')));
    QStringList names;
    for (const QString &mid : participants)
        names.append(nameOf(mid));
    task.insert("tManNames", names.join(QLatin1Char(',')));
    task.insert("prinName", nameOf(GatewayValues::text(task.value("prinId"))));
    if (event.contains("prId"))
        task.insert("prId", GatewayValues::text(event.value("prId")));
    // A pjId that idOf reads as 0 means no project, and then both project fields are left out.
    if (GatewayValues::idOf(GatewayValues::text(event.value("pjId")))) {
        task.insert("pjId", GatewayValues::text(event.value("pjId")));
        task.insert("pjTitle", event.value("pjTitle").toString());
    }
    tasks.insert(id, task);
    return task;
}

// Takes the next rpId but doesn't store the entry; the caller places it as a root or as a reply.
QJsonObject GatewayTasks::State::newEntry(qint64 tkId, const QString &from, const QString &text, const QString &coId, qint64 when)
{
    return QJsonObject{{"rpId", QString::number(nextRp++)}, {"tkId", QString::number(tkId)}, {"mid", from},
                       {"content", text}, {"cDate", QString::number(when)}, {"coId", coId}};
}

// Serves several kinds of list from one request. With a prId it gives the subtasks of that task,
// otherwise the company's top-level tasks, filtered and newest first. Two combinations without a
// prId go to methods of their own.
QJsonObject GatewayTasks::State::listLocked(const GatewayRequest &r) const
{
    const QString asker = r.value("mid");
    const int page = qMax(1, r.value("page").toInt());
    const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
    QList<QJsonObject> found;
    const QString parent = r.value("prId");
    // These two tests must come before the subtask branch, which would also catch taskClass "2"
    // and fail for want of a parent.
    if (parent.isEmpty() && r.value("taskClass") == QLatin1String("2") && r.value("btype") == QLatin1String("4"))
        return searchLocked(r);
    if (parent.isEmpty() && r.value("taskClass") == QLatin1String("2") && r.value("pj") == QLatin1String("1"))
        return projectTasksLocked(r);
    if (!parent.isEmpty() || r.value("taskClass") == QLatin1String("2")) {
        const qint64 root = GatewayValues::idOf(parent);
        if (!root || !tasks.contains(root))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        if (!canSee(asker, tasks.value(root)))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        // Subtasks come in id order and without children of their own; visibility was settled on
        // the parent.
        for (auto it = tasks.cbegin(); it != tasks.cend(); ++it) {
            if (GatewayValues::idOf(GatewayValues::text(it->value("prId"))) == root)
                found.append(*it);
        }
    } else {
        const QString company = r.value("mCoId").isEmpty() ? worldCoId : r.value("mCoId");
        const int kind = r.value("btype").toInt();
        const int status = r.value("tstatus").toInt();
        const QString prin = r.value("prin");
        const QString project = r.value("pjId");
        const bool collaborating = kind == 4 && r.value("st") == QLatin1String("2");
        // "2": the member hides the tasks that sit in projects.
        const bool outsideProjects = project.isEmpty() && r.value("showTaskInProject") == QLatin1String("2");
        for (auto it = tasks.cbegin(); it != tasks.cend(); ++it) {
            const QJsonObject &t = *it;
            // Subtasks are left out at the top level, where they show inside their parent through
            // taskWithChildren.
            if (!GatewayValues::text(t.value("prId")).isEmpty() || GatewayValues::text(t.value("coId")) != company || !canSee(asker, t))
                continue;
            const bool mine = concerned(t).contains(asker);
            const int tStatus = t.value("status").toInt();
            // The kinds are 1 for tasks the asker is concerned with, 2 for those they created, 3
            // for those with their prinId and 5 for concerned tasks of status 7. Other values
            // filter nothing at this point.
            if ((kind == 1 && !mine) || (kind == 2 && GatewayValues::text(t.value("cId")) != asker)
                || (kind == 3 && GatewayValues::text(t.value("prinId")) != asker) || (kind == 5 && (!mine || tStatus != 7)))
                continue;
            // "st" 2: the tasks the caller takes part in.
            if (collaborating && !GatewayValues::members(t.value("tMans")).contains(asker))
                continue;
            // Status 0, an empty prin or an empty pjId means that the filter is off.
            if ((status && tStatus != status) || (!prin.isEmpty() && GatewayValues::text(t.value("prinId")) != prin)
                || (!project.isEmpty() && GatewayValues::text(t.value("pjId")) != project))
                continue;
            if (outsideProjects && GatewayValues::idOf(GatewayValues::text(t.value("pjId"))))
                continue;
            found.append(taskWithChildren(it.key()));
        }
        // Dates are stored as text and must be compared as numbers, since "9" would sort after
        // "10". The stable sort keeps tasks with equal dates in id order.
        std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
            return GatewayValues::text(a.value("cDate")).toLongLong() > GatewayValues::text(b.value("cDate")).toLongLong();
        });
    }
    QJsonArray list;
    // The total below counts the matches before paging. With 45 matches and size 14, page 4 starts
    // at index 42 and holds 3 tasks, and page 5 is empty. Widening before the multiplication keeps
    // a huge page number from overflowing int.
    for (qsizetype i = qsizetype(page - 1) * size; i < found.size() && list.size() < size; ++i)
        list.append(found.at(i));
    return QJsonObject{{"ret", 0}, {"list", list}, {"total", found.size()}};
}

// Pages count root entries; the replies travel inside their root and don't use up the size. They
// are put in order on a copy, so the stored ones keep the order they were appended in.
QJsonObject GatewayTasks::State::progressLocked(const GatewayRequest &r) const
{
    const qint64 id = GatewayValues::idOf(r.value("tkId"));
    if (!id || !tasks.contains(id) || !canSee(r.value("mid"), tasks.value(id)))
        return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
    QJsonArray list;
    for (const QJsonValue &root : pageOf(progress.value(id), r, "rpId"))
        list.append(GatewayValues::newestRepliesFirst(root.toObject()));
    return QJsonObject{{"ret", 0}, {"list", list}};
}

// Reads the records from the end, as they are appended in id order, so the newest come first. A
// nextId works as a cursor and switches page off. With ids 1 to 25 and size 10, page 2 gives 15
// down to 6, and so does nextId 16; the cursor still gives these after new records arrive, whereas
// a page would shift.
QJsonArray GatewayTasks::State::pageOf(const QList<QJsonObject> &records, const GatewayRequest &r, const char *idKey)
{
    const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 10, 1, 100);
    const qint64 before = GatewayValues::idOf(r.value("nextId"));
    qsizetype skip = before ? 0 : qsizetype(qMax(1, r.value("page").toInt()) - 1) * size;
    QJsonArray list;
    for (qsizetype i = records.size() - 1; i >= 0 && list.size() < size; --i) {
        if (before && GatewayValues::idOf(GatewayValues::text(records.at(i).value(idKey))) >= before)
            continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        list.append(records.at(i));
    }
    return list;
}

GatewayTasks::GatewayTasks(FakeGateway &gateway, GatewayMessages &messages)
    : m_gateway(gateway), m_messages(messages), m_state(std::make_shared<State>())
{
    m_state->names.bind(&gateway);
}

GatewayTasks::~GatewayTasks() = default;

// Runs one event through applyLocked by way of changeAndQueue, which is handed the state's mutex,
// so the caller must not hold it already.
QJsonObject GatewayTasks::apply(const QJsonObject &event)
{
    return m_messages.changeAndQueue(m_state->mutex, [&](State::Outbox &out) {
        return m_state->applyLocked(event, out);
    });
}

// Returns a copy, or an empty object for an id that isn't among the tasks.
QJsonObject GatewayTasks::task(const QString &tkId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->tasks.value(GatewayValues::idOf(tkId));
}

QList<QJsonObject> GatewayTasks::progressOf(const QString &tkId) const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->progress.value(GatewayValues::idOf(tkId));
}

QStringList GatewayTasks::taskIds() const
{
    std::lock_guard lock(m_state->mutex);
    QStringList out;
    // Keys of a QMap come sorted, so the ids are in ascending numeric order.
    for (const qint64 id : m_state->tasks.keys())
        out.append(QString::number(id));
    return out;
}

// Fills the state from the world, then queues messages and registers handlers. The order of the
// seeding matters: people before tasks, for the stored names; file types before attachments; tasks
// before the waiting messages that act on them. The codes answered elsewhere are added by the
// install methods called near the end.
void GatewayTasks::install(Reminders reminders)
{
    const auto state = m_state;
    const QJsonObject world = m_gateway.world();
    const QJsonObject section = world.value("tasks").toObject();
    QList<QJsonObject> timeline;
    State::Outbox out;
    {
        std::lock_guard lock(state->mutex);
        state->readPeople(world, true);
        state->mentions = std::make_unique<GatewayMentions>(world);
        for (const QJsonValue &v : world.value("files").toArray())
            state->mimes.insert(v.toObject().value("key").toString(), v.toObject().value("mime").toString());
        // Seeded tasks were made over the last days, oldest first.
        const QJsonArray list = section.value("list").toArray();
        // Creation times are an hour apart and end an hour ago. With three tasks the clock starts
        // 4 hours back, and the tasks get 3, 2 and 1 hours ago.
        qint64 when = taskNowMs() - qint64(list.size() + 1) * 3600 * 1000;
        for (const QJsonValue &v : list) {
            const QJsonObject o = v.toObject();
            when += 3600 * 1000;
            QJsonObject task = state->newTask(o, GatewayValues::text(o.value("cId")), when);
            const qint64 id = GatewayValues::idOf(GatewayValues::text(task.value("tkId")));
            // A voice note shows in the task's own files; an origin names
            // the chat message or discussion reply the task was made from.
            if (o.contains("voice")) {
                const QJsonObject voice = o.value("voice").toObject();
                const QString key = voice.value("key").toString();
                QJsonObject file = state->fileFor(key, GatewayValues::text(o.value("cId")), id, when, QStringLiteral("audio/amr"),
                                                  m_gateway.file(key).size());
                file.insert("playTime", voice.value("playTime").toInt());
                task.insert("files", QJsonArray{file});
            }
            if (o.contains("origin")) {
                const QJsonObject origin = o.value("origin").toObject();
                task.insert("originType", origin.value("type").toInt());
                task.insert("originObject",
                            QString::fromUtf8(QJsonDocument(origin.value("object").toObject()).toJson(QJsonDocument::Compact)));
            }
            // newTask stored the task without its files and origin, so the completed copy has to
            // replace it.
            state->tasks.insert(id, task);
            const QString coId = GatewayValues::text(task.value("coId"));
            // The task is kept among the deleted ones before it leaves the live map. Its id stays
            // used up, and its children, entries and files are not seeded.
            if (o.value("deleted").toBool()) {
                state->keepDeleted(task, GatewayValues::text(o.value("cId")));
                state->tasks.remove(id);
                continue;
            }
            // Children take ids from the same counter: if a task gets id n and has 2 children, the
            // next seeded task gets n + 3. Changing a child count therefore moves the later ids
            // that seeded messages and reminders refer to.
            for (int i = 1; i <= o.value("children").toInt(); ++i) {
                QJsonObject child{{"title", QStringLiteral("%1 · 子任务%2").arg(task.value("title").toString()).arg(i)},
                                  {"prinId", task.value("prinId")},
                                  {"coId", coId},
                                  {"status", 2},
                                  {"prId", QString::number(id)}};
                state->newTask(child, GatewayValues::text(task.value("cId")), when + i);
            }
            // Moves on by 1 ms for each entry, reply and file, so their dates follow the order of
            // the seed.
            qint64 at = when;
            // Attachments are kept as the JSON text of their list, places
            // and scores as given.
            const auto extras = [](const QJsonObject &from, QJsonObject &to) {
                if (from.contains("files"))
                    to.insert("files", QString::fromUtf8(QJsonDocument(from.value("files").toArray()).toJson(QJsonDocument::Compact)));
                for (const char *key : {"addr", "adName", "px", "py", "starLevel"}) {
                    if (from.contains(key))
                        to.insert(key, from.value(key));
                }
            };
            for (const QJsonValue &pv : o.value("progress").toArray()) {
                const QJsonObject p = pv.toObject();
                QJsonObject entry = state->newEntry(id, GatewayValues::text(p.value("from")), p.value("content").toString(), coId, ++at);
                entry.insert("root", true);
                extras(p, entry);
                QJsonArray replies;
                for (const QJsonValue &rv : p.value("replies").toArray()) {
                    const QJsonObject reply = rv.toObject();
                    QJsonObject r = state->newEntry(id, GatewayValues::text(reply.value("from")), reply.value("content").toString(), coId, ++at);
                    extras(reply, r);
                    // Seeded replies answer the root itself, so prId and upId are the same here.
                    r.insert("prId", entry.value("rpId"));
                    r.insert("upId", entry.value("rpId"));
                    r.insert("up_mid", entry.value("mid"));
                    replies.append(r);
                }
                if (!replies.isEmpty())
                    entry.insert("childReplys", replies);
                // The append stores a copy, which is why the replies have to be in the entry by
                // now.
                state->progress[id].append(entry);
            }
            for (const QJsonValue &fv : o.value("files").toArray()) {
                const QJsonObject f = fv.toObject();
                const QString key = f.value("key").toString();
                QJsonObject file = state->fileFor(key, GatewayValues::text(f.value("from")), id, ++at,
                                                  state->mimes.value(key), m_gateway.file(key).size());
                file.insert("tfId", QString::number(state->nextTf++));
                state->files[id].append(file);
            }
        }
        // Messages waiting in the inboxes when the server starts.
        for (const QJsonValue &v : section.value("messages").toArray()) {
            const QJsonObject m = v.toObject();
            // The event takes effect on the tasks as well, and its message goes to the one member
            // named in the seed.
            state->applyLocked(m.value("event").toObject(), out, {GatewayValues::text(m.value("to"))});
        }
        for (const QJsonValue &v : section.value("timeline").toArray())
            timeline.append(v.toObject());
        // The parameter lets a caller leave these out.
        if (reminders == Reminders::Seeded)
            state->seedReminders(section.value("reminders").toArray());
    }
    // The messages were collected under the lock and are queued after its block has ended.
    for (const auto &[to, message] : std::as_const(out))
        m_messages.queue(to, message);
    m_messages.addTimeline(timeline);

    // Timeline task events are applied when due and reach their member.
    m_messages.followTimelineEvents(QStringLiteral("event"), [state](const QJsonObject &event, const QString &to) {
        State::Outbox out;
        std::lock_guard lock(state->mutex);
        // The messages are returned to the caller of the callback and not queued from here, where
        // the lock is still held.
        state->applyLocked(event, out, {to});
        return out;
    });

    m_gateway.on(701, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->listLocked(r);
    });
    m_gateway.on(703, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->progressLocked(r);
    });
    m_gateway.on(729, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !state->tasks.contains(id) || !state->canSee(r.value("mid"), state->tasks.value(id)))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        // Hands out the task as stored, without the childTasks that a list adds.
        return QJsonObject{{"ret", 0}, {"object", state->tasks.value(id)}};
    });
    m_gateway.on(707, [this](const GatewayRequest &r) {
        const QString tkId = r.value("tkId");
        if (!GatewayValues::idOf(tkId))
            return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
        // Goes through apply, so the lock must not be taken here, unlike in the handlers above.
        const QJsonObject answer =
            apply(QJsonObject{{"action", "delete"}, {"from", r.value("mid")}, {"tkId", tkId}});
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
    });
    installReminders();
    installListOperations();
    installDetail();
    // This wraps the gateway's current upload handler, so that handler has to be in place before
    // install runs.
    installTabs();
    installForm();
    m_gateway.onLocal(QStringLiteral("task"), [this](const GatewayRequest &r) {
        // Form values arrive as text.
        const QJsonObject answer = apply(GatewayValues::controlBody(r, {"btype", "status", "tType", "vb"}));
        // An event that was refused, with a negative ret, is reported as status 400 and still
        // carries its answer as the body.
        return GatewayResponse::json(answer, answer.value("ret").toInt() < 0 ? 400 : 200);
    });
}

// Writes the state as one JSON object for restoreState. Live and deleted tasks go into separate
// lists but have the same shape, because progress and files are shared maps that hold the parts of
// both.
QJsonObject GatewayTasks::saveState() const
{
    std::lock_guard lock(m_state->mutex);
    // A task with its entries and files, deleted ones too.
    const auto withParts = [this](const QMap<qint64, QJsonObject> &kept) {
        QJsonArray out;
        for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
            QJsonArray entries;
            for (const QJsonObject &e : m_state->progress.value(it.key()))
                entries.append(e);
            QJsonArray files;
            for (const QJsonObject &f : m_state->files.value(it.key()))
                files.append(f);
            out.append(QJsonObject{{"task", *it}, {"progress", entries}, {"files", files}});
        }
        return out;
    };
    // The counters must be written as text: restoreState reads them with toString(), which yields
    // an empty string for a JSON number.
    return QJsonObject{{"tasks", withParts(m_state->tasks)},
                       {"deletedTasks", withParts(m_state->deleted)},
                       {"reminders", m_state->savedReminders()},
                       {"mutes", QJsonObject::fromVariantHash(QVariantHash(m_state->mutes.cbegin(), m_state->mutes.cend()))},
                       {"nextTk", QString::number(m_state->nextTk)},
                       {"nextRp", QString::number(m_state->nextRp)},
                       {"nextTf", QString::number(m_state->nextTf)}};
}

// Replaces the seeded tasks with saved ones, so it belongs after install; run earlier, install
// would add its seeds on top.
void GatewayTasks::restoreState(const QJsonObject &saved)
{
    std::lock_guard lock(m_state->mutex);
    // Without a task list nothing is touched, and what install seeded stays as it is.
    if (!saved.contains("tasks"))
        return;
    // These maps must be emptied first, since the reader below appends entries and files to
    // whatever an id already has.
    m_state->tasks.clear();
    m_state->deleted.clear();
    m_state->progress.clear();
    m_state->files.clear();
    const auto readParts = [this](const QJsonArray &kept, QMap<qint64, QJsonObject> &into) {
        for (const QJsonValue &v : kept) {
            const QJsonObject o = v.toObject();
            const QJsonObject task = o.value("task").toObject();
            const qint64 id = GatewayValues::idOf(GatewayValues::text(task.value("tkId")));
            // A record without a usable id can't be filed and is dropped along with its entries
            // and files.
            if (!id)
                continue;
            into.insert(id, task);
            for (const QJsonValue &e : o.value("progress").toArray())
                m_state->progress[id].append(e.toObject());
            for (const QJsonValue &f : o.value("files").toArray())
                m_state->files[id].append(f.toObject());
        }
    };
    readParts(saved.value("tasks").toArray(), m_state->tasks);
    readParts(saved.value("deletedTasks").toArray(), m_state->deleted);
    // A state kept before deleted tasks kept their parts: the tasks alone.
    for (const QJsonValue &v : saved.value("deleted").toArray()) {
        const QJsonObject task = v.toObject();
        if (const qint64 id = GatewayValues::idOf(GatewayValues::text(task.value("tkId"))))
            m_state->deleted.insert(id, task);
    }
    // A saved state without this key leaves the current reminders alone, while a saved empty list
    // clears them. Saved reminders carry their rmDate, so their times don't move.
    if (saved.contains("reminders")) {
        m_state->reminders.clear();
        m_state->seedReminders(saved.value("reminders").toArray());
    }
    // Unlike the reminders, the mutes are cleared even if the saved state has none.
    m_state->mutes.clear();
    const QJsonObject mutes = saved.value("mutes").toObject();
    for (auto it = mutes.constBegin(); it != mutes.constEnd(); ++it)
        m_state->mutes.insert(it.key(), it.value().toString());
    // A missing or too small counter falls back to the first id of its kind. The counters have to
    // stay above the ids in use, since newTask inserts under the next id and would overwrite a
    // task that already has it.
    m_state->nextTk = qMax(GatewayValues::idOf(saved.value("nextTk").toString()), kFirstTkId);
    m_state->nextRp = qMax(GatewayValues::idOf(saved.value("nextRp").toString()), kFirstRpId);
    m_state->nextTf = qMax(GatewayValues::idOf(saved.value("nextTf").toString()), kFirstTfId);
}

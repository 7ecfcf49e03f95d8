/*
 * Applies one JSON event to the task state as if the member in `from` had acted through the
 * gateway. The `action` text picks a branch, which checks its input, changes the maps where it
 * needs to, puts a notice in the outbox and answers with ret 0 and the ids concerned, or with a
 * failure. Restore and create come first because they need no live task, and deleteProgress does
 * its own lookup. The later branches share one existence check and one copy of the task. Nothing
 * here takes the lock, so the caller must hold it.
 */
#include "GatewayTasks.h"
#include "GatewayTasksState.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayValues.h"

#include <algorithm>

// `only` narrows who gets the notice. Most branches hand it to send(), urge uses it as the
// recipient list itself, and restore does not use it.
QJsonObject GatewayTasks::State::applyLocked(const QJsonObject &event, Outbox &out, const QStringList &only)
{
    const QString action = event.value("action").toString();
    const QString from = GatewayValues::text(event.value("from"));
    if (from.isEmpty())
        return GatewayValues::failure(QStringLiteral("from is missing"));
    // Has to come before the lookup in `tasks` below: a deleted task has left that map and waits
    // in `deleted`, so the check there would refuse it.
    if (action == QLatin1String("restore")) {
        // As 737 from the member, with his rights.
        GatewayRequest asked;
        asked.pairs = {{"mid", from}, {"tkId", GatewayValues::text(event.value("tkId"))}};
        return restoreLocked(asked, out);
    }
    if (action == QLatin1String("create")) {
        if (event.value("title").toString().isEmpty())
            return GatewayValues::failure(QStringLiteral("title is missing"));
        const QJsonObject task = newTask(event, from, taskNowMs());
        send(out, task, from,
             message(704, task, QStringLiteral("%1给你分配了任务：%2").arg(nameOf(from), task.value("title").toString()),
                     GatewayValues::text(task.value("coId"))),
             only);
        return QJsonObject{{"ret", 0}, {"tkId", task.value("tkId")}};
    }
    // An id of 0 means that tkId was missing or unusable, which is why the checks test `!id`
    // before they look in the map.
    const qint64 id = GatewayValues::idOf(GatewayValues::text(event.value("tkId")));
    if (action == QLatin1String("deleteProgress")) {
        const QString rpId = GatewayValues::text(event.value("rpId"));
        // The task is checked before progress[id] is used, because operator[] would otherwise
        // create an empty list for an unknown id.
        if (!id || !tasks.contains(id) || !GatewayValues::idOf(rpId))
            return GatewayValues::failure(QStringLiteral("no such task or entry"));
        if (GatewayValues::removeEntry(progress[id], rpId) != GatewayValues::Removal::Removed)
            return GatewayValues::failure(QStringLiteral("no such entry"));
        const QJsonObject task = tasks.value(id);
        send(out, task, from,
             message(709, QJsonObject{{"rpId", rpId}, {"tkId", QString::number(id)}},
                     QStringLiteral("%1删除了一条任务动态").arg(nameOf(from)), GatewayValues::text(task.value("coId"))),
             only);
        return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}, {"rpId", rpId}};
    }
    if (!id || !tasks.contains(id))
        return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
    // A copy: edits reach the stored task only through tasks.insert(), so a refused event leaves
    // it as it was.
    QJsonObject task = tasks.value(id);
    const QString coId = GatewayValues::text(task.value("coId"));
    const QString title = task.value("title").toString();
    if (action == QLatin1String("notify")) {
        // Only announces the task and changes nothing. The type falls back to 704 when btype is
        // absent or not a number.
        const int btype = event.value("btype").toInt(704);
        send(out, task, from,
             message(btype, taskWithChildren(id),
                     event.value("text").toString().isEmpty()
                         ? QStringLiteral("%1给你分配了任务：%2").arg(nameOf(from), title)
                         : event.value("text").toString(),
                     coId),
             only);
        return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}};
    }
    if (action == QLatin1String("change")) {
        const int btype = event.value("btype").toInt(705);
        if (!isTaskChangeType(btype))
            return GatewayValues::failure(QStringLiteral("not a change type"));
        // Taken as given, without a check of the status it replaces. toInt() reads JSON numbers
        // only, so 3 stores 3 but the string "3" stores 0.
        if (event.contains("status"))
            task.insert("status", event.value("status").toInt());
        if (!event.value("title").toString().isEmpty())
            task.insert("title", event.value("title").toString());
        task.insert("mdId", from);
        task.insert("mdDate", QString::number(taskNowMs()));
        tasks.insert(id, task);
        const QString text = event.value("text").toString();
        send(out, task, from,
             message(btype, task, text.isEmpty() ? QStringLiteral("%1更新了任务：%2").arg(nameOf(from), title) : text,
                     coId),
             only);
        return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}};
    }
    if (action == QLatin1String("progress")) {
        const QString text = event.value("text").toString();
        if (text.isEmpty())
            return GatewayValues::failure(QStringLiteral("text is missing"));
        QJsonObject entry = newEntry(id, from, text, coId, taskNowMs());
        const QString replyTo = GatewayValues::text(event.value("rpId"));
        // An entry that answers no other is marked as a root. With an rpId, fileEntry() has to
        // find the entry replied to, or the event fails and no one is told.
        if (!GatewayValues::idOf(replyTo))
            entry.insert("root", true);
        if (!GatewayValues::fileEntry(progress[id], entry, replyTo))
            return GatewayValues::failure(QStringLiteral("no such entry"));
        send(out, task, from, message(706, entry, QStringLiteral("%1：%2").arg(nameOf(from), text), coId), only);
        return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}, {"rpId", entry.value("rpId")}};
    }
    if (action == QLatin1String("urge")) {
        // The rpId is drawn from the shared counter nextRp, but no entry is added to `progress`:
        // an urge exists only as a message.
        const QJsonObject content{{"bt", "25"},  {"bId", QString::number(id)}, {"title", title},
                                  {"mid", from}, {"coId", coId},               {"rpId", QString::number(nextRp++)}};
        const QString principal = GatewayValues::text(task.value("prinId"));
        // Without `only` the urge goes to the principal alone, who may not urge himself. With
        // `only` it goes to exactly those members, and that check does not apply. The messages are
        // put in the outbox directly, not through send().
        const QStringList to = only.isEmpty() ? QStringList{principal} : only;
        if (only.isEmpty() && principal == from)
            return GatewayValues::failure(QStringLiteral("不能催办自己负责的任务"));
        for (const QString &mid : to)
            out.append({mid, message(734, content, QStringLiteral("%1催办了任务：%2").arg(nameOf(from), title), coId)});
        return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}};
    }
    if (action == QLatin1String("delete")) {
        // The creator may delete, and so may a role of 2 or more. That differs from mayEdit(),
        // which also accepts the principal but wants a role above 2.
        if (GatewayValues::text(task.value("cId")) != from && roleOf(from, coId) < 2)
            return GatewayValues::failure(QStringLiteral("没有权限删除该任务"));
        // Its entries and files wait with it: a restore brings them back.
        keepDeleted(task, from);
        // `task` is a copy, so the notice below can still carry it after the removal.
        tasks.remove(id);
        send(out, task, from, message(708, task, QStringLiteral("%1删除了任务：%2").arg(nameOf(from), title), coId),
             only);
        return QJsonObject{{"ret", 0}, {"tkId", QString::number(id)}};
    }
    return GatewayValues::failure(QStringLiteral("unknown action"));
}

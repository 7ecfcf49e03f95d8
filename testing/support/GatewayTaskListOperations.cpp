/*
 * Holds the operations on whole tasks: finish and restart, pin, count, search, list by project,
 * move, delete and restore. The methods ending in Locked take no lock and rely on the caller for
 * it. installListOperations() binds request numbers to them: those that notify others run through
 * changeAndQueue() with an outbox, the rest under a plain lock. Deleted tasks move from `tasks` to
 * `deleted` and back, and the listing methods share one paging helper.
 */
#include "GatewayTasks.h"
#include "GatewayTasksState.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayValues.h"

#include <algorithm>

namespace {

// The "page"-th page of `found`, "size" (else 14, at most 100) of them,
// with the count of all.
QJsonObject taskListPage(const QList<QJsonObject> &found, const GatewayRequest &r)
{
    // A missing, unreadable or negative page becomes 1.
    const int page = qMax(1, r.value("page").toInt());
    // A size of "0" or none gives 14, and "500" is cut to 100.
    const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 14, 1, 100);
    QJsonArray list;
    // Page 3 with size 14 starts at index 28. The cast comes before the multiplication so that a
    // huge page number is not multiplied as int. A page past the end is an empty list, still with
    // the full total.
    for (qsizetype i = qsizetype(page - 1) * size; i < found.size() && list.size() < size; ++i)
        list.append(found.at(i));
    return QJsonObject{{"ret", 0}, {"list", list}, {"total", found.size()}};
}

}  // namespace

// The creator, the principal, or a role above 2 in the task's own company.
bool GatewayTasks::State::mayEdit(const QString &mid, const QJsonObject &task) const
{
    return GatewayValues::text(task.value("cId")) == mid || GatewayValues::text(task.value("prinId")) == mid
           || roleOf(mid, GatewayValues::text(task.value("coId"))) > 2;
}

QJsonObject GatewayTasks::State::statusLocked(const GatewayRequest &r, bool restart, Outbox &out)
{
    const QString from = r.value("mid");
    const qint64 id = GatewayValues::idOf(r.value("tkId"));
    // A task the member cannot see gets the same answer as one that does not exist, so the reply
    // does not reveal it.
    if (!id || !tasks.contains(id) || !canSee(from, tasks.value(id)))
        return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
    // A reference into the map: the inserts below change the stored task at once, so every check
    // must come before them.
    QJsonObject &task = tasks[id];
    if (!mayEdit(from, task))
        return GatewayValues::failure(QStringLiteral("没有权限操作此任务"));
    const int status = task.value("status").toInt();
    // Finishing is allowed from 1 or 2 and leads to 3. Restarting is allowed from 3 or 7 and leads
    // to 2. Finishing twice is therefore refused the second time.
    if (restart ? (status != 3 && status != 7) : (status != 1 && status != 2))
        return GatewayValues::failure(restart ? QStringLiteral("任务未完成，无需重启") : QStringLiteral("任务已完成"));
    task.insert("status", restart ? 2 : 3);
    task.insert("mdDate", QString::number(taskNowMs()));
    const QString title = task.value("title").toString();
    const QString warn = restart ? QStringLiteral("%1重启了任务：%2").arg(nameOf(from), title)
                                 : QStringLiteral("%1完成了任务：%2").arg(nameOf(from), title);
    // Built after the inserts, so it carries the new status. A finish is requested as 709 but
    // announced as 705, because applyLocked() uses a 709 message for a deleted progress entry.
    send(out, task, from, message(restart ? 710 : 705, task, warn, GatewayValues::text(task.value("coId"))), {});
    return QJsonObject{{"ret", 0}};
}

// Seeing the task is enough to pin it. The mark is stored on the task itself, not per member, and
// no one is notified.
QJsonObject GatewayTasks::State::pinLocked(const GatewayRequest &r)
{
    const qint64 id = GatewayValues::idOf(r.value("tkId"));
    const QString top = r.value("isTop");
    if (!id || !tasks.contains(id) || !canSee(r.value("mid"), tasks.value(id)))
        return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
    if (top != QLatin1String("1") && top != QLatin1String("2"))
        return GatewayValues::failure(QStringLiteral("isTop must be 1 or 2"));
    tasks[id].insert("isTop", top.toInt());
    return QJsonObject{{"ret", 0}};
}

QJsonObject GatewayTasks::State::waitingLocked(const GatewayRequest &r) const
{
    const QString asker = r.value("mid");
    int count = 0;
    // Counts tasks with status 3 that the asker created, whatever their company.
    for (const QJsonObject &t : tasks)
        if (t.value("status").toInt() == 3 && GatewayValues::text(t.value("cId")) == asker)
            ++count;
    return QJsonObject{{"ret", 0}, {"object", count}};
}

QJsonObject GatewayTasks::State::searchLocked(const GatewayRequest &r) const
{
    const QString asker = r.value("mid");
    const QString title = r.value("title");
    const QString prin = r.value("prin");
    // At least one condition is needed. When both are given, a task has to meet both.
    if (title.isEmpty() && prin.isEmpty())
        return GatewayValues::failure(QStringLiteral("请输入搜索条件"));
    const QString company = r.value("mCoId").isEmpty() ? worldCoId : r.value("mCoId");
    QList<QJsonObject> found;
    for (const QJsonObject &t : tasks) {
        if (GatewayValues::text(t.value("coId")) != company || !canSee(asker, t))
            continue;
        // Matches any part of the title and ignores case: "rep" finds "Weekly Report".
        if (!title.isEmpty() && !t.value("title").toString().contains(title, Qt::CaseInsensitive))
            continue;
        if (!prin.isEmpty() && GatewayValues::text(t.value("prinId")) != prin)
            continue;
        found.append(t);
    }
    // Newest first. The dates are compared as numbers because as text "9" would rank above "10".
    // An unreadable date counts as 0 and goes last, and equal dates keep the order they were found
    // in.
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return GatewayValues::text(a.value("cDate")).toLongLong() > GatewayValues::text(b.value("cDate")).toLongLong();
    });
    return taskListPage(found, r);
}

QJsonObject GatewayTasks::State::projectTasksLocked(const GatewayRequest &r) const
{
    const QString asker = r.value("mid");
    const QString project = r.value("pjId");
    // Without this an empty pjId would match the tasks whose pjId is empty. Only the form of the
    // id is checked, so a project without tasks gives an empty list.
    if (!GatewayValues::idOf(project))
        return GatewayValues::failure(QStringLiteral("项目不存在"));
    QList<QJsonObject> found;
    for (const QJsonObject &t : tasks)
        if (GatewayValues::text(t.value("pjId")) == project && canSee(asker, t))
            found.append(t);
    return taskListPage(found, r);
}

QJsonObject GatewayTasks::State::moveLocked(const GatewayRequest &r, Outbox &out)
{
    const QString from = r.value("mid");
    const qint64 id = GatewayValues::idOf(r.value("tkId"));
    if (!id || !tasks.contains(id) || !canSee(from, tasks.value(id)))
        return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
    if (!mayEdit(from, tasks.value(id)))
        return GatewayValues::failure(QStringLiteral("没有权限移动此任务"));
    const QString project = r.value("pjId");
    if (!GatewayValues::idOf(project))
        return GatewayValues::failure(QStringLiteral("项目不存在"));
    // An empty prId gives 0 and moves the task to the top level. One that is given but yields no
    // id is refused below.
    const qint64 parent = GatewayValues::idOf(r.value("prId"));
    if (!r.value("prId").isEmpty()) {
        if (!parent || !tasks.contains(parent) || !canSee(from, tasks.value(parent)))
            return GatewayValues::failure(QStringLiteral("上级任务不存在"));
        // Climbs from the new parent to the top. If 8 lies under 7 and 7 under 5, moving 5 under 8
        // visits 8, 7, 5 and is refused; moving a task under itself fails at the first step. The
        // climb ends at a task with no parent or one no longer in `tasks`. Refusing loops here
        // also keeps later climbs finite.
        for (qint64 at = parent; at; at = GatewayValues::idOf(GatewayValues::text(tasks.value(at).value("prId"))))
            if (at == id)
                return GatewayValues::failure(QStringLiteral("不能移到自己或子任务下"));
    }
    QJsonObject &task = tasks[id];
    task.insert("pjId", project);
    // Written even when empty, so that a move to the top level clears the old parent.
    task.insert("prId", parent ? QString::number(parent) : QString());
    send(out, task, from,
         message(705, task, QStringLiteral("%1移动了任务：%2").arg(nameOf(from), task.value("title").toString()),
                 GatewayValues::text(task.value("coId"))),
         {});
    return QJsonObject{{"ret", 0}};
}

// Takes the task by value and stamps that copy only. Removing the live one from `tasks` is left to
// the caller.
void GatewayTasks::State::keepDeleted(QJsonObject task, const QString &by)
{
    task.insert("delete_time", QString::number(taskNowMs()));
    task.insert("prinName", nameOf(GatewayValues::text(task.value("prinId"))));
    task.insert("deletedBy", by);
    deleted.insert(GatewayValues::idOf(GatewayValues::text(task.value("tkId"))), task);
}

QJsonObject GatewayTasks::State::deletedLocked(const GatewayRequest &r) const
{
    const QString asker = r.value("mid");
    const QString company = r.value("mCoId").isEmpty() ? worldCoId : r.value("mCoId");
    if (!inCompany(asker, company))
        return GatewayValues::failure(QStringLiteral("不是该企业的成员"));
    QList<QJsonObject> found;
    // Membership alone does not show everything: each deleted task must also be one the asker
    // could see.
    for (const QJsonObject &t : deleted)
        if (GatewayValues::text(t.value("coId")) == company && canSee(asker, t))
            found.append(t);
    // Latest deletion first, compared as numbers as in the search.
    std::stable_sort(found.begin(), found.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return GatewayValues::text(a.value("delete_time")).toLongLong()
               > GatewayValues::text(b.value("delete_time")).toLongLong();
    });
    return taskListPage(found, r);
}

QJsonObject GatewayTasks::State::restoreLocked(const GatewayRequest &r, Outbox &out)
{
    const QString from = r.value("mid");
    const qint64 id = GatewayValues::idOf(r.value("tkId"));
    if (!id || !deleted.contains(id) || !canSee(from, deleted.value(id)))
        return GatewayValues::failure(QStringLiteral("任务不存在或已恢复"));
    QJsonObject task = deleted.value(id);
    const QString coId = GatewayValues::text(task.value("coId"));
    // The same rule as for deleting: the creator, or a role of 2 or more.
    if (GatewayValues::text(task.value("cId")) != from && roleOf(from, coId) < 2)
        return GatewayValues::failure(QStringLiteral("没有权限恢复该任务"));
    // Removed from one map and added to the other under the same lock, so no request finds the
    // task in both or in neither.
    deleted.remove(id);
    // Takes off the two marks keepDeleted() added. The prinName it refreshed stays.
    for (const char *key : {"delete_time", "deletedBy"})
        task.remove(QLatin1String(key));
    tasks.insert(id, task);
    // A change, not a new task: the others' rows then show the restore
    // and its time instead of the task's first "启动了任务".
    send(out, task, from,
         message(705, task, QStringLiteral("%1恢复了任务：%2").arg(nameOf(from), task.value("title").toString()), coId),
         {});
    return QJsonObject{{"ret", 0}};
}

void GatewayTasks::installListOperations()
{
    // Registers two handlers: 709 finishes and 710 restarts. `restart` is captured by value
    // because the loop variable is gone when a request arrives.
    for (const bool restart : {false, true}) {
        m_gateway.on(restart ? 710 : 709, [this, restart](const GatewayRequest &r) {
            return m_messages.changeAndQueue(m_state->mutex, [&](State::Outbox &out) {
                return m_state->statusLocked(r, restart, out);
            });
        });
    }
    const auto state = m_state;
    // Pinning, counting and listing deleted tasks queue no messages, so these handlers lock the
    // state directly and need no outbox.
    m_gateway.on(732, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->pinLocked(r);
    });
    m_gateway.on(735, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->waitingLocked(r);
    });
    m_gateway.on(730, [this](const GatewayRequest &r) {
        return m_messages.changeAndQueue(m_state->mutex, [&](State::Outbox &out) {
            return m_state->moveLocked(r, out);
        });
    });
    m_gateway.on(736, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->deletedLocked(r);
    });
    m_gateway.on(737, [this](const GatewayRequest &r) {
        return m_messages.changeAndQueue(m_state->mutex, [&](State::Outbox &out) {
            return m_state->restoreLocked(r, out);
        });
    });
}

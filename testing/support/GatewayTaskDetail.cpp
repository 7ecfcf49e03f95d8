/*
 * Registers the requests on a single task: reading it, its reminder setting, editing a field, the
 * status steps and urging. Reading and the reminder setting are handled entirely under the state's
 * mutex. Edits, steps and urging check the caller's rights first and then, with the mutex
 * released, hand an action to apply(). A negative ret from apply() goes back to the caller
 * unchanged, and any other answer is reduced to ret 0.
 */
#include "GatewayTasks.h"
#include "GatewayTasksState.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayValues.h"

#include <algorithm>

void GatewayTasks::installDetail()
{
    const auto state = m_state;
    const auto gone = [] { return QJsonObject{{"ret", -552}, {"msg", QStringLiteral("任务不存在或已被删除")}}; };
    // A copy of the asked task; empty when there is none.
    const auto taskOf = [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        // value() yields an empty object for an unknown id, which callers test with isEmpty(). The
        // copy is a snapshot, so changing it does not change the stored task.
        return state->tasks.value(GatewayValues::idOf(r.value("tkId")));
    };
    m_gateway.on(702, [state, gone](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !state->tasks.contains(id))
            return gone();
        // Existence is checked first, so an unknown task answers -552 and one the caller may not
        // see answers -568.
        if (!state->canSee(r.value("mid"), state->tasks.value(id)))
            return QJsonObject{{"ret", -568}, {"msg", QStringLiteral("你没有权限查看该任务")}};
        QJsonObject task = state->taskWithChildren(id);
        task.insert("gCoId", task.value("coId"));
        // The setting is kept per member and task under "mid+id": member 12 and task 5 give
        // "12+5". Request 731 must build the same key, and without an entry the answer is "1".
        task.insert("tmRemind", state->mutes.value(r.value("mid") + QLatin1Char('+') + QString::number(id), QStringLiteral("1")));
        return QJsonObject{{"ret", 0}, {"object", task}};
    });
    m_gateway.on(731, [state, gone](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        const qint64 id = GatewayValues::idOf(r.value("tkId"));
        if (!id || !state->tasks.contains(id))
            return gone();
        const QString value = r.value("tmRemind");
        // Asks concerned(), not canSee() as 702 does, so being able to read a task is not by
        // itself what admits a member here.
        if (!state->concerned(state->tasks.value(id)).contains(r.value("mid")))
            return GatewayValues::failure(QStringLiteral("你不是该任务的成员"));
        if (value != QLatin1String("1") && value != QLatin1String("2"))
            return GatewayValues::failure(QStringLiteral("tmRemind is 1 or 2"));
        state->mutes.insert(r.value("mid") + QLatin1Char('+') + QString::number(id), value);
        return QJsonObject{{"ret", 0}};
    });
    // One field per request, by those who may edit the task.
    m_gateway.on(723, [this, state, gone](const GatewayRequest &r) {
        // edName names the field and the parameter of that name carries the value, as in
        // edName=title with title=X. The list keeps status, cId and prinId out of this request;
        // status has its own steps below.
        static const QStringList kFields{"title", "content", "bDate", "eDate", "vb", "tType"};
        const QString me = r.value("mid");
        const QString field = r.value("edName");
        QString title;
        {
            std::lock_guard lock(state->mutex);
            const qint64 id = GatewayValues::idOf(r.value("tkId"));
            if (!id || !state->tasks.contains(id))
                return gone();
            // A copy, so the change takes effect only when it is inserted back under the same
            // lock.
            QJsonObject task = state->tasks.value(id);
            const QString coId = GatewayValues::text(task.value("coId"));
            const bool mayEdit = GatewayValues::text(task.value("cId")) == me
                                 || GatewayValues::text(task.value("prinId")) == me || state->roleOf(me, coId) > 2;
            if (!mayEdit)
                return GatewayValues::failure(QStringLiteral("没有权限修改该任务"));
            if (!kFields.contains(field))
                return GatewayValues::failure(QStringLiteral("unknown field"));
            const QString value = r.value(field);
            if (field == QLatin1String("vb") || field == QLatin1String("tType"))
                task.insert(field, value.toInt());
            else
                task.insert(field, value);
            state->tasks.insert(id, task);
            // Taken after the change, so a renamed task is announced under its new title.
            title = task.value("title").toString();
        }
        const QJsonObject answer = apply(QJsonObject{{"action", "change"}, {"btype", 705}, {"from", me},
                                                     {"tkId", r.value("tkId")},
                                                     {"text", QStringLiteral("修改了任务：%1").arg(title)}});
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
    });
    // The status steps: who may take which step from which status.
    const auto step = [this, state, gone, taskOf](const GatewayRequest &r, int to) {
        const QString me = r.value("mid");
        const QJsonObject task = taskOf(r);
        if (task.isEmpty())
            return gone();
        const int status = task.value("status").toInt();
        const bool creator = GatewayValues::text(task.value("cId")) == me;
        const bool principal = GatewayValues::text(task.value("prinId")) == me;
        const QString coId = GatewayValues::text(task.value("coId"));
        // Stays false for a target none of the branches knows, so such a step is refused.
        bool allowed = false;
        QString verb;
        // Only the principal accepts a task, and only from status 1 or 6.
        if (to == 2) {
            allowed = principal && (status == 1 || status == 6);
            verb = QStringLiteral("接收了");
        } else if (to == 3) {
            allowed = (creator || principal) && status != 3 && status != 7;
            verb = QStringLiteral("完成了");
        } else if (to == 7) {
            // A missing or non-numeric starLevel becomes 0 and is refused, as are values outside 1
            // to 5. Status must be 3, so a task cannot go straight from 2 to 7.
            const int stars = r.value("starLevel").toInt();
            allowed = status == 3 && (creator || state->roleOf(me, coId) > 1) && stars >= 1 && stars <= 5;
            verb = QStringLiteral("验收了");
        } else if (to == -2) {
            // -2 is a marker, not a status: restarting ends in status 2 just as accepting does,
            // but has other rights and another verb. It is replaced by 2 before apply() sees it.
            allowed = (creator || principal) && (status == 3 || status == 7);
            verb = QStringLiteral("重启了");
            to = 2;
        }
        if (!allowed)
            return GatewayValues::failure(QStringLiteral("没有权限进行该操作"));
        // The others read who took the step.
        QString name;
        {
            std::lock_guard lock(state->mutex);
            name = state->nameOf(me);
        }
        const QJsonObject answer = apply(QJsonObject{{"action", "change"}, {"btype", 705}, {"from", me},
                                                     {"tkId", r.value("tkId")}, {"status", to},
                                                     {"text", QStringLiteral("%1%2任务：%3").arg(name, verb, task.value("title").toString())}});
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
    };
    m_gateway.on(733, [step](const GatewayRequest &r) {
        const int us = r.value("us").toInt();
        // Text that is no number becomes 0 and is refused. The marker -2 is refused as well, so
        // restarting goes through 710.
        return us == 2 || us == 3 || us == 7 ? step(r, us) : GatewayValues::failure(QStringLiteral("unknown step"));
    });
    m_gateway.on(710, [step](const GatewayRequest &r) { return step(r, -2); });
    // Only the creator may urge, and mCoId must be the task's own company: for a task of company 8
    // even its creator is refused when he asks with mCoId 9.
    m_gateway.on(734, [this, gone, taskOf](const GatewayRequest &r) {
        const QJsonObject task = taskOf(r);
        if (task.isEmpty())
            return gone();
        // Rights are checked where the task lives.
        if (GatewayValues::text(task.value("cId")) != r.value("mid")
            || r.value("mCoId") != GatewayValues::text(task.value("coId")))
            return GatewayValues::failure(QStringLiteral("没有权限催办该任务"));
        const QJsonObject answer = apply(QJsonObject{{"action", "urge"}, {"from", r.value("mid")}, {"tkId", r.value("tkId")}});
        return answer.value("ret").toInt() < 0 ? answer : QJsonObject{{"ret", 0}};
    });
}

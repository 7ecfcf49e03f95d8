/*
 * Keeps one reminder per member and task, filed under the member and then the task id, and serves
 * them through codes 712 (list) and 715 (set). Both handlers take the state's mutex before they
 * call the methods named Locked, which take no lock themselves. Seeds from the world and reminders
 * from a saved state come in through the same reader, so savedReminders writes the shape that
 * seedReminders reads.
 */
#include "GatewayTasks.h"
#include "GatewayTasksState.h"

#include "FakeGateway.h"
#include "GatewayMessages.h"
#include "GatewayValues.h"

#include <algorithm>

QJsonObject GatewayTasks::State::remindersLocked(const GatewayRequest &r) const
{
    const QString asker = r.value("mid");
    // A missing, unreadable, zero or negative size becomes 10000, which is also the upper bound.
    const int size = std::clamp(r.value("size").toInt() > 0 ? r.value("size").toInt() : 10000, 1, 10000);
    QJsonArray list;
    const QMap<qint64, QJsonObject> mine = reminders.value(asker);
    for (auto it = mine.cbegin(); it != mine.cend() && list.size() < size; ++it) {
        // A reminder can outlast its task or the member's right to see it. It is passed over here,
        // not erased, and takes up none of the size.
        if (!tasks.contains(it.key()) || !canSee(asker, tasks.value(it.key())))
            continue;
        QJsonObject remind{{"rmType", it->value("rmType").toInt()}, {"mid", asker}};
        remind.insert("rmDate", GatewayValues::text(it->value("rmDate")));
        QJsonObject task = tasks.value(it.key());
        task.insert("remind", remind);
        list.append(task);
    }
    return QJsonObject{{"ret", 0}, {"list", list}, {"total", list.size()}};
}

QJsonObject GatewayTasks::State::setReminderLocked(const GatewayRequest &r)
{
    const QString asker = r.value("mid");
    const qint64 id = GatewayValues::idOf(r.value("tkId"));
    // A task the asker can't see gets the same answer as one that doesn't exist.
    if (!id || !tasks.contains(id) || !canSee(asker, tasks.value(id)))
        return GatewayValues::failure(QStringLiteral("任务不存在或已被删除"));
    bool typeOk = false;
    const int type = r.value("remindType").trimmed().toInt(&typeOk);
    if (!typeOk || type < 1 || type > 7)
        return GatewayValues::failure(QStringLiteral("提醒类型不正确"));
    bool dateOk = false;
    const QString date = r.value("remindDate").trimmed();
    const qint64 ms = date.toLongLong(&dateOk);
    // Milliseconds between 1970 and the year 10000.
    if (!dateOk || ms <= 0 || ms > 253402300799999LL)
        return GatewayValues::failure(QStringLiteral("提醒时间不正确"));
    // Inserting under the task id replaces an earlier reminder of this member for the same task.
    reminders[asker].insert(id, QJsonObject{{"rmDate", QString::number(ms)}, {"rmType", type}});
    return QJsonObject{{"ret", 0}};
}

void GatewayTasks::State::seedReminders(const QJsonArray &seeds)
{
    // A seed given as an offset is fixed once, when the world is made, so a
    // reminder keeps its time through every later login and restart.
    const qint64 now = taskNowMs();
    for (const QJsonValue &v : seeds) {
        const QJsonObject o = v.toObject();
        const QString mid = GatewayValues::text(o.value("mid"));
        const qint64 id = GatewayValues::idOf(GatewayValues::text(o.value("tkId")));
        if (mid.isEmpty() || !id)
            continue;
        QJsonObject remind{{"rmType", o.value("rmType").toInt(1)}};
        // A given rmDate is kept as it is, which restoring a saved state relies on. Otherwise the
        // offset counts from now in whole seconds: 90 gives now + 90000 ms, and 1.5 is cut to 1000
        // ms.
        if (o.contains("rmDate"))
            remind.insert("rmDate", GatewayValues::text(o.value("rmDate")));
        else
            remind.insert("rmDate", QString::number(now + qint64(o.value("afterLoginSeconds").toDouble()) * 1000));
        reminders[mid].insert(id, remind);
    }
}

QJsonArray GatewayTasks::State::savedReminders() const
{
    QJsonArray out;
    for (auto m = reminders.cbegin(); m != reminders.cend(); ++m) {
        for (auto it = m->cbegin(); it != m->cend(); ++it) {
            // The member and the task id are map keys, so they have to be added to the copy or the
            // reader couldn't file it again.
            QJsonObject o = *it;
            o.insert("mid", m.key());
            o.insert("tkId", QString::number(it.key()));
            out.append(o);
        }
    }
    return out;
}

void GatewayTasks::installReminders()
{
    const auto state = m_state;
    m_gateway.on(712, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->remindersLocked(r);
    });
    m_gateway.on(715, [state](const GatewayRequest &r) {
        std::lock_guard lock(state->mutex);
        return state->setReminderLocked(r);
    });
}

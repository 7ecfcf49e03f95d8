#include "TaskListClocks.h"

#include "Profession/Task/Model/TaskAlertData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"

#include <QSet>

namespace {
// Task ids are compared by their integer values. They come as plain digits;
// those are read here, anything else as QString reads numbers. Rows ask for
// their task's clock one by one, and the general reading was most of that.
qint64 reminderTaskId(const QString &id)
{
    if (id.size() > 18)
        return id.toLongLong();
    qint64 value = 0;
    for (const QChar c : id) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return id.toLongLong();
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}
}  // namespace

void TaskListClocks::load(const QString &mid, const QStringList &tkIds)
{
    m_alerts.clear();
    m_mid = mid;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db || mid.isEmpty())
        return;
    QSet<qint64> shown;
    shown.reserve(tkIds.size());
    for (const QString &id : tkIds)
        if (const qint64 value = reminderTaskId(id))
            shown.insert(value);
    if (shown.isEmpty())
        return;
    // The member's reminders, keyed by the member only: there is no index on
    // the task, so a list of task ids scanned the same rows and cost a bound
    // value each. Only the columns a clock needs, as numbers.
    const QString table = QVRRecordClass::of<TaskAlertData>().tableName();
    const QString sql = QStringLiteral("select tkId, rmType, rmDate from %1 where userMid=?").arg(table);
    db->readExecuteDB(
        [&](QVRDatabase *database) {
            const auto rs = database ? database->executeQuery(sql, {mid}) : nullptr;
            while (rs && rs->next()) {
                const qint64 tkId = rs->longLongIntForColumnIndex(0);
                if (shown.contains(tkId))
                    m_alerts.insert(tkId, Reminder{rs->intForColumnIndex(1), rs->longLongIntForColumnIndex(2)});
            }
        },
        table);
}

std::shared_ptr<TaskAlertData> TaskListClocks::alertFor(const QString &tkId) const
{
    const qint64 id = reminderTaskId(tkId);
    const auto it = m_alerts.constFind(id);
    if (it == m_alerts.constEnd())
        return nullptr;
    auto alert = std::make_shared<TaskAlertData>();
    alert->tkId = QString::number(id);
    alert->rmType = it->rmType;
    alert->rmDate = QString::number(it->rmDate);
    alert->setUserMid(m_mid);
    return alert;
}

bool TaskListClocks::showsClockFor(const QString &tkId, qint64 nowMs) const
{
    const auto it = m_alerts.constFind(reminderTaskId(tkId));
    return it != m_alerts.constEnd() && showsClock(it->rmType, it->rmDate, nowMs);
}

bool TaskListClocks::showsClock(const TaskAlertData *alert, qint64 nowMs)
{
    return alert && showsClock(alert->rmType, alert->rmDate.toLongLong(), nowMs);
}

bool TaskListClocks::showsClock(int rmType, qint64 rmDate, qint64 nowMs)
{
    if (rmType == TaskAlertData::Never)
        return false;
    if (rmType == TaskAlertData::Once)
        return rmDate >= nowMs;
    return true;
}

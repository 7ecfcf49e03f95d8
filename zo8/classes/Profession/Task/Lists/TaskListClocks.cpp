#include "TaskListClocks.h"

#include "Profession/Task/Model/TaskAlertData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"

namespace {
// SQLite's default limit of bound values is far above this; chunks keep
// each statement small.
constexpr int kChunk = 200;
}  // namespace

void TaskListClocks::load(const QString &mid, const QStringList &tkIds)
{
    m_alerts.clear();
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db || mid.isEmpty())
        return;
    QStringList ids;
    for (const QString &id : tkIds)
        if (id.toLongLong() != 0 && !ids.contains(id))
            ids.append(id);
    for (qsizetype start = 0; start < ids.size(); start += kChunk) {
        const QStringList chunk = ids.mid(start, kChunk);
        QVariantList arguments{mid};
        QStringList marks;
        for (const QString &id : chunk) {
            arguments.append(id);
            marks.append(QStringLiteral("?"));
        }
        const QVRDBWhere where(QStringLiteral("userMid=? and tkId in (%1)").arg(marks.join(QLatin1Char(','))), arguments);
        for (const auto &alert : db->search<TaskAlertData>(where))
            if (alert)
                m_alerts.insert(alert->tkId.toLongLong(), alert);
    }
}

std::shared_ptr<TaskAlertData> TaskListClocks::alertFor(const QString &tkId) const
{
    return m_alerts.value(tkId.toLongLong());
}

bool TaskListClocks::showsClock(const TaskAlertData *alert, qint64 nowMs)
{
    if (!alert || alert->rmType == TaskAlertData::Never)
        return false;
    if (alert->rmType == TaskAlertData::Once)
        return alert->rmDate.toLongLong() >= nowMs;
    return true;
}

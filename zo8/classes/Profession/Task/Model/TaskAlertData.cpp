/*
 * Turns a reminder's type number into a short name for choosing and a full sentence for showing,
 * and joins member and task id into the storage key. The sentence is built from rmDate read in
 * local time, so the same stored value can read differently in another time zone.
 */
#include "TaskAlertData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Utils/QVRTimeUtil.h"

#include <QDateTime>

QVR_MODEL_DEFINE(TaskAlertData)
PELMO_DATABASE_TABLE(TaskAlertData)

QString TaskAlertData::typeName(int type)
{
    switch (type) {
    case Once: return QStringLiteral("仅一次");
    case Daily: return QStringLiteral("每天");
    case Workdays: return QStringLiteral("每工作日");
    case Weekly: return QStringLiteral("每周");
    case Monthly: return QStringLiteral("每月");
    case Yearly: return QStringLiteral("每年");
    case Never: return QStringLiteral("从不提醒");
    default: return {};
    }
}

QString TaskAlertData::createPrimaryKey() const
{
    return userMid() + QLatin1Char('+') + tkId;
}

QString TaskAlertData::alertDescription() const
{
    // An empty or non-numeric rmDate converts to 0 and so reads as the start of 1970, without an
    // error.
    const qint64 ms = rmDate.toLongLong();
    const QDateTime at = QDateTime::fromMSecsSinceEpoch(ms);
    const QTime time = at.time();
    const QDate date = at.date();
    // Pads both parts to two digits: five past nine gives 09:05. The one-off reminder takes its
    // text from QVRTimeUtil instead.
    const auto hm = [&] {
        return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
    };
    switch (rmType) {
    case Never: return QStringLiteral("不提醒");
    case Once: return QStringLiteral("%1 提醒").arg(QVRTimeUtil::getTimeStr1(ms));
    case Daily: return QStringLiteral("每天 %1 提醒").arg(hm());
    case Workdays: return QStringLiteral("工作日 %1 提醒").arg(hm());
    // The calendar's weekday: 1 Sunday ... 7 Saturday.
    case Weekly: return QStringLiteral("每周%1 %2 提醒").arg(date.dayOfWeek() % 7 + 1).arg(hm());
    case Monthly: return QStringLiteral("每月%1日 %2 提醒").arg(date.day()).arg(hm());
    case Yearly: return QStringLiteral("每年%1月%2日 %3 提醒").arg(date.month()).arg(date.day()).arg(hm());
    default: return {};
    }
}

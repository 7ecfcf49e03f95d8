/*
 * Reads and replaces one year's holidays in the local table. Rows are found by their year text, so
 * replaceYear() stamps the year on each holiday before its key is built from it.
 */
#include "AttendHolidayData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRDBWhere.h"

QVR_MODEL_DEFINE(AttendHolidayData)
PELMO_DATABASE_TABLE(AttendHolidayData)

QString AttendHolidayData::createPrimaryKey() const
{
    return year + QLatin1Char('-') + name;
}

// Without a database the result is empty, just as for a year with nothing stored, and callers
// cannot tell the two apart.
QList<std::shared_ptr<AttendHolidayData>> AttendHolidayData::storedOfYear(qint64 year)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (!db)
        return {};
    return db->search<AttendHolidayData>(QVRDBWhere(QStringLiteral("year = ?"), {QString::number(year)}),
                                         QStringLiteral("startDate"));
}

// Changes the passed objects themselves: year and key are overwritten even when storing fails.
bool AttendHolidayData::replaceYear(qint64 year, const QList<std::shared_ptr<AttendHolidayData>> &holidays)
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (!db)
        return false;
    const QString table = QStringLiteral("AttendHolidayData");
    QVRDBMapper::Records rows;
    for (const auto &holiday : holidays) {
        holiday->year = QString::number(year);
        holiday->setPrimaryKey(QString());
        holiday->setPrimaryKey(holiday->createPrimaryKey());
        rows.append(holiday);
    }
    QString sql = QStringLiteral("delete from %1").arg(table);
    const QVariantList values = QVRDBMapper::extractQuery(sql, QVRDBWhere(QStringLiteral("year = ?"), {QString::number(year)}));
    bool ok = false;
    const bool committed = db->inTransaction(
        [&](QVRDatabase *connection, bool *rollback) {
            // The delete must come before the inserts, and && stops at the first failure. One
            // failed insert rolls back everything, so the old rows stay.
            ok = connection && connection->executeUpdate(sql, values) && !db->insertEachOn(connection, rows).contains(false);
            *rollback = !ok;
        },
        table);
    return committed && ok;
}

/*
 * Reaches the database through the hub and runs the work that belongs to no single record: the
 * table check, the start-up correction and the next transfer id. The first two do nothing when
 * db() gives null; the id comes from the shared helper instead.
 */
#include "TransferStorage.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"

QVRDBMapper *TransferStorage::db()
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

bool TransferStorage::hasTable(const QString &table)
{
    QVRDBMapper *mapper = db();
    bool found = false;
    // The callback writes found by reference, so the result relies on it having run before
    // readExecuteDB returns.
    if (mapper)
        mapper->readExecuteDB(
            [&](QVRDatabase *database) {
                if (!database)
                    return;
                auto rs = database->executeQuery(
                    QStringLiteral("select 1 from sqlite_master where type='table' and name=?"), {table});
                found = rs && rs->next();
            },
            table);
    return found;
}

void TransferStorage::failUnfinished(const QString &table)
{
    QVRDBMapper *mapper = db();
    if (!mapper || !hasTable(table))
        return;
    // The table name goes into the text because SQL cannot bind identifiers. The values bind in
    // order: new state 2, old states 1 and 0.
    mapper->executeSQL(
        QStringLiteral("update %1 set transportStatus=? where (transportStatus=? or transportStatus=?)").arg(table),
        {2, 1, 0}, table);
}

qint64 TransferStorage::newTransportId()
{
    return QVRDBHelper::shareDBHelper()->newIdforTable(QStringLiteral("QVRTransportProtocol"));
}

#include "QVRTableManager.h"

#include "QVRDBMapper.h"
#include "QVRDatabase.h"
#include "QVRResultSet.h"

const QString QVRTableManager::CreateStatement =
    QStringLiteral("CREATE TABLE IF NOT EXISTS QVRTableManager(table_name text primary key,version integer)");

QVRTableManager::QVRTableManager(QVRDBMapper *mapper)
    : dbhelper_(mapper)
{
    QHash<QString, int> loaded;
    dbhelper_->executeDB(
        [&](QVRDatabase *db) {
            if (!db)
                return;
            db->executeUpdate(CreateStatement);
            auto rs = db->executeQuery(QStringLiteral("select table_name,version from QVRTableManager"));
            while (rs && rs->next())
                loaded.insert(rs->stringForColumnIndex(0), rs->intForColumnIndex(1));
        },
        QStringLiteral("QVRTableManager"));
    std::lock_guard<std::mutex> guard(mutex_);
    tableInfos_ = loaded;
}

int QVRTableManager::versionWithName(const QString &name) const
{
    std::lock_guard<std::mutex> guard(mutex_);
    return tableInfos_.value(name, 0);
}

void QVRTableManager::setTableName(const QString &name, int version)
{
    {
        std::lock_guard<std::mutex> guard(mutex_);
        tableInfos_.insert(name, version);
    }
    dbhelper_->executeSQL(QStringLiteral("replace into QVRTableManager(table_name,version) values(?,?)"),
                          {name, version}, name);
}

void QVRTableManager::clearTableInfos()
{
    dbhelper_->executeDB(
        [](QVRDatabase *db) {
            if (!db)
                return;
            db->executeUpdate(QStringLiteral("delete from QVRTableManager"));
            db->executeUpdate(CreateStatement);
        },
        QStringLiteral("QVRTableManager"));
    std::lock_guard<std::mutex> guard(mutex_);
    tableInfos_.clear();
}

#pragma once

// Table versions of one database file, kept in its table "QVRTableManager"
// and in memory.

#include <QHash>
#include <QString>
#include <mutex>

class QVRDBMapper;

class QVRTableManager {
public:
    static const QString CreateStatement;

    // Creates the version table and loads its rows through the mapper.
    explicit QVRTableManager(QVRDBMapper *mapper);

    // 0 for an unknown name.
    int versionWithName(const QString &name) const;
    void setTableName(const QString &name, int version);
    void clearTableInfos();

private:
    QVRDBMapper *dbhelper_;
    mutable std::mutex mutex_;
    QHash<QString, int> tableInfos_;
};

#pragma once

// The tables of the program's one local database: their creation order, the
// start-up step that brings the database in line with the installed app
// version, and the deletion of one member's or one company's rows.
//
// The list of tables is fixed (64 rows, see the .cpp); each row names a record
// class. A class takes part once it is known here: the classes of the
// application core are known from the start, and every later record class
// registers itself when it lands, with PELMO_DATABASE_TABLE(T) in its source
// file or registerRecordClass<T>() before the configuration runs. Rows whose
// class is not part of this build are skipped.
//
// Everything runs synchronously through the hub's database helper.

#include "Database/datastorage/db/QVRRecordClass.h"

#include <QList>
#include <QString>

class QVRDBMapper;

class DatabaseConfiguration {
public:
    // What the full reset does to a table.
    enum class Reset { Drop, Empty, Keep };

    struct TableRule {
        Reset fullReset = Reset::Drop;
        bool dropFor410 = false;  // dropped by the upgrade step of version 4.1.0
        bool perUser = false;     // deleted by deleteAllDataWithMid
        bool perCompany = false;  // deleted by deleteAllDataWithCoId
    };

    struct Table {
        QString className;
        TableRule rule;
    };

    // The fixed table list in creation order, then the registered classes
    // that are not in it, in registration order.
    static QList<Table> tableList();

    // Makes a record class known by its table name. A table of the fixed list
    // takes the list's rule and place; any other is appended with `rule`.
    static void registerRecordClass(const QVRRecordClass &cls);
    static void registerRecordClass(const QVRRecordClass &cls, const TableRule &rule);
    template <class T>
    static bool registerRecordClass()
    {
        registerRecordClass(QVRRecordClass::of<T>());
        return true;
    }
    template <class T>
    static bool registerRecordClass(const TableRule &rule)
    {
        registerRecordClass(QVRRecordClass::of<T>(), rule);
        return true;
    }
    // The class behind a table name: registered, else known to the mapper by
    // class name; null when this build has no such class.
    static const QVRRecordClass *recordClass(const QString &tableName);

    // Start-up: version check, counter re-alignment, table creation. The
    // installed version is QCoreApplication::applicationVersion().
    static void baseConfiguration();
    static void baseConfiguration(const QString &installedVersion);

    static void createTables();
    static void clearTables();
    static void clearForUpgrade();
    // Nothing for an empty id. Values are bound, never pasted into the SQL.
    static void deleteAllDataWithMid(const QString &mid);
    static void deleteAllDataWithCoId(const QString &coId);

    // The number before the first dot ("12.0.1" gives 12); 0 when the text
    // does not start with a number.
    static int majorVersion(const QString &version);

private:
    static QVRDBMapper *db();
};

#define PELMO_DATABASE_TABLE_CONCAT_INNER(a, b) a##b
#define PELMO_DATABASE_TABLE_CONCAT(a, b) PELMO_DATABASE_TABLE_CONCAT_INNER(a, b)
// Registers a record class with the database configuration at start-up; put
// it in the class's source file.
#define PELMO_DATABASE_TABLE(T)                                                                   \
    namespace {                                                                                   \
    [[maybe_unused]] const bool PELMO_DATABASE_TABLE_CONCAT(pelmoDatabaseTable_, __COUNTER__) =   \
        DatabaseConfiguration::registerRecordClass<T>();                                          \
    }

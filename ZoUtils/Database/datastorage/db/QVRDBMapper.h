#pragma once

// The record mapper: one per open database file. Every record class maps to
// one table named by its getTableName hook; the mapper creates and upgrades
// the table from the class's Q_PROPERTY list, and searches, counts, inserts
// (insert or replace by primary key), updates and deletes records. Values
// always travel as bound statement values; every value is written as text
// (dates "yyyy-MM-dd HH:mm:ss"), never NULL.
//
// Every call is synchronous on the caller's thread; reads run side by side
// and never wait for a write, writes run alone (QVRDatabaseReadWriteQueue). The ...Callback forms run on the
// shared background queue and call back there, not on the main thread.
// Failures answer false, null, empty or 0 and are logged.
//
//   QVRDBHelper *db = QVRDBHelper::shareDBHelper();
//   db->createTableWithModelClass<TaskData>();
//   auto task = std::make_shared<TaskData>();
//   task->title = "Plan";
//   db->insertToDB(task);
//   auto open = db->search<TaskData>(QVRDBWhere("coId=? and done=?", {coId, 0}), "sortIndex desc");

#include "QVRDBRecord.h"
#include "QVRDBWhere.h"
#include "QVRDatabaseReadWriteQueue.h"
#include "QVRRecordClass.h"

#include <QHash>
#include <QList>
#include <functional>
#include <memory>

class QVRDatabase;
class QVRResultSet;
class QVRTableManager;

class QVRDBMapper {
public:
    using Records = QList<QVRRecordPtr>;
    using Block = QVRDatabaseReadWriteQueue::Block;
    using TransactionBlock = QVRDatabaseReadWriteQueue::TransactionBlock;
    using BoolCallback = std::function<void(bool)>;
    using RecordsCallback = std::function<void(Records)>;
    using CountCallback = std::function<void(int)>;

    static const QString DefaultDBName;  // "Pelmo"

    // Opens "<documents>/db/Pelmo.db".
    QVRDBMapper();
    explicit QVRDBMapper(const QString &dbName);
    virtual ~QVRDBMapper();
    QVRDBMapper(const QVRDBMapper &) = delete;
    QVRDBMapper &operator=(const QVRDBMapper &) = delete;

    // The default mapper of getUsingQVRDBMapper, created on first use.
    static QVRDBMapper *sharedDBHelper();

    // Opens "<name>.db" (the ending is added when missing) in the folder "db"
    // of the documents; nothing happens for the current name.
    void setDBName(const QString &name);
    QString dbname() const { return dbname_; }
    QString databasePath() const;
    bool isOpen() const { return bindingQueue_ != nullptr; }
    std::shared_ptr<QVRDatabaseReadWriteQueue> bindingQueue() const { return bindingQueue_; }
    std::shared_ptr<QVRDatabaseReadWriteQueue> queueForTableName(const QString &tableName) const;
    QVRTableManager *tableManager() const { return tableManager_.get(); }

    // ---- raw execution ----
    bool executeDB(const Block &block, const QString &tableName);
    bool readExecuteDB(const Block &block, const QString &tableName);
    bool inTransaction(const TransactionBlock &block, const QString &tableName);
    // Separate write blocks: every write made between them belongs to the
    // transaction they enclose.
    void beginTransaction(const QString &tableName);
    void commit(const QString &tableName);
    void rollback(const QString &tableName);
    bool executeSQL(const QString &sql, const QVariantList &arguments, const QString &tableName);
    // Text of the first column of the first row; null for none.
    QString executeScalarWithSQL(const QString &sql, const QVariantList &arguments, const QString &tableName);

    // ---- tables ----
    bool createTableWithModelClass(const QVRRecordClass &cls);
    template <class T>
    bool createTableWithModelClass() { return createTableWithModelClass(QVRRecordClass::of<T>()); }
    // Adds the class's columns that its table lacks, before it returns.
    void fixSqlColumesWithClass(const QVRRecordClass &cls);
    bool dropTableWithClass(const QVRRecordClass &cls);
    void dropAllTable();
    qint64 currentVersion(const QVRRecordClass &cls) const;

    // ---- search, count, existence ----
    // count <= 0: no limit (offset unused). With userCache, live records are
    // answered for rows whose record is in use (QVRDBHelper).
    Records search(const QVRRecordClass &cls, const QVRDBWhere &where = {}, const QString &orderBy = {},
                   int offset = 0, int count = 0, bool userCache = false);
    Records searchBase(const QVRRecordClass &cls, const QVRDBWhere &where, const QString &orderBy, int offset,
                       int count, const QString &groupBy, bool userCache);
    void searchCallback(const QVRRecordClass &cls, const QVRDBWhere &where, const QString &orderBy, int offset,
                        int count, RecordsCallback callback, bool userCache = false);
    void searchCallback(const QVRRecordClass &cls, const QVRDBWhere &where, const QString &orderBy, int offset,
                        int count, const QString &groupBy, RecordsCallback callback, bool userCache = false);
    QVRRecordPtr searchSingle(const QVRRecordClass &cls, const QVRDBWhere &where = {}, const QString &orderBy = {},
                              bool userCache = false);
    int rowCount(const QVRRecordClass &cls, const QVRDBWhere &where = {});
    int rowCountBase(const QVRRecordClass &cls, const QVRDBWhere &where);
    void rowCountCallback(const QVRRecordClass &cls, const QVRDBWhere &where, CountCallback callback);
    bool isExistsClass(const QVRRecordClass &cls, const QVRDBWhere &where);
    bool isExistsClassBase(const QVRRecordClass &cls, const QVRDBWhere &where) { return isExistsClass(cls, where); }
    bool isExistsModel(const QVRRecordPtr &record);

    template <class T>
    QList<std::shared_ptr<T>> search(const QVRDBWhere &where = {}, const QString &orderBy = {}, int offset = 0,
                                     int count = 0, bool userCache = false)
    {
        return castAll<T>(search(QVRRecordClass::of<T>(), where, orderBy, offset, count, userCache));
    }
    template <class T>
    std::shared_ptr<T> searchSingle(const QVRDBWhere &where = {}, const QString &orderBy = {}, bool userCache = false)
    {
        return std::dynamic_pointer_cast<T>(searchSingle(QVRRecordClass::of<T>(), where, orderBy, userCache));
    }
    template <class T>
    int rowCount(const QVRDBWhere &where = {})
    {
        return rowCount(QVRRecordClass::of<T>(), where);
    }

    // Records made from the rows of an open result (column 0 is the rowid).
    Records executeResult(QVRResultSet &rs, const QVRRecordClass &cls, bool userCache = false);
    // The object that receives the current row, and whether to fill it.
    virtual QVRRecordPtr bindingModel(QVRResultSet &rs, const QVRRecordClass &cls, const QString &className,
                                      bool *shouldUpdateMemory);

    // Statement building: appends " where ..." and answers the values to
    // bind; appends order and limit.
    static QVariantList extractQuery(QString &sql, const QVRDBWhere &where);
    static QString dictionaryToSqlWhere(const QVariantMap &dictionary, QVariantList &values);
    static void sqlString(QString &sql, const QString &orderBy, int offset, int count);
    // Runs the block on the shared background queue.
    static void asyncBlock(std::function<void()> block);

    // ---- insert, update, delete ----
    virtual bool insertToDB(const QVRRecordPtr &record);
    virtual void insertToDBCallback(const QVRRecordPtr &record, BoolCallback callback);
    bool insertBase(const QVRRecordPtr &record);
    // All in one exclusive transaction; the first failure rolls all back.
    bool insertArrayToDB(const Records &records);
    void insertArrayToDBCallback(const Records &records, BoolCallback callback);
    bool insertSingleBase(QVRDatabase *db, const QVRRecordPtr &record);
    // Inserts each record on `db` (inside the caller's transaction) with one
    // statement plan per class; answers, per record, whether it was stored.
    QList<bool> insertEachOn(QVRDatabase *db, const Records &records);
    bool insertWhenNotExists(const QVRRecordPtr &record);
    void insertWhenNotExistsCallback(const QVRRecordPtr &record, BoolCallback callback);
    bool insertSingleBaseNotExists(QVRDatabase *db, const QVRRecordPtr &record);
    // Records already stored are skipped; the rest are inserted in one
    // transaction.
    bool insertArrayToDBNotExists(const Records &records);
    void insertArrayToDBNotExistsCallback(const Records &records, BoolCallback callback);

    // An empty condition updates the row of the record's rowid, else of its
    // primary key; false (and no statement) when there is neither.
    virtual bool updateToDB(const QVRRecordPtr &record, const QVRDBWhere &where);
    virtual void updateToDBCallback(const QVRRecordPtr &record, const QVRDBWhere &where, BoolCallback callback);
    bool updateToDBBase(const QVRRecordPtr &record, const QVRDBWhere &where);
    // "update <table> set <set> where ..."; the set text is constant SQL.
    bool updateToDB(const QVRRecordClass &cls, const QString &set, const QVRDBWhere &where);

    virtual bool deleteToDB(const QVRRecordPtr &record);
    virtual void deleteToDBCallback(const QVRRecordPtr &record, BoolCallback callback);
    bool deleteToDBBase(const QVRRecordPtr &record);
    // An empty condition empties the table.
    bool deleteWithClass(const QVRRecordClass &cls, const QVRDBWhere &where);
    void deleteWithClassCallback(const QVRRecordClass &cls, const QVRDBWhere &where, BoolCallback callback);
    bool deleteWithClassBase(const QVRRecordClass &cls, const QVRDBWhere &where) { return deleteWithClass(cls, where); }

    // " key=? " terms joined by "and"; the key values are appended.
    static QString primaryKeyWhereSQLWithModel(const QVRDBRecord &record, QVariantList &values);

    // Deletes every row of the class's table, on the class's own mapper.
    static void clearTableData(const QVRRecordClass &cls);
    // Background sweep: deletes the files of the class's image (1) or data (2)
    // folder that no row names in the given columns.
    static void clearNoneImage(const QVRRecordClass &cls, const QStringList &columes);
    static void clearNoneData(const QVRRecordClass &cls, const QStringList &columes);
    static void clearFileWithTable(const QVRRecordClass &cls, const QStringList &columes, int type);
    // The synchronous sweep; the number of files deleted, -1 when the query failed.
    static int clearFileWithTableNow(const QVRRecordClass &cls, const QStringList &columes, int type);

protected:
    // Called with the freshly made and filled record of a row read with
    // userCache; answers the record to hand out. The default answers it.
    virtual QVRRecordPtr adoptLoadedModel(QVRResultSet &rs, const QVRRecordClass &cls, const QVRRecordPtr &record);

private:
    template <class T>
    static QList<std::shared_ptr<T>> castAll(const Records &records)
    {
        QList<std::shared_ptr<T>> out;
        out.reserve(records.size());
        for (const auto &record : records) {
            if (auto typed = std::dynamic_pointer_cast<T>(record))
                out.append(std::move(typed));
        }
        return out;
    }
    bool fixColumnsOn(QVRDatabase *db, const QVRRecordClass &cls, QStringList *dropped);
    // Insert statements per class, kept for the records of one batch.
    struct InsertPlan;
    struct InsertPlans;
    struct InsertRow;
    bool insertWithPlans(QVRDatabase *db, const QVRRecordPtr &record, InsertPlans *plans);
    static bool startInsertRow(const QVRRecordPtr &record, InsertPlans *plans, InsertRow *row);
    static bool insertRowsOn(QVRDatabase *db, InsertRow *rows, int count);

    QString dbname_;
    std::shared_ptr<QVRDatabaseReadWriteQueue> bindingQueue_;
    std::unique_ptr<QVRTableManager> tableManager_;
};

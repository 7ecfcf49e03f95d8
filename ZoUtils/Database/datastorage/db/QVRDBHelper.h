#pragma once

// The application's database object: a mapper on the default file that also
// hands out local ids per name (table "NewIdData") and keeps the object
// context (identity map) in step with what it stores. Searches with
// userCache answer the live instance for rows whose record is in use.
//
// It shares the file's queue with any other mapper on the same file.

#include "QVRDBMapper.h"
#include "QVRObjectContext.h"

#include <memory>
#include <mutex>

class NewIdData;

class QVRDBHelper : public QVRDBMapper {
public:
    // The process-wide helper on the default file, created on first call.
    static QVRDBHelper *shareDBHelper();

    QVRDBHelper();
    // A helper on another file (tests, tools).
    explicit QVRDBHelper(const QString &dbName);
    ~QVRDBHelper() override;

    QVRObjectContext *context() const { return context_.get(); }

    // The next id for the name, from 1 on; continues across launches. 0 when
    // refused (called from inside a block of this helper's queue) or when
    // the counter cannot be stored.
    int newIdforTable(const QString &name);
    // Runs `use` inside one write transaction, where each call of nextId
    // takes the next id of the name; the ids and what `use` writes on the
    // connection commit together (answers whether they did). The id lock is
    // held throughout, so no calibration sees an id without its row. `use`
    // answering false rolls back; ids taken are not handed out again.
    using IdsBlock = std::function<bool(QVRDatabase *db, const std::function<int()> &nextId)>;
    bool newIdsInTransaction(const QString &name, const IdsBlock &use);
    // Raises the counter of the class's table to the numeric largest stored
    // value of the key property (kept as a number or as text); never lowers
    // it. Stores nothing for an empty table without a counter row.
    void calibrationId(const QVRRecordClass &cls, const QString &primaryKey);
    // Inserts records whose local key (keyProperty) was just handed out. A
    // stored row holding the same key means the counter fell behind: the
    // insert is refused with an error line and nothing is replaced. The On
    // form writes inside the caller's transaction on `db`; the other runs
    // one transaction of its own (all or nothing).
    bool insertNewKeyedOn(QVRDatabase *db, const Records &records, const QString &keyProperty);
    bool insertNewKeyed(const Records &records, const QString &keyProperty);
    // Deletes every row of the class's table through the shared helper.
    static void clearTableData(const QVRRecordClass &cls);

    using QVRDBMapper::insertToDB;
    using QVRDBMapper::insertToDBCallback;
    using QVRDBMapper::updateToDB;
    using QVRDBMapper::updateToDBCallback;
    using QVRDBMapper::deleteToDB;
    using QVRDBMapper::deleteToDBCallback;

    // An array goes to the batch insert.
    bool insertToDB(const Records &records);
    void insertToDBCallback(const Records &records, BoolCallback callback);
    // With userCache the record is registered in the context, whatever the
    // insert answers.
    bool insertToDBUserCache(const QVRRecordPtr &record, bool userCache);
    void insertToDBCallbackUserCache(const QVRRecordPtr &record, BoolCallback callback, bool userCache);
    bool insertArrayToDBUserCache(const Records &records, bool userCache);
    void insertArrayToDBCallbackUserCache(const Records &records, BoolCallback callback, bool userCache);

    // Refreshes the live instance from the record.
    bool updateToDB(const QVRRecordPtr &record, const QVRDBWhere &where) override;
    // Background update; the live instance is refreshed at once unless
    // userCache is false.
    void updateToDBCallbackUserCache(const QVRRecordPtr &record, const QVRDBWhere &where, BoolCallback callback,
                                     bool userCache);
    // The record is forgotten by the context.
    bool deleteToDB(const QVRRecordPtr &record) override;
    void deleteToDBCallback(const QVRRecordPtr &record, BoolCallback callback) override;

    // Records with only the listed columns filled.
    Records searchBasePropertys(const QVRRecordClass &cls, const QVRDBWhere &where, const QString &orderBy, int offset,
                                int count, const QStringList &propertys, bool userCache = false);

    QVRRecordPtr bindingModel(QVRResultSet &rs, const QVRRecordClass &cls, const QString &className,
                              bool *shouldUpdateMemory) override;

protected:
    QVRRecordPtr adoptLoadedModel(QVRResultSet &rs, const QVRRecordClass &cls, const QVRRecordPtr &record) override;

private:
    void setUp();
    // The id counter of a table, cached per database; a fresh one (not yet
    // stored, id 0) when none exists. Called under the id lock.
    std::shared_ptr<NewIdData> idCounter(const QString &name, bool *stored);
    static QString identityKeyOfRow(QVRResultSet &rs, const QVRRecordClass &cls);

    std::unique_ptr<QVRObjectContext> context_;
};

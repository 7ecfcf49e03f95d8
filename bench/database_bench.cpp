// The record mapper against raw SQLite prepared statements doing the same
// work on the same schema and journal mode (write-ahead log, full sync), in
// one run: inserting 10,000 records in one transaction (goal: mapper <= 1.5x
// raw), reading 10,000 rows into records (goal <= 2x), a keyed single search
// (goal <= 2x), and a keyed read on another thread while a 50,000-row write
// transaction runs against the same read on an idle database (goal <= 2x).
// Eight readers beside one writer and the identity-map lookup are printed
// without a goal.
//
// Every benchmark puts the tables back to the 10,000 fixture rows before it
// runs, so they may run in any order (--benchmark_enable_random_interleaving).

#include "BenchMain.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDBRecord.h"
#include "foundation/AppFolders.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

// Defines one small record type and runs the same inserts, reads and keyed lookups on it through
// the mapper and through hand-written SQLite calls. The shared fixture holds the values in both
// forms and a database file for each side, so neither side touches the other's rows. Benchmarks
// refill or empty their table before they use it, and those that add rows under other key prefixes
// delete them at the end. On one thread, errors end a benchmark through SkipWithError; worker
// threads only set flags or counters, which the benchmark's own thread turns into an error after
// joining them. Property names double as the column names in the raw SQL, so a change to one needs
// the other.
class BenchRow : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString primaryKey MEMBER primaryKey)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(double score MEMBER score)
    Q_PROPERTY(qint64 stamp MEMBER stamp)
    Q_PROPERTY(bool flag MEMBER flag)
public:
    // Returns the name of the key property, not its value, so it must match the Q_PROPERTY above.
    QString getPrimaryKey() const override { return QStringLiteral("primaryKey"); }
    bool isEntity() const override { return true; }
    QString entityPrimaryKey() const override { return QStringLiteral("primaryKey"); }

    QString primaryKey;
    QString name;
    // The defaults matter to the parallel writer, which sets only key and name: its rows then
    // equal the literal zeros of the raw writer's SQL.
    int count = 0;
    double score = 0;
    qint64 stamp = 0;
    bool flag = false;
};

namespace {

// The modulus for the parallel readers' keys as well as the row count that full reads are checked
// against.
constexpr int kRows = 10000;
constexpr int kBulkRows = 50000;

// The same values as plain data for the raw statements.
struct RawRow {
    // Field order is fixed by rawRow, which fills the struct by position.
    QString primaryKey;
    QString name;
    int count = 0;
    double score = 0;
    qint64 stamp = 0;
    bool flag = false;
};

QString keyOf(int i)
{
    // Fixture keys all start with "key-", which keeps them apart from the "bulk-" and "w-" rows
    // that are later deleted by prefix.
    return QStringLiteral("key-%1").arg(i);
}

RawRow rawRow(int i)
{
    // For i = 3 this gives "key-3", count 3, score 0.75, stamp 1700000000003 and flag false.
    // Quarters are exact in binary, so a score loses nothing when stored.
    return RawRow{keyOf(i), QStringLiteral("任务名称 %1 of the bench").arg(i), i, i * 0.25, 1700000000000LL + i, (i % 2) == 0};
}

std::shared_ptr<BenchRow> recordOf(const RawRow &r)
{
    // A new record for each call, sharing no state with the plain row except Qt's implicitly
    // shared string data.
    auto record = std::make_shared<BenchRow>();
    record->primaryKey = r.primaryKey;
    record->name = r.name;
    record->count = r.count;
    record->score = r.score;
    record->stamp = r.stamp;
    record->flag = r.flag;
    return record;
}

// Reverse destruction closes the helper before the temporary directory that holds its file is
// removed.
struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    QString rawPath;
    QVRDBMapper::Records records;
    QVRDBMapper::Records bulk;
    std::vector<RawRow> rows;

    Fixture()
    {
        // Comes before both databases are made, so that their files go under the temporary
        // directory.
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        helper->createTableWithModelClass<BenchRow>();
        // The raw side gets a file of its own with the very same schema; the
        // mapper's writer leaves it in write-ahead-log mode too.
        QVRDBMapper rawSchema(QStringLiteral("raw"));
        rawSchema.createTableWithModelClass<BenchRow>();
        // Only the path outlives this constructor; the raw benchmarks open their own connections
        // to it.
        rawPath = rawSchema.databasePath();
        for (int i = 0; i < kRows; ++i) {
            rows.push_back(rawRow(i));
            // Built from the row just pushed, so both sides store identical values. The reference
            // is used at once, before a later push_back can move the vector's contents.
            records.append(recordOf(rows.back()));
        }
        for (int i = 0; i < kBulkRows; ++i) {
            RawRow r = rawRow(i);
            // Keys of their own: with "key-" keys the long write would replace the fixture rows
            // that the reader is looking up.
            r.primaryKey = QStringLiteral("bulk-%1").arg(i);
            bulk.append(recordOf(r));
        }
    }
};

Fixture &fixture()
{
    // Built once, on the first call; later calls return the same object, also from other threads.
    static Fixture f;
    return f;
}

const QVRRecordClass &benchClass()
{
    return QVRRecordClass::of<BenchRow>();
}

// The mapper's table holds exactly the fixture rows.
bool resetMapper(benchmark::State &state)
{
    Fixture &f = fixture();
    // The empty condition clears the whole table, and the insert runs only if that worked. On
    // false the benchmark is already marked as skipped, so the caller should just return.
    if (!f.helper->deleteWithClass(benchClass(), QVRDBWhere()) || !f.helper->insertArrayToDB(f.records)) {
        state.SkipWithError("cannot reset the mapper's table");
        return false;
    }
    return true;
}

// ---- raw SQLite, every return code checked ----

class Raw {
public:
    explicit Raw(benchmark::State &state, int flags = SQLITE_OPEN_READWRITE) : state_(state)
    {
        // Calling fixture() here also makes sure the file and its table exist. SQLite usually
        // hands back a handle even when the open fails, and the destructor then closes it.
        if (!check(sqlite3_open_v2(fixture().rawPath.toUtf8().constData(), &db_, flags, nullptr), SQLITE_OK, "open"))
            return;
        // A lock held by another connection is waited for, up to two seconds, instead of failing
        // at once.
        check(sqlite3_busy_timeout(db_, 2000), SQLITE_OK, "busy timeout");
        if (!(flags & SQLITE_OPEN_READONLY))
            exec("pragma synchronous=full");
        sqlite3_stmt *mode = prepare("pragma journal_mode");
        if (mode && check(sqlite3_step(mode), SQLITE_ROW, "journal mode")
            && qstricmp(reinterpret_cast<const char *>(sqlite3_column_text(mode, 0)), "wal") != 0)
            fail("the raw file is not in write-ahead-log mode");
        // After the comparison, because finalizing frees the text that it reads.
        finalize(mode);
    }
    ~Raw()
    {
        // The close fails while a statement is still open, so users of this class finalize theirs
        // first. A destructor has no caller to return to, hence the message on stderr.
        if (db_ && sqlite3_close(db_) != SQLITE_OK)
            std::fprintf(stderr, "raw close failed: %s\n", sqlite3_errmsg(db_));
    }
    // A copy would close the same connection a second time.
    Raw(const Raw &) = delete;
    Raw &operator=(const Raw &) = delete;

    bool ok() const { return ok_; }
    sqlite3 *db() const { return db_; }

    // The expected code is a parameter because success differs by call: SQLITE_OK for a bind,
    // SQLITE_ROW for a step that yields a row, SQLITE_DONE for one that finishes.
    bool check(int rc, int expected, const char *what)
    {
        if (rc == expected)
            return true;
        char message[256];
        // Longer messages are cut to the buffer. With no handle there is no error text to ask for,
        // so a fixed one stands in.
        std::snprintf(message, sizeof message, "%s: %s (%d)", what, db_ ? sqlite3_errmsg(db_) : "no connection", rc);
        fail(message);
        return false;
    }
    void fail(const char *message)
    {
        // Only the first failure is reported, so the cause is not hidden by errors that follow
        // from it. ok_ never returns to true. Call this on the benchmark's thread only.
        if (ok_)
            state_.SkipWithError(message);
        ok_ = false;
    }
    // The SQL text doubles as the label in an error message.
    bool exec(const char *sql) { return check(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK, sql); }
    // Gives null after recording the failure. The caller owns the statement and returns it through
    // finalize, which accepts null.
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *stmt = nullptr;
        if (!check(sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr), SQLITE_OK, sql))
            return nullptr;
        return stmt;
    }
    void finalize(sqlite3_stmt *stmt)
    {
        // Finalizing repeats the error of a failed last step, but fail has already kept the first
        // message by then.
        if (stmt)
            check(sqlite3_finalize(stmt), SQLITE_OK, "finalize");
    }
    bool bindText(sqlite3_stmt *stmt, int index, const QString &text)
    {
        // The length is in bytes, two for each UTF-16 unit: "key-7" has 5 units, so 10 bytes.
        // SQLITE_TRANSIENT makes SQLite copy them, so a temporary such as keyOf(i) may be passed.
        return check(sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT),
                     SQLITE_OK, "bind");
    }

    // Replaces the table's rows with the fixture rows in one transaction.
    bool insertAll(bool clearFirst)
    {
        // The delete runs before the transaction begins and so commits by itself. Callers that
        // have already emptied the table pass false.
        if ((clearFirst && !exec("delete from BenchRow")) || !exec("begin exclusive transaction"))
            return false;
        sqlite3_stmt *stmt = prepare("replace into BenchRow(primaryKey,name,count,score,stamp,flag) values(?,?,?,?,?,?)");
        if (!stmt)
            return false;
        // The first failing call ends the loop with ok_ already false, which the last line uses to
        // choose a rollback.
        for (const RawRow &r : fixture().rows) {
            if (!bindText(stmt, 1, r.primaryKey) || !bindText(stmt, 2, r.name)
                || !check(sqlite3_bind_int(stmt, 3, r.count), SQLITE_OK, "bind")
                || !check(sqlite3_bind_double(stmt, 4, r.score), SQLITE_OK, "bind")
                || !check(sqlite3_bind_int64(stmt, 5, r.stamp), SQLITE_OK, "bind")
                || !check(sqlite3_bind_int(stmt, 6, r.flag ? 1 : 0), SQLITE_OK, "bind")
                || !check(sqlite3_step(stmt), SQLITE_DONE, "insert") || !check(sqlite3_reset(stmt), SQLITE_OK, "reset"))
                break;
        }
        // Before the commit, so that an error found here still leads to a rollback.
        finalize(stmt);
        // The final test of ok_ is needed because a rollback that succeeds makes exec return true,
        // while the insert as a whole has failed.
        return exec(ok_ ? "commit transaction" : "rollback transaction") && ok_;
    }

private:
    // A reference, so the object must not outlive the benchmark function it was made in.
    benchmark::State &state_;
    sqlite3 *db_ = nullptr;
    bool ok_ = true;
};

QString columnText(sqlite3_stmt *stmt, int index)
{
    // Text first, byte count second: the first call converts the value to UTF-16, and the count
    // then refers to that form. Halving it gives the number of QChars.
    const void *text = sqlite3_column_text16(stmt, index);
    return QString(static_cast<const QChar *>(text), sqlite3_column_bytes16(stmt, index) / 2);
}

RawRow readRawRow(sqlite3_stmt *stmt)
{
    // Columns: rowid, primaryKey, name, count, score, stamp, flag.
    RawRow r;
    // Index 0, the rowid, is skipped. This fits only queries that select "rowid,*" from a table
    // with its columns in property order.
    r.primaryKey = columnText(stmt, 1);
    r.name = columnText(stmt, 2);
    r.count = sqlite3_column_int(stmt, 3);
    r.score = sqlite3_column_double(stmt, 4);
    r.stamp = sqlite3_column_int64(stmt, 5);
    r.flag = sqlite3_column_int(stmt, 6) != 0;
    return r;
}

// ---- insert 10,000 in one transaction ----

void BM_MapperInsert10k(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // Emptying the table is not timed. It has to happen in each pass, or later passes would
        // replace existing rows and not insert new ones.
        state.PauseTiming();
        const bool cleared = f.helper->deleteWithClass(benchClass(), QVRDBWhere());
        state.ResumeTiming();
        // The delete's result is checked only after timing has resumed, so the loop is not left
        // with the timer paused.
        if (!cleared || !f.helper->insertArrayToDB(f.records)) {
            state.SkipWithError("insert failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MapperInsert10k)->Unit(benchmark::kMillisecond);

void BM_RawInsert10k(benchmark::State &state)
{
    Raw raw(state);
    for (auto _ : state) {
        state.PauseTiming();
        const bool cleared = raw.ok() && raw.exec("delete from BenchRow");
        state.ResumeTiming();
        // False because the table was emptied outside the timing. The prepare, the 10,000 inserts
        // and the commit are timed.
        if (!cleared || !raw.insertAll(false))
            break;
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawInsert10k)->Unit(benchmark::kMillisecond);

// ---- read 10,000 rows into records ----

void BM_MapperRead10k(benchmark::State &state)
{
    Fixture &f = fixture();
    // Refills the table first, since an earlier benchmark may have left it empty or changed.
    if (!resetMapper(state))
        return;
    for (auto _ : state) {
        auto all = f.helper->search<BenchRow>();
        // A short read would look fast, so it is an error.
        if (all.size() != kRows) {
            state.SkipWithError("wrong row count");
            break;
        }
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MapperRead10k)->Unit(benchmark::kMillisecond);

void BM_RawRead10k(benchmark::State &state)
{
    Raw raw(state);
    // Clears and refills the raw file before the loop, whatever ran earlier.
    if (!raw.ok() || !raw.insertAll(true))
        return;
    sqlite3_stmt *stmt = raw.prepare("select rowid,* from BenchRow");
    for (auto _ : state) {
        if (!stmt)
            break;
        // One shared allocation for each row, to match the mapper, which also hands out its
        // records through shared pointers. Freeing them at the end of the pass is timed on both
        // sides.
        std::vector<std::shared_ptr<RawRow>> all;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            all.push_back(std::make_shared<RawRow>(readRawRow(stmt)));
        // rc is the code that ended the row loop: SQLITE_DONE means all rows were read, anything
        // else is an error. The reset lets the next pass run the statement again.
        if (!raw.check(rc, SQLITE_DONE, "step") || !raw.check(sqlite3_reset(stmt), SQLITE_OK, "reset"))
            break;
        if (all.size() != size_t(kRows)) {
            state.SkipWithError("wrong row count");
            break;
        }
        benchmark::DoNotOptimize(all);
    }
    raw.finalize(stmt);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawRead10k)->Unit(benchmark::kMillisecond);

// ---- keyed single search ----

QVRDBWhere keyWhere(int i)
{
    // Lookups cycle through the first 1,000 keys, so i = 1234 asks for "key-234".
    return QVRDBWhere(QStringLiteral("primaryKey=?"), {keyOf(i % 1000)});
}

// The timed loop of the keyed searches.
void keyedSearches(benchmark::State &state)
{
    // Does not refill the table: callers do that before. It serves both the idle run and the one
    // beside the writer, so the two differ only in the load.
    Fixture &f = fixture();
    int i = 0;
    for (auto _ : state) {
        auto record = f.helper->searchSingle(benchClass(), keyWhere(i));
        if (!record) {
            state.SkipWithError("row missing");
            break;
        }
        benchmark::DoNotOptimize(record);
        ++i;
    }
}

void BM_MapperKeyedSearch(benchmark::State &state)
{
    // On failure resetMapper has already set the error, so there is nothing more to do.
    if (resetMapper(state))
        keyedSearches(state);
}
BENCHMARK(BM_MapperKeyedSearch)->Unit(benchmark::kMicrosecond);

void BM_MapperKeyedSearchIdentityMap(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!resetMapper(state))
        return;
    // The records are live (held here), so lookups answer them unchanged.
    std::vector<QVRRecordPtr> live;
    for (int i = 0; i < 1000; ++i)
        live.push_back(f.helper->searchSingle(benchClass(), keyWhere(i), {}, true));
    int i = 0;
    for (auto _ : state) {
        auto record = f.helper->searchSingle(benchClass(), keyWhere(i), {}, true);
        // Compares pointers, not values: an equal but newly built record would mean that the
        // lookup did not use the live one. With i = 1234 it must be live[234].
        if (!record || record != live[size_t(i % 1000)]) {
            state.SkipWithError("not the live instance");
            break;
        }
        ++i;
    }
}
BENCHMARK(BM_MapperKeyedSearchIdentityMap)->Unit(benchmark::kMicrosecond);

void BM_RawKeyedSelect(benchmark::State &state)
{
    Raw raw(state);
    if (!raw.ok() || !raw.insertAll(true))
        return;
    // Prepared once, so the loop times the bind, step, copy and reset.
    sqlite3_stmt *stmt = raw.prepare("select rowid,* from BenchRow where primaryKey=? limit 1 offset 0");
    int i = 0;
    for (auto _ : state) {
        if (!stmt || !raw.bindText(stmt, 1, keyOf(i % 1000)) || !raw.check(sqlite3_step(stmt), SQLITE_ROW, "select"))
            break;
        // Copied into a shared row before the reset, which makes the column pointers invalid.
        auto row = std::make_shared<RawRow>(readRawRow(stmt));
        benchmark::DoNotOptimize(row);
        if (!raw.check(sqlite3_reset(stmt), SQLITE_OK, "reset"))
            break;
        ++i;
    }
    raw.finalize(stmt);
}
BENCHMARK(BM_RawKeyedSelect)->Unit(benchmark::kMicrosecond);

// ---- a keyed read beside a long write transaction ----

// The same keyed search as above, on an idle database.
void BM_MapperReadIdle(benchmark::State &state)
{
    // Registered a second time under its own name because it is timed by the wall clock, as the
    // run beside the writer is; the ratio of the two needs the same clock.
    BM_MapperKeyedSearch(state);
}
BENCHMARK(BM_MapperReadIdle)->Unit(benchmark::kMicrosecond)->UseRealTime();

// A writer thread stores 50,000 rows in one transaction after the other while
// this thread searches; each search must answer from the last commit
// without waiting for the transaction.
void BM_MapperReadDuringWriteTransaction(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!resetMapper(state))
        return;
    // Shared by two threads without a lock, hence atomic. stop goes from reader to writer, the
    // other two flags the opposite way.
    std::atomic<bool> stop{false};
    std::atomic<bool> writing{false};
    std::atomic<bool> failed{false};
    std::thread writer([&] {
        while (!stop.load()) {
            const bool ok = f.helper->inTransaction(
                [&](QVRDatabase *db, bool *) {
                    // Set inside the callback, so the reader starts measuring only once a
                    // transaction is open.
                    writing = true;
                    for (const QVRRecordPtr &record : std::as_const(f.bulk)) {
                        // Tested for each row, so that stopping does not wait for the rest of the
                        // 50,000.
                        if (stop.load())
                            break;
                        if (!db || !f.helper->insertSingleBase(db, record)) {
                            failed = true;
                            break;
                        }
                    }
                },
                QString());
            if (!ok || failed.load())
                break;
        }
        // Set again on the way out: if no transaction ever got as far as the callback, the reader
        // would otherwise wait for ever.
        writing = true;
    });
    // Keeps the start of the writer thread out of the measured loop.
    while (!writing.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    keyedSearches(state);
    stop = true;
    // Joined before anything else: the thread uses these local flags, and destroying an unjoined
    // std::thread ends the program.
    writer.join();
    if (failed.load())
        state.SkipWithError("the writer failed");
    // Removes whatever bulk rows were stored, be it a full set or part of one.
    f.helper->deleteWithClass(benchClass(), QVRDBWhere(QStringLiteral("primaryKey like 'bulk-%'")));
}
BENCHMARK(BM_MapperReadDuringWriteTransaction)->Unit(benchmark::kMicrosecond)->UseRealTime();

// ---- eight readers in parallel with one writer ----

constexpr int kReaders = 8;
// With 8 readers, one pass makes 16,000 lookups beside 50 writes.
constexpr int kLookupsPerReader = 2000;
constexpr int kWrites = 50;

void BM_MapperParallelReadersOneWriter(benchmark::State &state)
{
    Fixture &f = fixture();
    if (!resetMapper(state))
        return;
    // Counts failed writes and unanswered lookups together; only whether it is zero matters.
    std::atomic<int> missing{0};
    for (auto _ : state) {
        std::vector<std::thread> threads;
        threads.emplace_back([&] {
            for (int w = 0; w < kWrites; ++w) {
                auto record = std::make_shared<BenchRow>();
                // The same 50 keys in each pass, so from the second pass on these rows are
                // replaced and the table stops growing.
                record->primaryKey = QStringLiteral("w-%1").arg(w);
                record->name = QStringLiteral("written");
                if (!f.helper->insertToDB(record))
                    ++missing;
            }
        });
        for (int r = 0; r < kReaders; ++r) {
            // r is captured by value because the loop changes it while the threads run.
            threads.emplace_back([&, r] {
                for (int i = 0; i < kLookupsPerReader; ++i) {
                    // Readers start 997 keys apart and so overlap: reader 0 covers 0 to 1999,
                    // reader 1 covers 997 to 2996. The last one ends at 8978, so with these
                    // constants the modulus does not wrap.
                    auto record = f.helper->searchSingle(
                        benchClass(), QVRDBWhere(QStringLiteral("primaryKey=?"), {keyOf((r * 997 + i) % kRows)}));
                    if (!record)
                        ++missing;
                    benchmark::DoNotOptimize(record);
                }
            });
        }
        // Inside the pass, so creating and joining nine threads is part of the time, here and in
        // the raw version.
        for (auto &t : threads)
            t.join();
    }
    if (missing.load())
        state.SkipWithError("a read or write failed");
    f.helper->deleteWithClass(benchClass(), QVRDBWhere(QStringLiteral("primaryKey like 'w-%'")));
    // 8 × 2,000 + 50 = 16,050 items a pass.
    state.SetItemsProcessed(state.iterations() * (kReaders * kLookupsPerReader + kWrites));
}
BENCHMARK(BM_MapperParallelReadersOneWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawParallelReadersOneWriter(benchmark::State &state)
{
    Raw writer(state);
    if (!writer.ok() || !writer.insertAll(true))
        return;
    // One connection for each reader. SQLITE_OPEN_NOMUTEX drops SQLite's own locking on a
    // connection, so no two threads may use the same one at a time.
    std::vector<std::unique_ptr<Raw>> readers;
    for (int r = 0; r < kReaders; ++r)
        readers.push_back(std::make_unique<Raw>(state, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX));
    // SkipWithError is not for other threads: they count their faults.
    std::atomic<int> faults{0};
    for (auto _ : state) {
        std::vector<std::thread> threads;
        threads.emplace_back([&] {
            sqlite3_stmt *stmt = nullptr;
            // Calls SQLite directly because Raw::prepare would report an error through
            // SkipWithError from this thread.
            if (sqlite3_prepare_v2(writer.db(), "replace into BenchRow(primaryKey,name,count,score,stamp,flag) values(?,?,0,0,0,0)",
                                   -1, &stmt, nullptr) != SQLITE_OK) {
                ++faults;
                return;
            }
            // There is no surrounding transaction, so each of the 50 rows commits by itself.
            for (int w = 0; w < kWrites; ++w) {
                const QString key = QStringLiteral("w-%1").arg(w);
                const QString name = QStringLiteral("written");
                if (sqlite3_bind_text16(stmt, 1, key.utf16(), int(key.size() * 2), SQLITE_TRANSIENT) != SQLITE_OK
                    || sqlite3_bind_text16(stmt, 2, name.utf16(), int(name.size() * 2), SQLITE_TRANSIENT) != SQLITE_OK
                    || sqlite3_step(stmt) != SQLITE_DONE || sqlite3_reset(stmt) != SQLITE_OK)
                    ++faults;
            }
            if (sqlite3_finalize(stmt) != SQLITE_OK)
                ++faults;
        });
        for (int r = 0; r < kReaders; ++r) {
            threads.emplace_back([&, r] {
                sqlite3_stmt *stmt = nullptr;
                // Each thread prepares its own statement on its own connection, once a pass, and
                // this is timed.
                if (sqlite3_prepare_v2(readers[size_t(r)]->db(), "select rowid,* from BenchRow where primaryKey=? limit 1",
                                       -1, &stmt, nullptr) != SQLITE_OK) {
                    ++faults;
                    return;
                }
                for (int i = 0; i < kLookupsPerReader; ++i) {
                    const QString key = keyOf((r * 997 + i) % kRows);
                    if (sqlite3_bind_text16(stmt, 1, key.utf16(), int(key.size() * 2), SQLITE_TRANSIENT) != SQLITE_OK
                        || sqlite3_step(stmt) != SQLITE_ROW) {
                        // Goes on to the reset below and the next key, so one bad lookup does not
                        // end the thread.
                        ++faults;
                    } else {
                        auto row = std::make_shared<RawRow>(readRawRow(stmt));
                        benchmark::DoNotOptimize(row);
                    }
                    // Reset reports a failed step again, so one fault may count twice; the test
                    // after the loop only asks for zero.
                    if (sqlite3_reset(stmt) != SQLITE_OK)
                        ++faults;
                }
                if (sqlite3_finalize(stmt) != SQLITE_OK)
                    ++faults;
            });
        }
        for (auto &t : threads)
            t.join();
    }
    if (faults.load())
        state.SkipWithError("a raw read or write failed");
    // Runs after the joins, when the worker threads have finalized their statements, and restores
    // the fixture rows.
    writer.exec("delete from BenchRow where primaryKey like 'w-%'");
    state.SetItemsProcessed(state.iterations() * (kReaders * kLookupsPerReader + kWrites));
}
BENCHMARK(BM_RawParallelReadersOneWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::NoApplication);
    // Built here so that making the 60,000 records and the two databases does not fall into the
    // first benchmark that runs.
    fixture();
    return bench.run([&](BenchRatioReporter &reporter) {
        // Mapper time over raw time: 15 ms against 10 ms would just meet 1.5.
        reporter.goal("database: insert 10,000 in one transaction, mapper / raw", "BM_MapperInsert10k", "BM_RawInsert10k", 1.5);
        reporter.goal("database: read 10,000 rows into records, mapper / raw", "BM_MapperRead10k", "BM_RawRead10k", 2);
        reporter.goal("database: keyed single search, helper / raw select", "BM_MapperKeyedSearch", "BM_RawKeyedSelect", 2);
        reporter.goal("database: keyed read during a 50,000-row write transaction / idle", "BM_MapperReadDuringWriteTransaction",
                      "BM_MapperReadIdle", 2);
        // The reading thread's own time: pinned to one CPU, the writer takes
        // about half of it, which the real-time goal above counts as waiting.
        reporter.noteCpu("database: keyed read during a 50,000-row write transaction / idle, CPU time of the reader",
                         "BM_MapperReadDuringWriteTransaction", "BM_MapperReadIdle");
        // Notes carry no limit, so these two comparisons are printed without one.
        reporter.note("database: keyed search through the identity map / raw select", "BM_MapperKeyedSearchIdentityMap",
                      "BM_RawKeyedSelect");
        reporter.note("database: 8 readers + 1 writer, mapper / raw", "BM_MapperParallelReadersOneWriter",
                      "BM_RawParallelReadersOneWriter");
    });
}

#include "database_bench.moc"

// The record mapper against raw SQLite prepared statements doing the same
// work on the same schema: inserting 10,000 records in one transaction
// (goal: mapper <= 1.5x raw), reading 10,000 rows into records (goal <= 2x),
// a primary-key lookup through the identity map, and eight readers in
// parallel with one writer.

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDBRecord.h"
#include "foundation/AppFolders.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <atomic>
#include <cstdio>
#include <map>
#include <thread>
#include <vector>

class BenchRow : public QVRDBRecord {
    Q_GADGET
    Q_PROPERTY(QString primaryKey MEMBER primaryKey)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(int count MEMBER count)
    Q_PROPERTY(double score MEMBER score)
    Q_PROPERTY(qint64 stamp MEMBER stamp)
    Q_PROPERTY(bool flag MEMBER flag)
public:
    QString getPrimaryKey() const override { return QStringLiteral("primaryKey"); }
    bool isEntity() const override { return true; }
    QString entityPrimaryKey() const override { return QStringLiteral("primaryKey"); }

    QString primaryKey;
    QString name;
    int count = 0;
    double score = 0;
    qint64 stamp = 0;
    bool flag = false;
};

namespace {

constexpr int kRows = 10000;

// The same values as plain data for the raw statements.
struct RawRow {
    QString primaryKey;
    QString name;
    int count = 0;
    double score = 0;
    qint64 stamp = 0;
    bool flag = false;
};

QString keyOf(int i)
{
    return QStringLiteral("key-%1").arg(i);
}

RawRow rawRow(int i)
{
    return RawRow{keyOf(i), QStringLiteral("任务名称 %1 of the bench").arg(i), i, i * 0.25, 1700000000000LL + i, (i % 2) == 0};
}

struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    QString rawPath;
    QVRDBMapper::Records records;
    std::vector<RawRow> rows;

    Fixture()
    {
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        helper->createTableWithModelClass<BenchRow>();
        // The raw side gets a file of its own with the very same schema.
        QVRDBMapper rawSchema(QStringLiteral("raw"));
        rawSchema.createTableWithModelClass<BenchRow>();
        rawPath = rawSchema.databasePath();
        for (int i = 0; i < kRows; ++i) {
            const RawRow r = rawRow(i);
            auto record = std::make_shared<BenchRow>();
            record->primaryKey = r.primaryKey;
            record->name = r.name;
            record->count = r.count;
            record->score = r.score;
            record->stamp = r.stamp;
            record->flag = r.flag;
            records.append(record);
            rows.push_back(r);
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

sqlite3 *openRaw(int flags = SQLITE_OPEN_READWRITE)
{
    sqlite3 *db = nullptr;
    sqlite3_open_v2(fixture().rawPath.toUtf8().constData(), &db, flags, nullptr);
    sqlite3_busy_timeout(db, 2000);
    return db;
}

void bindText(sqlite3_stmt *stmt, int index, const QString &text)
{
    sqlite3_bind_text16(stmt, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

void rawInsertAll(sqlite3 *db)
{
    sqlite3_exec(db, "begin exclusive transaction", nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "replace into BenchRow(primaryKey,name,count,score,stamp,flag) values(?,?,?,?,?,?)", -1,
                       &stmt, nullptr);
    for (const RawRow &r : fixture().rows) {
        bindText(stmt, 1, r.primaryKey);
        bindText(stmt, 2, r.name);
        sqlite3_bind_int(stmt, 3, r.count);
        sqlite3_bind_double(stmt, 4, r.score);
        sqlite3_bind_int64(stmt, 5, r.stamp);
        sqlite3_bind_int(stmt, 6, r.flag ? 1 : 0);
        sqlite3_step(stmt);
        sqlite3_reset(stmt);
    }
    sqlite3_finalize(stmt);
    sqlite3_exec(db, "commit transaction", nullptr, nullptr, nullptr);
}

QString columnText(sqlite3_stmt *stmt, int index)
{
    const void *text = sqlite3_column_text16(stmt, index);
    return QString(static_cast<const QChar *>(text), sqlite3_column_bytes16(stmt, index) / 2);
}

RawRow readRawRow(sqlite3_stmt *stmt)
{
    // Columns: rowid, primaryKey, name, count, score, stamp, flag.
    RawRow r;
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
        state.PauseTiming();
        f.helper->deleteWithClass(QVRRecordClass::of<BenchRow>(), QVRDBWhere());
        state.ResumeTiming();
        if (!f.helper->insertArrayToDB(f.records))
            state.SkipWithError("insert failed");
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MapperInsert10k)->Unit(benchmark::kMillisecond);

void BM_RawInsert10k(benchmark::State &state)
{
    sqlite3 *db = openRaw();
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_exec(db, "delete from BenchRow", nullptr, nullptr, nullptr);
        state.ResumeTiming();
        rawInsertAll(db);
    }
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawInsert10k)->Unit(benchmark::kMillisecond);

// ---- read 10,000 rows into records ----

void BM_MapperRead10k(benchmark::State &state)
{
    Fixture &f = fixture();
    f.helper->insertArrayToDB(f.records);
    for (auto _ : state) {
        auto all = f.helper->search<BenchRow>();
        if (all.size() != kRows)
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(all);
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_MapperRead10k)->Unit(benchmark::kMillisecond);

void BM_RawRead10k(benchmark::State &state)
{
    sqlite3 *db = openRaw();
    rawInsertAll(db);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "select rowid,* from BenchRow", -1, &stmt, nullptr);
    for (auto _ : state) {
        std::vector<std::shared_ptr<RawRow>> all;
        while (sqlite3_step(stmt) == SQLITE_ROW)
            all.push_back(std::make_shared<RawRow>(readRawRow(stmt)));
        sqlite3_reset(stmt);
        if (all.size() != size_t(kRows))
            state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(all);
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RawRead10k)->Unit(benchmark::kMillisecond);

// ---- primary-key lookup ----

void BM_MapperKeyLookupIdentityMap(benchmark::State &state)
{
    Fixture &f = fixture();
    f.helper->insertArrayToDB(f.records);
    const QVRRecordClass &cls = QVRRecordClass::of<BenchRow>();
    // The records are live (held here), so lookups answer them unchanged.
    std::vector<QVRRecordPtr> live;
    for (int i = 0; i < 1000; ++i)
        live.push_back(f.helper->searchSingle(cls, QVRDBWhere(QStringLiteral("primaryKey=?"), {keyOf(i)}), {}, true));
    int i = 0;
    for (auto _ : state) {
        auto record = f.helper->searchSingle(cls, QVRDBWhere(QStringLiteral("primaryKey=?"), {keyOf(i % 1000)}), {}, true);
        if (record != live[size_t(i % 1000)])
            state.SkipWithError("not the live instance");
        ++i;
    }
}
BENCHMARK(BM_MapperKeyLookupIdentityMap)->Unit(benchmark::kMicrosecond);

void BM_RawKeyLookup(benchmark::State &state)
{
    sqlite3 *db = openRaw();
    rawInsertAll(db);
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(db, "select rowid,* from BenchRow where primaryKey=? limit 1 offset 0", -1, &stmt, nullptr);
    int i = 0;
    for (auto _ : state) {
        bindText(stmt, 1, keyOf(i % 1000));
        if (sqlite3_step(stmt) != SQLITE_ROW)
            state.SkipWithError("row missing");
        auto row = std::make_shared<RawRow>(readRawRow(stmt));
        benchmark::DoNotOptimize(row);
        sqlite3_reset(stmt);
        ++i;
    }
    sqlite3_finalize(stmt);
    sqlite3_close(db);
}
BENCHMARK(BM_RawKeyLookup)->Unit(benchmark::kMicrosecond);

// ---- eight readers in parallel with one writer ----

constexpr int kReaders = 8;
constexpr int kLookupsPerReader = 2000;
constexpr int kWrites = 50;

void BM_MapperParallelReadersOneWriter(benchmark::State &state)
{
    Fixture &f = fixture();
    f.helper->insertArrayToDB(f.records);
    const QVRRecordClass &cls = QVRRecordClass::of<BenchRow>();
    for (auto _ : state) {
        std::vector<std::thread> threads;
        threads.emplace_back([&] {
            for (int w = 0; w < kWrites; ++w) {
                auto record = std::make_shared<BenchRow>();
                record->primaryKey = QStringLiteral("w-%1").arg(w);
                record->name = QStringLiteral("written");
                f.helper->insertToDB(record);
            }
        });
        for (int r = 0; r < kReaders; ++r) {
            threads.emplace_back([&, r] {
                for (int i = 0; i < kLookupsPerReader; ++i) {
                    auto record = f.helper->searchSingle(
                        cls, QVRDBWhere(QStringLiteral("primaryKey=?"), {keyOf((r * 997 + i) % kRows)}));
                    benchmark::DoNotOptimize(record);
                }
            });
        }
        for (auto &t : threads)
            t.join();
    }
    state.SetItemsProcessed(state.iterations() * (kReaders * kLookupsPerReader + kWrites));
}
BENCHMARK(BM_MapperParallelReadersOneWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RawParallelReadersOneWriter(benchmark::State &state)
{
    {
        sqlite3 *db = openRaw();
        rawInsertAll(db);
        sqlite3_close(db);
    }
    sqlite3 *writer = openRaw();
    std::vector<sqlite3 *> readers;
    for (int r = 0; r < kReaders; ++r)
        readers.push_back(openRaw(SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX));
    for (auto _ : state) {
        std::vector<std::thread> threads;
        threads.emplace_back([&] {
            sqlite3_stmt *stmt = nullptr;
            sqlite3_prepare_v2(writer, "replace into BenchRow(primaryKey,name,count,score,stamp,flag) values(?,?,0,0,0,0)",
                               -1, &stmt, nullptr);
            for (int w = 0; w < kWrites; ++w) {
                bindText(stmt, 1, QStringLiteral("w-%1").arg(w));
                bindText(stmt, 2, QStringLiteral("written"));
                sqlite3_step(stmt);
                sqlite3_reset(stmt);
            }
            sqlite3_finalize(stmt);
        });
        for (int r = 0; r < kReaders; ++r) {
            threads.emplace_back([&, r] {
                sqlite3_stmt *stmt = nullptr;
                sqlite3_prepare_v2(readers[size_t(r)], "select rowid,* from BenchRow where primaryKey=? limit 1", -1, &stmt,
                                   nullptr);
                for (int i = 0; i < kLookupsPerReader; ++i) {
                    bindText(stmt, 1, keyOf((r * 997 + i) % kRows));
                    if (sqlite3_step(stmt) == SQLITE_ROW) {
                        auto row = std::make_shared<RawRow>(readRawRow(stmt));
                        benchmark::DoNotOptimize(row);
                    }
                    sqlite3_reset(stmt);
                }
                sqlite3_finalize(stmt);
            });
        }
        for (auto &t : threads)
            t.join();
    }
    for (sqlite3 *db : readers)
        sqlite3_close(db);
    sqlite3_close(writer);
    state.SetItemsProcessed(state.iterations() * (kReaders * kLookupsPerReader + kWrites));
}
BENCHMARK(BM_RawParallelReadersOneWriter)->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints as usual and keeps each benchmark's time per iteration.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> times;
};

}  // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const struct {
        const char *label;
        const char *mapper;
        const char *raw;
        const char *goal;
    } ratios[] = {
        {"insert 10,000 in one transaction", "BM_MapperInsert10k", "BM_RawInsert10k", " (goal <= 1.5x)"},
        {"read 10,000 rows into records", "BM_MapperRead10k", "BM_RawRead10k", " (goal <= 2x)"},
        {"primary-key lookup (identity map)", "BM_MapperKeyLookupIdentityMap", "BM_RawKeyLookup", ""},
        {"8 readers + 1 writer", "BM_MapperParallelReadersOneWriter/real_time", "BM_RawParallelReadersOneWriter/real_time", ""},
    };
    for (const auto &r : ratios) {
        const auto m = reporter.times.find(r.mapper);
        const auto w = reporter.times.find(r.raw);
        if (m != reporter.times.end() && w != reporter.times.end() && w->second > 0)
            std::printf("%s: mapper / raw = %.2fx%s\n", r.label, m->second / w->second, r.goal);
    }
    benchmark::Shutdown();
    return 0;
}

#include "database_bench.moc"

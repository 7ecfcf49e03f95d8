// The contact search index against the bound LIKE query it replaces, over
// 50,000 generated colleagues of one login member, for a table of queries
// as a user types them. Goals: the index at least 30x faster than the query
// and a median under 100 microseconds. Measured twice: the matching rows
// (index slots against the query's rowids), and the module's search that
// answers primary keys against the query selecting primaryKey. Prints the
// index's memory.

#include "BenchContactHub.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/ContactSearchIndex.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "WorldGenerator.h"
#include "foundation/AppFolders.h"

#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// Sets both the number of people generated and the count printed beside the index memory.
constexpr int kColleagues = 50000;
const QString kMe = QStringLiteral("b0000000000000000000000000000001");

// Each entry becomes part of four benchmark names and is looked up again by summarize, so entries
// must be unique. Growing prefixes follow a user's typing; "%", "_" and "'" have to be found as
// plain characters.
const char *const kQueries[] = {
    "z", "zh", "zha", "zhan", "zhang", "w", "wa", "wan", "wang", "wangw", "l", "li", "liu", "oy", "ouy",
    "张", "张伟", "王", "王芳", "李", "欧阳", "1", "13", "138", "1380", "0000", "@ex", "lei1", "ZW", "%", "_", "'",
};

// Holds the same people three ways: in index, filled directly here; in the database behind module;
// and through raw, a second connection to that database on which the two LIKE statements are
// prepared. root is declared first, so the temporary folder is removed after the other members are
// destroyed.
struct Fixture {
    QTemporaryDir root;
    BenchContactHub hub{kMe};
    std::unique_ptr<ContactModule> module;
    ContactSearchIndex index;
    sqlite3 *raw = nullptr;
    sqlite3_stmt *like = nullptr;
    sqlite3_stmt *likeRows = nullptr;

    Fixture()
    {
        // Set before the database helper is first asked for; BenchMain runs here without its
        // DataRoot option.
        AppFolders::setDataRoot(root.path());
        PelmoMainModuleProtocol::setMainModule(&hub);
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        db->createTableWithModelClass<CompanyContactData>();
        db->createTableWithModelClass<FriendContactData>();
        QVRDBMapper::Records rows;
        // Every person goes into both rows and index, so the index and the query search equal
        // data.
        for (const GeneratedPerson &p : WorldGenerator(50).people(kColleagues)) {
            auto c = std::make_shared<CompanyContactData>();
            c->setUserMid(kMe);
            c->mid = p.mid;
            c->setCoId(QStringLiteral("20001"));
            c->mName = p.mName;
            c->pinyin = p.pinyin;
            c->name_acronym = p.name_acronym;
            c->mobile = p.mobile;
            c->email = p.email;
            c->status = quint64(p.status);
            rows.append(c);
            // The five texts are the columns the LIKE statements compare. A column added on one
            // side only would make the two return different rows. The status goes along for the
            // mask used in BM_IndexRows.
            index.upsert({c->primaryKeyValue(), c->status, {c->mName, c->pinyin, c->name_acronym, c->email, c->mobile}});
        }
        db->insertToDB(rows);
        module = std::make_unique<ContactModule>([](const auto &) { return QVRResponsePtr(); });
        // One search ahead of the timing, so that work the module does only on its first search
        // does not count in BM_Index.
        module->searchColleagueKeys(QStringLiteral("z"), {});
        // Opened after the insert, so the rows are there to read. SQLite expects the file name in
        // UTF-8.
        sqlite3_open_v2(db->databasePath().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
        // The bare ? takes number 1 and ?2 is used five times, so two values are bound per search.
        // The C++ '\\' reaches SQL as a single backslash. LIKE ignores case for ASCII letters, so
        // "ZW" also finds "zw".
        sqlite3_prepare_v2(raw,
                           "select primaryKey from CompanyContactData where userMid=? and status not in (2,3) and "
                           "(mName like ?2 escape '\\' or pinyin like ?2 escape '\\' or name_acronym like ?2 escape '\\' "
                           "or email like ?2 escape '\\' or mobile like ?2 escape '\\')",
                           -1, &like, nullptr);
        // The same condition, but it yields an integer per row and no text to decode, which makes
        // it the counterpart of the index's slots.
        sqlite3_prepare_v2(raw,
                           "select rowid from CompanyContactData where userMid=? and status not in (2,3) and "
                           "(mName like ?2 escape '\\' or pinyin like ?2 escape '\\' or name_acronym like ?2 escape '\\' "
                           "or email like ?2 escape '\\' or mobile like ?2 escape '\\')",
                           -1, &likeRows, nullptr);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

// Fills both parameters of either LIKE statement. The statement must be freshly prepared or reset,
// because SQLite refuses to bind while one is being stepped.
void bind(sqlite3_stmt *statement, const QString &text)
{
    QString escaped = text;
    // The backslash has to be escaped first. "%" becomes "\%" here; with the backslash step last
    // it would become "\\%", a literal backslash followed by a wildcard.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    const QByteArray me = kMe.toUtf8();
    const QByteArray pattern = (QLatin1Char('%') + escaped + QLatin1Char('%')).toUtf8();
    // SQLITE_TRANSIENT makes SQLite copy the bytes, which is needed because me and pattern end
    // with this function while the statement is stepped later.
    sqlite3_bind_text(statement, 1, me.constData(), int(me.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(statement, 2, pattern.constData(), int(pattern.size()), SQLITE_TRANSIENT);
}

std::vector<sqlite3_int64> likeRows(const QString &text)
{
    Fixture &f = fixture();
    bind(f.likeRows, text);
    std::vector<sqlite3_int64> rows;
    while (sqlite3_step(f.likeRows) == SQLITE_ROW)
        rows.push_back(sqlite3_column_int64(f.likeRows, 0));
    // Readies the statement for the next bind; its old values stay until they are overwritten.
    sqlite3_reset(f.likeRows);
    return rows;
}

// Same steps as likeRows, but each key is copied into a QString, since SQLite's text pointer is
// valid only until the next step or reset.
QStringList likeQuery(const QString &text)
{
    Fixture &f = fixture();
    bind(f.like, text);
    QStringList keys;
    while (sqlite3_step(f.like) == SQLITE_ROW)
        keys.append(QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(f.like, 0)),
                                      sqlite3_column_bytes(f.like, 0)));
    sqlite3_reset(f.like);
    return keys;
}

void BM_IndexRows(benchmark::State &state, QString text)
{
    const ContactSearchIndex &index = fixture().index;
    // Statuses 2 and 3, the same ones the SQL leaves out. Built outside the loop, so its cost is
    // not timed.
    const auto mask = ContactSearchIndex::maskOf({2, 3});
    size_t found = 0;
    for (auto _ : state) {
        const auto rows = index.search(text, mask);
        found = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    // The number found by the last iteration. Comparing it between IndexRows and LikeRows for one
    // query shows whether both sides matched equally many rows.
    state.counters["rows"] = double(found);
}

void BM_LikeRows(benchmark::State &state, QString text)
{
    size_t found = 0;
    for (auto _ : state) {
        // Escaping and binding the pattern are timed with the query, as each typed search needs
        // them.
        const auto rows = likeRows(text);
        found = rows.size();
        benchmark::DoNotOptimize(rows);
    }
    state.counters["rows"] = double(found);
}

void BM_Index(benchmark::State &state, QString text)
{
    ContactModule &module = *fixture().module;
    size_t found = 0;
    for (auto _ : state) {
        // Timed through the module's own entry point, so the cost of turning matches into primary
        // keys is included.
        const auto keys = module.searchColleagueKeys(text, {2, 3});
        found = size_t(keys.size());
        benchmark::DoNotOptimize(keys);
    }
    state.counters["rows"] = double(found);
}

void BM_Like(benchmark::State &state, QString text)
{
    size_t found = 0;
    for (auto _ : state) {
        const QStringList keys = likeQuery(text);
        found = size_t(keys.size());
        benchmark::DoNotOptimize(keys);
    }
    state.counters["rows"] = double(found);
}

// The index's median over the table, the like/index ratio over the table
// (sums of the times), the slowest query's ratio.
void summarize(const BenchRatioReporter &reporter, const char *indexPrefix, const char *likePrefix, const char *label)
{
    std::vector<double> index;
    double indexTotal = 0;
    double likeTotal = 0;
    double worst = 0;
    std::string worstQuery;
    for (const char *query : kQueries) {
        // The name has to be put together exactly as main registers it: prefix, then query.
        const double i = reporter.nanos(std::string(indexPrefix) + query);
        const double l = reporter.nanos(std::string(likePrefix) + query);
        // A query without a positive time on both sides is left out of every figure, which also
        // keeps the division below from having a zero divisor.
        if (i <= 0 || l <= 0)
            continue;
        index.push_back(i);
        indexTotal += i;
        likeTotal += l;
        const double ratio = l / i;
        // The worst query is the one with the smallest gain, not the longest time. An empty
        // worstQuery marks the first pair.
        if (worstQuery.empty() || ratio < worst) {
            worst = ratio;
            worstQuery = query;
        }
    }
    // Without a single pair there is no median to take and no total to divide by.
    if (index.empty())
        return;
    std::sort(index.begin(), index.end());
    const std::string prefix = std::string("contact search, ") + label;
    // Nanoseconds divided by 1000 give microseconds. With all 32 queries timed this takes
    // index[16], the upper of the two middle values.
    reporter.figureGoal((prefix + ": index median over the query table").c_str(), index[index.size() / 2] / 1000,
                        BenchRatioReporter::AtMost, 100, "us");
    // A ratio of sums, so slow queries weigh more: LIKE times of 9000 and 3000 over index times of
    // 100 and 20 give 12000 / 120 = 100, while the mean of the single ratios would be 120.
    reporter.figureGoal((prefix + ": LIKE query / index over the query table").c_str(), likeTotal / indexTotal,
                        BenchRatioReporter::AtLeast, 30);
    std::printf("ratio | %s: slowest query \"%s\", LIKE query / index | %.3fx\n", prefix.c_str(), worstQuery.c_str(),
                worst);
}

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::NoApplication);
    // Generating and storing the people happens here, before any benchmark starts.
    fixture();
    for (const char *query : kQueries) {
        const QString text = QString::fromUtf8(query);
        // Registered at run time because the names come from the query table; text is handed on as
        // the function's second argument.
        benchmark::RegisterBenchmark((std::string("IndexRows/") + query).c_str(), BM_IndexRows, text)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("LikeRows/") + query).c_str(), BM_LikeRows, text)
            ->Unit(benchmark::kMicrosecond);
    }
    for (const char *query : kQueries) {
        const QString text = QString::fromUtf8(query);
        benchmark::RegisterBenchmark((std::string("IndexKeys/") + query).c_str(), BM_Index, text)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark((std::string("LikeKeys/") + query).c_str(), BM_Like, text)
            ->Unit(benchmark::kMicrosecond);
    }
    return bench.run([&](BenchRatioReporter &reporter) {
        summarize(reporter, "IndexRows/", "LikeRows/", "matching rows");
        summarize(reporter, "IndexKeys/", "LikeKeys/", "primary keys");
        // This is the module's index, not the fixture's own one that BM_IndexRows searches.
        std::printf("index memory: %.1f MiB for %d colleagues\n",
                    double(fixture().module->searchIndexMemory()) / (1024.0 * 1024.0), kColleagues);
    });
}

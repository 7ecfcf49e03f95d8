// The transfer list's download page as it opens: 10,000 stored download
// records of the member and company read newest first and checked against
// the file cache, against a raw SQLite select of the same rows plus the same
// file checks (goal: at least half its speed). And the file list over those
// 10,000 rows scrolled from top to bottom: the cells made stay those that
// fit the screen.

#include "BenchMain.h"

#include "Cache/QVRFileCache.h"
#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Account/AccountRegistration.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/Model/PelmoDownloadFileModel.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "Profession/FileTransfer/Screens/DownLoadCell.h"
#include "Profession/FileTransfer/Screens/DownLoadViewController.h"
#include "Profession/FileTransfer/Screens/FileSystemFileManagerViewController.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sqlite3.h>

namespace {

constexpr int kRecords = 10000;
// The member and company are written into each seeded row and then asked for by both loading
// benchmarks, so the seed and the queries have to share these constants.
const QString kMid = QStringLiteral("10001");
const QString kCompany = QStringLiteral("20001");

// What the raw side keeps of each row. The select fetches every column, but only these five are
// converted.
struct RawRow {
    QString url;
    QString name;
    QString fileSize;
    qint64 transportId = 0;
    int status = 0;
};

// Stores the records and one small cached file for each. Both loading benchmarks report an error
// unless they get all kRecords rows back, so this has to finish before the first of them runs.
void seed()
{
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    QVRDBMapper::Records rows;
    QVRFileCache &cache = QVRFileCache::shareCache();
    for (int i = 0; i < kRecords; ++i) {
        auto r = std::make_shared<PelmoDownloadFileModel>();
        r->id = QStringLiteral("bench-%1").arg(i);
        r->url = QStringLiteral("zo/bench/%1.pdf").arg(i);
        r->name = QStringLiteral("report-%1.pdf").arg(i);
        r->type = QStringLiteral("4");
        r->setFileSize(QStringLiteral("12"));
        r->cdate = QStringLiteral("1700000000000");
        r->setUserMid(kMid);
        r->setCoId(kCompany);
        // The raw select binds the same 9 for source; a different value here would leave it with
        // no rows.
        r->source = 9;
        // Each record gets its own id from the upload module, and the raw select sorts by that id,
        // highest first.
        r->setTransportId(PelmoFileUploadModule::newTransportId());
        r->setTransportStatus(3);
        rows.append(r);
        // The file is stored under the record's url, the key the raw loop later hands to
        // filePathForKey. A record without its file would be dropped there and the count would
        // fall short.
        cache.storeFileToDisk(QByteArrayLiteral("%PDF-1.4 bench"), r->url);
    }
    db->insertToDB(rows);
}

void BM_TransferListLoad(benchmark::State &state)
{
    for (auto _ : state) {
        const auto rows = FileSystemFileManagerViewController::storedDownloads(kMid, kCompany);
        // A short list would load faster and flatter the result, so any count but kRecords is
        // reported as an error.
        if (rows.size() != kRecords)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(rows);
    }
}

void BM_RawSelectAndFileChecks(benchmark::State &state)
{
    // The raw side opens the hub's own database file through a second, read-only connection, so
    // both sides read the same stored rows.
    const QByteArray path = PelmoMainModule::mainModule()->dbModule()->databasePath().toUtf8();
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("cannot open the database");
        return;
    }
    // Adding 0 makes SQLite compare transportId as a number even if it is stored as text. As text
    // "9" would sort above "10"; as numbers 10 comes first in this descending order.
    const char *sql = "select * from PelmoDownloadFileModel where userMid=? and coId=? and source=? "
                      "order by transportId+0 desc limit 10000";
    QVRFileCache &cache = QVRFileCache::shareCache();
    for (auto _ : state) {
        // The statement is prepared and finalized in every round, so the cost of parsing the SQL
        // is part of the baseline.
        sqlite3_stmt *statement = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
        const QByteArray mid = kMid.toUtf8();
        const QByteArray company = kCompany.toUtf8();
        // SQLITE_TRANSIENT makes SQLite take its own copy of the bytes during the call.
        sqlite3_bind_text(statement, 1, mid.constData(), int(mid.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(statement, 2, company.constData(), int(company.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(statement, 3, 9);
        // With "select *" the column positions follow the table's definition, so they are looked
        // up by name once per round, before the first step.
        QHash<QString, int> column;
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            column.insert(QString::fromUtf8(sqlite3_column_name(statement, i)), i);
        QList<RawRow> kept;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            RawRow row;
            // SQLite's text pointer holds only until the next step or finalize, so the bytes are
            // turned into a QString at once. A NULL column becomes an empty string.
            auto text = [&](const char *name) {
                return QString::fromUtf8(
                    reinterpret_cast<const char *>(sqlite3_column_text(statement, column.value(QString::fromLatin1(name)))));
            };
            row.url = text("url");
            row.name = text("name");
            row.fileSize = text("fileSize");
            row.transportId = sqlite3_column_int64(statement, column.value(QStringLiteral("transportId")));
            row.status = sqlite3_column_int(statement, column.value(QStringLiteral("transportStatus")));
            // This is the file check of the baseline: the row counts only if the cache gives a
            // path for its url and a file exists there.
            const QString file = cache.filePathForKey(row.url);
            if (!file.isEmpty() && QFileInfo::exists(file))
                kept.append(row);
        }
        sqlite3_finalize(statement);
        if (kept.size() != kRecords)
            state.SkipWithError("rows missing");
        benchmark::DoNotOptimize(kept);
    }
    sqlite3_close(db);
}

// Scrolls the file list over every row; returns the cells made.
int scrollThrough(DownLoadViewController *list)
{
    TableView *table = list->tableView();
    // Moving by one full table height brings each row into view without overlap. With 60-point
    // rows and a table 667 high, 600,000 points take 900 stops.
    const int step = table->height();
    for (int y = 0; y < table->contentHeight(); y += step) {
        table->setContentOffsetY(y);
        // Pending events are handled at each stop so that the table can place its cells before the
        // next jump.
        QCoreApplication::processEvents();
    }
    // findChildren searches the whole tree below the table, so hidden cells kept for reuse are
    // counted along with the visible ones.
    return int(table->findChildren<DownLoadCell *>().size());
}

// Set by the scroll benchmark and read in main after the runs; the last repetition wins. It stays
// 0 if that benchmark did not run, and main then leaves the cell goal out.
int g_cellsMade = 0;

void BM_ScrollFileList(benchmark::State &state)
{
    const auto records = FileSystemFileManagerViewController::storedDownloads(kMid, kCompany);
    // The range constructor converts each stored record to a pointer to its base type, which is
    // what setFiles takes.
    QList<std::shared_ptr<PelmoFileModel>> files(records.begin(), records.end());
    for (auto _ : state) {
        state.PauseTiming();
        Window window;
        auto *list = new DownLoadViewController();
        list->setFiles(files);
        window.setRootViewController(new NavigationController(list));
        window.resize(375, 667);
        window.makeKeyAndVisible();
        // The screen's first layout settles while the clock is stopped, so only the scrolling is
        // timed.
        ScreenTestHelpers::settle();
        state.ResumeTiming();
        g_cellsMade = scrollThrough(list);
    }
}

}  // namespace

BENCHMARK(BM_TransferListLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RawSelectAndFileChecks)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_ScrollFileList)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    FileTransferRegistration::registerWithHub();
    AccountRegistration::registerUserModule();
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    hub->nobusinessConfig();
    DatabaseConfiguration::baseConfiguration();
    auto user = std::make_shared<LoginUserData>();
    user->mid = kMid;
    hub->setLoginUser(user);
    // seed() inserts through the hub's database module, so it follows the hub and database set-up,
    // and it precedes run() because the benchmarks read its rows.
    seed();
    return bench.run([&](BenchRatioReporter &reporter) {
        // Half the speed means the screen's loading may take up to twice as long as the raw
        // select.
        reporter.speedGoal("transfer list: 10,000 download records read and checked, speed / raw SQLite select and checks",
                           "BM_TransferListLoad", "BM_RawSelectAndFileChecks", 0.5);
        // 667 points of 60-point rows: about a dozen rows in view at a time.
        if (g_cellsMade > 0)
            reporter.figureGoal("file list: cells made scrolling through 10,000 rows", g_cellsMade,
                                BenchRatioReporter::AtMost, 24, " cells");
    });
}

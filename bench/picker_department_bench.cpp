// Ticking a department in a departments-only people picker: a department
// with 500 descendants in a company of 2,000 departments, against reading
// that company's departments once with raw SQLite. Goal: at most 3x.

#include "BenchMain.h"

#include "BenchContactHub.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QApplication>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <memory>

namespace {

constexpr int kDepartments = 2000;
// Counts the descendants without their head, so a full tick covers 501 departments.
constexpr int kSubtree = 500;
const QString kMe = QStringLiteral("b0000000000000000000000000000001");
const QString kCompany = QStringLiteral("20001");

// The picker and the raw reader work on one database file, the former through the shared helper
// and the latter through its own read-only connection.
struct Fixture {
    BenchContactHub hub{kMe, kCompany};
    std::unique_ptr<ContactModule> module;
    DepartmentDataPtr root;
    sqlite3 *raw = nullptr;

    Fixture()
    {
        PelmoMainModuleProtocol::setMainModule(&hub);
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        db->createTableWithModelClass<CompanyContactData>();
        db->createTableWithModelClass<FriendContactData>();
        db->createTableWithModelClass<DepartmentData>();
        // Department 1 heads a subtree of 500 (fans of ten); the rest form
        // chains under a hundred other top departments.
        QVRDBMapper::Records rows;
        // Ids start at 1 because a parentId of 0 marks a top department.
        for (int id = 1; id <= kDepartments; ++id) {
            auto d = std::make_shared<DepartmentData>();
            d->setUserMid(kMe);
            d->setCoId(kCompany);
            d->departmentId = id;
            d->departmentName = QStringLiteral("D%1").arg(id);
            d->status = 1;
            d->orderNum = id;
            // Integer division builds the fans: ids 2 to 11 get parent 1, ids 12 to 21 get parent
            // 2, and id 501 gets parent 50, which leads through 5 to 1. Ids 502 to 601 are the
            // other top departments, and from 602 on the parent is the id less 100, so 602 hangs
            // under 502 and 2000 under 1900.
            if (id == 1)
                d->parentId = 0;
            else if (id <= kSubtree + 1)
                d->parentId = (id - 2) / 10 + 1;
            else
                d->parentId = id <= kSubtree + 101 ? 0 : id - 100;
            rows.append(d);
            if (id == 1)
                root = d;
        }
        db->insertToDB(rows);
        module = std::make_unique<ContactModule>([](const auto &) { return nullptr; });
        // Opened after the rows are stored. The read-only flag does not create a file, so the
        // database has to exist by now.
        sqlite3_open_v2(db->databasePath().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_TickDepartmentDepartmentsOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    // Declared outside the loop so that the check after it can see the last pass's count.
    qsizetype shown = 0;
    for (auto _ : state) {
        // A new picker each time: its one read of the company is counted.
        NavContactViewController nav(nullptr, NavContactViewController::kMultipleChoice
                                                  | NavContactViewController::kDepartmentsOnly);
        // Ticks the head department and then asks the picker for its selection; both calls are
        // timed.
        nav.selectDepartAction(f.root);
        shown = nav.selectDepartment().size();
        benchmark::DoNotOptimize(shown);
    }
    // 500 descendants plus the head itself. A smaller count would mean that the measured tick did
    // less than the goal describes.
    if (shown != kSubtree + 1)
        state.SkipWithError("the subtree was not ticked whole");
}

void BM_RawCompanyDepartments(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3_stmt *stmt = nullptr;
    sqlite3_prepare_v2(f.raw, "select * from DepartmentData where userMid=? and coId=? and status=1", -1, &stmt, nullptr);
    // SQLITE_STATIC makes SQLite keep the pointer without copying the text, so these arrays must
    // outlive the steps. A temporary from toUtf8() in the bind call would be gone before the query
    // ran.
    const QByteArray me = kMe.toUtf8(), company = kCompany.toUtf8();
    for (auto _ : state) {
        // A statement that has been stepped must be reset before it can be bound again; otherwise
        // the binds below fail from the second pass on.
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, me.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, company.constData(), -1, SQLITE_STATIC);
        int count = 0;
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            // Fetches every column as text, so the raw side pays for turning whole rows into
            // values and not just for stepping over them. All 2,000 departments match the query.
            for (int c = 0; c < sqlite3_column_count(stmt); ++c)
                benchmark::DoNotOptimize(sqlite3_column_text(stmt, c));
            ++count;
        }
        benchmark::DoNotOptimize(count);
    }
    sqlite3_finalize(stmt);
}

}  // namespace

BENCHMARK(BM_TickDepartmentDepartmentsOnly)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RawCompanyDepartments)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    // The picker is part of the user interface, so this program asks for Widgets where the message
    // benchmarks ask for Core.
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        // A ratio of times: with a raw read of 4 ms, a tick may take up to 12 ms.
        reporter.goal("pickers: ticking a department of 500 descendants (departments only) / raw read of 2,000 departments",
                      "BM_TickDepartmentDepartmentsOnly", "BM_RawCompanyDepartments", 3.0);
    });
}

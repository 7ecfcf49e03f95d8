// Loading the department tree screen (up to its row list; the table's
// layout left out): 500 departments four levels deep and 5,000 colleagues
// with the colleague list already cached, against a plain program that
// selects the same departments with raw SQLite and builds the same tree
// (a plain node per department and member, children in order) from the
// same colleague list. Goal: at most 3x. Also prints the store queries one
// load makes (one).

#include "BenchMain.h"

#include "BenchContactHub.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Department/DepartmentRootViewController.h"
#include "Profession/Department/DepartmentTree.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QApplication>
#include <QHash>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <deque>
#include <memory>

namespace {

// Ids run from 1 to 500 and the first twenty are top departments. The end-of-run check in the load
// benchmark counts on kTops and kColleagues, so a change to the generated data has to keep these
// in step.
constexpr int kDepartments = 500;
constexpr int kTops = 20;
constexpr int kColleagues = 5000;
const QString kMe = QStringLiteral("b0000000000000000000000000000001");
const QString kCompany = QStringLiteral("20001");

struct Fixture {
    // Declared first and so destroyed last: the process-wide main module pointer is set to this
    // member, and the module below is built while it is in place.
    BenchContactHub hub{kMe, kCompany};
    std::unique_ptr<ContactModule> module;
    QList<std::shared_ptr<CompanyContactData>> colleagues;
    sqlite3 *raw = nullptr;

    Fixture()
    {
        PelmoMainModuleProtocol::setMainModule(&hub);
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        db->createTableWithModelClass<CompanyContactData>();
        db->createTableWithModelClass<FriendContactData>();
        db->createTableWithModelClass<DepartmentData>();
        // Twenty top departments, each fanning out in fives: four levels.
        QVRDBMapper::Records rows;
        // Parents follow from the id by integer division: ids 1 to 20 get parent 0, 21 to 25 get
        // (0 to 4) / 5 + 1 = 1, 120 gets 99 / 5 + 1 = 20, 121 gets 21 and 500 gets 96. A parent's
        // id is below its child's, so the tree has no cycle.
        for (int id = 1; id <= kDepartments; ++id) {
            auto d = std::make_shared<DepartmentData>();
            d->setUserMid(kMe);
            d->setCoId(kCompany);
            d->departmentId = id;
            d->parentId = id <= kTops ? 0 : (id - kTops - 1) / 5 + 1;
            d->departmentName = QStringLiteral("D%1").arg(id);
            d->status = 1;
            // Order numbers repeat, for instance 0 for both 7 and 14, so siblings also need the id
            // to settle their order.
            d->orderNum = id % 7;
            rows.append(d);
        }
        db->insertToDB(rows);
        storeGeneratedColleagues(kMe, kCompany, kColleagues, 67);
        // Spread them over every department; one in fifty without one.
        db->executeSQL(QStringLiteral("update CompanyContactData set departmentId = "
                                      "case when rowid % 50 = 0 then 0 else rowid % %1 + 1 end")
                           .arg(kDepartments),
                       {}, QStringLiteral("CompanyContactData"));
        // Reading the contacts here, outside the timed loops, means both sides start from a list
        // already in memory. A missing list becomes an empty one, which the size check in the load
        // benchmark then reports.
        module = std::make_unique<ContactModule>([](const auto &) { return nullptr; });
        for (const auto &p : module->companyContacts(kCompany).value_or(ContactModule::ContactList()))
            colleagues.append(std::static_pointer_cast<CompanyContactData>(p));
        // A second, read-only connection to the same database file, so the plain program selects
        // the very rows the screen loads.
        sqlite3_open_v2(db->databasePath().toUtf8().constData(), &raw, SQLITE_OPEN_READONLY, nullptr);
    }
};

Fixture &fixture()
{
    // Built on the first call, which comes after main has set up BenchMain, and shared by both
    // benchmarks. Each of them calls it before its loop, so the setup is not timed.
    static Fixture f;
    return f;
}

// Written at the end of a load run and printed by main; with repetitions the last run's value
// stays.
int g_queriesPerLoad = 0;

void BM_DepartmentTreeLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    // One screen serves the whole run, so its construction is not timed and loadData is repeated
    // on a screen that is already filled.
    DepartmentRootViewController screen;
    screen.setScreenCoId(kCompany);
    qsizetype placed = 0;
    const int before = DepartmentTree::queryCount();
    for (auto _ : state) {
        screen.loadData();
        placed = screen.contactsInDepartment().size();
        benchmark::DoNotOptimize(placed);
    }
    // Integer division drops a remainder: 10 queries in 10 iterations give 1, and so would 19. The
    // lower bound of 1 guards against dividing by zero.
    g_queriesPerLoad = int((DepartmentTree::queryCount() - before) / std::max<qint64>(1, state.iterations()));
    // An empty or partial tree would load quickly and flatter the ratio, so the run is marked as
    // failed instead. The row list must hold the twenty top departments and one further row.
    if (placed == 0 || screen.showDepartment().size() != kTops + 1 || f.colleagues.size() != kColleagues)
        state.SkipWithError("the tree was not built whole");
}

// The plain program: a struct per department and member, children in order.
struct PlainNode {
    qint64 id = 0;
    QString name;
    int level = 0;
    // Members in this department and in the departments below it, kept up to date as members are
    // added.
    int count = 0;
    // Null for a department node, set for a member node. The record belongs to the fixture's
    // colleague list.
    const CompanyContactData *member = nullptr;
    PlainNode *parent = nullptr;
    std::vector<PlainNode *> children;
};

void BM_PlainTreeRawSqlite(benchmark::State &state)
{
    Fixture &f = fixture();
    sqlite3_stmt *stmt = nullptr;
    // Prepared once outside the loop, so parsing the SQL is not timed. Adding 0 makes the order
    // numeric even if the column holds text, and the id breaks ties between equal order numbers.
    sqlite3_prepare_v2(f.raw,
                       "select departmentId, parentId, departmentName from DepartmentData "
                       "where userMid=? and coId=? and status=1 order by orderNum+0 asc, departmentId asc",
                       -1, &stmt, nullptr);
    // SQLITE_STATIC tells SQLite not to copy the bound text, so these arrays must outlive the
    // stepping below.
    const QByteArray me = kMe.toUtf8(), company = kCompany.toUtf8();
    for (auto _ : state) {
        // Nodes are linked by raw pointers, and a deque keeps its elements in place when it grows
        // at the end. A vector would move them and leave those pointers dangling.
        std::deque<PlainNode> nodes;
        QHash<qint64, QList<PlainNode *>> byParent;
        // SQLite refuses new bindings on a statement that has been stepped and not reset, so this
        // comes before the binds.
        sqlite3_reset(stmt);
        sqlite3_bind_text(stmt, 1, me.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(stmt, 2, company.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            PlainNode &n = nodes.emplace_back();
            n.id = sqlite3_column_int64(stmt, 0);
            n.name = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(stmt, 2)));
            // Rows arrive sorted, so each parent's list keeps that order without a sort of its
            // own. Top departments collect under key 0.
            byParent[sqlite3_column_int64(stmt, 1)].append(&n);
        }
        // Colleagues with department 0 land under key 0 too, but no node has that id, so they
        // never enter the tree.
        QHash<qint64, QList<const CompanyContactData *>> byDepartment;
        for (const auto &c : f.colleagues)
            byDepartment[c->departmentId].append(c.get());
        std::vector<PlainNode *> tops;
        // Held in a std::function so the lambda can call itself by name. Subdepartments go in
        // before members, and members take the level of the department they sit in.
        const std::function<void(PlainNode *, int)> add = [&](PlainNode *d, int level) {
            d->level = level;
            for (PlainNode *child : byParent.value(d->id)) {
                // The parent is set before the recursion because the count below climbs these
                // links; set afterwards, the climb would stop at the child.
                child->parent = d;
                d->children.push_back(child);
                add(child, level + 1);
            }
            for (const CompanyContactData *c : byDepartment.value(d->id)) {
                PlainNode &m = nodes.emplace_back();
                m.member = c;
                m.level = level;
                d->children.push_back(&m);
                // A member of department 121 adds one to 121, to its parent 21 and to top
                // department 1.
                for (PlainNode *up = d; up; up = up->parent)
                    ++up->count;
            }
        };
        for (PlainNode *top : byParent.value(0)) {
            tops.push_back(top);
            add(top, 1);
        }
        benchmark::DoNotOptimize(tops.data());
    }
    sqlite3_finalize(stmt);
}

}  // namespace

BENCHMARK(BM_DepartmentTreeLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_PlainTreeRawSqlite)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        // The two names are those of the registered benchmark functions, so renaming a function
        // means changing them here too.
        reporter.goal("departments: tree load of 500 departments and 5,000 colleagues / plain tree from raw SQLite",
                      "BM_DepartmentTreeLoad", "BM_PlainTreeRawSqlite", 3.0);
        std::printf("figure | departments: store queries per tree load | %d\n", g_queriesPerLoad);
    });
}

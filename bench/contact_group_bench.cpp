// A company's colleague list as the contacts tab opens it: the light list
// read (six columns a row) and the grouping by initial, against one query
// reading the same 10,000 full rows. Goal: at most 3x the full read.

#include "BenchMain.h"

#include "BenchContactHub.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <memory>

namespace {

// The goal and note labels in main spell this count out as 10,000, so change them together.
constexpr int kColleagues = 10000;
const QString kMe = QStringLiteral("b0000000000000000000000000000001");
const QString kCompany = QStringLiteral("20001");

// Built once and shared by the three benchmarks: the light read goes through module, the full read
// straight through the database helper, both over the same stored rows. Members are destroyed in
// reverse order, so module goes before hub.
struct Fixture {
    BenchContactHub hub{kMe, kCompany};
    std::unique_ptr<ContactModule> module;

    Fixture()
    {
        PelmoMainModuleProtocol::setMainModule(&hub);
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        db->createTableWithModelClass<CompanyContactData>();
        db->createTableWithModelClass<FriendContactData>();
        db->createTableWithModelClass<DepartmentData>();
        // The tables have to exist before this write. 51 is the seed of the generated people.
        storeGeneratedColleagues(kMe, kCompany, kColleagues, 51);
        module = std::make_unique<ContactModule>([](const auto &) { return nullptr; });
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_LightListAndGroup(benchmark::State &state)
{
    // Fetched ahead of the loop, so that filling the store on the first call is not timed.
    Fixture &f = fixture();
    for (auto _ : state) {
        const auto list = f.module->readLightCompanyContacts(kCompany);
        // _group takes a ContactList, so this conversion is part of the measured time.
        ContactModule::ContactList contacts(list.begin(), list.end());
        benchmark::DoNotOptimize(ContactModule::_group(contacts));
    }
}

// The read alone: what BM_LightListAndGroup takes beyond it is the conversion and the grouping.
void BM_LightListOnly(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(f.module->readLightCompanyContacts(kCompany));
}

void BM_FullRowsQuery(benchmark::State &state)
{
    // Needed only for its effect: it fills the store when this benchmark runs first or alone.
    Fixture &f = fixture();
    QVRDBHelper *db = QVRDBHelper::shareDBHelper();
    for (auto _ : state) {
        // Rows with status 2 or 4 are left out, so fewer than the stored 10,000 can come back.
        const auto rows = db->search<CompanyContactData>(
            QVRDBWhere(QStringLiteral("userMid=? and coId=? and status not in (2,4)"), {kMe, kCompany}), QString(), 0,
            1000000);
        benchmark::DoNotOptimize(rows);
    }
    (void)f;
}

}  // namespace

BENCHMARK(BM_LightListAndGroup)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_LightListOnly)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_FullRowsQuery)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        // The names must match the registered functions. The first is divided by the second: 24 ms
        // against 10 ms gives 2.4, within 3.0.
        reporter.goal("contacts: 10,000 light colleagues read and grouped / one query of the full rows",
                      "BM_LightListAndGroup", "BM_FullRowsQuery", 3.0);
        reporter.note("contacts: 10,000 light colleagues read / one query of the full rows", "BM_LightListOnly",
                      "BM_FullRowsQuery");
    });
}

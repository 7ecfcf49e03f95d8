// The former names every write of people passes first
// (`ContactFormerNames::keep`): one renamed colleague, as an update after a
// change message writes him, for a member with 50,000 stored colleagues and
// for one with 500, in one store. Goal: the big side at most 1.5x the small
// one (the cost follows the people written, not the people stored). Beside
// it, the check of a full load (every colleague written again) against one
// read of the same rows.

#include "BenchMain.h"

#include "BenchContactHub.h"
#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Profession/Contact/ContactFormerNames.h"
#include "Profession/Contact/Model/ContactFormerNameData.h"
#include "Profession/Contact/Model/FriendContactData.h"

#include <memory>

namespace {

const QString kBig = QStringLiteral("b0000000000000000000000000000001");
const QString kSmall = QStringLiteral("b0000000000000000000000000000002");
const QString kCompany = QStringLiteral("20001");

// One owner's colleagues, and the records a write of them hands over.
struct Owner {
    QString mid;
    QVRDBMapper::Records everyone;  // as stored
    QVRDBMapper::Records renamed;   // the first of them with a new name
};

Owner owner(const QString &mid, int count, quint64 seed)
{
    storeGeneratedColleagues(mid, kCompany, count, seed);
    Owner o{mid, {}, {}};
    for (const auto &c : QVRDBHelper::shareDBHelper()->search<CompanyContactData>(
             QVRDBWhere(QStringLiteral("userMid=?"), {mid}), QString(), 0, 1000000))
        o.everyone.append(c);
    auto changed = std::make_shared<CompanyContactData>(*std::static_pointer_cast<CompanyContactData>(o.everyone.first()));
    changed->mName += QStringLiteral("（新）");
    o.renamed.append(changed);
    return o;
}

struct Fixture {
    BenchContactHub hub{kBig, kCompany};
    Owner big, small;

    Fixture()
    {
        PelmoMainModuleProtocol::setMainModule(&hub);
        // The client's tables and indexes, as a start-up makes them.
        DatabaseConfiguration::createTables();
        big = owner(kBig, 50000, 61);
        small = owner(kSmall, 500, 62);
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void keepRenamed(benchmark::State &state, const Owner &o)
{
    for (auto _ : state)
        ContactFormerNames::keep(QVRDBHelper::shareDBHelper(), o.mid, o.renamed);
}

void BM_KeepOneRenamedOf50000(benchmark::State &state)
{
    keepRenamed(state, fixture().big);
}

void BM_KeepOneRenamedOf500(benchmark::State &state)
{
    keepRenamed(state, fixture().small);
}

void BM_KeepFullLoadOf50000(benchmark::State &state)
{
    const Owner &o = fixture().big;
    for (auto _ : state)
        ContactFormerNames::keep(QVRDBHelper::shareDBHelper(), o.mid, o.everyone);
}

void BM_ReadNamesOf50000(benchmark::State &state)
{
    const Owner &o = fixture().big;
    for (auto _ : state) {
        QVRDBHelper::shareDBHelper()->readExecuteDB([&](QVRDatabase *database) {
            const auto rs = database->executeQuery(QStringLiteral("select mid, mName from CompanyContactData where userMid=?"),
                                                   {o.mid});
            while (rs && rs->next())
                benchmark::DoNotOptimize(rs->stringForColumnIndex(1));
        }, QStringLiteral("CompanyContactData"));
    }
}

}  // namespace

BENCHMARK(BM_KeepOneRenamedOf50000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeepOneRenamedOf500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KeepFullLoadOf50000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadNamesOf50000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("former names: one renamed colleague written, 50,000 stored / 500 stored",
                      "BM_KeepOneRenamedOf50000", "BM_KeepOneRenamedOf500", 1.5);
        reporter.note("former names: a full load of 50,000 colleagues checked / one read of their names",
                      "BM_KeepFullLoadOf50000", "BM_ReadNamesOf50000");
    });
}

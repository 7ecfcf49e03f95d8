// My friends opened with 3,000 stored friends until its first screen is
// laid out, against the contact store's own grouping of the same list in
// the same run. Goal: at most 2x.

#include "BenchRatio.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Friend/MyFriendContactsViewController.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "WorldGenerator.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include "ui/TableView.h"
#include "ui/Window.h"

#include <QApplication>
#include <QTemporaryDir>

#include <memory>
#include <vector>

namespace {

constexpr int kFriends = 3000;
const QString kMe = QStringLiteral("c0000000000000000000000000000001");

struct Fixture {
    PelmoMainModule hub;
    std::shared_ptr<ContactModule> store;
    std::unique_ptr<Window> window;

    Fixture()
    {
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        hub.setDbModule(db);
        PelmoMainModuleProtocol::setMainModule(&hub);
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMe;
        user->setUserMid(kMe);
        hub.setLoginUser(user);
        db->createTableWithModelClass<FriendContactData>();
        db->createTableWithModelClass<PelmoMsgReceivedModel>();
        QVRDBMapper::Records rows;
        for (const GeneratedPerson &p : WorldGenerator(83).people(kFriends, false)) {
            auto f = std::make_shared<FriendContactData>();
            f->setUserMid(kMe);
            f->mid = p.mid;
            f->fmid = p.mid;
            f->mName = p.mName;
            f->pinyin = p.pinyin;
            f->name_acronym = p.name_acronym;
            f->mobile = p.mobile;
            f->status = 1;
            rows.append(f);
        }
        // The names come from the source tree: a copy of the program run
        // elsewhere finds none and would wait forever for a list.
        if (rows.isEmpty())
            qFatal("friend_list_bench: no friends generated; run it from the source tree");
        db->insertToDB(rows);
        store = std::make_shared<ContactModule>([](const auto &) { return nullptr; });
        hub.setContactModule(store);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
        // Warm: the store's friend list read once.
        open();
        close();
    }

    MyFriendContactsViewController *open()
    {
        auto *list = new MyFriendContactsViewController();
        window->setRootViewController(new NavContactViewController(list));
        while (list->friends().isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Laid out: the table placed the rows of its first screen.
        QCoreApplication::processEvents();
        return list;
    }

    void close()
    {
        window->setRootViewController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_OpenMyFriends(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        MyFriendContactsViewController *list = f.open();
        benchmark::DoNotOptimize(list->tableView()->visibleCells().size());
        state.PauseTiming();
        f.close();
        state.ResumeTiming();
    }
}

void BM_StoreGroupingOfTheFriends(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto friends = f.store->friendContacts();
    const ContactModule::ContactList list(friends.begin(), friends.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(ContactModule::_group(list));
}

// The same grouping after a walk through more memory than the caches hold,
// as it runs inside the screen after its widgets were made: a figure for the
// reader beside the goal, which compares against the warm grouping.
void BM_StoreGroupingAfterEmptiedCaches(benchmark::State &state)
{
    Fixture &f = fixture();
    const auto friends = f.store->friendContacts();
    const ContactModule::ContactList list(friends.begin(), friends.end());
    std::vector<char> other(size_t(64) << 20);
    for (auto _ : state) {
        state.PauseTiming();
        for (size_t i = 0; i < other.size(); i += 64)
            other[i] = char(other[i] + 1);
        benchmark::ClobberMemory();
        state.ResumeTiming();
        benchmark::DoNotOptimize(ContactModule::_group(list));
    }
}

}  // namespace

BENCHMARK(BM_OpenMyFriends)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StoreGroupingOfTheFriends)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StoreGroupingAfterEmptiedCaches)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir root;
    AppFolders::setDataRoot(root.path());
    UserDefaults::resetStandardUserDefaults();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.goal("my friends: opened with 3,000 stored friends / the store's grouping of the list", "BM_OpenMyFriends",
                  "BM_StoreGroupingOfTheFriends", 2.0);
    reporter.note("my friends: opened / the store's grouping after a 64 MB walk emptied the caches", "BM_OpenMyFriends",
                   "BM_StoreGroupingAfterEmptiedCaches");
    std::fflush(stdout);
    g_fixture.reset();
    benchmark::Shutdown();
    return 0;
}

// My friends opened until its first screen is laid out, with 3,000 stored
// friends and with 30, in the same run. Goal: the opening grows at most by
// the growth of the contact store's own grouping of the same lists plus
// one (3,000 / 30 opened <= 3,000 / 30 grouped + 1); both ratios are
// printed.

#include "BenchMain.h"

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
constexpr int kFewFriends = 30;
const QString kMe = QStringLiteral("c0000000000000000000000000000001");

// One set of hub, store and window shared by all four benchmarks. Members are destroyed in reverse
// order, so the window and its screen go first, then the store, then the hub they use.
struct Fixture {
    PelmoMainModule hub;
    std::shared_ptr<ContactModule> store;
    std::unique_ptr<Window> window;

    Fixture()
    {
        // The tables are created here, once, because useFriends() deletes from and inserts into
        // them.
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        PelmoMainModuleProtocol::setMainModule(&hub);
        db->createTableWithModelClass<FriendContactData>();
        db->createTableWithModelClass<PelmoMsgReceivedModel>();
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
    }

    // `count` stored friends and a fresh store, warmed by one opening.
    void useFriends(int count)
    {
        // The library calls each benchmark function several times. Returning early when the count
        // is unchanged keeps the stored friends and the warmed store instead of building them
        // again.
        if (count == m_count)
            return;
        m_count = count;
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        hub.setDbModule(db);
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMe;
        user->setUserMid(kMe);
        hub.setLoginUser(user);
        // The friends of the previous count are removed first; otherwise the run with 30 would
        // still find the 3,000.
        db->deleteWithClass(QVRRecordClass::of<FriendContactData>(), QVRDBWhere());
        QVRDBMapper::Records rows;
        for (const GeneratedPerson &p : WorldGenerator(83).people(count, false)) {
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
        // A new store is made for each count, so that nothing the old one had read carries over.
        store = std::make_shared<ContactModule>([](const auto &) { return nullptr; });
        hub.setContactModule(store);
        // Warm: the store's friend list read once.
        open();
        // The warming screen is closed again, so the first timed opening starts from an empty
        // window like the later ones.
        close();
    }

    // Opens the screen and returns only when its friends have arrived and pending events are
    // handled. The loop has no other way out, so at least one friend must be stored. The pointer
    // is good until close().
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
        // Deletions queued with deleteLater are carried out here, so old screens neither pile up
        // nor get torn down during the next timed opening.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private:
    int m_count = 0;
};

// Created on first use and not as a plain global, because its Window needs the application object
// that main sets up first.
std::unique_ptr<Fixture> g_fixture;

Fixture &fixture(int friends)
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    g_fixture->useFriends(friends);
    return *g_fixture;
}

void openMyFriends(benchmark::State &state, int friends)
{
    // Storing and warming the friends happens before the loop and is not part of the measured
    // opening.
    Fixture &f = fixture(friends);
    for (auto _ : state) {
        MyFriendContactsViewController *list = f.open();
        benchmark::DoNotOptimize(list->tableView()->visibleCells().size());
        // Only opening is timed; closing happens with the clock stopped.
        state.PauseTiming();
        f.close();
        state.ResumeTiming();
    }
}

void groupFriends(benchmark::State &state, int friends)
{
    Fixture &f = fixture(friends);
    const auto stored = f.store->friendContacts();
    // The list is copied out of the store beforehand, so the loop times the grouping alone and not
    // the reading of friends.
    const ContactModule::ContactList list(stored.begin(), stored.end());
    // Grouping fewer friends than were stored would distort the ratio that sets the limit for the
    // opening.
    if (list.size() != friends)
        state.SkipWithError("the store does not list every friend");
    for (auto _ : state)
        benchmark::DoNotOptimize(ContactModule::_group(list));
}

void BM_OpenMyFriends(benchmark::State &state)
{
    openMyFriends(state, kFriends);
}

void BM_StoreGroupingOfTheFriends(benchmark::State &state)
{
    groupFriends(state, kFriends);
}

void BM_OpenMyFewFriends(benchmark::State &state)
{
    openMyFriends(state, kFewFriends);
}

void BM_StoreGroupingOfTheFewFriends(benchmark::State &state)
{
    groupFriends(state, kFewFriends);
}

}  // namespace

BENCHMARK(BM_OpenMyFriends)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StoreGroupingOfTheFriends)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_OpenMyFewFriends)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StoreGroupingOfTheFewFriends)->Unit(benchmark::kMicrosecond)->Repetitions(5);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        const double grouping = reporter.ratio("BM_StoreGroupingOfTheFriends", "BM_StoreGroupingOfTheFewFriends");
        // The limit is built from this ratio, so without a positive one there is nothing to judge
        // against. If grouping grows 120 times, the opening may grow at most 121 times.
        if (grouping > 0) {
            reporter.note("my friends: the store's grouping of 3,000 / of 30", "BM_StoreGroupingOfTheFriends",
                          "BM_StoreGroupingOfTheFewFriends");
            reporter.figureGoal("my friends: opened with 3,000 stored friends / with 30 (limit: the groupings' ratio + 1)",
                                reporter.ratio("BM_OpenMyFriends", "BM_OpenMyFewFriends"), BenchRatioReporter::AtMost,
                                grouping + 1, "x", "BM_OpenMyFriends");
        }
        std::fflush(stdout);
        // The fixture is released while bench is still alive. Left to the end of the program, its
        // window would outlive the application set up for it.
        g_fixture.reset();
    });
}

// The contacts tab opened on a warm store (the company's 5,000 colleagues
// already in the store's list cache) until its first screen is laid out,
// against the store's own grouping of the same list. Goal: at most 2x.
// Then the whole list scrolled through: the table may make cells only for
// the rows in view.

#include "BenchMain.h"

#include "BenchContactHub.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Screens/ContactBaseTableViewCell.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include "ui/TableView.h"
#include "ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <memory>

namespace {

constexpr int kColleagues = 5000;
const QString kMe = QStringLiteral("c0000000000000000000000000000001");
const QString kCompany = QStringLiteral("20001");

// Sets up a logged-in member with a company, stored colleagues and a visible window, then opens
// the tab once so that later openings start warm. Members are destroyed in reverse order: the
// window with its screens first, then the store, then the hub.
struct Fixture {
    PelmoMainModule hub;
    std::shared_ptr<ContactModule> store;
    std::unique_ptr<Window> window;
    int shown = 0;

    Fixture()
    {
        QVRDBHelper *db = QVRDBHelper::shareDBHelper();
        hub.setDbModule(db);
        PelmoMainModuleProtocol::setMainModule(&hub);
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMe;
        user->setUserMid(kMe);
        user->setCoId(kCompany);
        user->joinStatus = 1;
        hub.setLoginUser(user);
        db->createTableWithModelClass<CompanyContactData>();
        db->createTableWithModelClass<FriendContactData>();
        db->createTableWithModelClass<DepartmentData>();
        db->createTableWithModelClass<CoInfoData>();
        db->createTableWithModelClass<PelmoMsgReceivedModel>();
        auto company = std::make_shared<CoInfoData>();
        company->setUserMid(kMe);
        company->setCoId(kCompany);
        company->coName = QStringLiteral("示例科技有限公司");
        company->status = 1;
        // The tables above have to exist before this and the colleagues are written.
        company->inserToStorage();
        storeGeneratedColleagues(kMe, kCompany, kColleagues, 61);
        store = std::make_shared<ContactModule>([](const auto &) { return nullptr; });
        // The hub shares the very instance whose cache BM_StoreGroupingOfTheList reads.
        hub.setContactModule(store);
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
        // Warm: the list cache filled and every record completed once.
        FriendContactsViewController *tab = open();
        shown = int(tab->contacts().size());
        close();
    }

    // Shows a new tab and returns once its contacts are there and pending events have run. The
    // pointer is good only until close() takes the screen down.
    FriendContactsViewController *open()
    {
        auto *tab = new FriendContactsViewController();
        window->setRootViewController(new NavContactViewController(tab));
        // The list arrives while events are processed, so the loop has to keep running them. It
        // ends only when at least one contact is listed, so the store must not be empty.
        while (tab->contacts().isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // Laid out: the table placed the rows of its first screen.
        QCoreApplication::processEvents();
        return tab;
    }

    void close()
    {
        window->setRootViewController(nullptr);
        // Plain processEvents calls can leave deleteLater objects waiting. Sending the deferred
        // deletes here ends the old screen now, so that screens do not pile up over the
        // iterations.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// Made on first use, ended before the application object.
std::unique_ptr<Fixture> g_fixture;

// Builds the fixture on the first call, and would build it anew after the reset at the end of
// main.
Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void BM_OpenContactsTab(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        FriendContactsViewController *tab = f.open();
        benchmark::DoNotOptimize(tab->tableView()->visibleCells().size());
        // Taking the tab down is not part of opening it, so it runs with the clock stopped.
        state.PauseTiming();
        f.close();
        state.ResumeTiming();
    }
}

void BM_StoreGroupingOfTheList(benchmark::State &state)
{
    Fixture &f = fixture();
    // Relies on the opening in the fixture's constructor having filled the cache; a missing entry
    // would give an empty list.
    const auto cached = f.store->cachedCompanyContacts(kCompany).value_or(ContactModule::ColleagueList());
    // Converted once outside the loop, so only _group is timed.
    const ContactModule::ContactList list(cached.begin(), cached.end());
    for (auto _ : state)
        benchmark::DoNotOptimize(ContactModule::_group(list));
}

}  // namespace

BENCHMARK(BM_OpenContactsTab)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_StoreGroupingOfTheList)->Unit(benchmark::kMillisecond)->Repetitions(5);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        // Opening time over grouping time: 30 ms against 20 ms gives 1.5, within 2.0.
        reporter.goal("contacts tab: opened with 5,000 stored colleagues (warm store) / the store's grouping of the list",
                      "BM_OpenContactsTab", "BM_StoreGroupingOfTheList", 2.0);

        // Scrolling the whole list: cells are made only for rows in view, so
        // the cells made stay within what one screen shows.
        Fixture &f = fixture();
        FriendContactsViewController *tab = f.open();
        TableView *table = tab->tableView();
        int made = 0;
        // Registers a counting maker under the cell's identifier. Cells made while the tab was
        // opening are not counted. The lambda refers to made, so the table must not make cells
        // after this callback ends.
        table->registerCell(ContactBaseTableViewCell::kIdentifier, [&made] {
            ++made;
            return new ContactBaseTableViewCell();
        });
        // Has the table ask for its rows again, now with the counting maker in place.
        table->reloadData();
        QCoreApplication::processEvents();
        int mostInView = 0;
        // Half a view per step, so neighbouring positions overlap and no row is jumped over: a
        // view 600 high stops at 0, 300, 600 and so on.
        for (int y = 0; y < table->contentHeight(); y += table->viewport()->height() / 2) {
            table->setContentOffsetY(y);
            // Lets pending layout work finish before the rows in view are counted.
            QCoreApplication::processEvents();
            mostInView = std::max(mostInView, int(table->visibleCells().size()));
        }
        // With at most 12 rows in view the limit is 24 cells, however long the list is; one cell
        // per row would come to 5,000.
        reporter.figureGoal("contacts tab: colleague cells made scrolling 5,000 rows (rows in view plus one screen)",
                            double(made), BenchRatioReporter::AtMost, double(2 * mostInView), " cells");
        f.close();
        std::fflush(stdout);
        // Ends the window and its widgets while bench still exists, since widgets must be gone
        // before the application object is.
        g_fixture.reset();
    });
}

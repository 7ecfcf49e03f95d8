// How the conversation tab, its search and the colleague list grow with
// what is stored: the big account (2,000 conversations, 50,000 colleagues,
// 200,000 stored messages) against a hundredth of it (20 conversations,
// 500 colleagues), each in a store of its own, measured in one run:
//   refresh: the conversation tab brought up to date after one new message
//     (stored as the chat handler stores it, then the tab's update
//     notification); goal big / small at most 1.5x;
//   search: one keystroke of the tab's local search (colleagues, friends
//     and conversations matched, the matches recounted); goal at most 3x;
//   scrolling: the contacts tab's 50,000 colleagues scrolled by one screen,
//     one frame (offset moved and the table painted) / the same frame of a
//     plain QListView of the same names; goal at most 2x.

#include "BenchMain.h"

#include "BenchBigAccount.h"
#include "BenchOfflineHub.h"

#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Home/PelmoViewLocalSearchDataSource.h"
#include "foundation/AppFolders.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>

namespace {

// As a user types a name, a number and a word of a preview.
const char *const kQueries[] = {"w", "wa", "wan", "wang", "z", "zh", "zha", "张", "王芳", "138", "报表", "会议"};

struct Account {
    std::unique_ptr<QVRDBHelper> store;
    QString partner;  // a chat partner: the new messages' sender
};

struct Fixture {
    Account big;
    Account small;
    std::unique_ptr<Window> window;
    std::unique_ptr<ContactModule> contacts;
    const Account *current = nullptr;
    qint64 sendNo = 900000001;
    std::shared_ptr<PelmoMsgReceivedModel> lastReceived;

    Fixture()
    {
        PelmoMainModule &hub = *PelmoMainModule::mainModule();
        const BigAccountSizes sizes;
        big.store = bigAccountStore(QStringLiteral("big"), sizes);
        big.partner = BigAccountGenerator(kBigSeed, sizes).chatPartners().value(7);
        small.store = bigAccountStore(QStringLiteral("small"), sizes.divided(100));
        small.partner = BigAccountGenerator(kBigSeed, sizes.divided(100)).chatPartners().value(7);
        useOfflineHub(hub, big.store.get(), kBigMe);
        useBigAccountLogin();
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
    }

    // The window's root replaced as a running client replaces it: the old
    // root goes with a deferred delete, which only a running event loop
    // carries out, so it is done here; else every earlier tab would stay,
    // observing and refreshing on each notification of the next runs.
    void setRoot(ViewController *root)
    {
        window->setRootViewController(root);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The account's store as the hub's, with a contact store of its own
    // whose search index is built, as in a running client.
    void use(const Account &account)
    {
        if (current == &account)
            return;
        current = &account;
        setRoot(nullptr);
        contacts.reset();
        PelmoMainModule::mainModule()->setDbModule(account.store.get());
        contacts = std::make_unique<ContactModule>([](const auto &) { return QVRResponsePtr(); });
        contacts->searchColleagueKeys(QStringLiteral("z"), {});
    }

    PelmoViewController *openConversations(const Account &account)
    {
        use(account);
        auto *tab = new PelmoViewController;
        setRoot(new NavigationController(tab));
        NotificationCenter::defaultCenter().post(PelmoViewController::kUpdateNotification);
        while (tab->datas().isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        return tab;
    }

    // One new chat message from the partner stored as the chat handler
    // stores it: the message, its received record, its conversation row.
    // The one before has been read by then, as the user reads a chat, so
    // each run counts the same unread messages (else the partner's unread
    // count, and the time to count it, would grow with every run).
    QString storeNewMessage(const Account &account)
    {
        if (lastReceived) {
            lastReceived->readed = 1;
            account.store->updateToDB(lastReceived, QVRDBWhere());
            lastReceived.reset();
        }
        const QString text = QStringLiteral("新消息 %1").arg(sendNo);
        const QString at = QString::number(1800000000000LL + sendNo);
        auto talk = std::make_shared<TalkData>();
        talk->setUserMid(kBigMe);
        talk->friendId = account.partner;
        talk->friend_id = account.partner;
        talk->me_id = kBigMe;
        talk->content = text;
        talk->time = at;
        talk->sendNo = QString::number(sendNo);
        talk->talkId = account.store->newIdforTable(QStringLiteral("TalkData"));
        account.store->insertNewKeyed({talk}, QStringLiteral("talkId"));
        auto received = std::make_shared<PelmoMsgReceivedModel>();
        received->setUserMid(kBigMe);
        received->send_no = QString::number(sendNo++);
        received->btype = QStringLiteral("601");
        received->msgType = PelmoMsgReceivedModel::kCategoryChat;
        received->warn_type = 1;
        received->belongId = account.partner;
        received->content = QStringLiteral("{}");
        account.store->insertToDB(received);
        lastReceived = received;
        const auto row = account.store->searchSingle<PelmoMsgGroupData>(
            QVRDBWhere(QStringLiteral("userMid=? and dataType=? and friendId=?"),
                       {kBigMe, PelmoMsgGroupData::kTypeChat, account.partner}));
        if (row) {
            row->lastMessage = text;
            row->currentTime = at;
            row->shouldCalculateAgain = true;
            account.store->updateToDB(row, QVRDBWhere(QStringLiteral("userMid=? and dataType=? and friendId=?"),
                                                      {kBigMe, PelmoMsgGroupData::kTypeChat, account.partner}));
        }
        return text;
    }
};

std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

void refreshAfterOneMessage(benchmark::State &state, const Account &account)
{
    Fixture &f = fixture();
    PelmoViewController *tab = f.openConversations(account);
    for (auto _ : state) {
        state.PauseTiming();
        const QString text = f.storeNewMessage(account);
        state.ResumeTiming();
        NotificationCenter::defaultCenter().post(PelmoViewController::kUpdateNotification);
        while (tab->datas().isEmpty() || tab->datas().first()->lastMessage != text)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }
}

void BM_RefreshWith2000Conversations(benchmark::State &state)
{
    refreshAfterOneMessage(state, fixture().big);
}

void BM_RefreshWith20Conversations(benchmark::State &state)
{
    refreshAfterOneMessage(state, fixture().small);
}

void keystrokes(benchmark::State &state, const Account &account)
{
    Fixture &f = fixture();
    f.use(account);
    PelmoViewLocalSearchDataSource search;
    size_t i = 0;
    for (auto _ : state) {
        search.searchBarTextDidChange(QString::fromUtf8(kQueries[i++ % std::size(kQueries)]));
        benchmark::DoNotOptimize(search.datas.size());
    }
}

void BM_KeystrokeBig(benchmark::State &state)
{
    keystrokes(state, fixture().big);
}

void BM_KeystrokeSmall(benchmark::State &state)
{
    keystrokes(state, fixture().small);
}

FriendContactsViewController *openColleagues()
{
    Fixture &f = fixture();
    f.use(f.big);
    auto *tab = new FriendContactsViewController();
    f.setRoot(new NavContactViewController(tab));
    while (tab->contacts().isEmpty())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
    return tab;
}

void BM_ScrollColleaguesOneScreen(benchmark::State &state)
{
    FriendContactsViewController *tab = openColleagues();
    TableView *table = tab->tableView();
    const int screen = table->viewport()->height();
    const int end = table->contentHeight() - screen;
    int y = 0;
    for (auto _ : state) {
        y = y + screen > end ? 0 : y + screen;
        table->setContentOffsetY(y);
        table->viewport()->repaint();
    }
}

void BM_ScrollPlainListOneScreen(benchmark::State &state)
{
    QStringList names;
    for (const auto &contact : openColleagues()->contacts())
        names << contact->displayName();
    QStringListModel model(names);
    QListView list;
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setUniformItemSizes(true);
    list.setModel(&model);
    list.resize(fixture().window->size());
    list.show();
    QCoreApplication::processEvents();
    QScrollBar *bar = list.verticalScrollBar();
    const int screen = list.viewport()->height();
    int y = 0;
    for (auto _ : state) {
        y = y + screen > bar->maximum() ? 0 : y + screen;
        bar->setValue(y);
        list.viewport()->repaint();
    }
}

}  // namespace

BENCHMARK(BM_RefreshWith2000Conversations)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_RefreshWith20Conversations)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_KeystrokeBig)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_KeystrokeSmall)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ScrollColleaguesOneScreen)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ScrollPlainListOneScreen)->Unit(benchmark::kMicrosecond)->Repetitions(5);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("growth: conversation tab refreshed after one new message, 2,000 conversations / 20",
                      "BM_RefreshWith2000Conversations", "BM_RefreshWith20Conversations", 1.5);
        reporter.goal("growth: local search keystroke, big account / a hundredth of it", "BM_KeystrokeBig",
                      "BM_KeystrokeSmall", 3.0);
        reporter.goal("growth: 50,000 colleagues scrolled by one screen, one frame / a plain QListView of the names",
                      "BM_ScrollColleaguesOneScreen", "BM_ScrollPlainListOneScreen", 2.0);
        std::fflush(stdout);
        g_fixture.reset();
    });
}

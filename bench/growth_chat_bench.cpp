// How the one-to-one chat grows with what is stored, on the big account
// (200,000 stored messages, two chats of 20,000):
//   opening: the chat of 20,000 messages opened to its first screen / the
//     chat of 20 messages in the same store; goal at most 1.3x;
//   paging: 50 pages back through the long chat, each page read, merged
//     and shown; goal: the slowest page's median at most 1.3x the first's;
//   scrolling: with those 50 pages shown, one frame of a scroll by one
//     screen (offset moved and the table painted) / the same frame of a
//     plain QListView of the same texts; goal at most 2x.

#include "BenchMain.h"

#include "BenchBigAccount.h"
#include "BenchOfflineHub.h"

#include "Profession/Chat/ChatModule.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListView>
#include <QScrollBar>
#include <QStringListModel>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace {

constexpr int kPages = 50;

struct Fixture {
    std::unique_ptr<QVRDBHelper> store;
    std::unique_ptr<Window> window;
    QString longPartner;
    QString shortPartner;

    Fixture()
    {
        PelmoMainModule &hub = *PelmoMainModule::mainModule();
        const BigAccountSizes sizes;
        store = bigAccountStore(QStringLiteral("big"), sizes);
        useOfflineHub(hub, store.get(), kBigMe);
        useBigAccountLogin();
        hub.setChatModule(std::make_shared<ChatModule>());
        const BigAccountGenerator account(kBigSeed, sizes);
        const QStringList partners = account.chatPartners();
        longPartner = partners.first();
        shortPartner = partners.last();
        if (account.chatLength(0) != sizes.longLength || account.chatLength(int(partners.size()) - 1) != 20)
            qFatal("growth_chat_bench: the account lacks its long or its short chat");
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
        close(open(longPartner));
        close(open(shortPartner));
    }

    // The chat with `partner` on top, its first page laid out.
    TalkViewController *open(const QString &partner)
    {
        auto *talk = new TalkViewController;
        talk->mid = partner;
        window->setRootViewController(new NavigationController(talk));
        while (talk->chatArray.isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        return talk;
    }

    // One page further back, merged and laid out.
    static void pageBack(TalkViewController *talk)
    {
        const qsizetype before = talk->chatArray.size();
        talk->loadHistoryTalk();
        while (talk->chatArray.size() == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
    }

    void close(TalkViewController *)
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

void openChat(benchmark::State &state, bool longOne)
{
    Fixture &f = fixture();
    const QString partner = longOne ? f.longPartner : f.shortPartner;
    for (auto _ : state) {
        TalkViewController *talk = f.open(partner);
        benchmark::DoNotOptimize(talk->chatArray.size());
        state.PauseTiming();
        f.close(talk);
        state.ResumeTiming();
    }
}

void BM_OpenChatOf20000(benchmark::State &state)
{
    openChat(state, true);
}

void BM_OpenChatOf20(benchmark::State &state)
{
    openChat(state, false);
}

// Per page (1 = the first one back), the times of every pass.
std::vector<std::vector<double>> g_pageNanos(kPages + 1);

void BM_Page50Back(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        TalkViewController *talk = f.open(f.longPartner);
        state.ResumeTiming();
        for (int page = 1; page <= kPages; ++page) {
            QElapsedTimer clock;
            clock.start();
            Fixture::pageBack(talk);
            g_pageNanos[page].push_back(double(clock.nsecsElapsed()));
        }
        state.PauseTiming();
        f.close(talk);
        state.ResumeTiming();
    }
}

// The slowest page's median over the first page's median.
double worstPageRatio(int *worstPage)
{
    const double first = benchMedian(g_pageNanos[1]);
    double worst = 0;
    for (int page = 1; page <= kPages; ++page) {
        const double m = benchMedian(g_pageNanos[page]);
        if (m > worst) {
            worst = m;
            *worstPage = page;
        }
    }
    return first > 0 ? worst / first : 0;
}

// The chat with 50 pages shown, scrolled up one screen per frame from the
// bottom; against a QListView of the same texts in a window of the same
// size scrolled the same way.
struct Scroller {
    TalkViewController *talk = nullptr;
    QStringList texts;
    Scroller()
    {
        Fixture &f = fixture();
        talk = f.open(f.longPartner);
        for (int page = 1; page <= kPages; ++page)
            Fixture::pageBack(talk);
        for (const auto &message : std::as_const(talk->chatArray))
            texts << message->displayText();
    }
};

void BM_ScrollChatOneScreen(benchmark::State &state)
{
    Scroller s;
    TableView *table = s.talk->tableView();
    table->scrollToRow(IndexPath{0, int(s.talk->chatArray.size()) - 1}, TableView::ScrollPosition::Bottom, false);
    QCoreApplication::processEvents();
    const int bottom = table->contentOffsetY();
    const int screen = table->viewport()->height();
    int y = bottom;
    for (auto _ : state) {
        y = y - screen < 0 ? bottom : y - screen;
        table->setContentOffsetY(y);
        table->viewport()->repaint();
    }
    fixture().close(s.talk);
}

void BM_ScrollPlainListOneScreen(benchmark::State &state)
{
    QStringList texts;
    {
        Scroller s;
        texts = s.texts;
        fixture().close(s.talk);
    }
    QStringListModel model(texts);
    QListView list;
    list.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    list.setWordWrap(true);
    list.setModel(&model);
    list.resize(fixture().window->size());
    list.show();
    list.scrollToBottom();
    QCoreApplication::processEvents();
    QScrollBar *bar = list.verticalScrollBar();
    const int bottom = bar->value();
    const int screen = list.viewport()->height();
    int y = bottom;
    for (auto _ : state) {
        y = y - screen < 0 ? bottom : y - screen;
        bar->setValue(y);
        list.viewport()->repaint();
    }
}

}  // namespace

BENCHMARK(BM_OpenChatOf20000)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_OpenChatOf20)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(BM_Page50Back)->Unit(benchmark::kMillisecond)->Iterations(3)->Repetitions(3);
BENCHMARK(BM_ScrollChatOneScreen)->Unit(benchmark::kMicrosecond)->Repetitions(5);
BENCHMARK(BM_ScrollPlainListOneScreen)->Unit(benchmark::kMicrosecond)->Repetitions(5);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("growth: chat of 20,000 stored messages opened to its first screen / a chat of 20",
                      "BM_OpenChatOf20000", "BM_OpenChatOf20", 1.3);
        int worstPage = 0;
        const double paging = worstPageRatio(&worstPage);
        if (paging > 0) {
            std::printf("paging | first page %.2f ms, 50th %.2f ms, slowest page %d\n", benchMedian(g_pageNanos[1]) / 1e6,
                        benchMedian(g_pageNanos[kPages]) / 1e6, worstPage);
            reporter.figureGoal("growth: chat of 20,000 paged 50 pages back, slowest page / the first", paging,
                                BenchRatioReporter::AtMost, 1.3, "x", "BM_Page50Back");
        }
        reporter.goal("growth: chat of 20,000 scrolled by one screen, one frame / a plain QListView of the same texts",
                      "BM_ScrollChatOneScreen", "BM_ScrollPlainListOneScreen", 2.0);
        std::fflush(stdout);
        g_fixture.reset();
    });
}

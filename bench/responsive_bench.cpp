// Whether the window still answers while the client works, on the big
// account (2,000 conversations, 50,000 colleagues, 200,000 stored
// messages). A timer on the main thread ticks once a frame (16 ms); how late
// each tick runs is what a user feels as a stall:
//   pull: a backlog of 10,000 messages over 200 conversations and
//     discussions pulled and stored page by page on the receive queue, as a
//     running client does, with the conversation tab shown;
//   chat: the first opening of a chat of 20,000 messages;
//   contacts: the first opening of the colleague list of 50,000.
// Goals, each in one run, against one plain frame of the same screen (a
// plain QListView of the rows in view repainted): the longest stall at most
// 4 frames, and the ticks later than a frame at most 1% of all ticks.

#include "BenchMain.h"

#include "BenchBigAccount.h"
#include "BenchOfflineHub.h"

#include "Profession/Chat/ChatMessageHandle.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Chat/Screens/TalkViewController.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/Discuss/DiscussMessageHandle.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Home/PelmoViewController.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/Dispatch.h"
#include "foundation/NotificationCenter.h"
#include "ui/NavigationController.h"
#include "ui/Window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListView>
#include <QStringListModel>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kFrameMs = 16;
constexpr int kBacklog = 10000;
constexpr int kPageSize = 200;   // messages in one pulled answer
constexpr int kChats = 150;      // conversations the backlog reaches
constexpr int kDiscussions = 50;  // and discussions
constexpr qint64 kFirstSendNo = 800000001;

// How late each tick of a frame timer on the main thread ran while `work`
// was going on, in milliseconds; `done` says when to stop.
struct Stalls {
    std::vector<double> late;
    double longest() const { return late.empty() ? 0 : *std::max_element(late.begin(), late.end()); }
    double overOneFrame(double frameMs) const
    {
        if (late.empty())
            return 0;
        const auto over = std::count_if(late.begin(), late.end(), [frameMs](double l) { return l > frameMs; });
        return double(over) / double(late.size());
    }
};

Stalls watch(const std::function<void()> &start, const std::function<bool()> &done)
{
    Stalls stalls;
    QElapsedTimer clock;
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(kFrameMs);
    qint64 last = 0;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        stalls.late.push_back(std::max(0.0, double(now - last) / 1e6 - kFrameMs));
        last = now;
    });
    clock.start();
    ticks.start();
    // A few quiet ticks first, so that the timer runs before the work does.
    QElapsedTimer quiet;
    quiet.start();
    while (quiet.elapsed() < 5 * kFrameMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, kFrameMs);
    last = clock.nsecsElapsed();
    stalls.late.clear();
    start();
    while (!done())
        QCoreApplication::processEvents(QEventLoop::AllEvents, kFrameMs);
    // What the work left queued for the main thread runs before the end.
    QElapsedTimer tail;
    tail.start();
    while (tail.elapsed() < 10 * kFrameMs)
        QCoreApplication::processEvents(QEventLoop::AllEvents, kFrameMs);
    ticks.stop();
    return stalls;
}

// One page of the backlog: chat messages from the partners and discussion
// messages, round robin, as the pull answers them.
QString page(int first, const QStringList &partners, const QStringList &discussions, const QString &speaker)
{
    QJsonArray list;
    for (int i = first; i < first + kPageSize; ++i) {
        const qint64 sendNo = kFirstSendNo + i;
        const QString at = QString::number(1800000000000LL + i);
        const int target = i % (kChats + kDiscussions);
        if (target < kChats) {
            const QString from = partners.value(10 + target);
            const QString text = QStringLiteral("新消息 %1：明天上午九点在三楼开会").arg(i);
            const QJsonObject content{{"friend_id", from}, {"me_id", kBigMe}, {"type", "0"}, {"content", text}};
            list.append(QJsonObject{{"send_no", QString::number(sendNo)},
                                    {"btype", "601"},
                                    {"belongId", from},
                                    {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                                    {"warn_type", 1},
                                    {"warn_content", text},
                                    {"voiceType", 1},
                                    {"gmtCreate", at},
                                    {"coId", kBigCompany}});
        } else {
            const QString dId = discussions.value(target - kChats + 2);
            const QJsonObject content{{"dId", dId},
                                      {"rpId", QString::number(6000000000LL + i)},
                                      {"mid", speaker},
                                      {"content", QStringLiteral("本周五下午三点在三楼会议室开会，请准时参加。%1").arg(i)},
                                      {"cDate", at}};
            list.append(QJsonObject{{"send_no", QString::number(sendNo)},
                                    {"btype", "906"},
                                    {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                                    {"warn_type", 1},
                                    {"warn_content", QStringLiteral("新消息 %1").arg(i)},
                                    {"voiceType", 1},
                                    {"gmtCreate", at},
                                    {"coId", kBigCompany}});
        }
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

struct Fixture {
    std::unique_ptr<QVRDBHelper> store;
    std::unique_ptr<Window> window;
    std::unique_ptr<PelmoMsgReceiveModule> engine;
    std::unique_ptr<ContactModule> contacts;
    QStringList pages;
    QString longPartner;

    Fixture()
    {
        PelmoMainModule &hub = *PelmoMainModule::mainModule();
        const BigAccountSizes sizes;
        store = bigAccountStore(QStringLiteral("big"), sizes);
        useOfflineHub(hub, store.get(), kBigMe);
        useBigAccountLogin();
        hub.setChatModule(std::make_shared<ChatModule>());
        hub.setDiscussModule(std::make_shared<DiscussModule>());
        engine = std::make_unique<PelmoMsgReceiveModule>(&hub, PelmoMsgReceiveModule::Effects{});
        engine->addHandle(std::make_shared<ChatMessageHandle>());
        engine->addHandle(std::make_shared<DiscussMessageHandle>());
        contacts = std::make_unique<ContactModule>([](const auto &) { return QVRResponsePtr(); });
        const BigAccountGenerator account(kBigSeed, sizes);
        const QStringList partners = account.chatPartners();
        const QStringList discussions = account.discussionIds();
        longPartner = partners.first();
        for (int first = 0; first < kBacklog; first += kPageSize)
            pages.append(page(first, partners, discussions, partners.value(3)));
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
    }

    // The window's root replaced as a running client replaces it (the old
    // root's deferred delete carried out at once).
    void setRoot(ViewController *root)
    {
        window->setRootViewController(root);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    PelmoViewController *openConversations()
    {
        auto *tab = new PelmoViewController;
        setRoot(new NavigationController(tab));
        NotificationCenter::defaultCenter().post(PelmoViewController::kUpdateNotification);
        while (tab->datas().isEmpty())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::processEvents();
        return tab;
    }

    // Removes what the backlog stored, so that each pull stores it anew.
    void removeBacklog() const
    {
        store->deleteWithClass(QVRRecordClass::of<TalkData>(),
                               QVRDBWhere(QStringLiteral("userMid=? and time+0>=?"), {kBigMe, 1800000000000LL}));
        store->deleteWithClass(QVRRecordClass::of<DiscussProgressData>(),
                               QVRDBWhere(QStringLiteral("userMid=? and cDate+0>=?"), {kBigMe, 1800000000000LL}));
        store->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(),
                               QVRDBWhere(QStringLiteral("userMid=? and send_no+0>=?"), {kBigMe, kFirstSendNo}));
    }
};

std::unique_ptr<Fixture> g_fixture;

Fixture &fixture()
{
    if (!g_fixture)
        g_fixture = std::make_unique<Fixture>();
    return *g_fixture;
}

struct Result {
    Stalls stalls;
    double frameMs = 0;
    Stalls idle;  // the same watch with nothing to do, just before
};
Result g_pull, g_chat, g_contacts;

// One frame of a plain QListView of the texts, repainted in the window's
// place: the reference a stall is measured in.
double plainFrameMs(const QStringList &texts)
{
    QListView view;
    QStringListModel model(texts);
    view.setModel(&model);
    view.resize(375, 667);
    view.show();
    QCoreApplication::processEvents();
    std::vector<double> frames;
    QElapsedTimer clock;
    for (int i = 0; i < 50; ++i) {
        clock.start();
        view.viewport()->repaint();
        frames.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    return benchMedian(frames);
}

void BM_PullWithConversationsShown(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.removeBacklog();
        PelmoViewController *tab = f.openConversations();
        QStringList texts;
        for (const auto &row : tab->datas().mid(0, 12))
            texts.append(row->title + QLatin1Char('\n') + row->lastMessage);
        g_pull.frameMs = plainFrameMs(texts);
        // What the machine alone does to the ticks, as long as a pull lasts.
        QElapsedTimer idle;
        g_pull.idle = watch([&] { idle.start(); }, [&] { return idle.elapsed() > 5000; });
        state.ResumeTiming();
        auto handled = std::make_shared<std::atomic<int>>(0);
        g_pull.stalls = watch(
            [&] {
                // Each page is handled on the receive queue as its answer
                // arrives, the next asked for when one is handled.
                for (const QString &list : std::as_const(f.pages)) {
                    PelmoMsgReceiveModule::handleQueue()->async([&f, list, handled] {
                        if (const auto batch = PelmoMsgReceiveModule::messagesFromList(list))
                            f.engine->handleMessages(*batch);
                        handled->fetch_add(1);
                    });
                }
            },
            [&] { return handled->load() == int(f.pages.size()); });
        state.PauseTiming();
        const qsizetype chats = f.store->search<TalkData>(
            QVRDBWhere(QStringLiteral("userMid=? and time+0>=?"), {kBigMe, 1800000000000LL})).size();
        if (chats != qsizetype(kBacklog) * kChats / (kChats + kDiscussions))
            state.SkipWithError("not every chat message of the backlog stored");
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PullWithConversationsShown)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FirstOpeningOfTheLongChat(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.setRoot(nullptr);
        state.ResumeTiming();
        TalkViewController *talk = nullptr;
        g_chat.stalls = watch(
            [&] {
                talk = new TalkViewController;
                talk->mid = f.longPartner;
                f.setRoot(new NavigationController(talk));
            },
            [&] { return talk && !talk->chatArray.isEmpty(); });
        state.PauseTiming();
        QStringList texts;
        for (const auto &message : talk->chatArray.mid(0, 12))
            texts.append(message->displayText());
        g_chat.frameMs = plainFrameMs(texts);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpeningOfTheLongChat)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FirstOpeningOfTheColleagues(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.setRoot(nullptr);
        // Every repetition is a first opening: the store keeps no list yet.
        f.contacts->updataCurrentCache();
        state.ResumeTiming();
        FriendContactsViewController *tab = nullptr;
        g_contacts.stalls = watch(
            [&] {
                tab = new FriendContactsViewController();
                f.setRoot(new NavContactViewController(tab));
            },
            [&] { return tab && !tab->contacts().isEmpty(); });
        state.PauseTiming();
        QStringList texts;
        for (const auto &contact : tab->contacts().mid(0, 12))
            texts.append(contact->displayName());
        g_contacts.frameMs = plainFrameMs(texts);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstOpeningOfTheColleagues)->Unit(benchmark::kMillisecond)->Iterations(1);

void report(BenchRatioReporter &reporter, const char *longest, const char *share, const Result &r, const char *source)
{
    if (r.stalls.late.empty() || r.frameMs <= 0)
        return;
    std::printf("figure | %s | %.2f ms, one plain frame %.2f ms, %zu ticks\n", longest, r.stalls.longest(), r.frameMs,
                r.stalls.late.size());
    if (!r.idle.late.empty())
        std::printf("figure | the same ticks with nothing to do (the machine's own stalls) | longest %.2fx, %.2f%% later "
                    "than a frame\n",
                    r.idle.longest() / r.frameMs, 100.0 * r.idle.overOneFrame(r.frameMs));
    // The reporter takes a zero for a figure that is missing; here it is
    // measured (no tick late), so it goes into the table as it is.
    const auto goal = [&](const char *label, double value, double limit, const char *unit) {
        if (value > 0)
            reporter.figureGoal(label, value, BenchRatioReporter::AtMost, limit, unit, source);
        else
            std::printf("goal | %s | 0.00%s | <= %.2f%s | met\n", label, unit, limit, unit);
    };
    goal(longest, r.stalls.longest() / r.frameMs, 4.0, "x");
    goal(share, 100.0 * r.stalls.overOneFrame(r.frameMs), 1.0, "%");
}

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        report(reporter, "responsive: 10,000-message pull, conversations shown, longest stall / one plain frame",
               "responsive: 10,000-message pull, conversations shown, ticks later than a frame", g_pull,
               "BM_PullWithConversationsShown");
        report(reporter, "responsive: chat of 20,000 first opened, longest stall / one plain frame",
               "responsive: chat of 20,000 first opened, ticks later than a frame", g_chat,
               "BM_FirstOpeningOfTheLongChat");
        report(reporter, "responsive: 50,000 colleagues first opened, longest stall / one plain frame",
               "responsive: 50,000 colleagues first opened, ticks later than a frame", g_contacts,
               "BM_FirstOpeningOfTheColleagues");
        std::fflush(stdout);
        g_fixture.reset();
    });
}

// How the receive path grows with what is stored: one pulled answer of 500
// new chat messages from 50 colleagues (JSON to records, de-duplication,
// the chat handler storing messages and conversation rows, one
// transaction, the acknowledgement built) into the big account's store of
// 200,000 stored messages against the same answer into a store with none.
// Goal: throughput with 200,000 stored / with none at least 0.8x. What an
// answer added is removed again, untimed, before the next.

#include "BenchMain.h"

#include "BenchBigAccount.h"
#include "BenchOfflineHub.h"

#include "Profession/Chat/ChatMessageHandle.h"
#include "Profession/Chat/ChatModule.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

constexpr int kMessages = 500;
constexpr int kSenders = 50;
constexpr qint64 kFirstSendNo = 700000001;

QString answerList(const QStringList &partners)
{
    QJsonArray list;
    for (int i = 0; i < kMessages; ++i) {
        const QString from = partners.value(i % kSenders);
        const QString text = QStringLiteral("新消息 %1：明天上午九点在三楼开会").arg(i);
        const QJsonObject content{{"friend_id", from}, {"me_id", kBigMe}, {"type", "0"}, {"content", text}};
        list.append(QJsonObject{{"send_no", QString::number(kFirstSendNo + i)},
                                {"btype", "601"},
                                {"belongId", from},
                                {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                                {"warn_type", 1},
                                {"warn_content", text},
                                {"voiceType", 1},
                                {"gmtCreate", QString::number(1800000000000LL + i)},
                                {"coId", kBigCompany}});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

struct Fixture {
    std::unique_ptr<QVRDBHelper> big;
    std::unique_ptr<QVRDBHelper> none;
    std::unique_ptr<PelmoMsgReceiveModule> engine;
    QString list;

    Fixture()
    {
        PelmoMainModule &hub = *PelmoMainModule::mainModule();
        const BigAccountSizes sizes;
        big = bigAccountStore(QStringLiteral("big"), sizes);
        none = emptyClientStore(QStringLiteral("none"));
        useOfflineHub(hub, big.get(), kBigMe);
        useBigAccountLogin();
        hub.setChatModule(std::make_shared<ChatModule>());
        engine = std::make_unique<PelmoMsgReceiveModule>(&hub, PelmoMsgReceiveModule::Effects{});
        engine->addHandle(std::make_shared<ChatMessageHandle>());
        // Senders past the long chats: conversations of the usual length.
        list = answerList(BigAccountGenerator(kBigSeed, sizes).chatPartners().mid(10, kSenders));
    }

    // Removes what the answer stored.
    static void removeAnswer(QVRDBHelper *store)
    {
        store->deleteWithClass(QVRRecordClass::of<TalkData>(),
                               QVRDBWhere(QStringLiteral("userMid=? and time+0>=?"), {kBigMe, 1800000000000LL}));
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

void receive(benchmark::State &state, bool stored)
{
    Fixture &f = fixture();
    QVRDBHelper *store = stored ? f.big.get() : f.none.get();
    PelmoMainModule::mainModule()->setDbModule(store);
    Fixture::removeAnswer(store);
    for (auto _ : state) {
        const auto batch = PelmoMsgReceiveModule::messagesFromList(f.list);
        const QString ack = f.engine->handleMessages(*batch);
        // The acknowledgement and the notifications run on the main queue.
        QCoreApplication::processEvents();
        state.PauseTiming();
        if (ack.count(QLatin1Char(',')) != kMessages - 1)
            state.SkipWithError("not every message acknowledged");
        Fixture::removeAnswer(store);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}

void BM_Receive500With200000Stored(benchmark::State &state)
{
    receive(state, true);
}

void BM_Receive500WithNoneStored(benchmark::State &state)
{
    receive(state, false);
}

}  // namespace

// Each answer commits message by message: one pass per repetition.
BENCHMARK(BM_Receive500With200000Stored)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);
BENCHMARK(BM_Receive500WithNoneStored)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(5);

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core | BenchMain::DataRoot | BenchMain::FreshDefaults);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.speedGoal("growth: 500 new chat messages pulled and handled, throughput with 200,000 stored / none",
                           "BM_Receive500With200000Stored", "BM_Receive500WithNoneStored", 0.8);
        // The commits' waits for the disk are most of the real time; the work is in the CPU time.
        reporter.noteCpu("growth: 500 new chat messages, CPU time with none stored / with 200,000",
                         "BM_Receive500WithNoneStored", "BM_Receive500With200000Stored");
        std::fflush(stdout);
        g_fixture.reset();
    });
}

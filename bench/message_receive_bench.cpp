// One pull answer of 200 messages through the receive engine (JSON text to
// records, de-duplication, a handler taking everything, one transaction,
// the acknowledgement request built) against raw SQLite prepared inserts of
// the same rows in one transaction. Goal: engine throughput >= 0.5x raw.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoBaseMessageHandle.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "foundation/AppFolders.h"

#include "BenchOfflineHub.h"
#include "BenchMain.h"
#include "BenchRawInsert.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <vector>

namespace {

// The count also serves as the modulus for the send numbers and as the basis of the
// acknowledgement check, so it must share no factor with 7919 or send numbers would repeat.
constexpr int kMessages = 200;

// Accepts any message without looking at it. The fixture runs the same class over the raw side's
// messages, so the fields set here end up in both tables.
class TakeAll : public PelmoBaseMessageHandle {
public:
    TakeAll() : PelmoBaseMessageHandle(1) {}
    bool handle(const Message &m) override
    {
        m->updateType = 1;
        m->msgType = 12;
        m->couldInterMsgCenter = true;
        return true;
    }
};

// The content of a message is itself JSON stored as a string, so reading it in full takes a second
// parse.
QString answerList()
{
    QJsonArray list;
    for (int i = 0; i < kMessages; ++i) {
        QJsonObject content{{"noticeId", QString::number(5000 + i)},
                            {"title", QStringLiteral("公告 %1").arg(i)},
                            {"content", QStringLiteral("本周五下午三点在三楼会议室开会，请准时参加。%1").arg(i)}};
        // The send numbers are distinct but out of order: i = 0, 1, 2 give 100000, 100119 and
        // 100038, since 7919 % 200 is 119 and 15838 % 200 is 38.
        list.append(QJsonObject{{"send_no", QString::number(100000 + (i * 7919) % kMessages)},
                                {"btype", QString::number(300 + i % 5)},
                                {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                                {"warn_type", 1},
                                {"warn_content", QStringLiteral("新公告：公告 %1").arg(i)},
                                {"voiceType", 1},
                                {"gmtCreate", QString::number(1700000000000LL + i)},
                                {"coId", "20001"}});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Members are destroyed in reverse order, so the engine goes before the hub it points to, and the
// temporary directory is removed last, after the helper has gone. Keep that order when adding
// members.
struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    PelmoMainModule hub;
    std::unique_ptr<PelmoMsgReceiveModule> engine;
    QString list = answerList();
    QString rawPath;
    QStringList columns;
    std::vector<QStringList> rawRows;

    Fixture()
    {
        // Moved to the temporary directory before any database helper is built, because a helper
        // made earlier would be built under the previous root.
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        helper->createTableWithModelClass<PelmoMsgReceivedModel>();
        PelmoMainModuleProtocol::setMainModule(&hub);
        useOfflineHub(hub, helper.get(), QStringLiteral("10001"));
        engine = std::make_unique<PelmoMsgReceiveModule>(&hub, PelmoMsgReceiveModule::Effects{});
        engine->addHandle(std::make_shared<TakeAll>());

        // The raw side: a file of its own with the same table, the rows the
        // engine would write, as text.
        QVRDBMapper rawSchema(QStringLiteral("raw"));
        rawSchema.createTableWithModelClass<PelmoMsgReceivedModel>();
        rawPath = rawSchema.databasePath();
        // A separate parse of the same text, so the raw rows come from records that the engine has
        // never handled.
        const auto messages = *PelmoMsgReceiveModule::messagesFromList(list);
        TakeAll take;
        // The column order is read back from the table. The values of a raw row are appended in
        // that order, so columns and row contents match by position.
        columns = rawTableColumns(rawPath, QStringLiteral("PelmoMsgReceivedModel"));
        for (const auto &m : messages) {
            // Run by hand because these messages bypass the engine. Without it the raw rows would
            // lack the updateType, msgType and couldInterMsgCenter values set by the handler.
            take.handle(m);
            QStringList row;
            for (const QString &column : std::as_const(columns))
                row.append(m->valueForKey(column).toString());
            rawRows.push_back(row);
        }
    }
};

Fixture &fixture()
{
    // Built on first use and shared by both benchmarks. They call this before their timed loops,
    // so the setup is not measured.
    static Fixture f;
    return f;
}

void BM_EngineAnswer200(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // The rows of the previous pass are deleted off the clock. If they stayed, the same 200
        // messages would meet their own stored copies and de-duplication would be measured instead
        // of inserts.
        state.PauseTiming();
        f.helper->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), QVRDBWhere());
        state.ResumeTiming();
        const auto batch = PelmoMsgReceiveModule::messagesFromList(f.list);
        const QString ack = f.engine->handleMessages(*batch);
        // The acknowledgement is built on the main queue.
        QCoreApplication::processEvents();
        // 200 acknowledged entries joined by commas contain 199 commas, so another count means
        // that messages were lost or added.
        if (ack.count(QLatin1Char(',')) != kMessages - 1)
            state.SkipWithError("not every message acknowledged");
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_EngineAnswer200)->Unit(benchmark::kMillisecond);

void BM_RawInsert200(benchmark::State &state)
{
    Fixture &f = fixture();
    rawInsertRows(state, f.rawPath, QStringLiteral("PelmoMsgReceivedModel"), f.columns, f.rawRows);
}
BENCHMARK(BM_RawInsert200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        // The two names repeat the benchmark function names as text, so renaming a function means
        // changing it here too. Both sides carry 200 messages, so a throughput ratio of 0.5 lets
        // the engine take twice the time: 8 ms against 4 ms just passes.
        reporter.speedGoal("message receive: 200-message answer, engine throughput / raw SQLite inserts",
                           "BM_EngineAnswer200", "BM_RawInsert200", 0.5);
    });
}

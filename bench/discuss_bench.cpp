// One pull of 500 discussion messages across 20 discussions through the
// receive engine and the discussion handler (JSON text to records,
// de-duplication, one transaction for the messages, conversation entries,
// the received rows and the acknowledgement) against raw SQLite prepared
// inserts of the same message rows in one transaction.
// Goal: handler throughput >= 0.6x raw.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Discuss/DiscussMessageHandle.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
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

constexpr int kMessages = 500;
constexpr int kDiscussions = 20;

// Cycles through twenty ids: 0 gives 30000, 19 gives 30019 and 20 gives 30000 again, so 500
// messages make 25 per discussion. The fixture registers its discussions through the same
// function, which keeps the ids matching.
QString dIdOf(int i)
{
    return QString::number(30000 + i % kDiscussions);
}

// Builds the answer as text, so that parsing it is part of what the pull benchmark times.
QString answerList()
{
    QJsonArray list;
    for (int i = 0; i < kMessages; ++i) {
        // The rpId differs for each message, so none counts as a repeat within one pull. Senders
        // cycle through 10002 to 10004 and are never 10001, the id the fixture gives the offline
        // hub.
        QJsonObject content{{"dId", dIdOf(i)},
                            {"rpId", QString::number(5000000000LL + i)},
                            {"mid", QString::number(10002 + i % 3)},
                            {"cDate", QString::number(1700000000000LL + i)}};
        // Messages 4, 9, 14 and so on carry a picture in place of text: 100 pictures and 400 texts
        // in one pull.
        if (i % 5 == 4)
            content.insert("files", QJsonArray{QJsonObject{{"id", QStringLiteral("zo/p/%1.jpg").arg(i)},
                                                           {"url", QStringLiteral("zo/p/%1.jpg").arg(i)},
                                                           {"type", "1"},
                                                           {"picRadio", 1.5}}});
        else
            content.insert("content", QStringLiteral("本周五下午三点在三楼会议室开会，请准时参加。%1").arg(i));
        // The inner content is serialized to a string first and then placed in the outer object,
        // so a message holds JSON inside JSON and has to be parsed twice.
        list.append(QJsonObject{{"send_no", QString::number(200000 + i)},
                                {"btype", "906"},
                                {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                                {"warn_type", 1},
                                {"warn_content", QStringLiteral("新消息 %1").arg(i)},
                                {"voiceType", 1},
                                {"gmtCreate", QString::number(1700000000000LL + i)},
                                {"coId", "20001"}});
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// Sets up both sides of the comparison. The raw rows are taken from what the handler itself
// stored, so both benchmarks write the same data.
struct Fixture {
    // Declared before the helper so that the temporary folder is removed after the database object
    // is gone.
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    // The module and handler reach the process's hub.
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    std::unique_ptr<PelmoMsgReceiveModule> engine;
    QString list = answerList();
    QString rawPath;
    QStringList columns;
    std::vector<QStringList> rawRows;

    Fixture()
    {
        // The data root is switched before any database object is created, so that the files are
        // made in the temporary folder.
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        helper->createTableWithModelClass<PelmoMsgReceivedModel>();
        helper->createTableWithModelClass<DiscussProgressData>();
        helper->createTableWithModelClass<DiscussData>();
        helper->createTableWithModelClass<DiscussRemindData>();
        helper->createTableWithModelClass<PelmoMsgGroupData>();
        // The hub gets its database and user before the discussion module is created and put to
        // use.
        useOfflineHub(hub, helper.get(), QStringLiteral("10001"));
        auto module = std::make_shared<DiscussModule>();
        hub.setDiscussModule(module);
        // Every discussion is known and listed.
        for (int i = 0; i < kDiscussions; ++i) {
            auto d = std::make_shared<DiscussData>();
            d->dId = dIdOf(i);
            d->title = QStringLiteral("会议 %1").arg(i);
            d->setCoId(QStringLiteral("20001"));
            d->cDate = QStringLiteral("1700000000000");
            module->discussHavePublish(d);
        }
        engine = std::make_unique<PelmoMsgReceiveModule>(&hub, PelmoMsgReceiveModule::Effects{});
        engine->addHandle(std::make_shared<DiscussMessageHandle>());

        // The raw side: a file of its own with the same table and the rows
        // the handler writes, as text.
        QVRDBMapper rawSchema(QStringLiteral("raw"));
        // This mapper is needed just to create the table; it goes out of scope with the
        // constructor, while the path and the column names are kept for the raw benchmark.
        rawSchema.createTableWithModelClass<DiscussProgressData>();
        rawPath = rawSchema.databasePath();
        columns = rawTableColumns(rawPath, QStringLiteral("DiscussProgressData"));
        // One untimed pull through the handler fills the table that is read back below. Events are
        // processed first, so work the handler has queued is done before the search.
        engine->handleMessages(*PelmoMsgReceiveModule::messagesFromList(list));
        QCoreApplication::processEvents();
        for (const auto &row : helper->search<DiscussProgressData>()) {
            QStringList values;
            // The values follow the order of the columns list, which the raw insert receives
            // together with them; the two must stay aligned.
            for (const QString &column : std::as_const(columns))
                values.append(row->valueForKey(column).toString());
            rawRows.push_back(values);
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_DiscussPull500(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        // The same 500 messages are pulled in each iteration, and the fixture has already pulled
        // them once. Without clearing both tables they would be dropped as duplicates, and the
        // loop would time next to no writing. The clearing itself is not timed.
        f.helper->deleteWithClass(QVRRecordClass::of<PelmoMsgReceivedModel>(), QVRDBWhere());
        f.helper->deleteWithClass(QVRRecordClass::of<DiscussProgressData>(), QVRDBWhere());
        state.ResumeTiming();
        // Parsing the list counts towards the handler's time; the raw side has no such step.
        const auto batch = PelmoMsgReceiveModule::messagesFromList(f.list);
        const QString ack = f.engine->handleMessages(*batch);
        // Kept inside the timed part so that work posted to the event loop is paid for in the same
        // iteration.
        QCoreApplication::processEvents();
        // The acknowledgement is joined by commas, so 500 entries hold 499 of them.
        if (ack.count(QLatin1Char(',')) != kMessages - 1)
            state.SkipWithError("not every message acknowledged");
    }
    // Checked once after the loop. As the table is emptied before each pull, the count is 500
    // however many iterations ran.
    if (f.helper->rowCount<DiscussProgressData>() != kMessages)
        state.SkipWithError("not every message stored");
    // Gives items per second, the figure in which throughput is compared.
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_DiscussPull500)->Unit(benchmark::kMillisecond);

void BM_RawInsert500(benchmark::State &state)
{
    Fixture &f = fixture();
    // With fewer rows the raw side would do less work than the handler and the ratio would mean
    // nothing, so the run stops before any timing.
    if (f.rawRows.size() != size_t(kMessages)) {
        state.SkipWithError("the handler did not store every message");
        return;
    }
    rawInsertRows(state, f.rawPath, QStringLiteral("DiscussProgressData"), f.columns, f.rawRows);
}
BENCHMARK(BM_RawInsert500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        // Here a higher ratio is better: 0.6 is the least share of raw throughput that meets the
        // goal.
        reporter.speedGoal("discussions: 500-message pull over 20 discussions, handler throughput / raw SQLite inserts",
                           "BM_DiscussPull500", "BM_RawInsert500", 0.6);
    });
}

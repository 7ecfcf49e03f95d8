// A refresh of the discussion list with 500 discussions: the stored rows of
// the status replaced (delete and insert in one transaction), the outbox
// read and the merge into the rows shown, against raw SQLite prepared
// inserts of the same rows in one transaction. Reading the answer's list
// into records is measured on its own.
// Goal: refresh throughput >= 0.5x raw.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Profession/Discuss/List/DiscussListRequests.h"
#include "Profession/Discuss/List/DiscussListStore.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "foundation/AppFolders.h"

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

constexpr int kDiscussions = 500;
const QString kMe = QStringLiteral("10001");
const QString kCompany = QStringLiteral("20001");

// Produces the server's answer as text, which the fixture parses once into the model that the
// requests code reads.
QString answerText()
{
    QJsonArray list;
    for (int i = 0; i < kDiscussions; ++i) {
        QJsonArray mans;
        QJsonArray ids;
        for (int m = 0; m < 5; ++m) {
            // Five neighbouring ids out of a ring of forty: discussion 0 has 10001 to 10005, while
            // discussion 39 has 10040 and then 10001 to 10004. The five never repeat within one
            // discussion.
            const QString mid = QString::number(10001 + (i + m) % 40);
            mans.append(QJsonObject{{"mid", mid}, {"mName", QStringLiteral("成员%1").arg(mid)}});
            ids.append(mid);
        }
        // The status 2, the company and the user id must agree with the arguments passed to the
        // store calls below, which replace and read rows by those values. The dIds run from 300000
        // to 300499 without repeats.
        list.append(QJsonObject{{"dId", QString::number(300000 + i)},
                                {"title", QStringLiteral("项目例会 %1").arg(i)},
                                {"prinId", kMe},
                                {"cId", kMe},
                                {"coId", kCompany},
                                {"coName", QStringLiteral("示例科技有限公司")},
                                {"cDate", QString::number(1700000000000LL + i * 60000LL)},
                                {"lastProgress", QStringLiteral("本周五下午三点在三楼会议室开会 %1").arg(i)},
                                {"addMan", 1},
                                {"remind", "1"},
                                {"status", 2},
                                {"tMans", mans},
                                {"manIds", ids}});
    }
    return QString::fromUtf8(QJsonDocument(QJsonObject{{"ret", 0}, {"list", list}}).toJson(QJsonDocument::Compact));
}

// Holds the parsed answer, the rows taken as already shown and a text copy of the stored rows for
// the raw side. It is built once and shared by the three benchmarks.
struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    std::shared_ptr<PelmoResponseModel> answer = std::make_shared<PelmoResponseModel>();
    DiscussListStore::Records shown;
    QString rawPath;
    QStringList columns;
    std::vector<QStringList> rawRows;

    Fixture()
    {
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        helper->createTableWithModelClass<DiscussData>();
        helper->createTableWithModelClass<PelmoMsgSenderModel>();
        // The store functions are called without a database argument, so the hub must know the
        // helper before the first of them runs.
        hub.setDbModule(helper.get());
        auto user = std::make_shared<LoginUserData>();
        user->mid = kMe;
        user->key = QStringLiteral("bench-key");
        hub.setLoginUser(user);
        answer->initWithDictionary(QJsonDocument::fromJson(answerText().toUtf8()).object().toVariantMap());
        // The rows shown before the refresh: an older version of the same list.
        shown = DiscussListRequests::discussions(answer);

        // A separate database with the same table, so that the raw inserts do not touch the rows
        // the refresh works on.
        QVRDBMapper rawSchema(QStringLiteral("raw"));
        rawSchema.createTableWithModelClass<DiscussData>();
        rawPath = rawSchema.databasePath();
        columns = rawTableColumns(rawPath, QStringLiteral("DiscussData"));
        // One untimed refresh fills the table, and the rows read back become the raw side's input.
        // Both sides therefore write the same values, defaults included.
        DiscussListStore::replaceStatus(kMe, kCompany, 2, DiscussListRequests::discussions(answer));
        for (const auto &row : helper->search<DiscussData>()) {
            QStringList values;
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

void BM_DiscussListRefresh500(benchmark::State &state)
{
    Fixture &f = fixture();
    // Decoded ahead of the loop, so the refresh figure leaves out the reading of the answer.
    const auto records = DiscussListRequests::discussions(f.answer);
    for (auto _ : state) {
        // Deletes the rows of this status and inserts the new ones, so running it repeatedly with
        // the same records leaves 500 rows and not a growing table.
        if (!DiscussListStore::replaceStatus(kMe, kCompany, 2, records))
            state.SkipWithError("the refresh was not stored");
        // The fixture creates the sender table but adds no entries, so this times the lookup
        // itself and the merge has no pending sends to apply.
        const auto outbox = DiscussListStore::outboxEntries(kMe, kCompany, 2);
        const auto rows = DiscussListStore::merge(f.shown, records, true, outbox);
        benchmark::DoNotOptimize(rows.size());
    }
    // Catches both lost rows and rows that pile up from one iteration to the next.
    if (f.helper->rowCount<DiscussData>() != kDiscussions)
        state.SkipWithError("not every discussion stored");
    state.SetItemsProcessed(state.iterations() * kDiscussions);
}
BENCHMARK(BM_DiscussListRefresh500)->Unit(benchmark::kMillisecond);

// Turns the parsed answer into records, without the JSON parsing, which the fixture has done
// beforehand. It stands outside the goal.
void BM_DiscussListDecode500(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state)
        benchmark::DoNotOptimize(DiscussListRequests::discussions(f.answer).size());
    state.SetItemsProcessed(state.iterations() * kDiscussions);
}
BENCHMARK(BM_DiscussListDecode500)->Unit(benchmark::kMillisecond);

void BM_RawInsertDiscussions500(benchmark::State &state)
{
    Fixture &f = fixture();
    // Comparing against a smaller set of rows would make the raw side look faster than it is, so
    // the run ends here with an error.
    if (f.rawRows.size() != size_t(kDiscussions)) {
        state.SkipWithError("the refresh did not store every discussion");
        return;
    }
    rawInsertRows(state, f.rawPath, QStringLiteral("DiscussData"), f.columns, f.rawRows);
}
BENCHMARK(BM_RawInsertDiscussions500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        // The refresh also deletes, reads the outbox and merges, while the raw side just inserts;
        // half the raw throughput is the least that passes.
        reporter.speedGoal("discussion list: refresh of 500 discussions (delete, insert, merge) / raw SQLite inserts",
                           "BM_DiscussListRefresh500", "BM_RawInsertDiscussions500", 0.5);
    });
}

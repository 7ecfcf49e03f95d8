// Cost-consulting projects on their hot path: one pull of 1,000 cost-project
// messages (progress entries and changes over 20 stored projects, so that
// no project is fetched) through the receive engine and the cost-project
// handler: JSON to records, dispatch, the entry, pushed copy, "咨询项目" row,
// conversation entry and received rows stored in one transaction, the
// acknowledgement built. Against a plain program that parses the same
// answer, makes the same keyed reads with raw SQLite and writes the same
// rows in one transaction.
// Goal: handler throughput >= 0.2x the plain program.

#include "Core/Hub/PelmoMainModule.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/CostProject/CostProjectMessageHandle.h"
#include "Profession/CostProject/CostProjectModule.h"
#include "Profession/CostProject/Model/CostConsultProjectData.h"
#include "Profession/CostProject/Model/CostProjectMsgGroupData.h"
#include "Profession/Project/Model/ProjectProgressData.h"
#include "foundation/AppFolders.h"

#include "BenchOfflineHub.h"
#include "BenchMain.h"
#include "BenchRawInsert.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

constexpr int kProjects = 20;
constexpr int kRounds = 50;  // 40 of progress, 10 of changes
constexpr int kMessages = kProjects * kRounds;
const QString kMe = QStringLiteral("10001");

QString pjIdOf(int project)
{
    return QString::number(9000000001LL + project);
}

QJsonObject projectJson(int p)
{
    return QJsonObject{{"pjId", pjIdOf(p)},   {"title", QStringLiteral("咨询项目 %1").arg(p)},
                       {"cId", "10002"},      {"prinId", kMe},
                       {"status", 1},         {"vb", 1},
                       {"coId", "20001"},     {"serv", "9"},
                       {"prof", "2"},         {"ttCost", "15800"},
                       {"endp", QStringLiteral("滨江建设投资有限公司")},
                       {"cDate", QString::number(1700000000000LL + p)}};
}

// Rounds over every project: four of progress entries, then one of changes.
QString answerList()
{
    QJsonArray list;
    int sendNo = 400000;
    const auto add = [&](int btype, const QJsonObject &content, int category, const QString &warn) {
        list.append(QJsonObject{{"send_no", QString::number(sendNo++)},
                                {"btype", QString::number(btype)},
                                {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                                {"warn_type", 1},
                                {"warn_content", warn},
                                {"voiceType", 1},
                                {"msgType", category},
                                {"mid", "10002"},
                                {"gmtCreate", QString::number(1700000000000LL + sendNo)},
                                {"coId", "20001"}});
    };
    for (int r = 0; r < kRounds; ++r) {
        for (int p = 0; p < kProjects; ++p) {
            if (r % 5 == 4) {
                QJsonObject changed = projectJson(p);
                changed.insert("title", QStringLiteral("项目 %1（第 %2 轮）").arg(p).arg(r));
                add(1009, changed, 9, QStringLiteral("李娜编辑了咨询项目"));
            } else {
                add(1015,
                    QJsonObject{{"pjId", pjIdOf(p)}, {"rpId", QString::number(9100000001LL + r * kProjects + p)},
                                {"mid", "10002"}, {"prId", "0"},
                                {"content", QStringLiteral("进展 %1：已完成一部分，明天继续").arg(r)},
                                {"cDate", QString::number(1700000001000LL + r * kProjects + p)}},
                    10, QStringLiteral("李娜：进展"));
            }
        }
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

const QStringList kTables{QStringLiteral("CostConsultProjectData"), QStringLiteral("CostProjectMsgGroupData"),
                          QStringLiteral("ProjectProgressData"), QStringLiteral("PelmoMsgGroupData"),
                          QStringLiteral("PelmoMsgReceivedModel")};

struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    std::unique_ptr<PelmoMsgReceiveModule> engine;
    QString list = answerList();
    QString rawPath;
    // The rows the handler wrote, as text by table and key.
    QHash<QString, QStringList> columns;
    QHash<QString, QHash<QString, QStringList>> rows;

    Fixture()
    {
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        QVRDBMapper rawSchema(QStringLiteral("raw"));
        for (const QString &table : kTables) {
            helper->createTableWithModelClass(*QVRRecordClass::forName(table));
            rawSchema.createTableWithModelClass(*QVRRecordClass::forName(table));
        }
        useOfflineHub(hub, helper.get(), kMe);
        hub.setCostprojectModule(std::make_shared<CostProjectModule>());
        engine = std::make_unique<PelmoMsgReceiveModule>(&hub, PelmoMsgReceiveModule::Effects{});
        engine->addHandle(std::make_shared<CostProjectMessageHandle>());
        rawPath = rawSchema.databasePath();
        clear();
        engine->handleMessages(*PelmoMsgReceiveModule::messagesFromList(list));
        QCoreApplication::processEvents();
        for (const QString &table : kTables) {
            columns.insert(table, rawTableColumns(rawPath, table));
            const auto *cls = QVRRecordClass::forName(table);
            for (const auto &record : helper->search(*cls)) {
                QStringList values;
                for (const QString &column : columns.value(table))
                    values.append(record->valueForProperty(column).toString());
                rows[table].insert(record->valueForProperty(QStringLiteral("primaryKey")).toString(), values);
            }
        }
    }

    // Empty tables but the 20 projects' pushed copies.
    void clear() const
    {
        for (const QString &table : kTables)
            helper->deleteWithClass(*QVRRecordClass::forName(table), QVRDBWhere());
        for (int p = 0; p < kProjects; ++p) {
            auto project = RecordJson::decode<CostConsultProjectData>(QString::fromUtf8(QJsonDocument(projectJson(p)).toJson()));
            project->temp = true;
            project->setUserMid(kMe);
            helper->insertToDB(project);
        }
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_CostProjectPull1000(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        state.PauseTiming();
        f.clear();
        state.ResumeTiming();
        const auto batch = PelmoMsgReceiveModule::messagesFromList(f.list);
        const QString ack = f.engine->handleMessages(*batch);
        QCoreApplication::processEvents();
        if (ack.count(QLatin1Char(',')) != kMessages - 1)
            state.SkipWithError("not every message acknowledged");
    }
    if (f.helper->rowCount<CostProjectMsgGroupData>() != kProjects
        || f.helper->rowCount<ProjectProgressData>() != kProjects * kRounds * 4 / 5)
        state.SkipWithError("not every project row stored");
    if (auto *module = f.hub.costprojectModule().get(); module && module->isFetchingCost(pjIdOf(0)))
        state.SkipWithError("a stored project was fetched");
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_CostProjectPull1000)->Unit(benchmark::kMillisecond);

// The plain program: the same answer parsed, per message the keyed reads of
// the project's row, its pushed copy and the conversation entry, then the rows the
// handler writes for it.
void BM_PlainCostProjectPull1000(benchmark::State &state)
{
    Fixture &f = fixture();
    if (f.rows.value(QStringLiteral("CostProjectMsgGroupData")).size() != kProjects) {
        state.SkipWithError("the handler did not store every project");
        return;
    }
    RawStoredRows raw(f.rawPath, kTables, f.columns, f.rows);
    sqlite3_stmt *rowRead = raw.prepare("select rowid from CostProjectMsgGroupData where userMid=? and pjId=?");
    sqlite3_stmt *sideRead = raw.prepare("select rowid from CostConsultProjectData where userMid=? and pjId=?");
    sqlite3_stmt *entryRead = raw.prepare("select rowid from PelmoMsgGroupData where userMid=? and dataType=?");
    const QString entryKey = f.rows.value(QStringLiteral("PelmoMsgGroupData")).keys().value(0);
    for (auto _ : state) {
        state.PauseTiming();
        raw.clear();
        for (int p = 0; p < kProjects; ++p)
            raw.write(QStringLiteral("CostConsultProjectData"), kMe + QLatin1Char('+') + pjIdOf(p) + QStringLiteral("+1"));
        state.ResumeTiming();
        const QJsonArray messages = QJsonDocument::fromJson(f.list.toUtf8()).array();
        raw.begin();
        QSet<QString> listed;
        for (const QJsonValue &value : messages) {
            const QJsonObject message = value.toObject();
            const QJsonObject content =
                QJsonDocument::fromJson(message.value(QStringLiteral("content")).toString().toUtf8()).object();
            const int btype = message.value(QStringLiteral("btype")).toString().toInt();
            const QString pjId = content.value(QStringLiteral("pjId")).toString();
            RawStoredRows::keyed(rowRead, kMe, pjId);
            if (!listed.contains(pjId))
                RawStoredRows::keyed(sideRead, kMe, pjId);
            RawStoredRows::keyed(entryRead, kMe, QStringLiteral("5"));
            if (btype == 1009)
                raw.write(QStringLiteral("CostConsultProjectData"), kMe + QLatin1Char('+') + pjId + QStringLiteral("+1"));
            else
                raw.write(QStringLiteral("ProjectProgressData"),
                          kMe + QLatin1Char('+') + content.value(QStringLiteral("rpId")).toString() + QStringLiteral("+0"));
            raw.write(QStringLiteral("CostProjectMsgGroupData"), kMe + QLatin1Char('+') + pjId + QStringLiteral("+0"));
            listed.insert(pjId);
            raw.write(QStringLiteral("PelmoMsgGroupData"), entryKey);
            raw.write(QStringLiteral("PelmoMsgReceivedModel"), message.value(QStringLiteral("send_no")).toString() + QStringLiteral("+0"));
        }
        raw.commit();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_PlainCostProjectPull1000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.speedGoal("cost projects: 1,000 cost-project messages through the receive path, throughput / plain parse, keyed reads and inserts",
                           "BM_CostProjectPull1000", "BM_PlainCostProjectPull1000", 0.2);
    });
}

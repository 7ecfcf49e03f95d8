// Tasks on their hot paths.
// 1. One pull of 500 mixed task messages (new tasks, progress entries,
//    changes, urges over 100 tasks) through the receive engine and the task
//    handler: JSON to records, dispatch, the task, row, entry and received
//    rows stored, the acknowledgement built. Against a plain program that
//    parses the same answer, makes the same keyed reads with raw SQLite and
//    writes the same rows in one transaction.
//    Goal: handler throughput >= 0.2x the plain program.
// 2. taskAtIndex over every row of 500 groups against reading the same
//    items from a flat vector. Goal: <= 3x.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Task/Model/TaskArray.h"
#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Model/TaskMsgGroupData.h"
#include "Profession/Task/Model/TaskProgressData.h"
#include "Profession/Task/TaskMessageHandle.h"
#include "Profession/Task/TaskModule.h"
#include "foundation/AppFolders.h"

#include "BenchOfflineHub.h"
#include "BenchMain.h"
#include "BenchPlainPull.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <vector>

namespace {

constexpr int kTasks = 100;
constexpr int kMessages = 500;
constexpr int kGroups = 500;
const QString kMe = QStringLiteral("10001");

QString tkIdOf(int task)
{
    return QString::number(7000000001LL + task);
}

// Per task: the new task, two progress entries, a change and an urge.
QString answerList()
{
    QJsonArray list;
    int sendNo = 300000;
    const auto add = [&](int btype, const QJsonObject &content, int category, const QString &warn) {
        list.append(QJsonObject{{"send_no", QString::number(sendNo++)},
                                {"btype", QString::number(btype)},
                                {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                                {"warn_type", 1},
                                {"warn_content", warn},
                                {"voiceType", 1},
                                {"msgType", category},
                                {"gmtCreate", QString::number(1700000000000LL + sendNo)},
                                {"coId", "20001"}});
    };
    for (int t = 0; t < kTasks; ++t) {
        const QJsonObject task{{"tkId", tkIdOf(t)}, {"title", QStringLiteral("任务 %1").arg(t)},
                               {"content", QStringLiteral("整理第 %1 批客户资料并归档").arg(t)},
                               {"cId", "10002"}, {"prinId", kMe}, {"tMans", "10003"}, {"status", 1},
                               {"tType", 1 + t % 2}, {"vb", 1}, {"coId", "20001"},
                               {"cDate", QString::number(1700000000000LL + t)}};
        add(704, task, 3, QStringLiteral("李娜给你分配了任务"));
        for (int p = 0; p < 2; ++p)
            add(706,
                QJsonObject{{"tkId", tkIdOf(t)}, {"rpId", QString::number(7100000001LL + t * 2 + p)}, {"mid", "10002"},
                            {"content", QStringLiteral("进展 %1：已完成一部分，明天继续").arg(p)},
                            {"cDate", QString::number(1700000001000LL + t * 2 + p)}, {"root", true}},
                4, QStringLiteral("李娜：进展"));
        QJsonObject changed = task;
        changed.insert("status", 2);
        add(705, changed, 3, QStringLiteral("李娜更新了任务"));
        add(734, QJsonObject{{"bt", "25"}, {"bId", tkIdOf(t)}, {"title", task.value("title")}, {"mid", "10002"}, {"coId", "20001"}},
            4, QStringLiteral("李娜催办了任务"));
    }
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

const QStringList kTables{QStringLiteral("TaskData"), QStringLiteral("TaskMsgGroupData"), QStringLiteral("TaskProgressData"),
                          QStringLiteral("PelmoMsgGroupData"), QStringLiteral("PelmoMsgReceivedModel")};

BenchHandlerPull &fixture()
{
    static BenchHandlerPull f(kMe, kTables, answerList(), [](PelmoMainModule &hub) {
        hub.setTaskModule(std::make_shared<TaskModule>());
        return std::make_shared<TaskMessageHandle>();
    });
    return f;
}

void BM_TaskPull500(benchmark::State &state)
{
    BenchHandlerPull &f = fixture();
    f.run(state, kMessages);
    if (f.helper->rowCount<TaskMsgGroupData>() != kTasks || f.helper->rowCount<TaskProgressData>() != 2 * kTasks)
        state.SkipWithError("not every task stored");
}
BENCHMARK(BM_TaskPull500)->Unit(benchmark::kMillisecond);

// The plain program: the same answer parsed, per message the keyed reads of
// the task's row and the task entry, then the rows the handler writes for it.
void BM_PlainTaskPull500(benchmark::State &state)
{
    BenchHandlerPull &f = fixture();
    if (f.stored.rows.value(QStringLiteral("TaskMsgGroupData")).size() != kTasks) {
        state.SkipWithError("the handler did not store every task");
        return;
    }
    BenchPlainWriter plain(f.rawPath, f.stored, kTables);
    sqlite3_stmt *rowRead = plain.prepare("select rowid from TaskMsgGroupData where userMid=? and tkId=?");
    sqlite3_stmt *entryRead = plain.prepare("select rowid from PelmoMsgGroupData where userMid=? and dataType=?");
    const QString entryKey = f.stored.rows.value(QStringLiteral("PelmoMsgGroupData")).keys().value(0);
    for (auto _ : state) {
        state.PauseTiming();
        plain.clear();
        state.ResumeTiming();
        const QJsonArray messages = QJsonDocument::fromJson(f.list.toUtf8()).array();
        plain.begin();
        for (const QJsonValue &value : messages) {
            const QJsonObject message = value.toObject();
            const QJsonObject content =
                QJsonDocument::fromJson(message.value(QStringLiteral("content")).toString().toUtf8()).object();
            const int btype = message.value(QStringLiteral("btype")).toString().toInt();
            const QString tkId = btype == 734 ? content.value(QStringLiteral("bId")).toString()
                                              : content.value(QStringLiteral("tkId")).toString();
            BenchPlainWriter::read(rowRead, {kMe, tkId});
            BenchPlainWriter::read(entryRead, {kMe, QStringLiteral("2")});
            if (btype == 704 || btype == 705)
                plain.write(QStringLiteral("TaskData"), kMe + QLatin1Char('+') + tkId + QStringLiteral("+1"));
            if (btype == 706)
                plain.write(QStringLiteral("TaskProgressData"), kMe + QLatin1Char('+') + content.value(QStringLiteral("rpId")).toString());
            plain.write(QStringLiteral("TaskMsgGroupData"), f.stored.rows.value(QStringLiteral("TaskMsgGroupData")).contains(kMe + QLatin1Char('+') + tkId + QStringLiteral("+1"))
                                                          ? kMe + QLatin1Char('+') + tkId + QStringLiteral("+1")
                                                          : kMe + QLatin1Char('+') + tkId + QStringLiteral("+0"));
            plain.write(QStringLiteral("PelmoMsgGroupData"), entryKey);
            plain.write(QStringLiteral("PelmoMsgReceivedModel"), message.value(QStringLiteral("send_no")).toString() + QStringLiteral("+0"));
        }
        plain.commit();
    }
    state.SetItemsProcessed(state.iterations() * kMessages);
}
BENCHMARK(BM_PlainTaskPull500)->Unit(benchmark::kMillisecond);

// 500 groups of one to nine items, every third with a load-more row.
struct Rows {
    TaskArrayPtr list = TaskArray::newTaskArray(QString(), 0, 1);
    std::vector<TaskArray::Item> flat;
    Rows()
    {
        for (int g = 0; g < kGroups; ++g) {
            auto group = std::make_shared<TaskArray>();
            group->tkId = QString::number(g);
            for (int i = 0; i < 1 + g % 9; ++i) {
                auto task = std::make_shared<TaskData>();
                task->tkId = QStringLiteral("%1.%2").arg(g).arg(i);
                group->addObject({nullptr, task});
                flat.push_back({nullptr, task});
            }
            group->setHasMore(g % 3 == 0);
            if (group->hasMore())
                flat.push_back({group, nullptr});
            list->addObject({group, nullptr});
        }
    }
};

Rows &rows()
{
    static Rows r;
    return r;
}

void BM_TaskAtIndexAllRows(benchmark::State &state)
{
    Rows &r = rows();
    if (r.list->taskCount() != int(r.flat.size())) {
        state.SkipWithError("row count differs");
        return;
    }
    for (auto _ : state) {
        const int count = r.list->taskCount();
        for (int row = 0; row < count; ++row)
            benchmark::DoNotOptimize(r.list->taskAtIndex(row));
    }
    state.SetItemsProcessed(state.iterations() * qint64(r.flat.size()));
}
BENCHMARK(BM_TaskAtIndexAllRows);

void BM_FlatVectorAllRows(benchmark::State &state)
{
    Rows &r = rows();
    for (auto _ : state) {
        const int count = int(r.flat.size());
        for (int row = 0; row < count; ++row)
            benchmark::DoNotOptimize(TaskArray::Item(r.flat[size_t(row)]));
    }
    state.SetItemsProcessed(state.iterations() * qint64(r.flat.size()));
}
BENCHMARK(BM_FlatVectorAllRows);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.speedGoal("tasks: 500 mixed task messages through the receive path, throughput / plain parse, keyed reads and inserts",
                           "BM_TaskPull500", "BM_PlainTaskPull500", 0.2);
        reporter.goal("tasks: taskAtIndex over every row of 500 groups / the same reads from a flat vector",
                      "BM_TaskAtIndexAllRows", "BM_FlatVectorAllRows", 3.0);
    });
}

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
    BenchPullAnswer answer{300000, 1700000000000LL, QStringLiteral("20001")};
    for (int t = 0; t < kTasks; ++t) {
        const QJsonObject task{{"tkId", tkIdOf(t)}, {"title", QStringLiteral("任务 %1").arg(t)},
                               {"content", QStringLiteral("整理第 %1 批客户资料并归档").arg(t)},
                               {"cId", "10002"}, {"prinId", kMe}, {"tMans", "10003"}, {"status", 1},
                               {"tType", 1 + t % 2}, {"vb", 1}, {"coId", "20001"},
                               {"cDate", QString::number(1700000000000LL + t)}};
        answer.add(704, task, QStringLiteral("李娜给你分配了任务"), 3);
        for (int p = 0; p < 2; ++p)
            answer.add(706,
                       QJsonObject{{"tkId", tkIdOf(t)}, {"rpId", QString::number(7100000001LL + t * 2 + p)}, {"mid", "10002"},
                                   {"content", QStringLiteral("进展 %1：已完成一部分，明天继续").arg(p)},
                                   {"cDate", QString::number(1700000001000LL + t * 2 + p)}, {"root", true}},
                       QStringLiteral("李娜：进展"), 4);
        QJsonObject changed = task;
        changed.insert("status", 2);
        answer.add(705, changed, QStringLiteral("李娜更新了任务"), 3);
        answer.add(734, QJsonObject{{"bt", "25"}, {"bId", tkIdOf(t)}, {"title", task.value("title")}, {"mid", "10002"}, {"coId", "20001"}},
                   QStringLiteral("李娜催办了任务"), 4);
    }
    return answer.text();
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
    fixture().run(
        state, kMessages,
        [](QVRDBHelper &db) { return db.rowCount<TaskMsgGroupData>() == kTasks && db.rowCount<TaskProgressData>() == 2 * kTasks; },
        "not every task stored");
}
BENCHMARK(BM_TaskPull500)->Unit(benchmark::kMillisecond);

// The plain program: the same answer parsed, per message the keyed reads of
// the task's row and the task entry, then the rows the handler writes for it.
void BM_PlainTaskPull500(benchmark::State &state)
{
    BenchHandlerPull &f = fixture();
    if (!BenchPlainPull::stored(state, f, QStringLiteral("TaskMsgGroupData"), kTasks, "the handler did not store every task"))
        return;
    BenchPlainPull plain(f);
    sqlite3_stmt *rowRead = plain.writer.prepare("select rowid from TaskMsgGroupData where userMid=? and tkId=?");
    plain.run(state, f.list, kMessages, [&](const QJsonObject &message, const QJsonObject &content, int btype) {
        const QString tkId = btype == 734 ? content.value(QStringLiteral("bId")).toString()
                                          : content.value(QStringLiteral("tkId")).toString();
        BenchPlainWriter::read(rowRead, {kMe, tkId});
        plain.readEntry(kMe, QStringLiteral("2"));
        if (btype == 704 || btype == 705)
            plain.writer.write(QStringLiteral("TaskData"), kMe + QLatin1Char('+') + tkId + QStringLiteral("+1"));
        if (btype == 706)
            plain.writer.write(QStringLiteral("TaskProgressData"), kMe + QLatin1Char('+') + content.value(QStringLiteral("rpId")).toString());
        plain.writer.write(QStringLiteral("TaskMsgGroupData"),
                           f.stored.rows.value(QStringLiteral("TaskMsgGroupData")).contains(kMe + QLatin1Char('+') + tkId + QStringLiteral("+1"))
                               ? kMe + QLatin1Char('+') + tkId + QStringLiteral("+1")
                               : kMe + QLatin1Char('+') + tkId + QStringLiteral("+0"));
        plain.writeEntryAndReceived(message);
    });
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

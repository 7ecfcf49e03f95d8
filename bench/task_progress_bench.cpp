// The progress tab's store load of one task with 200 root entries of 20
// replies each and 1,000 outbox records of the member (see
// BenchProgressFeed.h). Goal: the tab's load <= 2x the plain program.

#include "Profession/Task/Detail/TaskDetailPorgressViewController.h"
#include "Profession/Task/Model/TaskProgressData.h"

#include "BenchMain.h"
#include "BenchProgressFeed.h"

namespace {

struct Tasks {
    using Progress = TaskProgressData;
    static constexpr const char *kTable = "TaskProgressData";
    static constexpr const char *kIdKey = "tkId";
    static constexpr const char *kRootsSql =
        "select * from TaskProgressData where tkId=? and userMid=? and root=1 order by rpId+0 desc limit 200";
    static constexpr const char *kRepliesSql =
        "select * from TaskProgressData where tkId=? and userMid=? and root=0 order by rpId+0 desc";
    static constexpr const char *kOutboxSql =
        "select * from PelmoMsgSenderModel where userMid=? and coId=? and msgType=6 and transportStatus!=3";

    static QStringList outboxBinds() { return {Feed::me(), Feed::coId()}; }
    static QString item() { return QStringLiteral("7000000001"); }
    static QString otherItem() { return QStringLiteral("7000000002"); }
    static void setItem(TaskProgressData &entry, const QString &id) { entry.tkId = id; }
    static void fileOutbox(PelmoMsgSenderModel &record, bool, const QString &) { record.msgType = 6; }
    static qsizetype load()
    {
        return TaskDetailPorgressViewController::storedEntries(item(), Feed::me(), Feed::coId(), Feed::kRoots).size();
    }

    using Feed = BenchProgressFeed<Tasks>;
};

void BM_TabStoreLoad(benchmark::State &state)
{
    Tasks::Feed::tab(state);
}
BENCHMARK(BM_TabStoreLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_PlainStoreLoad(benchmark::State &state)
{
    Tasks::Feed::plain(state);
}
BENCHMARK(BM_PlainStoreLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("task progress: store load of 200 roots x 20 replies and 1,000 outbox rows / a plain program",
                      "BM_TabStoreLoad", "BM_PlainStoreLoad", 2.0);
    });
}

// A project's progress tab: the store load of one project with 200 root
// entries of 20 replies each and 1,000 outbox records of the member (see
// BenchProgressFeed.h). Goal: the tab's load <= 2x the plain program.

#include "Profession/Project/Model/ProjectProgressData.h"
#include "Profession/Project/Progress/ProjectDetailProgressViewController.h"

#include "BenchMain.h"
#include "BenchProgressFeed.h"

namespace {

// The outbox kinds of project entries and of their replies.
constexpr qint64 kEntryKind = 10;

// The member functions use Feed before its alias is declared at the end of the struct. This
// compiles because member bodies are only compiled once the whole struct has been read.
struct Projects {
    using Progress = ProjectProgressData;
    static constexpr const char *kTable = "ProjectProgressData";
    static constexpr const char *kIdKey = "pjId";
    // The placeholders take the project first and the member second. Adding 0 makes SQL order rpId
    // as a number: as text "9" would come before "10" in descending order.
    static constexpr const char *kRootsSql =
        "select * from ProjectProgressData where pjId=? and userMid=? and root=1 order by rpId+0 desc";
    static constexpr const char *kRepliesSql =
        "select * from ProjectProgressData where pjId=? and userMid=? and root=0 order by rpId+0 desc";
    // The literals 10 and 9 repeat kEntryKind and kEntryKind - 1, so a changed constant has to be
    // changed here too. The single placeholder takes the one value of outboxBinds().
    static constexpr const char *kOutboxSql =
        "select * from PelmoMsgSenderModel where userMid=? and (msgType=10 or msgType=9) and transportStatus!=3";

    static QStringList outboxBinds() { return {Feed::me()}; }
    static QString item() { return QStringLiteral("8000000001"); }
    static QString otherItem() { return QStringLiteral("8000000002"); }
    static void setItem(ProjectProgressData &entry, const QString &id) { entry.pjId = id; }
    // A root entry gets kind 10 and a reply 9, the two kinds kOutboxSql selects; a record of
    // another kind would drop out of that query.
    static void fileOutbox(PelmoMsgSenderModel &record, bool root, const QString &project)
    {
        record.msgType = root ? kEntryKind : kEntryKind - 1;
        record.belongId = project;
    }
    static qsizetype load()
    {
        return ProjectDetailProgressViewController::storedEntries(item(), Feed::me(), Feed::coId(), kEntryKind).size();
    }

    using Feed = BenchProgressFeed<Projects>;
};

void BM_TabStoreLoad(benchmark::State &state)
{
    Projects::Feed::tab(state);
}
BENCHMARK(BM_TabStoreLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);

void BM_PlainStoreLoad(benchmark::State &state)
{
    Projects::Feed::plain(state);
}
BENCHMARK(BM_PlainStoreLoad)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets);
    return bench.run([&](BenchRatioReporter &reporter) {
        // The benchmarks are named by strings the compiler can't check, so renaming either
        // function means changing its string here.
        reporter.goal("project progress: store load of 200 roots x 20 replies and 1,000 outbox rows / a plain program",
                      "BM_TabStoreLoad", "BM_PlainStoreLoad", 2.0);
    });
}

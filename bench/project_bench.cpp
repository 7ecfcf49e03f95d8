// Projects on their hot path: one pull of 500 project messages (progress
// entries and changes over 20 stored projects, so that no project is
// fetched) through the receive engine and the project handler: JSON to
// records, dispatch, the entry, project, notices row, entry and received
// rows stored, the acknowledgement built. Against a plain program that
// parses the same answer, makes the same keyed reads with raw SQLite and
// writes the same rows in one transaction.
// Goal: handler throughput >= 0.3x the plain program.

#include "Core/Model/Project/ProjectData.h"
#include "Profession/Project/Model/ProjectMsgGroupData.h"
#include "Profession/Project/ProjectMessageHandle.h"
#include "Profession/Project/ProjectModule.h"

#include "BenchMain.h"
#include "BenchProjectPull.h"

namespace {

struct Projects {
    using Side = ProjectData;
    using Group = ProjectMsgGroupData;
    static constexpr int kRounds = 25;  // 20 of progress, 5 of changes
    static constexpr qint64 kIdBase = 8000000001LL;
    static constexpr qint64 kProgressIdBase = 8100000001LL;
    static constexpr int kChangeType = 809;
    static constexpr int kChangeCategory = 7;
    static constexpr int kProgressType = 820;
    static constexpr int kProgressCategory = 8;
    static constexpr int kEntryType = 4;
    static constexpr const char *kChangeWarn = "李娜修改了项目";

    static QJsonObject projectJson(int p, const QString &pjId)
    {
        return QJsonObject{{"pjId", pjId},          {"title", QStringLiteral("项目 %1").arg(p)},
                           {"target", QStringLiteral("完成第 %1 期交付").arg(p)},
                           {"cId", "10002"},        {"prinId", "10001"},
                           {"status", 1},           {"vb", 1},
                           {"coId", "20001"},       {"pjRemind", "1"},
                           {"cDate", QString::number(1700000000000LL + p)}};
    }
    static std::shared_ptr<PelmoMessageHandleProtocol> install(PelmoMainModule &hub)
    {
        hub.setProjectModule(std::make_shared<ProjectModule>());
        return std::make_shared<ProjectMessageHandle>();
    }
    static bool isFetching(PelmoMainModule &hub, const QString &pjId)
    {
        auto *module = hub.projectModule().get();
        return module && module->isFetching(pjId);
    }
};

using Pull = BenchProjectPull<Projects>;

void BM_ProjectPull500(benchmark::State &state)
{
    Pull::handler(state);
}
BENCHMARK(BM_ProjectPull500)->Unit(benchmark::kMillisecond);

void BM_PlainProjectPull500(benchmark::State &state)
{
    Pull::plain(state);
}
BENCHMARK(BM_PlainProjectPull500)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.speedGoal("projects: 500 project messages through the receive path, throughput / plain parse, keyed reads and inserts",
                           "BM_ProjectPull500", "BM_PlainProjectPull500", 0.3);
    });
}

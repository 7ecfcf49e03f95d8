// Cost-consulting projects on their hot path: one pull of 1,000 cost-project
// messages (progress entries and changes over 20 stored projects, so that
// no project is fetched) through the receive engine and the cost-project
// handler: JSON to records, dispatch, the entry, pushed copy, "咨询项目" row,
// conversation entry and received rows stored in one transaction, the
// acknowledgement built. Against a plain program that parses the same
// answer, makes the same keyed reads with raw SQLite and writes the same
// rows in one transaction.
// Goal: handler throughput >= 0.2x the plain program.

#include "Profession/CostProject/CostProjectMessageHandle.h"
#include "Profession/CostProject/CostProjectModule.h"
#include "Profession/CostProject/Model/CostConsultProjectData.h"
#include "Profession/CostProject/Model/CostProjectMsgGroupData.h"

#include "BenchMain.h"
#include "BenchProjectPull.h"

namespace {

struct CostProjects {
    using Side = CostConsultProjectData;
    using Group = CostProjectMsgGroupData;
    static constexpr int kRounds = 50;  // 40 of progress, 10 of changes
    static constexpr qint64 kIdBase = 9000000001LL;
    static constexpr qint64 kProgressIdBase = 9100000001LL;
    static constexpr int kChangeType = 1009;
    static constexpr int kChangeCategory = 9;
    static constexpr int kProgressType = 1015;
    static constexpr int kProgressCategory = 10;
    static constexpr int kEntryType = 5;
    static constexpr const char *kChangeWarn = "李娜编辑了咨询项目";

    static QJsonObject projectJson(int p, const QString &pjId)
    {
        return QJsonObject{{"pjId", pjId},      {"title", QStringLiteral("咨询项目 %1").arg(p)},
                           {"cId", "10002"},    {"prinId", "10001"},
                           {"status", 1},       {"vb", 1},
                           {"coId", "20001"},   {"serv", "9"},
                           {"prof", "2"},       {"ttCost", "15800"},
                           {"endp", QStringLiteral("滨江建设投资有限公司")},
                           {"cDate", QString::number(1700000000000LL + p)}};
    }
    static std::shared_ptr<PelmoMessageHandleProtocol> install(PelmoMainModule &hub)
    {
        hub.setCostprojectModule(std::make_shared<CostProjectModule>());
        return std::make_shared<CostProjectMessageHandle>();
    }
    static bool isFetching(PelmoMainModule &hub, const QString &pjId)
    {
        auto *module = hub.costprojectModule().get();
        return module && module->isFetchingCost(pjId);
    }
};

using Pull = BenchProjectPull<CostProjects>;

void BM_CostProjectPull1000(benchmark::State &state)
{
    Pull::handler(state);
}
BENCHMARK(BM_CostProjectPull1000)->Unit(benchmark::kMillisecond);

void BM_PlainCostProjectPull1000(benchmark::State &state)
{
    Pull::plain(state);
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

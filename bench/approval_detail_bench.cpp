// Heights of an approval's summary block (100 replies) and its 9 approver
// steps, as the detail screen asks them on every reload: warm (the reply
// layouts cached) against cold (caches emptied before each run).
// Goal: warm at least 20x faster than cold (warm / cold <= 0.05).

#include "BenchMain.h"

#include "Profession/Approval/Detail/ApprovalDetailCells.h"
#include "Profession/Approval/Detail/ApprovalProgressCells.h"
#include "Profession/Approval/Model/ApprovalData.h"
#include "Profession/Approval/Model/ApprovalProgressData.h"
#include "Profession/Approval/Model/ApprovalReplyData.h"

#include "Cache/QVRMemoryCache.h"
#include "foundation/AppFolders.h"
#include "UIKit/RichText/QVRCoreLabelString.h"

#include <QApplication>
#include <QTemporaryDir>

namespace {

// Times one total, the heights of an approval's summary and its steps, under two cache states.
// fixture() builds the approval and steps once and hands out the same constant data to both
// benchmarks, so their passes measure identical content. heights() adds everything up, and
// clearCaches() resets what earlier passes left behind. The cold benchmark clears before each
// pass, while the warm one clears once, fills the caches with an untimed pass and then only
// repeats. Main compares the two times.
struct Fixture {
    ApprovalData approval;
    QList<std::shared_ptr<ApprovalProgressData>> steps;
};

const Fixture &fixture()
{
    static const Fixture f = [] {
        Fixture out;
        out.approval.lNMans = QStringLiteral("[\"10002\",\"10003\"]");
        for (int i = 0; i < 100; ++i) {
            auto reply = std::make_shared<ApprovalReplyData>();
            reply->rpId = QString::number(9000 + i);
            // Authors rotate over three ids and the text grows in step with them: reply 4 gets mid
            // 10002 and its sentence twice, since 4 % 3 = 1.
            reply->mid = QString::number(10001 + i % 3);
            reply->content = QStringLiteral("第%1条回复：预算已核对，请尽快安排采购，相关发票随后补交。http://example.com/%1")
                                 .arg(i)
                                 .repeated(1 + i % 3);
            out.approval.addReply(reply);
        }
        for (int i = 0; i < 9; ++i) {
            auto step = std::make_shared<ApprovalProgressData>();
            step->mid = QString::number(10001 + i);
            // Steps 0 to 4 get status 13 and a text of one to five sentences; steps 5 to 8 get
            // status 11 and no text, so both shapes are measured.
            step->dStatus = i < 5 ? QStringLiteral("13") : QStringLiteral("11");
            if (i < 5)
                step->content = QStringLiteral("同意，注意控制成本。").repeated(1 + i);
            out.steps.append(step);
        }
        return out;
    }();
    return f;
}

double heights()
{
    const Fixture &f = fixture();
    double total = Detailed2TableViewCell::calculate(f.approval);
    // Each step is measured together with the one after it; the ninth has no successor and passes
    // null.
    for (int i = 0; i < f.steps.size(); ++i)
        total += ApprovalProgressTableViewCell::calculate(*f.steps.at(i), i + 1 < f.steps.size() ? f.steps.at(i + 1).get() : nullptr);
    return total;
}

void clearCaches()
{
    // These stores are emptied together, because one left filled could answer part of a cold pass
    // from memory.
    ApprovalReplyTableViewCell::clearup(fixture().approval.replys);
    ApprovalDetailSizes::clearMeasured();
    QVRCoreLabelString::shareCache().removeAllObjects();
    QVRCoreLabelString::shareHegihtCache().removeAllObjects();
}

void BM_ApprovalSummaryHeightsCold(benchmark::State &state)
{
    // Builds the data before the loop, so that its cost stays out of the first timed pass.
    fixture();
    for (auto _ : state) {
        state.PauseTiming();
        clearCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(heights());
    }
}
BENCHMARK(BM_ApprovalSummaryHeightsCold)->Unit(benchmark::kMicrosecond);

void BM_ApprovalSummaryHeightsWarm(benchmark::State &state)
{
    clearCaches();
    // This untimed pass fills the caches just emptied, so the first timed pass is already warm.
    heights();
    for (auto _ : state)
        benchmark::DoNotOptimize(heights());
}
BENCHMARK(BM_ApprovalSummaryHeightsWarm)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("approval detail: summary block (100 replies) and 9 steps, heights warm / cold",
                      "BM_ApprovalSummaryHeightsWarm", "BM_ApprovalSummaryHeightsCold", 0.05);
    });
}

// Progress rows of tasks and projects: the heights of 1,000 entries (texts
// of every length with emoji, links and mentions, some with pictures and a
// place), warm (the text layouts cached, as when a progress screen has
// loaded its entries) and cold (every text parsed and laid out), against a
// plain QTextLayout of the same texts at the rows' font and width in the
// same run. Goals: warm at most 0.1x, cold at most 2x the plain layouts. The
// rows keep the grid heights of file lists in both runs, so cold measures
// the text layouts alone.

#include "BenchPlainLayout.h"
#include "BenchMain.h"

#include "Cache/QVRMemoryCache.h"
#include "Core/Model/WorkProgressData.h"
#include "Profession/Chat/WorkTalk/WorkTalkCell.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "foundation/AppFolders.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

const QList<std::shared_ptr<WorkProgressData>> &entries()
{
    static const QList<std::shared_ptr<WorkProgressData>> all = [] {
        const QStringList parts{QStringLiteral("接口联调完成"),
                                QStringLiteral("[微笑]"),
                                QStringLiteral("方案见 www.example.com/doc/123"),
                                QStringLiteral("@李娜 请确认一下"),
                                QStringLiteral("客户反馈需要调整报价[大哭][得意]"),
                                QStringLiteral("明天上午九点在三楼开会，记得带上电脑和上周的数据")};
        QList<std::shared_ptr<WorkProgressData>> list;
        for (int i = 0; i < 1000; ++i) {
            auto entry = std::make_shared<WorkProgressData>();
            QString text = QString::number(i) + QLatin1Char(' ');
            for (int j = 0; j <= i % 4; ++j)
                text += parts[(i * 5 + j * 3) % parts.size()] + QLatin1Char(' ');
            entry->content = text;
            if (i % 5 == 0)
                entry->files = QStringLiteral(R"([{"id":"%1","url":"https://f.example/%1.jpg","type":"1","picRadio":1.5}])")
                                   .arg(i);
            if (i % 7 == 0) {
                entry->addr = QStringLiteral("建国门外大街1号");
                entry->adName = QStringLiteral("国贸大厦");
            }
            list << entry;
        }
        return list;
    }();
    return all;
}

double heights()
{
    double total = 0;
    for (const auto &entry : entries())
        total += WorkTalkCell::calculate(*entry);
    return total;
}

void clearCaches()
{
    QVRCoreLabelString::shareCache().removeAllObjects();
    QVRCoreLabelString::shareHegihtCache().removeAllObjects();
}

void BM_WorkTalkHeightsCold(benchmark::State &state)
{
    entries();
    for (auto _ : state) {
        state.PauseTiming();
        clearCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(heights());
    }
}
BENCHMARK(BM_WorkTalkHeightsCold)->Unit(benchmark::kMillisecond);

void BM_WorkTalkHeightsWarm(benchmark::State &state)
{
    clearCaches();
    heights();
    for (auto _ : state)
        benchmark::DoNotOptimize(heights());
}
BENCHMARK(BM_WorkTalkHeightsWarm)->Unit(benchmark::kMillisecond);

void BM_WorkTalkTextsPlainQTextLayout(benchmark::State &state)
{
    entries();
    const QFont font = WorkTalkCell::contentFont();
    const qreal width = WorkTalkCell::contentWidth();
    for (auto _ : state) {
        double total = 0;
        for (const auto &entry : entries())
            total += plainLayoutHeight(entry->content, font, width);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_WorkTalkTextsPlainQTextLayout)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("progress rows: heights of 1,000 entries warm (cached) / plain QTextLayout of their texts",
                      "BM_WorkTalkHeightsWarm", "BM_WorkTalkTextsPlainQTextLayout", 0.1);
        reporter.goal("progress rows: heights of 1,000 entries cold (laid out) / plain QTextLayout of their texts",
                      "BM_WorkTalkHeightsCold", "BM_WorkTalkTextsPlainQTextLayout", 2);
    });
}

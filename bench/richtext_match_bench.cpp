// Rich text: one 64 KB text of a hostile shape ("a." repeated, the worst case
// of the web-address pattern) against one 64 KB ordinary chat text, each
// matched and laid out by a parser. The two should stay within 2x.

#include "BenchMain.h"
#include "UIKit/RichText/MatchParser.h"
#include "UIKit/RichText/QVRUrlScanner.h"
#include "foundation/AppFolders.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

constexpr int kChars = 32 * 1024;  // 64 KB of UTF-16

QString hostileText()
{
    QString text;
    while (text.size() < kChars)
        text += QStringLiteral("a.");
    return text.left(kChars);
}

QString chatText()
{
    const QStringList parts{QStringLiteral("好的，我下午三点到会议室 "),
                            QStringLiteral("[微笑] "),
                            QStringLiteral("方案见 www.example.com/doc/123 "),
                            QStringLiteral("有事打 13812345678 "),
                            QStringLiteral("@李娜 请确认一下 "),
                            QStringLiteral("#周报# 本周完成了接口联调 "),
                            QStringLiteral("https://zo8.example.cn/task?id=42 这个任务今天要完成，辛苦大家 "),
                            QStringLiteral("the build is green again, see ci.example.org for the log\n")};
    QString text;
    for (int i = 0; text.size() < kChars; ++i)
        text += parts[(i * 5) % parts.size()];
    return text.left(kChars);
}

bool acceptAll(const QString &)
{
    return true;
}

void parse(benchmark::State &state, const QString &text)
{
    for (auto _ : state) {
        MatchParser parser;
        parser.width = 250;
        parser.match(text, acceptAll);
        benchmark::DoNotOptimize(parser.links().size());
    }
}

void BM_ParseHostile64K(benchmark::State &state)
{
    parse(state, hostileText());
}
BENCHMARK(BM_ParseHostile64K)->Unit(benchmark::kMillisecond);

void BM_ParseChat64K(benchmark::State &state)
{
    parse(state, chatText());
}
BENCHMARK(BM_ParseChat64K)->Unit(benchmark::kMillisecond);

// The address step alone.
void BM_UrlScanHostile64K(benchmark::State &state)
{
    const QString text = hostileText();
    for (auto _ : state)
        benchmark::DoNotOptimize(QVRUrlScanner::findAll(text).size());
}
BENCHMARK(BM_UrlScanHostile64K)->Unit(benchmark::kMillisecond);

void BM_UrlScanChat64K(benchmark::State &state)
{
    const QString text = chatText();
    for (auto _ : state)
        benchmark::DoNotOptimize(QVRUrlScanner::findAll(text).size());
}
BENCHMARK(BM_UrlScanChat64K)->Unit(benchmark::kMillisecond);

// For comparison: the address pattern itself on hostile texts of growing
// length (its time grows with the square of the length).
void BM_AddressPatternHostile(benchmark::State &state)
{
    const QString text = hostileText().left(int(state.range(0)));
    for (auto _ : state) {
        int found = 0;
        auto it = MatchParser::regularForURL().globalMatch(text);
        while (it.hasNext()) {
            it.next();
            ++found;
        }
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_AddressPatternHostile)->Arg(2048)->Arg(4096)->Arg(8192)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("rich text: 64 KB hostile text / 64 KB chat text, parsed", "BM_ParseHostile64K",
                      "BM_ParseChat64K", 2.0);
        reporter.note("rich text: address scan, 64 KB hostile text / 64 KB chat text", "BM_UrlScanHostile64K",
                      "BM_UrlScanChat64K");
    });
}

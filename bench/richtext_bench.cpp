// Rich text: matching and laying out 1,000 typical chat texts, cold (both
// caches empty; goal: at most 2x) and warm (sizes cached), against a plain
// QTextLayout of the same texts at the same width in the same run.

#include "BenchPlainLayout.h"
#include "BenchMain.h"

#include "Cache/QVRMemoryCache.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "UIKit/RichText/QVRMatchParserDelegate.h"
#include "foundation/AppFolders.h"
#include "ui/UIStyle.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

constexpr double kWidth = 250;

// Leaves the matched links unused, so that the run measures parsing and layout and not link
// handling. The mention check accepts names of up to three UTF-16 units, which covers the one name
// in the texts.
class BenchDelegate : public QVRMatchParserDelegate {
public:
    QString primaryKey(const QVariant &) override { return QStringLiteral("Bench"); }
    std::optional<QVRAttributedString> createTitle(const QVariant &) override { return std::nullopt; }
    void addLink(MatchParser *, const LinkStyle &) override {}
    void initParser(MatchParser *) override {}
    bool atCallback(const QString &name) override { return name.size() <= 3; }
};

// Built on the first call and kept, so all three benchmarks go through the same strings in the
// same order.
const QStringList &texts()
{
    static const QStringList all = [] {
        const QStringList parts{QStringLiteral("好的，我下午三点到会议室"),
                                QStringLiteral("[微笑]"),
                                QStringLiteral("方案见 www.example.com/doc/123"),
                                QStringLiteral("有事打 13812345678"),
                                QStringLiteral("@李娜 请确认一下"),
                                QStringLiteral("#周报# 本周完成了接口联调"),
                                QStringLiteral("收到[大哭][得意]"),
                                QStringLiteral("https://zo8.example.cn/task?id=42 这个任务今天要完成，辛苦大家"),
                                QStringLiteral("明天上午九点在三楼开会，记得带上电脑和上周的数据")};
        QStringList list;
        for (int i = 0; i < 1000; ++i) {
            QString text = QString::number(i % 97) + QLatin1Char(' ');
            const int count = 1 + i % 4;
            // With nine parts, i = 3 gives the prefix "3 " and four parts at 21, 24, 27 and 30
            // modulo 9, that is 3, 6, 0 and 3 again. Number, part count and first part together
            // never recur within 1,000 texts, so no text occurs twice in a pass.
            for (int j = 0; j < count; ++j)
                text += parts[(i * 7 + j * 3) % parts.size()] + QLatin1Char(' ');
            list << text;
        }
        return list;
    }();
    return all;
}

// A function and not a constant at namespace scope, which would be built before main, while Qt
// wants the application object to exist before a QFont.
QFont benchFont()
{
    return UIStyle::font(15);
}

// The caches are shared by the whole process, so what one benchmark leaves in them is there for
// the next unless it is cleared.
void clearCaches()
{
    QVRCoreLabelString::shareCache().removeAllObjects();
    QVRCoreLabelString::shareHegihtCache().removeAllObjects();
}

// A warm-up outside the timing and a second of passes per repetition, for
// a steady ratio on a busy machine.
void BM_RichTextCold(benchmark::State &state)
{
    BenchDelegate delegate;
    const QFont font = benchFont();
    for (auto _ : state) {
        // Clearing has to happen before every pass, since the pass before has filled the caches
        // again, and its cost must stay out of the measured time.
        state.PauseTiming();
        clearCaches();
        state.ResumeTiming();
        double total = 0;
        for (const QString &text : texts())
            total += QVRCoreLabelString::calculateSize(text, font, kWidth, 0, &delegate, {})->height;
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RichTextCold)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(1.0);

void BM_RichTextWarm(benchmark::State &state)
{
    BenchDelegate delegate;
    const QFont font = benchFont();
    clearCaches();
    // One untimed pass fills the caches. The timed loop then repeats the same text, font, width
    // and delegate, so it asks for sizes already computed.
    for (const QString &text : texts())
        QVRCoreLabelString::calculateSize(text, font, kWidth, 0, &delegate, {});
    for (auto _ : state) {
        double total = 0;
        for (const QString &text : texts())
            total += QVRCoreLabelString::calculateSize(text, font, kWidth, 0, &delegate, {})->height;
        // Uses the sum, so the compiler can't drop the loop as dead code.
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_RichTextWarm)->Unit(benchmark::kMillisecond);

void BM_PlainQTextLayout(benchmark::State &state)
{
    const QFont font = benchFont();
    for (auto _ : state) {
        double total = 0;
        // Same texts, font and width as the cold run; a change to one side alone would make the
        // ratio meaningless.
        for (const QString &text : texts())
            total += plainLayoutHeight(text, font, kWidth);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_PlainQTextLayout)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.2)->MinTime(1.0);

} // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("rich text: 1,000 chat texts cold (parse and lay out) / plain QTextLayout", "BM_RichTextCold",
                      "BM_PlainQTextLayout", 2);
        // Reported without a limit, unlike the cold ratio above.
        reporter.note("rich text: 1,000 chat texts warm (sizes cached) / plain QTextLayout", "BM_RichTextWarm",
                      "BM_PlainQTextLayout");
    });
}

// Feed post heights: 10,000 posts of mixed text (emoji, links, mentions,
// some long enough to fold), pictures, places and replies with praise
// lines, through the praise cell's height rule, cold (every text parsed and
// laid out) and warm (the layouts cached, as when a feed has loaded its
// posts), against a plain program that lays out the same post and reply
// texts with QTextLayout at the same widths and fonts and adds the same
// fixed heights, in the same run. Goal: warm at most 0.2x the plain
// program; the cold ratio is printed for the reader.

#include "BenchPlainLayout.h"
#include "BenchMain.h"

#include "Cache/QVRMemoryCache.h"
#include "Core/Model/BaseData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/PelmoShareDisplayModelProtocol.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/Share/Feed/PelmoBaseShareReplyTableViewCell.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "Profession/Share/Feed/PelmoShareWithFavourTableViewCell.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "foundation/AppFolders.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

namespace {

class BenchReply : public BaseData, public PelmoShareReplyModelProtocol {
public:
    QString text;
    quint64 kind = 0;
    QVariant context() const override { return {}; }
    QString contentValue() const override { return text; }
    quint64 typeValue() const override { return kind; }
    void setTypeValue(quint64 value) override { kind = value; }
};

class BenchPost : public BaseData, public PelmoShareDisplayModelProtocol {
public:
    QString files;
    QString text;
    QList<PelmoShareReplyPtr> replies;
    std::shared_ptr<PelmoAddressModel> place;
    QString filesValue() const override { return files; }
    QString contentValue() const override { return text; }
    QList<PelmoShareReplyPtr> replys() const override { return replies; }
    std::shared_ptr<ContactData> contact() const override { return nullptr; }
    QString timeString() const override { return {}; }
    bool isOpen() const override { return true; }
    bool uploadFailed() const override { return false; }
    bool couldDelete() const override { return false; }
    std::shared_ptr<PelmoAddressModel> address() const override { return place; }
    bool linesLimit() const override { return true; }
    void setLinesLimit(bool) override {}
};

const QList<std::shared_ptr<BenchPost>> &posts()
{
    static const QList<std::shared_ptr<BenchPost>> all = [] {
        const QStringList parts{QStringLiteral("今天的团建很开心"),
                                QStringLiteral("[微笑]"),
                                QStringLiteral("方案见 www.example.com/doc/123"),
                                QStringLiteral("@李娜 请确认一下"),
                                QStringLiteral("客户反馈需要调整报价[大哭][得意]"),
                                QStringLiteral("#季度总结# 明天上午九点在三楼开会，记得带上电脑和上周的数据")};
        const QStringList replies{QStringLiteral("收到"), QStringLiteral("好的[微笑]"),
                                  QStringLiteral("明天一起过一遍，顺便把报价单也带上")};
        QList<std::shared_ptr<BenchPost>> list;
        for (int i = 0; i < 10000; ++i) {
            auto post = std::make_shared<BenchPost>();
            QString text = QString::number(i) + QLatin1Char(' ');
            for (int j = 0; j <= i % 5; ++j)
                text += parts[(i * 5 + j * 3) % parts.size()] + QLatin1Char(' ');
            if (i % 11 == 0)
                text += text + text;  // long enough to fold
            post->text = text;
            if (i % 4 == 0)
                post->files = QStringLiteral(R"([{"id":"%1","url":"https://f.example/%1.jpg","type":"1","picRadio":1.5}])")
                                  .arg(i);
            if (i % 7 == 0) {
                post->place = std::make_shared<PelmoAddressModel>();
                post->place->adName = QStringLiteral("国贸大厦");
            }
            if (i % 3 == 0) {
                auto praise = std::make_shared<BenchReply>();
                praise->kind = PelmoShareReplyModelProtocol::kPraiseType;
                praise->text = QStringLiteral("李娜,王伟,张强");
                post->replies << praise;
            }
            for (int r = 0; r < i % 3; ++r) {
                auto reply = std::make_shared<BenchReply>();
                reply->text = QString::number(i) + replies[(i + r) % replies.size()];
                post->replies << reply;
            }
            list << post;
        }
        return list;
    }();
    return all;
}

double heights()
{
    double total = 0;
    for (const auto &post : posts())
        total += PelmoShareWithFavourTableViewCell::calculate(*post);
    return total;
}

void clearCaches()
{
    QVRCoreLabelString::shareCache().removeAllObjects();
    QVRCoreLabelString::shareHegihtCache().removeAllObjects();
}

void BM_FeedHeightsCold(benchmark::State &state)
{
    posts();
    heights();  // the grid heights are kept in both runs
    for (auto _ : state) {
        state.PauseTiming();
        clearCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(heights());
    }
}
BENCHMARK(BM_FeedHeightsCold)->Unit(benchmark::kMillisecond);

void BM_FeedHeightsWarm(benchmark::State &state)
{
    clearCaches();
    heights();
    for (auto _ : state)
        benchmark::DoNotOptimize(heights());
}
BENCHMARK(BM_FeedHeightsWarm)->Unit(benchmark::kMillisecond);

// The same texts laid out plainly, plus the same fixed heights (worked out
// before the run: the grid, place and reply constants of each post).
void BM_FeedTextsPlainQTextLayout(benchmark::State &state)
{
    const QFont postFont = PelmoBaseShareTableViewCell::contentFont();
    const QFont replyFont = PelmoShareFeedMetrics::font(14);
    const qreal postWidth = PelmoBaseShareTableViewCell::contentWidth();
    const qreal replyWidth = PelmoBaseShareReplyTableViewCell::replyWidth();
    QList<double> fixed;
    for (const auto &post : posts()) {
        double extra = 73 + 2 + (post->place ? 30 : 0);
        const double grid = QVRShowImageControl::heightForFileStr(post->files);
        if (grid > 0)
            extra += grid + 5;
        if (!post->replies.isEmpty())
            extra += 7 + 7;
        fixed << extra;
    }
    for (auto _ : state) {
        double total = 0;
        for (qsizetype i = 0; i < posts().size(); ++i) {
            const auto &post = posts().at(i);
            total += plainLayoutHeight(post->text, postFont, postWidth) + fixed.at(i);
            for (const auto &reply : post->replies)
                total += qMax(23.0, plainLayoutHeight(reply->contentValue(), replyFont, replyWidth) + 4);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_FeedTextsPlainQTextLayout)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("feed posts: heights of 10,000 posts warm (cached) / plain QTextLayout of their texts",
                      "BM_FeedHeightsWarm", "BM_FeedTextsPlainQTextLayout", 0.2);
        reporter.note("feed posts: heights of 10,000 posts cold (laid out) / plain QTextLayout of their texts",
                      "BM_FeedHeightsCold", "BM_FeedTextsPlainQTextLayout");
    });
}

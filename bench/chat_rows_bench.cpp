// Chat rows: the heights of 10,000 mixed rows (texts of every length,
// pictures, videos, files, places, links, read notices and system lines),
// warm (the text layouts cached, as while a conversation scrolls) and cold
// (every text parsed and laid out), against a plain QTextLayout of the texts
// those rows lay out, each at its row's font and width, in the same run.
// Goals: warm at most 0.1x, cold at most 2x the plain layouts.

#include "BenchPlainLayout.h"
#include "BenchMain.h"

#include "Cache/QVRMemoryCache.h"
#include "Profession/Chat/Cells/KDTalkCellFactory.h"
#include "Profession/Chat/Cells/KDTalkTableViewCell.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Profession/Message/Model/TalkData.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "UIKit/QVRScreen.h"
#include "ui/UIStyle.h"
#include "foundation/AppFolders.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

QString json(const QVariantMap &map)
{
    return QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

const QList<std::shared_ptr<TalkData>> &rows()
{
    static const QList<std::shared_ptr<TalkData>> all = [] {
        const QStringList parts{QStringLiteral("好的，我下午三点到会议室"),
                                QStringLiteral("[微笑]"),
                                QStringLiteral("方案见 www.example.com/doc/123"),
                                QStringLiteral("有事打 13812345678"),
                                QStringLiteral("@李娜 请确认一下"),
                                QStringLiteral("收到[大哭][得意]"),
                                QStringLiteral("https://zo8.example.cn/task?id=42 这个任务今天要完成，辛苦大家"),
                                QStringLiteral("明天上午九点在三楼开会，记得带上电脑和上周的数据")};
        QList<std::shared_ptr<TalkData>> list;
        for (int i = 0; i < 10000; ++i) {
            auto row = std::make_shared<TalkData>();
            row->fromSelf = i % 3 == 0;
            row->showTime = i % 17 == 0;
            row->time = QString::number(1700000000000LL + i * 60000LL);
            switch (i % 20) {
            case 0:
                row->contentType = PelmoIMModel::Image;
                row->content = QStringLiteral("https://f.example/%1.png").arg(i);
                row->picRadio = QString::number(0.5 + (i % 7) * 0.25);
                break;
            case 1:
                row->contentType = PelmoIMModel::File;
                row->content = json({{"name", "report.pdf"}, {"fileSize", "120"}});
                break;
            case 2:
                row->contentType = PelmoIMModel::Link;
                row->content = json({{"title", QStringLiteral("季度计划 %1").arg(i)},
                                     {"content", QStringLiteral("团队下一季度的重点工作与安排 %1").arg(i)},
                                     {"url", "https://news.example/plan"}});
                break;
            case 3:
                row->contentType = PelmoIMModel::Place;
                row->content = json({{"addr", "建国门外大街1号"}});
                break;
            case 4:
                row->contentType = PelmoIMModel::Video;
                break;
            case 5:
                row->contentType = PelmoIMModel::DisplayText;
                row->content = QStringLiteral("撤回了一条消息");
                break;
            default: {
                row->contentType = PelmoIMModel::Text;
                QString text = QString::number(i) + QLatin1Char(' ');
                for (int j = 0; j <= i % 5; ++j)
                    text += parts[(i * 7 + j * 3) % parts.size()] + QLatin1Char(' ');
                row->content = text;
            }
            }
            list << row;
        }
        return list;
    }();
    return all;
}

struct PlainText {
    QString text;
    QFont font;
    qreal width = 0;
};

// What the rows lay out: a text row its text, a link its title and summary,
// a system line its text.
const QList<PlainText> &plainTexts()
{
    static const QList<PlainText> all = [] {
        QList<PlainText> list;
        const int box = KDTalkTableViewCell::wideContentWidth();
        for (const auto &row : rows()) {
            switch (row->contentType) {
            case PelmoIMModel::Text:
                list.append({row->content, KDTalkTableViewCell::messageFont(), KDTalkTableViewCell::messageTextWidth()});
                break;
            case PelmoIMModel::Link:
                if (const auto link = row->urlModel()) {
                    list.append({link->title, UIStyle::font(17), qreal(box)});
                    list.append({link->content, UIStyle::font(14), qreal(box - 65)});
                }
                break;
            case PelmoIMModel::DisplayText:
                list.append({row->content, UIStyle::font(12), qreal(QVRScreen::width() - 80)});
                break;
            default:
                break;
            }
        }
        return list;
    }();
    return all;
}

double heights()
{
    double total = 0;
    for (const auto &row : rows())
        total += KDTalkCellFactory::heightForMessage(*row);
    return total;
}

void clearCaches()
{
    QVRCoreLabelString::shareCache().removeAllObjects();
    QVRCoreLabelString::shareHegihtCache().removeAllObjects();
}

// The cold pass and its reference are a few tenths of a second each: a
// warm-up outside the timing takes the first pass's font loading, and
// several passes per repetition keep one slowed pass from setting the ratio.
void BM_ChatRowHeightsCold(benchmark::State &state)
{
    rows();
    for (auto _ : state) {
        state.PauseTiming();
        clearCaches();
        state.ResumeTiming();
        benchmark::DoNotOptimize(heights());
    }
}
BENCHMARK(BM_ChatRowHeightsCold)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(2.0);

void BM_ChatRowHeightsWarm(benchmark::State &state)
{
    clearCaches();
    heights();
    for (auto _ : state)
        benchmark::DoNotOptimize(heights());
}
BENCHMARK(BM_ChatRowHeightsWarm)->Unit(benchmark::kMillisecond);

void BM_ChatRowTextsPlainQTextLayout(benchmark::State &state)
{
    plainTexts();
    for (auto _ : state) {
        double total = 0;
        for (const PlainText &text : plainTexts())
            total += plainLayoutHeight(text.text, text.font, text.width);
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_ChatRowTextsPlainQTextLayout)->Unit(benchmark::kMillisecond)->MinWarmUpTime(0.5)->MinTime(2.0);

} // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("chat rows: heights of 10,000 mixed rows warm (cached) / plain QTextLayout of their texts",
                      "BM_ChatRowHeightsWarm", "BM_ChatRowTextsPlainQTextLayout", 0.1);
        reporter.goal("chat rows: heights of 10,000 mixed rows cold (laid out) / plain QTextLayout of their texts",
                      "BM_ChatRowHeightsCold", "BM_ChatRowTextsPlainQTextLayout", 2);
    });
}

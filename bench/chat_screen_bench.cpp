// The chat screen's table over 10,000 messages: a full layout (reload and
// a scroll to the newest row) with the heights kept in the messages,
// against the same table with one fixed row height, in the same run. Goal:
// at most 1.3x. Then a scroll from the top to the bottom counts the live
// row widgets at each step: never more than the rows in view plus a small
// margin.

#include "BenchMain.h"

#include "Profession/Message/Model/TalkData.h"
#include "Profession/Chat/Screens/ChatDisplayBaseViewController.h"
#include "foundation/AppFolders.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kRows = 10000;
constexpr int kFixedHeight = 70;
// The reuse pool keeps at most a few rows of each kind and side apart from
// the rows in view.
constexpr int kLiveMargin = 12;

class BenchChatScreen : public ChatDisplayBaseViewController {
public:
    explicit BenchChatScreen(bool fixed) : m_fixed(fixed) {}
    void talkTableCellDeleteAction(KDTalkTableViewCell *, const Message &) override {}
    int heightForRow(TableView *table, const IndexPath &indexPath) override
    {
        return m_fixed ? kFixedHeight : ChatDisplayBaseViewController::heightForRow(table, indexPath);
    }

private:
    bool m_fixed;
};

QList<KDTalkTableCellDelegate::Message> messages()
{
    const QStringList texts{QStringLiteral("好的，我下午三点到会议室"), QStringLiteral("收到[微笑]"),
                            QStringLiteral("明天上午九点在三楼开会，记得带上电脑和上周的数据，会后把纪要发到群里"),
                            QStringLiteral("方案见 https://zo8.example.cn/doc/123")};
    QList<KDTalkTableCellDelegate::Message> list;
    for (int i = 0; i < kRows; ++i) {
        auto row = std::make_shared<TalkData>();
        row->fromSelf = i % 3 == 0;
        row->friendId = QStringLiteral("10002");
        // A new header every twelve messages.
        row->time = QString::number(1700000000000LL + i * 30000LL);
        switch (i % 10) {
        case 0:
            row->contentType = PelmoIMModel::Image;
            row->content = QStringLiteral("https://f.example/%1.png").arg(i);
            row->picRadio = QString::number(0.75 + (i % 5) * 0.25);
            break;
        case 1:
            row->contentType = PelmoIMModel::Voice;
            row->vs = float(1 + i % 50);
            break;
        case 2:
            row->contentType = PelmoIMModel::File;
            row->content = QStringLiteral(R"({"name":"plan.pdf","fileSize":"120"})");
            break;
        default:
            row->contentType = PelmoIMModel::Text;
            row->content = QString::number(i) + QLatin1Char(' ') + texts.at(i % texts.size());
        }
        list << row;
    }
    return list;
}

struct Screen {
    explicit Screen(bool fixed) : screen(fixed)
    {
        screen.resize(375, 603);
        screen.loadViewIfNeeded();
        screen.show();
        screen.chatArray = messages();
        screen._reloadData();
        // Heights are measured once and kept, as while the chat is open.
        screen.tableView()->reloadData();
    }
    void layout()
    {
        TableView *table = screen.tableView();
        table->reloadData();
        table->scrollToRow(IndexPath{0, kRows - 1}, TableView::ScrollPosition::Bottom, false);
    }
    BenchChatScreen screen;
};

void BM_ChatTableLayoutCachedHeights(benchmark::State &state)
{
    Screen s(false);
    for (auto _ : state)
        s.layout();
}
BENCHMARK(BM_ChatTableLayoutCachedHeights)->Unit(benchmark::kMillisecond);

void BM_ChatTableLayoutFixedHeight(benchmark::State &state)
{
    Screen s(true);
    for (auto _ : state)
        s.layout();
}
BENCHMARK(BM_ChatTableLayoutFixedHeight)->Unit(benchmark::kMillisecond);

// Scrolls the whole table by half a screen at a time; the worst surplus of
// live row widgets over the rows in view.
int worstLiveSurplus(int *maxInView, int *maxLive)
{
    Screen s(false);
    TableView *table = s.screen.tableView();
    int surplus = 0;
    *maxInView = 0;
    *maxLive = 0;
    const int step = table->viewport()->height() / 2;
    for (int y = 0; y <= table->contentHeight(); y += step) {
        table->setContentOffsetY(y);
        const int inView = int(table->visibleCells().size());
        const int live = int(table->findChildren<TableViewCell *>().size());
        *maxInView = std::max(*maxInView, inView);
        *maxLive = std::max(*maxLive, live);
        surplus = std::max(surplus, live - inView);
    }
    return surplus;
}

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Widgets | BenchMain::DataRoot);
    return bench.run([&](BenchRatioReporter &reporter) {
        reporter.goal("chat table: layout of 10,000 rows, kept heights / one fixed height",
                      "BM_ChatTableLayoutCachedHeights", "BM_ChatTableLayoutFixedHeight", 1.3);
        int inView = 0, live = 0;
        const int surplus = worstLiveSurplus(&inView, &live);
        std::printf("figure | chat table: most rows in view %d, most live row widgets %d\n", inView, live);
        reporter.figureGoal("chat table: live row widgets beyond the rows in view while scrolling", surplus,
                            BenchRatioReporter::AtMost, kLiveMargin, " rows");
    });
}

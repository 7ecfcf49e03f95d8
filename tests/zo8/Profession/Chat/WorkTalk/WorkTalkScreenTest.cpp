// Left and right progress rows in every state, listed by a host table as
// the task and project progress screens will. With ZO_SCREENSHOT_DIR set,
// the table is saved as a picture.

#include "WorkTalkFixture.h"

#include "Profession/Chat/Cells/KDTalkBubbleView.h"
#include "Profession/Chat/WorkTalk/WorkTalkLeftCell.h"
#include "Profession/Chat/WorkTalk/WorkTalkRightCell.h"

#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QDir>
#include <QVBoxLayout>
#include <QtMath>

namespace {

// The side is chosen per row and not derived from the author, so a colleague's entry can be listed
// on the right.
struct Row {
    std::shared_ptr<FakeProgress> progress;
    bool right;
};

// Acts as the table's data source and delegate and, through its base class, as the screen that the
// rows report to. The table asks it for a height and a cell per row, and both read the same entry
// in the list.
class HostScreen : public FakeProgressScreen, public TableViewDataSource, public TableViewDelegate {
public:
    explicit HostScreen(QList<Row> rows) : rows(std::move(rows))
    {
        table = new TableView(TableView::Style::Plain, this);
        table->setSeparatorStyle(TableView::SeparatorStyle::None);
        table->setDataSource(this);
        table->setDelegate(this);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(table);
    }

    int numberOfRowsInSection(TableView *, int) override { return rows.size(); }
    int heightForRow(TableView *, const IndexPath &path) override
    {
        // The calculated height is a float and rows are whole pixels. Rounding up keeps the
        // content from being cut: 120.2 becomes 121. The test rounds the same way when it compares
        // heights.
        return qCeil(WorkTalkCell::calculate(*rows.at(path.row).progress));
    }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &path) override
    {
        const Row &row = rows.at(path.row);
        // Each side has its own identifier, so a recycled left row is not handed out for a right
        // one. A new cell is made only when the table has none to reuse.
        const QString identifier = row.right ? QStringLiteral("WorkTalkRightCell") : QStringLiteral("WorkTalkLeftCell");
        auto *cell = qobject_cast<WorkTalkCell *>(tableView->dequeueReusableCell(identifier));
        if (!cell)
            cell = row.right ? static_cast<WorkTalkCell *>(new WorkTalkRightCell) : new WorkTalkLeftCell;
        // Set on recycled cells as well as new ones, since a recycled cell comes from another row.
        // The configuration comes last, after the screen, entry and company are in place.
        cell->setContainerViewController(this);
        cell->setDelegate(this);
        cell->setProgress(row.progress);
        cell->setCoId(QStringLiteral("co1"));
        cell->configuration(row.progress);
        return cell;
    }

    QList<Row> rows;
    TableView *table;
};

TEST_F(WorkTalkTest, LeftAndRightRowsInEveryStateLayOutInAHostTable)
{
    hub.setRole("co1", 1);
    // Combines a reply target, a mention, a link, a face code, a picture and a place, so its
    // height includes both additions, grid + 5 and 30.
    auto reply = entry("li", "已和客户确认需求，@王伟 请看一下附件 www.example.com/plan [微笑]");
    reply->up_mid = "zhang";
    reply->files = QStringLiteral(R"([{"id":"1","url":"https://f.example/a.jpg","type":"1","picRadio":1.5}])");
    reply->adName = "国贸大厦";
    reply->addr = "建国门外大街1号";
    auto failed = pending(2);
    failed->content = "上传失败的进展";
    auto sending = pending(1);
    sending->content = "正在发送的进展";
    auto sent = pending(3);
    sent->content = "已发送[大哭]";
    const QList<Row> rows{
        {entry("li", "另一位同事的进展"), false},
        {reply, false},
        {sending, false},
        {failed, false},
        {sent, true},
        {failed, true},
        {entry("zhang", "右侧显示的同事进展"), true},
    };
    auto *host = new HostScreen(rows);
    window->setRootViewController(host);
    host->table->reloadData();
    // The content height is known only after the first reload. The window then grows to hold all
    // rows plus 10 points, and the second reload lays them out at that size, so the saved picture
    // shows the whole list.
    window->resize(375, host->table->contentHeight() + 10);
    ScreenTestHelpers::settle();
    host->table->reloadData();
    ScreenTestHelpers::settle();

    for (int index = 0; index < rows.size(); ++index) {
        SCOPED_TRACE(index);
        auto *cell = qobject_cast<WorkTalkCell *>(host->table->cellForRow(IndexPath{0, index}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->height(), qCeil(WorkTalkCell::calculate(*rows.at(index).progress)));
        // Everything shown lies inside the row.
        const QRect rowRect(0, 0, 375, cell->height());
        for (QWidget *view : {static_cast<QWidget *>(cell->bubble()), cell->failedView()}) {
            if (!view->isVisibleTo(cell))
                continue;
            // The view's own position is relative to its parent, which need not be the cell.
            // Mapping its origin to the cell makes it comparable with the row rectangle.
            const QRect frame(view->mapTo(cell, QPoint(0, 0)), view->size());
            EXPECT_TRUE(rowRect.contains(frame)) << frame.x() << "," << frame.y() << " " << frame.width() << "x"
                                                 << frame.height();
        }
        EXPECT_EQ(cell->bubble()->imageName(), rows.at(index).right ? "work_right_cell.png" : "work_left_cell");
    }

    if (const QString folder = qEnvironmentVariable("ZO_SCREENSHOT_DIR"); !folder.isEmpty()) {
        QDir().mkpath(folder);
        window->grab().save(QDir(folder).filePath(QStringLiteral("work_talk_rows.png")));
    }
}

}  // namespace

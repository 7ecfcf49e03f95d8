#pragma once

// What a feed's post rows show, for comparing a turned list with one opened
// at the same width: each row's text, picture grid, time line, reply
// button and reply area, and its height.

#include "Profession/Share/Feed/PelmoBaseShareTableViewCell.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "ui/Label.h"
#include "ui/Button.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QList>
#include <QRect>

#include <functional>

struct FeedRowShown {
    QRect text, grid, time, reply, replies;
    int height = 0;
    bool operator==(const FeedRowShown &) const = default;
};

inline void PrintTo(const FeedRowShown &row, std::ostream *out)
{
    const auto rect = [](const QRect &r) {
        return QStringLiteral("(%1,%2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
    };
    *out << "text " << rect(row.text) << " grid " << rect(row.grid) << " time " << rect(row.time) << " reply "
         << rect(row.reply) << " replies " << rect(row.replies) << " height " << row.height;
}

// The first `count` rows of `section`, the first at the list's top. The
// rows stay in view, so they are the ones shown before, not made anew.
inline QList<FeedRowShown> feedRowsShown(TableView *table, int section, int count)
{
    QList<FeedRowShown> rows;
    table->setContentOffsetY(table->rectForRow(IndexPath{section, 0}).y());
    ScreenTestHelpers::settle();
    for (int row = 0; row < count; ++row) {
        auto *cell = qobject_cast<PelmoBaseShareTableViewCell *>(table->cellForRow(IndexPath{section, row}));
        if (!cell) {
            ADD_FAILURE() << "row " << row << " not shown";
            return rows;
        }
        FeedRowShown shown{cell->content()->geometry(), QRect(), cell->time()->geometry(), cell->btnReply()->geometry(),
                           cell->replyContent()->geometry(), cell->height()};
        if (cell->imageContent()->isVisible())
            shown.grid = cell->imageContent()->geometry();
        rows.append(shown);
    }
    return rows;
}

// Rows of a list `width` wide show whole: text, grid and buttons inside the
// window, the time line and replies inside the row.
inline void expectFeedRowsWhole(const QList<FeedRowShown> &rows, int width)
{
    for (const FeedRowShown &row : rows) {
        EXPECT_LE(row.text.right(), width - 10);
        EXPECT_LE(row.grid.right(), width - 10);
        EXPECT_LE(row.reply.right(), width - 1);
        EXPECT_LE(row.time.bottom(), row.height);
        EXPECT_LE(row.replies.bottom(), row.height);
    }
}

// A feed opened at 320, 375 and 414 and one opened at a width and turned
// (375 → 320 → 414 → 375, 320 → 375): each turned list shows its rows as
// the one opened at that width. `open` shows a fresh list `width` wide,
// `rows` reads what it shows, `turn` resizes its window and `close` drops
// it. `opened` receives the rows of the lists opened at each width.
inline void expectTurnedFeedAsOpened(const std::function<void(int width)> &open,
                                     const std::function<QList<FeedRowShown>()> &rows,
                                     const std::function<void(int width)> &turn, const std::function<void()> &close,
                                     QHash<int, QList<FeedRowShown>> *opened)
{
    for (const int width : {320, 375, 414}) {
        open(width);
        opened->insert(width, rows());
        close();
        ASSERT_EQ(opened->value(width).size(), 2);
        expectFeedRowsWhole(opened->value(width), width);
    }
    // The first row wraps otherwise at 320 than at 375.
    ASSERT_NE(opened->value(320).first().height, opened->value(375).first().height);
    for (const QList<int> &turns : {QList<int>{375, 320, 414, 375}, QList<int>{320, 375}}) {
        open(turns.first());
        rows();
        for (const int width : turns.mid(1)) {
            SCOPED_TRACE(QStringLiteral("%1 turned to %2").arg(turns.first()).arg(width).toStdString());
            turn(width);
            ScreenTestHelpers::settle();
            EXPECT_EQ(rows(), opened->value(width));
        }
        close();
    }
}

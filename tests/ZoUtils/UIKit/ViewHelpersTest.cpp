/*
 * Checks three groups of static helpers that act on a label or a table passed to them. The first
 * keeps a label in step with one property of a model, the second counts a label up to a number,
 * and the third scrolls a table to its last row. The counting runs on over time and the scroll may
 * settle late, so those results are waited for with waitUntil.
 */
#include "Foundation/QVRJsonModel.h"
#include "TestSupport.h"
#include "UIKit/KVOSupportView.h"
#include "UIKit/QVRAnimationLabel.h"
#include "UIKit/QVRScrollTableView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"

#include <gtest/gtest.h>

// Kept outside the unnamed namespace because the moc output and QVR_MODEL_DEFINE at the end of the
// file refer to it by its global name.
class ViewHelpersBoundNote : public QVRJsonModel {
    Q_GADGET
    QVR_MODEL(ViewHelpersBoundNote)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(int count MEMBER count)
public:
    QString title;
    int count = 0;
};

namespace {

using BoundNote = ViewHelpersBoundNote;

TEST(KVOSupportView, LabelFollowsTheBoundModelOnly)
{
    Label label;
    auto first = std::make_shared<BoundNote>();
    // Set before the binding, so the label has to take the current value at once and not only
    // later changes.
    first->setValue(QStringLiteral("title"), QStringLiteral("周报"));
    KVOSupportView::bindModel(&label, first, QStringLiteral("title"));
    EXPECT_EQ(label.text(), QStringLiteral("周报"));
    first->setValue(QStringLiteral("title"), QStringLiteral("月报"));
    EXPECT_EQ(label.text(), QStringLiteral("月报"));

    auto second = std::make_shared<BoundNote>();
    second->setValue(QStringLiteral("title"), QStringLiteral("日报"));
    // A second binding on the same label replaces the first, so the later change to the old model
    // must not reach it.
    KVOSupportView::bindModel(&label, second, QStringLiteral("title"));
    EXPECT_EQ(label.text(), QStringLiteral("日报"));
    first->setValue(QStringLiteral("title"), QStringLiteral("旧的"));
    EXPECT_EQ(label.text(), QStringLiteral("日报"));

    // Numbers are not shown by a label.
    KVOSupportView::bindModel(&label, second, QStringLiteral("count"));
    second->setValue(QStringLiteral("count"), 7);
    EXPECT_EQ(label.text(), QStringLiteral("日报"));
}

TEST(QVRAnimationLabel, CountsUpInTenStepsToTheTarget)
{
    Label label;
    QStringList shown;
    QVRAnimationLabel::setText(&label, QStringLiteral("57"), true, [&shown](const QString &text) {
        shown << text;
        return text + QStringLiteral("人");
    });
    EXPECT_TRUE(QVRAnimationLabel::isCounting(&label));
    // The same target again does not restart the count.
    QVRAnimationLabel::setText(&label, QStringLiteral("57"), true, [&shown](const QString &text) {
        shown << text;
        return text + QStringLiteral("人");
    });
    ASSERT_TRUE(waitUntil([&label] { return !QVRAnimationLabel::isCounting(&label); }, 20000));
    // Each value is 57 * step / 10 rounded down: 5.7 gives 5, 11.4 gives 11, 39.9 gives 39. A
    // restart by the second call would show up as extra values.
    EXPECT_EQ(shown, (QStringList{QStringLiteral("0"), QStringLiteral("5"), QStringLiteral("11"), QStringLiteral("17"),
                                  QStringLiteral("22"), QStringLiteral("28"), QStringLiteral("34"), QStringLiteral("39"),
                                  QStringLiteral("45"), QStringLiteral("51"), QStringLiteral("57")}));
    // The function receives the bare number, and what it returns is what the label shows.
    EXPECT_EQ(label.text(), QStringLiteral("57人"));
}

TEST(QVRAnimationLabel, NonCountsShowAtOnce)
{
    Label label;
    // A negative number, a fraction, zero and a word have nothing to count up to, so the label
    // shows them unchanged.
    for (const QString &text : {QStringLiteral("-3"), QStringLiteral("1.5"), QStringLiteral("0"), QStringLiteral("abc")}) {
        QVRAnimationLabel::setText(&label, text, true);
        EXPECT_FALSE(QVRAnimationLabel::isCounting(&label)) << qPrintable(text);
        EXPECT_EQ(label.text(), text);
    }
}

class Rows : public TableViewDataSource {
public:
    QList<int> counts;
    int numberOfSections(TableView *) override { return counts.size(); }
    // value() answers 0 for a section outside the list, so a stale section number gives no rows
    // instead of an out-of-range access.
    int numberOfRowsInSection(TableView *, int section) override { return counts.value(section); }
    TableViewCell *cellForRow(TableView *table, const IndexPath &) override
    {
        // The identifier must match the one given to new cells, or none would ever be found for
        // reuse.
        if (TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("row")))
            return cell;
        return new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("row"));
    }
};

TEST(QVRScrollTableView, ScrollsToTheLastRowWhenThereIsOne)
{
    Rows rows;
    TableView table;
    table.setDataSource(&rows);
    table.resize(375, 300);
    table.show();
    // A table without sections counts as being at the bottom, and scrolling it does nothing.
    EXPECT_TRUE(QVRScrollTableView::isScrolledToBottom(&table));
    QVRScrollTableView::scrollToBottom(&table, false);
    EXPECT_EQ(table.contentOffsetY(), 0);

    // The last section is empty, so there is no last row to go to, even though the section before
    // it has 30.
    rows.counts = {30, 0};
    table.reloadData();
    QVRScrollTableView::scrollToBottom(&table, false);
    EXPECT_EQ(table.contentOffsetY(), 0);

    rows.counts = {0, 30};
    table.reloadData();
    EXPECT_FALSE(QVRScrollTableView::isScrolledToBottom(&table));
    QVRScrollTableView::scrollToBottom(&table, false);
    EXPECT_TRUE(waitUntil([&table] { return QVRScrollTableView::isScrolledToBottom(&table); }, 10000));
}

} // namespace

#include "ViewHelpersTest.moc"

QVR_MODEL_DEFINE(ViewHelpersBoundNote)

// Long texts in one-line rows stay on one line, cut with an ellipsis,
// however the row and its labels were set up.

#include "ScreenTestFixture.h"

#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "ui/UIStyle.h"

#include <QTest>

#include <functional>

namespace {

// Fills a three-row table through a small data source, with cells set up as each case asks, and
// reads the labels of its visible cells back. Rows hands out the cells and runs the case's
// configure function on each, whether new or recycled, so no text of an earlier use remains in the
// tested label. The checks then compare two strings of one label: Label::text(), which must still
// be the full text, and QLabel::text(), which is what is drawn. The data source lives on the stack
// of each round, so the round detaches it and deletes the table before it goes out of scope.
const QString kLong = QStringLiteral("华东区二〇二七年度数字化转型第一阶段试点项目");

// What a one-line label draws: one line of text that fits its room.
void expectOneLine(Label *label, const QString &text, const char *name)
{
    // The qualified call passes by Label's own text() and reads the string QLabel holds, which is
    // the one cut to fit.
    const QString shown = label->QLabel::text();
    EXPECT_EQ(label->text(), text) << name;
    // Holds even for the cases that call setWordWrap(true): in a one-line row the request must
    // have no effect.
    EXPECT_FALSE(label->wordWrap()) << name;
    // U+2028 is Unicode's line separator; Qt breaks a line at it just as at a newline, so both
    // must be gone from the drawn text.
    EXPECT_FALSE(shown.contains(QLatin1Char('\n')) || shown.contains(QChar(0x2028))) << name << " " << qPrintable(shown);
    // The ellipsis is demanded, so this helper suits only texts too long for their label or
    // holding a line break.
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << name << " " << qPrintable(shown);
    EXPECT_LE(label->fontMetrics().horizontalAdvance(shown), label->contentsRect().width()) << name;
    EXPECT_LE(label->fontMetrics().height(), label->height()) << name;
}

class Rows : public TableViewDataSource {
public:
    // Must be set before the table asks for cells: cellForRow calls it unchecked, and calling an
    // empty std::function throws.
    std::function<void(TableViewCell *)> configure;
    // Read only when a cell is created; a recycled cell keeps the style it was made with.
    TableViewCell::CellStyle style = TableViewCell::CellStyle::Default;
    int numberOfRowsInSection(TableView *, int) override { return 3; }
    TableViewCell *cellForRow(TableView *table, const IndexPath &) override
    {
        // A null result means there is no cell to reuse, and a new one is made under the same
        // identifier so that it can be found later.
        TableViewCell *cell = table->dequeueReusableCell(QStringLiteral("row"));
        if (!cell)
            cell = new TableViewCell(style, QStringLiteral("row"));
        configure(cell);
        return cell;
    }
};

}  // namespace

TEST_F(ScreenTestFixture, ALongTextInAOneLineRowStaysOnOneLineCutWithAnEllipsis)
{
    host(new ViewController());
    // The cuts depend on the width of the row, so another window size would make the cases
    // meaningless.
    ASSERT_EQ(window->size(), QSize(375, 667));
    const QString twoLines = QStringLiteral("华东区二〇二七年度数字化转型\n第一阶段试点项目");
    struct Case {
        const char *name;
        TableViewCell::CellStyle style;
        QString text;
        // How the text reaches the label, so that a case can choose whether wrapping is asked for
        // before or after it.
        std::function<void(Label *, const QString &)> set;
        // Picks the label under test: the detail label if true, otherwise the caption.
        bool detail;
    };
    const auto plain = [](Label *l, const QString &t) { l->setText(t); };
    const Case cases[] = {
        {"default row", TableViewCell::CellStyle::Default, kLong, plain, false},
        {"value row, detail", TableViewCell::CellStyle::Value1, kLong, plain, true},
        {"subtitle row", TableViewCell::CellStyle::Subtitle, kLong, plain, false},
        {"wrapping asked before the text", TableViewCell::CellStyle::Value1, kLong,
         [](Label *l, const QString &t) { l->setWordWrap(true); l->setText(t); }, true},
        {"wrapping asked after the text", TableViewCell::CellStyle::Default, kLong,
         [](Label *l, const QString &t) { l->setText(t); l->setWordWrap(true); }, false},
        {"a name with a line break", TableViewCell::CellStyle::Default, twoLines, plain, false},
        {"a line break, value row", TableViewCell::CellStyle::Value1, twoLines, plain, true},
    };
    for (const Case &c : cases) {
        for (const int fontSize : {17, 24}) {  // the standard font and the largest
            auto *table = new TableView(TableView::Style::Plain, topScreen());
            table->setGeometry(topScreen()->rect());
            table->show();
            Rows rows;
            rows.style = c.style;
            // Captures the case and the font size by reference, which is enough because the table
            // is deleted within the same round.
            rows.configure = [&](TableViewCell *cell) {
                cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
                Label *label = c.detail ? cell->detailTextLabel() : cell->textLabel();
                if (c.detail)
                    cell->textLabel()->setText(QStringLiteral("项目名称"));
                label->setTextFont(UIStyle::font(fontSize));
                c.set(label, c.text);
            };
            table->setDataSource(&rows);
            table->reloadData();  // the same texts again, into recycled rows
            for (TableViewCell *cell : table->visibleCells()) {
                Label *label = c.detail ? cell->detailTextLabel() : cell->textLabel();
                expectOneLine(label, c.text, c.name);
                // QRect::bottom() is top + height - 1, so a label filling a content view 44 high
                // reports 43 and passes.
                EXPECT_LE(label->geometry().bottom(), cell->contentView()->height()) << c.name;
            }
            table->setDataSource(nullptr);
            delete table;
        }
    }
}

// A value row gives its value the room its caption leaves: a date under a
// short caption shows whole at the largest font; two long texts share the row.
TEST_F(ScreenTestFixture, AValueRowsValueTakesTheRoomItsCaptionLeaves)
{
    host(new ViewController());
    struct Case {
        const char *name;
        QString caption;
        QString value;
        bool whole;
    };
    const Case cases[] = {
        {"a date under a short caption", QStringLiteral("开始时间"), QStringLiteral("2027-01-01 18:30"), true},
        {"two long texts", kLong, kLong, false},
    };
    for (const Case &c : cases) {
        // Both labels take the same font size, so the larger round squeezes caption and value
        // alike.
        for (const int fontSize : {17, 24}) {
            auto *table = new TableView(TableView::Style::Plain, topScreen());
            table->setGeometry(topScreen()->rect());
            table->show();
            Rows rows;
            rows.style = TableViewCell::CellStyle::Value1;
            rows.configure = [&](TableViewCell *cell) {
                cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
                cell->textLabel()->setTextFont(UIStyle::font(fontSize));
                cell->detailTextLabel()->setTextFont(UIStyle::font(fontSize));
                cell->textLabel()->setText(c.caption);
                cell->detailTextLabel()->setText(c.value);
            };
            table->setDataSource(&rows);
            table->reloadData();
            // Lets events posted during the reload, such as layout requests, be handled before the
            // geometries are read.
            QCoreApplication::processEvents();
            for (TableViewCell *cell : table->visibleCells()) {
                Label *caption = cell->textLabel();
                Label *value = cell->detailTextLabel();
                SCOPED_TRACE(testing::Message() << c.name << " at " << fontSize);
                // right() is the last column inside the caption, so labels that merely touch pass
                // and an overlap of two or more points fails.
                EXPECT_LE(caption->geometry().right(), value->geometry().left());
                // Comparing the drawn strings with the given ones proves that neither label was
                // cut.
                if (c.whole) {
                    EXPECT_EQ(value->QLabel::text(), c.value);
                    EXPECT_EQ(caption->QLabel::text(), c.caption);
                } else {
                    // Neither takes more than its half when both are long.
                    EXPECT_GE(value->width(), caption->width() - 10);
                    EXPECT_TRUE(value->QLabel::text().endsWith(QChar(0x2026)));
                }
            }
            table->setDataSource(nullptr);
            delete table;
        }
    }
}

// A label with a line count shows at most that many whole lines, the last
// one ended with "…" when the text goes on.

#include "ScreenTestFixture.h"

#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

namespace {

// The lines the label draws of what it was handed, at its own width.
int drawnLines(Label *label)
{
    QTextDocument doc;
    doc.setDefaultFont(label->font());
    doc.setDocumentMargin(0);
    doc.setPlainText(label->QLabel::text());
    doc.setTextWidth(label->contentsRect().width());
    doc.size();  // lays the lines out
    int lines = 0;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next())
        lines += block.layout()->lineCount();
    return lines;
}

}  // namespace

TEST_F(ScreenTestFixture, ALabelShowsAtMostItsLinesTheLastEndedWithAnEllipsis)
{
    auto *screen = new ViewController();
    host(screen);
    ASSERT_EQ(window->size(), QSize(375, 667));
    const QString quote = QStringLiteral("今天下午拜访了杭州西湖区的三家客户，沟通了明年的采购计划，"
                                         "其中两家已经确认会在一月份下单，另一家还需要再跟进一次，"
                                         "下周二之前把报价单发过去，同时约好了三月份的回访时间。");
    struct Case {
        const char *name;
        int lines;
        int width;
        QString text;
        bool cut;
    };
    const Case cases[] = {
        {"a quoted visit, three lines", 3, 190, quote, true},
        {"an amend log, two lines", 2, 300, quote, true},
        {"paragraphs beyond the count", 2, 300, QStringLiteral("客户名称：华东贸易\n联系人：李娜\n电话：13800000000"), true},
        {"a short text stays whole", 3, 190, QStringLiteral("明天见"), false},
        {"exactly the count", 2, 300, QStringLiteral("第一行\n第二行"), false},
    };
    for (const Case &c : cases) {
        for (const int points : {14, 19}) {  // the standard size and the largest
            auto *label = new Label(screen);
            label->setTextFont(UIStyle::font(points));
            label->setNumberOfLines(c.lines);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            label->setText(c.text);
            // A fixed frame higher than the lines, as the cells give it.
            label->setGeometry(10, 100, c.width, 80);
            label->show();
            ScreenTestHelpers::settle();
            const QString shown = label->QLabel::text();
            const std::string what = std::string(c.name) + " at " + std::to_string(points);
            EXPECT_EQ(label->text(), c.text) << what;
            EXPECT_LE(drawnLines(label), c.lines) << what << ": " << qPrintable(shown);
            EXPECT_EQ(shown.endsWith(QChar(0x2026)), c.cut) << what << ": " << qPrintable(shown);
            if (!c.cut) {
                EXPECT_EQ(shown, c.text) << what;
            }
            EXPECT_LE(label->heightForWidth(c.width), c.lines * label->fontMetrics().lineSpacing()) << what;
            // Turned to a narrower frame, it is cut again for that width.
            label->resize(c.width - 40, 80);
            ScreenTestHelpers::settle();
            EXPECT_LE(drawnLines(label), c.lines) << what << " narrower: " << qPrintable(label->QLabel::text());
            delete label;
        }
    }
}

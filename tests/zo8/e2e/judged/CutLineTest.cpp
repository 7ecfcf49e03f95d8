// The cut-text judgement on labels and buttons laid out at fixed widths: a
// text wider than its box without an ellipsis, and one elided down to its
// ellipsis (or one character and it), are findings; a text elided with
// enough left (a button's title as the button draws it), a whole one and an
// ellipsis that is the text itself are not.

#include "ScreenJudge.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QtMath>
#include <gtest/gtest.h>

#include <memory>

TEST(CutLine, NamesATextCutWithoutItsEllipsisOrCutDownToItAndPassesOneElidedWithEnoughLeft)
{
    enum Kind { OurLabel, PlainLabel, OurButton };
    struct Row {
        const char *name;
        Kind kind;
        const char *text;
        const char *fits;  // the box holds this text's width; null: the width below
        int width;
        const char *finding;  // what the finding's line holds; empty: none
    };
    const Row rows[] = {
        {"whole", OurLabel, "客户来源", nullptr, 200, ""},
        {"elided with enough left", OurLabel, "客户来源和客户分级的设置", "客户来源\u2026", 0, ""},
        {"cut down to one character and its ellipsis", OurLabel, "客户来源和客户分级", "客\u2026", 0,
         "\u00ab客户来源和客户分级\u00bb shows only \u00ab客\u2026\u00bb"},
        {"cut down to its ellipsis", OurLabel, "客户来源和客户分级", "\u2026", 0, "shows only \u00ab\u2026\u00bb"},
        {"cut down to nothing", OurLabel, "客户来源和客户分级", nullptr, 3, "shows only \u00ab\u00bb"},
        {"an ellipsis standing for work going on", OurLabel, "\u2026", "\u2026", 0, ""},
        {"wider than its box, no ellipsis", PlainLabel, "客户来源和客户分级", nullptr, 40, "needs"},
        {"a button's title cut down to its ellipsis", OurButton, "客户来源和客户分级", nullptr, 40,
         "\u00ab客户来源和客户分级\u00bb shows only"},
        // Its insets: 8 a side.
        {"a button's title elided with enough left", OurButton, "上海新程软件有限公司", "上海新程软件\u2026", 16, ""},
        {"a button's whole title", OurButton, "客户来源", "客户来源", 16, ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        ViewController screen;
        screen.setAttribute(Qt::WA_DontShowOnScreen);
        screen.resize(375, 667);
        QWidget *text = nullptr;
        const QString title = QString::fromUtf8(row.text);
        if (row.kind == OurLabel)
            text = new Label(title, &screen);
        else if (row.kind == PlainLabel)
            text = new QLabel(title, &screen);
        else {
            auto *button = new Button(&screen);
            button->setTitle(title);
            text = button;
        }
        const int width = row.fits ? qCeil(QFontMetricsF(text->font()).horizontalAdvance(QString::fromUtf8(row.fits))) + 1
                                         + (row.kind == OurButton ? row.width : 0)
                                   : row.width;
        text->setGeometry(20, 100, width, 24);
        screen.show();
        ScreenTestHelpers::settle();
        const QString line = ScreenJudge::cutLine(text, QStringLiteral("CutCard"));
        const QString expected = QString::fromUtf8(row.finding);
        if (expected.isEmpty()) {
            EXPECT_TRUE(line.isEmpty()) << line.toStdString();
        } else {
            EXPECT_TRUE(line.startsWith(QStringLiteral("cut text: CutCard: "))) << line.toStdString();
            EXPECT_NE(line.indexOf(expected), -1) << line.toStdString();
        }
    }
}

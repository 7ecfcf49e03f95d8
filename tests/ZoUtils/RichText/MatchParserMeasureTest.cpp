/*
 * Checks that the quick way of measuring a text gives the same numbers as the full formatted
 * layout. Each text is matched and measured first, then buildFrames() forces the formatted layout
 * on the same parser and the sizes are read again. The second test covers the texts and formats
 * that have to skip the quick way from the start.
 */
#include "UIKit/RichText/MatchParser.h"
#include "ui/UIStyle.h"

#include <gtest/gtest.h>

namespace {

// Texts whose lines are hard to get right: pictures beside every kind of
// neighbour, at line ends, in runs, after trailing spaces and line breaks;
// Latin kerning pairs, CJK, numbers and addresses; and texts the shortcut
// has to leave to the formatted layout (tabs, right-to-left, marks).
QStringList corpus()
{
    QStringList texts{
        QStringLiteral("好"),
        QStringLiteral("[微笑]"),
        QStringLiteral("收到[大哭][得意]"),
        QStringLiteral("a[微笑]b"),
        QStringLiteral("AV[得意]To Wa[大哭]Ty"),
        QStringLiteral("[微笑] 好的，我下午三点到会议室 [大哭]"),
        QStringLiteral("好的，我下午三点到会议室，明天上午九点在三楼开会，记得带上电脑和上周的数据"),
        QStringLiteral("方案见 www.example.com/doc/123 有事打 13812345678 @李娜 请确认一下 #周报# 本周"),
        QStringLiteral("https://zo8.example.cn/task?id=42[微笑]这个任务今天要完成，辛苦大家[得意]"),
        QStringLiteral("abc     [微笑]     def      [大哭]"),
        QStringLiteral("第一行[微笑]\n[大哭]第二行\r\n\r\n[得意]\n"),
        QStringLiteral("[微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑][微笑]"),
        QStringLiteral("1[微笑]2[大哭]3[得意]4,[微笑].[大哭]!"),
        QStringLiteral("WAVE AWAY LATTE YAWN Tokyo [微笑]Vw[得意]yT"),
        QStringLiteral("ﾃｽﾄ　全角　スペース[微笑]　[大哭]テスト"),
        QStringLiteral("emoji 😀[微笑]😀 ok"),
        QStringLiteral("tab\t[微笑]\tstop"),
        QStringLiteral("مرحبا [微笑] بالعالم"),
        QStringLiteral("e\u0301[微笑]\u0301x"),
        QStringLiteral("averyveryverylongwordwithoutanyspacesthatmustbreakanywhere[微笑]andcontinuesonandon"),
        QStringLiteral("   "),
        QStringLiteral("[微笑]   "),
    };
    // Chat-like mixes.
    const QStringList parts{QStringLiteral("好的，我下午三点到会议室"), QStringLiteral("[微笑]"),
                            QStringLiteral("方案见 www.example.com/doc/123"), QStringLiteral("有事打 13812345678"),
                            QStringLiteral("收到[大哭][得意]"), QStringLiteral("Meeting at 3pm, AVE Tower"),
                            QStringLiteral("明天上午九点在三楼开会，记得带上电脑")};
    // Each mix starts with a number and strings together one to five parts, with a space after
    // every second one. For i = 3 the number is 111 % 101 = 10, and the four parts have the
    // indexes 1, 4, 0 and 3. The choice is fixed, so a failure can be repeated.
    for (int i = 0; i < 24; ++i) {
        QString text = QString::number(i * 37 % 101) + QLatin1Char(' ');
        for (int j = 0; j < 1 + i % 5; ++j)
            text += parts[(i * 5 + j * 3) % parts.size()] + (j % 2 ? QStringLiteral(" ") : QString());
        texts << text;
    }
    return texts;
}

// The four results that both ways of measuring must agree on.
struct Size {
    int lines;
    float height;
    float limited;
    float width;
};

Size sizeOf(const MatchParser &parser)
{
    return Size{parser.numberOfTotalLines(), parser.fullHeight(), parser.heightOflimit(), parser.miniWidth()};
}

TEST(MatchParserMeasureTest, QuickMeasureEqualsTheFormattedLayout)
{
    int quick = 0;
    int total = 0;
    // 46 texts in 2 font sizes, 10 widths and 2 line limits make 1840 measurements, so more than
    // 1380 of them have to be quick for the last check to pass.
    for (int pixels : {14, 17}) {
        const QFont font = UIStyle::font(pixels);
        for (const QString &text : corpus()) {
            for (double width : {12.0, 20.0, 37.0, 61.5, 100.0, 150.0, 173.25, 250.0, 333.0, 640.0}) {
                for (int limit : {0, 2}) {
                    // A fresh parser for each combination, so no layout or setting is carried over
                    // from the one before.
                    MatchParser parser;
                    parser.font = font;
                    parser.iconSize = float(pixels + 4);
                    parser.width = float(width);
                    parser.numberOfLimitLines = limit;
                    parser.match(text);
                    // Has to be read before buildFrames(), which replaces the quick result with
                    // the formatted one.
                    const Size measured = sizeOf(parser);
                    quick += parser.measuredQuickly() ? 1 : 0;
                    ++total;
                    parser.buildFrames(false);
                    // Without this the test could compare the quick result with itself and pass
                    // for nothing.
                    ASSERT_FALSE(parser.measuredQuickly());
                    const Size full = sizeOf(parser);
                    const std::string where = text.toStdString() + " at width " + std::to_string(width) + ", "
                                              + std::to_string(pixels) + " px";
                    // The floats are compared exactly on purpose: a tolerance would hide a size
                    // that changes slightly once the text is drawn.
                    EXPECT_EQ(measured.lines, full.lines) << where;
                    EXPECT_EQ(measured.height, full.height) << where;
                    EXPECT_EQ(measured.limited, full.limited) << where;
                    EXPECT_EQ(measured.width, full.width) << where;
                }
            }
        }
    }
    // The shortcut must carry most texts, or it saves nothing.
    EXPECT_GT(quick, total * 3 / 4);
}

TEST(MatchParserMeasureTest, TextsTheShortcutCannotMeasureTakeTheFormattedLayout)
{
    // One text each for a tab, right-to-left script and a combining mark after a picture. All of
    // them are short enough for a single line at width 200, so the line count is known.
    for (const QString &text : {QStringLiteral("tab\t[微笑]"), QStringLiteral("مرحبا [微笑]"),
                                QStringLiteral("e[微笑]\u0301")}) {
        MatchParser parser;
        parser.width = 200;
        parser.match(text);
        EXPECT_FALSE(parser.measuredQuickly()) << text.toStdString();
        EXPECT_EQ(parser.numberOfTotalLines(), 1) << text.toStdString();
    }
    // A format that changes the font is measured by the formatted layout.
    MatchParser parser;
    parser.width = 200;
    // The text itself could be measured quickly; only the larger font of the title in front of it
    // rules that out.
    QTextCharFormat big;
    big.setFontPointSize(30);
    parser.match(QStringLiteral("[微笑] b"), {}, QVRAttributedString(QStringLiteral("T "), big));
    EXPECT_FALSE(parser.measuredQuickly());
}

} // namespace

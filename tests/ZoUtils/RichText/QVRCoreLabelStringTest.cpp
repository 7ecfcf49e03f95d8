/*
 * Tests the shared layouts and sizes of label texts: what a layout measures, which inputs make up
 * its cache key, and when a cached result is used again. calculate() returns a cached parser, and
 * calculateSize() returns a cached size and runs its callback only when it had to lay the text
 * out. The key is the MD5 of a text naming content, width, line limit, delegate key, font and chat
 * flag, which several tests rebuild by hand. Both caches are shared by all callers, so the fixture
 * empties them before each test. The last tests compare link and picture rectangles with the lines
 * that are drawn.
 */
#include "Cache/QVRMemoryCache.h"
#include "Foundation/QVRFoundationString.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "UIKit/RichText/QVRMatchParserDelegate.h"
#include "ui/UIStyle.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

namespace {

// A delegate whose key part and chat set-up the test controls.
class KeyDelegate : public QVRMatchParserDelegate {
public:
    // Becomes the "delegate" part of the cache key; changing it is enough to get a separate entry.
    QString key = QStringLiteral("K");
    int initCalls = 0;
    int talkCalls = 0;
    QString primaryKey(const QVariant &) override { return key; }
    std::optional<QVRAttributedString> createTitle(const QVariant &) override { return std::nullopt; }
    void addLink(MatchParser *, const LinkStyle &) override {}
    void initParser(MatchParser *parser) override
    {
        ++initCalls;
        parser->keyWorkColor = Qt::red;
    }
    bool atCallback(const QString &) override { return true; }
    // Makes chat layouts go to initParserIntalk() in place of initParser().
    bool respondsToInitParserIntalk() const override { return true; }
    void initParserIntalk(MatchParser *parser) override
    {
        ++talkCalls;
        parser->keyWorkColor = Qt::green;
    }
};

class LayoutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Without this, a layout kept from another test with the same text would be returned, and
        // the counts of set-up calls and completions would be wrong.
        QVRCoreLabelString::shareCache().removeAllObjects();
        QVRCoreLabelString::shareHegihtCache().removeAllObjects();
    }
    // 14 pixels, which the expected key texts below write as "14.000000".
    QFont font = UIStyle::font(14);
    KeyDelegate delegate;
};

TEST_F(LayoutTest, EmptyTextHasNoLines)
{
    // An empty text still gives a parser, with all its measures at zero.
    auto parser = QVRCoreLabelString::calculate(QStringLiteral(""), font, 200, 0, &delegate, {});
    ASSERT_TRUE(parser);
    EXPECT_EQ(parser->numberOfTotalLines(), 0);
    EXPECT_EQ(parser->height(), 0);
    EXPECT_EQ(parser->miniWidth(), 0);
}

TEST_F(LayoutTest, WidthOfOneAndTwoLines)
{
    auto one = QVRCoreLabelString::calculate(QStringLiteral("短句"), font, 200, 0, &delegate, {});
    EXPECT_EQ(one->numberOfTotalLines(), 1);
    EXPECT_GT(one->miniWidth(), 0);
    EXPECT_LT(one->miniWidth(), 200);

    // Forty full-width characters at 14 pixels need roughly 560 pixels, far more than the 200
    // available.
    auto two = QVRCoreLabelString::calculate(QString(40, QChar(0x4e2d)), font, 200, 0, &delegate, {});
    EXPECT_GE(two->numberOfTotalLines(), 2);
    // Once a text wraps, its width is the full width given and not that of its longest line.
    EXPECT_EQ(two->miniWidth(), 200);
    EXPECT_GT(two->height(), one->height());
}

TEST_F(LayoutTest, LineLimitGivesLimitedHeight)
{
    const QString five = QStringLiteral("一\n二\n三\n四\n五");
    auto full = QVRCoreLabelString::calculate(five, font, 200, 0, &delegate, {});
    auto limited = QVRCoreLabelString::calculate(five, font, 200, 2, &delegate, {});
    auto roomy = QVRCoreLabelString::calculate(five, font, 200, 5, &delegate, {});
    EXPECT_EQ(full->numberOfTotalLines(), 5);
    // The limit affects the height only; the total still counts every line, so a caller can tell
    // that something is hidden.
    EXPECT_EQ(limited->numberOfTotalLines(), 5);
    EXPECT_LT(limited->height(), full->height());
    EXPECT_EQ(limited->height(), limited->heightOflimit());
    // A limit equal to the number of lines hides nothing, so the height is that of the unlimited
    // layout.
    EXPECT_EQ(roomy->height(), full->height());
    // The second line's bottom: the first two lines and the paragraph gap.
    const QTextLine second = limited->ctFrame()->lineAt(1);
    EXPECT_FLOAT_EQ(limited->height(), float(second.y() + second.ascent() + second.descent() + 1) + 2);
}

TEST_F(LayoutTest, SameKeySameParserOtherKeyNewEntry)
{
    const QString text = QStringLiteral("同一段 #话题# 文字");
    auto a = QVRCoreLabelString::calculate(text, font, 200, 0, &delegate, {});
    auto b = QVRCoreLabelString::calculate(text, font, 200, 0, &delegate, {});
    // The same address means that the second call was answered from the cache.
    EXPECT_EQ(a.get(), b.get());
    // The variable a keeps its parser alive during these checks, so a new parser can't end up at
    // the same address by chance.
    EXPECT_NE(QVRCoreLabelString::calculate(text, font, 201, 0, &delegate, {}).get(), a.get());
    EXPECT_NE(QVRCoreLabelString::calculate(text, UIStyle::font(15), 200, 0, &delegate, {}).get(), a.get());
    delegate.key = QStringLiteral("other");
    EXPECT_NE(QVRCoreLabelString::calculate(text, font, 200, 0, &delegate, {}).get(), a.get());
}

TEST_F(LayoutTest, AFontInPointsOrInBoldHasItsOwnLayoutAtTheSizeItDraws)
{
    // A text asked first in one face must not hand its layout to another
    // face of the same number: a narrower layout breaks the wider text.
    const QString text = QStringLiteral("ok 好的 Wide words");
    QFont pixels = font;
    pixels.setPixelSize(15);
    QFont points = font;
    points.setPointSizeF(15);
    // The same face with the size in pixels that the point size comes to on this screen.
    QFont drawn = font;
    drawn.setPixelSize(QFontInfo(points).pixelSize());
    QFont bold = pixels;
    bold.setBold(true);
    const auto plain = QVRCoreLabelString::calculate(text, pixels, 300, 0, &delegate, {});
    // Both faces carry the number 15 like the plain one but draw wider. If they shared its entry,
    // they would get a width that is too small and wrap.
    for (const QFont &other : {points, bold}) {
        const auto layout = QVRCoreLabelString::calculate(text, other, 300, 0, &delegate, {});
        EXPECT_NE(layout.get(), plain.get());
        EXPECT_GT(layout->miniWidth(), plain->miniWidth());
        EXPECT_EQ(layout->numberOfTotalLines(), 1);
    }
    EXPECT_GT(QFontInfo(points).pixelSize(), 15);
    // The key holds the size that is drawn and not the way it was set, so points and the matching
    // pixels share one entry.
    EXPECT_EQ(QVRCoreLabelString::cacheKey(text, points, 300, 0, &delegate, {}, false),
              QVRCoreLabelString::cacheKey(text, drawn, 300, 0, &delegate, {}, false));
}

TEST_F(LayoutTest, CacheKeyIsTheDigestOfTheLayoutText)
{
    // A "%2" stays text; pairs, lone halves of a pair and a NUL (where the
    // digest stops) read as the layout text's own UTF-8 does.
    const QString lone[] = {QString(QChar(0xD83D)), QString(QChar(0xDE00))};
    const QString texts[] = {QStringLiteral("100%2 off"),
                             QString(),
                             QStringLiteral("中文 [微笑] 😀"),
                             QStringLiteral("a") + lone[0],
                             lone[1] + QStringLiteral("b"),
                             QStringLiteral("before") + QChar(0) + QStringLiteral("after")};
    for (const QString &text : texts) {
        SCOPED_TRACE(text.toStdString());
        for (int lines : {0, 3, 12}) {
            // The expected text is joined piece by piece, so the "%2" in the first content can't
            // be taken for a placeholder. Width and font size are written with six decimals, the
            // line limit as a plain integer and the chat flag as 0 or 1.
            const QString layoutText = QStringLiteral("content=") + text + QStringLiteral("&width=200.500000&lineLimit=")
                                       + QString::number(lines) + QStringLiteral("&delegate=K&fontName=") + font.family()
                                       + QStringLiteral("&fontSize=14.000000&inTalk=1");
            EXPECT_EQ(QVRCoreLabelString::cacheKey(text, font, 200.5, lines, &delegate, {}, true),
                      QVRFoundationString::md5(layoutText));
        }
    }
}

TEST_F(LayoutTest, KeptDigestsAnswerOnlyTheirOwnLayout)
{
    // Keys asked again come from the digests kept per thread: each one must
    // still be the digest of its own layout text, also for inputs that
    // differ in one part only.
    struct Layout {
        QString text;
        QFont font;
        double width;
        int lines;
        QString key;
        bool inTalk;
    };
    QFont large = font;
    large.setPixelSize(15);
    QFont other = font;
    other.setFamily(QStringLiteral("Serif Other"));
    const QString text = QStringLiteral("同一段 [微笑]");
    // The first row is the base, and each other row changes one part of it. If a kept digest
    // ignored that part, the row would get the digest of the base.
    const Layout layouts[] = {{text, font, 200, 0, QStringLiteral("K"), false},
                              {text + QLatin1Char(' '), font, 200, 0, QStringLiteral("K"), false},
                              {text, large, 200, 0, QStringLiteral("K"), false},
                              {text, other, 200, 0, QStringLiteral("K"), false},
                              {text, font, 200.25, 0, QStringLiteral("K"), false},
                              {text, font, 0.0, 0, QStringLiteral("K"), false},
                              {text, font, 200, 2, QStringLiteral("K"), false},
                              {text, font, 200, 0, QStringLiteral("L"), false},
                              {text, font, 200, 0, QStringLiteral("K"), true}};
    // The first round computes the digests; the second asks for the same keys again, when they can
    // come from the kept ones.
    for (int round = 0; round < 2; ++round) {
        for (const Layout &l : layouts) {
            SCOPED_TRACE(testing::Message() << "round " << round << " width " << l.width << " lines " << l.lines);
            delegate.key = l.key;
            // pixelSize() is -1 for a font set in points, so the point size is used then.
            const QString size = QString::number(l.font.pixelSize() > 0 ? double(l.font.pixelSize()) : l.font.pointSizeF(),
                                                 'f', 6);
            const QString layoutText = QStringLiteral("content=") + l.text + QStringLiteral("&width=")
                                       + QString::number(l.width, 'f', 6) + QStringLiteral("&lineLimit=")
                                       + QString::number(l.lines) + QStringLiteral("&delegate=") + l.key
                                       + QStringLiteral("&fontName=") + l.font.family() + QStringLiteral("&fontSize=")
                                       + size + (l.inTalk ? QStringLiteral("&inTalk=1") : QStringLiteral("&inTalk=0"));
            EXPECT_EQ(QVRCoreLabelString::cacheKey(l.text, l.font, l.width, l.lines, &delegate, {}, l.inTalk),
                      QVRFoundationString::md5(layoutText));
        }
    }
}

TEST_F(LayoutTest, KeptDigestsStayRightPastTheirBound)
{
    // More layouts than one generation keeps: the oldest are dropped and
    // those asked again are carried over, and every answer stays the digest
    // of its own layout text.
    auto expected = [&](const QString &text) {
        return QVRFoundationString::md5(QStringLiteral("content=") + text
                                        + QStringLiteral("&width=200.000000&lineLimit=0&delegate=K&fontName=")
                                        + font.family() + QStringLiteral("&fontSize=14.000000&inTalk=0"));
    };
    for (int round = 0; round < 2; ++round) {
        // 40000 different texts per round, with the number itself as the content.
        for (int i = 0; i < 40000; ++i) {
            const QString text = QString::number(i);
            const QString key = QVRCoreLabelString::cacheKey(text, font, 200, 0, &delegate, {}, false);
            // Every key is requested, but comparing only the first hundred and every 997th keeps
            // the test fast.
            if (i < 100 || i % 997 == 0) {
                ASSERT_EQ(key, expected(text)) << "round " << round << " text " << i;
            }
        }
        // The earliest texts again, after 39900 others have gone through, so their digests may
        // have been dropped and have to come out the same.
        for (int i = 0; i < 100; ++i)
            ASSERT_EQ(QVRCoreLabelString::cacheKey(QString::number(i), font, 200, 0, &delegate, {}, false),
                      expected(QString::number(i)));
    }
}

TEST_F(LayoutTest, ChatAndPlainLayoutsAreCachedApart)
{
    const QString text = QStringLiteral("聊天 #话题#");
    auto plain = QVRCoreLabelString::calculate(text, font, 200, 0, &delegate, {});
    // Only the last argument differs, and it is part of the key, so the chat layout can't be
    // answered with the plain one.
    auto chat = QVRCoreLabelString::calculate(text, font, 200, 0, &delegate, {}, true);
    EXPECT_NE(plain.get(), chat.get());
    EXPECT_EQ(plain->keyWorkColor, QColor(Qt::red));
    EXPECT_EQ(chat->keyWorkColor, QColor(Qt::green));
    // One call each: a chat layout does not run the plain set-up as well.
    EXPECT_EQ(delegate.initCalls, 1);
    EXPECT_EQ(delegate.talkCalls, 1);
}

TEST_F(LayoutTest, SizeCacheHitSkipsCompletionUntilCleared)
{
    const QString text = QStringLiteral("测量 [微笑] 高度");
    int completions = 0;
    // Counts real layouts, because a size found in the cache is returned without calling it.
    auto count = [&](const std::shared_ptr<MatchParser> &) { ++completions; };
    auto first = QVRCoreLabelString::calculateSize(text, font, 200, 0, &delegate, {}, count);
    auto second = QVRCoreLabelString::calculateSize(text, font, 200, 0, &delegate, {}, count);
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(completions, 1);
    EXPECT_GT(first->height, 0);
    EXPECT_EQ(first->lines, 1);
    for (int i = 0; i < 3; ++i) // stable across calls
        EXPECT_EQ(QVRCoreLabelString::calculateSize(text, font, 200, 0, &delegate, {})->height, first->height);

    // Takes the same arguments as the call whose entry it removes, since they make up the key.
    QVRCoreLabelString::clearup(text, font, 200, 0, &delegate, {});
    auto third = QVRCoreLabelString::calculateSize(text, font, 200, 0, &delegate, {}, count);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(third->height, first->height);
}

// A warm size is answered without asking the height cache, but only while
// nothing left it: each way out makes the next call lay the text out again.
TEST_F(LayoutTest, AWarmSizeIsLaidOutAgainOnceItsEntryLeftTheHeightCacheAnyWay)
{
    const QString text = QStringLiteral("再量一次 [微笑]");
    QVRMemoryCache &heights = QVRCoreLabelString::shareHegihtCache();
    // The last argument has to be false like the default of calculateSize(), or the ways below
    // would remove an entry that isn't there.
    const QString key = QVRCoreLabelString::cacheKey(text, font, 200, 0, &delegate, {}, false);
    // Kept so that the "evicted" way can restore it; a limit left at 1 would spoil the cache for
    // whatever runs next.
    const qint64 limit = heights.totalCostLimit();
    const std::pair<const char *, std::function<void()>> ways[] = {
        {"removed", [&] { heights.removeObjectForKey(key); }},
        {"replaced", [&] { heights.setObject(QVariant::fromValue(std::make_shared<QVRStringSize>()), key, 1); }},
        {"cleared", [&] { heights.removeAllObjects(); }},
        {"evicted", [&] {
             // With room for a cost of 1, adding another entry pushes the measured one out.
             heights.setTotalCostLimit(1);
             heights.setObject(QVariant(1), QStringLiteral("other"), 1);
             heights.setTotalCostLimit(limit);
         }},
    };
    for (const auto &[name, leave] : ways) {
        SCOPED_TRACE(name);
        // Each way starts cold, so the first call below has to lay the text out.
        heights.removeAllObjects();
        int completions = 0;
        auto count = [&](const std::shared_ptr<MatchParser> &) { ++completions; };
        const auto first = QVRCoreLabelString::calculateSize(text, font, 200, 0, &delegate, {}, count);
        EXPECT_EQ(QVRCoreLabelString::calculateSize(text, font, 200, 0, &delegate, {}, count).get(), first.get());
        EXPECT_EQ(QVRCoreLabelString::calculateSize(text, font, 200, 0, &delegate, {}, count).get(), first.get());
        // Three calls but one layout: the second and third return the very same object.
        EXPECT_EQ(completions, 1);

        const quint64 before = heights.generation();
        leave();
        // The generation has to change whenever an entry leaves or is replaced, as it tells
        // holders of an earlier result that it may be out of date.
        EXPECT_NE(heights.generation(), before);
        const auto again = QVRCoreLabelString::calculateSize(text, font, 200, 0, &delegate, {}, count);
        if (std::string(name) == "replaced") {
            // The cache's own object is the answer, not the one kept before.
            EXPECT_NE(again.get(), first.get());
            // Nothing is laid out here, because the cache still has an object under the key, if a
            // different one.
            EXPECT_EQ(completions, 1);
        } else {
            EXPECT_EQ(completions, 2);
            EXPECT_EQ(again->height, first->height);
        }
    }
    // Looking up and adding other entries leaves what was found in place.
    const quint64 steady = heights.generation();
    heights.objectForKey(key);
    heights.setObject(QVariant(2), QStringLiteral("another"), 1);
    // If lookups or additions changed the generation, results found before would be given up for
    // no reason.
    EXPECT_EQ(heights.generation(), steady);
}

TEST_F(LayoutTest, CachesAreBounded)
{
    // The leading number makes each text different, so no call is answered by an earlier one, and
    // the length gives each layout some cost.
    for (int i = 0; i < 3000; ++i)
        QVRCoreLabelString::calculateSize(QString::number(i) + QString(400, QLatin1Char('x')), font, 0, 0,
                                          &delegate, {});
    EXPECT_LE(QVRCoreLabelString::shareCache().totalCost(), QVRCoreLabelString::shareCache().totalCostLimit());
    // Fewer entries than texts proves that some were evicted and the limit was not just too large
    // to matter.
    EXPECT_LT(QVRCoreLabelString::shareCache().count(), 3000);
    EXPECT_LE(QVRCoreLabelString::shareHegihtCache().totalCost(),
              QVRCoreLabelString::shareHegihtCache().totalCostLimit());
}

TEST_F(LayoutTest, EmojiSitsOnItsLineAndTakesIconWidth)
{
    auto parser = QVRCoreLabelString::calculate(QStringLiteral("a[微笑]b"), font, 200, 0, &delegate, {});
    ASSERT_EQ(parser->images().size(), 1);
    const MatchParserImage &image = parser->images()[0];
    ASSERT_TRUE(image.rect.has_value());
    EXPECT_EQ(*image.line, 0);
    // The icon is 4 larger than the 14 pixel font.
    EXPECT_EQ(parser->iconSize, 18.0f);
    EXPECT_EQ(image.rect->width(), parser->iconSize);
    const QTextLine line = parser->ctFrame()->lineAt(0);
    // The picture reaches 5 below the baseline, which is at y plus ascent.
    EXPECT_NEAR(image.rect->bottom(), line.y() + line.ascent() + 5, 0.01);
    // The picture is character 1, so the distance between cursor positions 1 and 2 is the room it
    // takes: 18 for the icon and 2 around it.
    EXPECT_NEAR(line.cursorToX(2) - line.cursorToX(1), parser->iconSize + 2, 0.5);
}

TEST_F(LayoutTest, LinkOverTwoLinesGetsTwoRectangles)
{
    const QString text = QStringLiteral("前面的文字 http://www.example.com/a/very/long/path/for/wrapping");
    auto parser = QVRCoreLabelString::calculate(text, font, 150, 0, &delegate, {});
    ASSERT_EQ(parser->links().size(), 1);
    const MatchParserLink &link = parser->links()[0];
    // A wrapped link has one rectangle per line from top to bottom, so a click on any part of it
    // can be matched.
    EXPECT_GE(link.rects.size(), 2);
    EXPECT_LT(link.rects[0].top(), link.rects[1].top());
    // Half a pixel of tolerance over the width of 150, for rounding in the text layout.
    for (const QRectF &r : link.rects)
        EXPECT_LE(r.right(), 150.5);
}

TEST_F(LayoutTest, EveryLinkGetsARectangle)
{
    // Two topics, an address and a mobile number, close together but short enough that none of
    // them is split.
    auto parser = QVRCoreLabelString::calculate(QStringLiteral("#一# 文 #二# www.qq.com 13800000000"), font, 300, 0,
                                                &delegate, {});
    ASSERT_EQ(parser->links().size(), 4);
    for (const MatchParserLink &link : parser->links())
        EXPECT_EQ(link.rects.size(), 1) << link.originalString.toStdString();
}

TEST_F(LayoutTest, MeasuredLinesAndRectanglesMatchTheDrawingLayout)
{
    // Sizes come from a layout without the colours; the layout drawn later
    // must break the same lines at the same places.
    const QString text = QStringLiteral("好的[微笑] 方案见 www.example.com/doc/123 有事打 13812345678 @李娜 请确认 "
                                        "#周报# 本周完成了接口联调[大哭][得意] 明天上午九点在三楼开会");
    auto parser = QVRCoreLabelString::calculate(text, font, 180, 0, &delegate, {});
    ASSERT_GT(parser->numberOfTotalLines(), 2);
    const QTextLayout *drawn = parser->ctFrame();
    // Ends the test here, as every check below uses the drawn layout.
    ASSERT_NE(drawn, nullptr);
    ASSERT_EQ(drawn->lineCount(), parser->numberOfTotalLines());
    const QTextLine last = drawn->lineAt(drawn->lineCount() - 1);
    EXPECT_FLOAT_EQ(parser->height(), float(last.y() + last.ascent() + last.descent() + 1) + 2);
    for (const MatchParserLink &link : parser->links()) {
        ASSERT_FALSE(link.rects.isEmpty()) << link.originalString.toStdString();
        const QRectF &first = link.rects.first();
        // A link's first rectangle has to start at the top of the line holding its first character
        // and at that character's left edge.
        const QTextLine line = drawn->lineForTextPosition(link.range.location);
        EXPECT_NEAR(first.top(), line.y(), 0.01) << link.originalString.toStdString();
        EXPECT_NEAR(first.left(), line.cursorToX(link.range.location), 0.01) << link.originalString.toStdString();
    }
    for (const MatchParserImage &image : parser->images()) {
        ASSERT_TRUE(image.rect.has_value());
        const QTextLine line = drawn->lineForTextPosition(image.range.location);
        EXPECT_EQ(*image.line, line.lineNumber());
        // The picture is drawn 1 to the right of its character's edge. As its room is 2 wider than
        // the icon, 1 is left on the other side.
        EXPECT_NEAR(image.rect->left(), line.cursorToX(image.range.location) + 1, 0.01);
    }
}

TEST_F(LayoutTest, AFontInAFormatStillCountsForTheSize)
{
    // Formats that change the font are measured; only colours are left out.
    KeyDelegate big;
    big.key = QStringLiteral("big");
    QTextCharFormat large;
    large.setFont(UIStyle::font(40), QTextCharFormat::FontPropertiesAll);
    auto plain = QVRCoreLabelString::calculateSize(QStringLiteral("x"), font, 300, 0, &delegate, {});
    auto titled = QVRCoreLabelString::calculate(QStringLiteral("x"), font, 300, 0, &big, {});
    titled->match(QStringLiteral("x"), {}, QVRAttributedString(QStringLiteral("标题"), large));
    // The title's font is 26 pixels larger than the label's, so a gain of more than 20 shows that
    // its size was counted.
    EXPECT_GT(titled->height(), plain->height + 20);
}

} // namespace

/*
 * Pins down what the parser finds in a text and how it shows it: links, picture codes, the styled
 * text and the line breaks. Most tests set a width and switches, call match() and read links(),
 * images() and attrString(), whose ranges count characters of the shown text and not of the
 * source. A table covers recognition of single texts, while the tests after it cover cutting of
 * huge texts, link targets, titles, callbacks and punctuation at line starts. A parser can be
 * matched again, and some tests rely on the second call replacing the results of the first.
 */
#include "UIKit/RichText/MatchParser.h"

#include <gtest/gtest.h>

#include <QSet>

namespace {

// The range includes the marks around a link while the original string leaves them out: "@张三" has
// the original "张三" but the range 0, 3.
struct ExpectedLink {
    QString type;
    QString original;
    int location;
    int length;
};

// One row of the table: a source text with everything the parser should report for it. Links are
// listed in the order of their position.
struct MatchCase {
    // Shown in failure messages only; the generated test names use the row's index, because these
    // names contain spaces and commas, which GoogleTest does not accept.
    const char *name;
    QString text;
    QList<ExpectedLink> links;
    QList<QPair<QString, int>> images; // image name, location
    QString shown;                     // the styled text's characters
};

const QString kUrl = MatchParser::LinkTypeUrl;
const QString kPhone = MatchParser::LinkTypePhone;
const QString kMobie = MatchParser::LinkTypeMobie;
const QString kName = MatchParser::LinkTypeName;
const QString kTopic = MatchParser::LinkTypeTopic;

// Names the fake contact store knows.
bool knownName(const QString &name)
{
    static const QSet<QString> names{QStringLiteral("张三"), QStringLiteral("lina")};
    return names.contains(name);
}

// Carries no state of its own, so each row is run on a parser made in the test body.
class MatchTable : public ::testing::TestWithParam<MatchCase> {};

TEST_P(MatchTable, FindsLinksAndImages)
{
    const MatchCase &c = GetParam();
    MatchParser parser;
    parser.width = 300;
    parser.match(c.text, knownName);
    // An assertion that ends the test, since the loop below indexes both lists by the expected
    // size.
    ASSERT_EQ(parser.links().size(), c.links.size()) << c.name;
    for (int i = 0; i < c.links.size(); ++i) {
        const MatchParserLink &link = parser.links()[i];
        EXPECT_EQ(link.lineType, c.links[i].type) << c.name << " link " << i;
        EXPECT_EQ(link.originalString, c.links[i].original) << c.name << " link " << i;
        EXPECT_EQ(link.range.location, c.links[i].location) << c.name << " link " << i;
        EXPECT_EQ(link.range.length, c.links[i].length) << c.name << " link " << i;
    }
    ASSERT_EQ(parser.images().size(), c.images.size()) << c.name;
    for (int i = 0; i < c.images.size(); ++i) {
        EXPECT_EQ(parser.images()[i].image, c.images[i].first) << c.name;
        EXPECT_EQ(parser.images()[i].range.location, c.images[i].second) << c.name;
        // A picture code of any length becomes one character of the shown text, so "[微笑]" shrinks
        // from four characters to one and everything behind it moves three to the left.
        EXPECT_EQ(parser.images()[i].range.length, 1) << c.name;
    }
    EXPECT_EQ(parser.attrString().string(), c.shown) << c.name;
    // The source keeps the codes that the styled text has replaced.
    EXPECT_EQ(parser.source(), c.text);
}

// Positions count UTF-16 units, so the seven digits outside the basic plane have the length 14. In
// the "mixed" row the picture takes position 0 and "去" position 1. The address then covers 2 to
// 11, the mobile number 13 to 23, the name 25 to 29 and the topic 31 to 33. The row with an ASCII
// number before a full-width one expects a single link: the full-width digits, a phone in their
// own row, are left as plain text there.
INSTANTIATE_TEST_SUITE_P(
    Texts, MatchTable,
    ::testing::Values(
        MatchCase{"plain", QStringLiteral("你好，世界"), {}, {}, QStringLiteral("你好，世界")},
        MatchCase{"emoji", QStringLiteral("看[微笑]好"), {}, {{QStringLiteral("f000.png"), 1}}, QStringLiteral("看 好")},
        MatchCase{"unknown code stays", QStringLiteral("[不是表情]"), {}, {}, QStringLiteral("[不是表情]")},
        MatchCase{"white space is never a code", QStringLiteral("[微 笑]"), {}, {}, QStringLiteral("[微 笑]")},
        MatchCase{"url without scheme",
                  QStringLiteral("去 www.baidu.com 看"),
                  {{kUrl, QStringLiteral("www.baidu.com"), 2, 13}},
                  {},
                  QStringLiteral("去 www.baidu.com 看")},
        MatchCase{"url with scheme and digits",
                  QStringLiteral("see http://www.a.com/item/12345678 ok"),
                  {{kUrl, QStringLiteral("http://www.a.com/item/12345678"), 4, 30}},
                  {},
                  QStringLiteral("see http://www.a.com/item/12345678 ok")},
        MatchCase{"an address with a port and a path is one link",
                  QStringLiteral("见 http://127.0.0.1:18080/news/weekly.html 吧"),
                  {{kUrl, QStringLiteral("http://127.0.0.1:18080/news/weekly.html"), 2, 39}},
                  {},
                  QStringLiteral("见 http://127.0.0.1:18080/news/weekly.html 吧")},
        MatchCase{"a named host with a port and a path is one link",
                  QStringLiteral("见 intra.example.cn:8443/a/b.html"),
                  {{kUrl, QStringLiteral("intra.example.cn:8443/a/b.html"), 2, 30}},
                  {},
                  QStringLiteral("见 intra.example.cn:8443/a/b.html")},
        MatchCase{"an ending only counts as a whole word",
                  QStringLiteral("weekly.html 与 a.comx 与 a.cn"),
                  {{kUrl, QStringLiteral("a.cn"), 23, 4}},
                  {},
                  QStringLiteral("weekly.html 与 a.comx 与 a.cn")},
        MatchCase{"mobile, not phone",
                  QStringLiteral("打 13812345678"),
                  {{kMobie, QStringLiteral("13812345678"), 2, 11}},
                  {},
                  QStringLiteral("打 13812345678")},
        MatchCase{"full-width digits are a phone",
                  QStringLiteral("电话１２３４５６７８"),
                  {{kPhone, QStringLiteral("１２３４５６７８"), 2, 8}},
                  {},
                  QStringLiteral("电话１２３４５６７８")},
        MatchCase{"digits outside the basic plane are a phone",
                  QStringLiteral("号𝟏𝟐𝟑𝟒𝟓𝟔𝟕"),
                  {{kPhone, QStringLiteral("𝟏𝟐𝟑𝟒𝟓𝟔𝟕"), 1, 14}},
                  {},
                  QStringLiteral("号𝟏𝟐𝟑𝟒𝟓𝟔𝟕")},
        MatchCase{"four digits are the shortest mobile",
                  QStringLiteral("房 1234 和 123"),
                  {{kMobie, QStringLiteral("1234"), 2, 4}},
                  {},
                  QStringLiteral("房 1234 和 123")},
        MatchCase{"ascii number first ends the phone step",
                  QStringLiteral("13812345678 和 １２３４５６７８"),
                  {{kMobie, QStringLiteral("13812345678"), 0, 11}},
                  {},
                  QStringLiteral("13812345678 和 １２３４５６７８")},
        MatchCase{"known @name",
                  QStringLiteral("@张三 你好"),
                  {{kName, QStringLiteral("张三"), 0, 3}},
                  {},
                  QStringLiteral("@张三 你好")},
        MatchCase{"unknown @name", QStringLiteral("@王五 你好"), {}, {}, QStringLiteral("@王五 你好")},
        MatchCase{"punctuation belongs to the name", QStringLiteral("@张三，你好"), {}, {},
                  QStringLiteral("@张三，你好")},
        MatchCase{"topic",
                  QStringLiteral("聊 #话题# 吧"),
                  {{kTopic, QStringLiteral("话题"), 2, 4}},
                  {},
                  QStringLiteral("聊 #话题# 吧")},
        MatchCase{"two words are no topic", QStringLiteral("#两 词#"), {}, {}, QStringLiteral("#两 词#")},
        MatchCase{"mixed",
                  QStringLiteral("[微笑]去www.qq.com 13800000000 @lina #t#"),
                  {{kUrl, QStringLiteral("www.qq.com"), 2, 10},
                   {kMobie, QStringLiteral("13800000000"), 13, 11},
                   {kName, QStringLiteral("lina"), 25, 5},
                   {kTopic, QStringLiteral("t"), 31, 3}},
                  {{QStringLiteral("f000.png"), 0}},
                  QStringLiteral(" 去www.qq.com 13800000000 @lina #t#")}),
    [](const ::testing::TestParamInfo<MatchCase> &info) { return std::to_string(info.index); });

// A text over the limit is laid out only up to kLaidOutChars, followed by a link that stands for
// the rest. source() still returns all of it.
TEST(MatchParserTest, AHugeTextIsLaidOutUpToItsLimitThenTheFullTextLink)
{
    const int limit = MatchParser::kLaidOutChars;
    // About ten million characters, so laying out the whole text would be noticeable. The address
    // at the start shows that links before the cut are still found.
    const QString huge = QStringLiteral("见 www.qq.com ") + QString(10 << 20, QLatin1Char('x'));
    MatchParser parser;
    parser.width = 300;
    parser.match(huge, knownName);
    EXPECT_TRUE(parser.isCut());
    EXPECT_EQ(parser.source(), huge);
    EXPECT_EQ(parser.attrString().string(), huge.left(limit) + QStringLiteral("… 全文"));
    ASSERT_EQ(parser.links().size(), 2);
    EXPECT_EQ(parser.links().first().lineType, MatchParser::LinkTypeUrl);
    const MatchParserLink &more = parser.links().last();
    EXPECT_EQ(more.lineType, MatchParser::LinkTypeFullText);
    // The ellipsis sits at the limit and a space follows it, so the two characters of "全文" begin
    // at limit + 2.
    EXPECT_EQ(more.range.location, limit + 2);
    EXPECT_EQ(more.range.length, 2);
    // The added link needs a rectangle of its own, like a link found in the text.
    EXPECT_FALSE(more.rects.isEmpty());
    EXPECT_GT(parser.numberOfTotalLines(), 1);

    // A face across the limit stays whole (left out); a text at the limit is
    // not cut.
    MatchParser face;
    face.width = 300;
    // The face is a surrogate pair at limit - 1 and limit. Cutting at the limit would leave half
    // of it, so the cut moves back by one and the shown text keeps limit - 1 letters.
    face.match(QString(limit - 1, QLatin1Char('a')) + QStringLiteral("😀") + QStringLiteral("b"));
    EXPECT_TRUE(face.isCut());
    EXPECT_EQ(face.attrString().string(), QString(limit - 1, QLatin1Char('a')) + QStringLiteral("… 全文"));
    MatchParser whole;
    whole.width = 300;
    // Exactly at the limit, which is the longest text that is shown whole and gets no extra link.
    whole.match(QString(limit, QLatin1Char('a')));
    EXPECT_FALSE(whole.isCut());
    EXPECT_TRUE(whole.links().isEmpty());
}

// The target is what gets opened, and it may differ from the text shown: a scheme is added only
// where the address has none.
TEST(MatchParserTest, UrlTargets)
{
    MatchParser parser;
    parser.width = 300;
    parser.match(QStringLiteral("www.baidu.com"));
    ASSERT_EQ(parser.links().size(), 1);
    // A target a browser can open: scheme and slashes.
    EXPECT_EQ(parser.links()[0].targetString, QStringLiteral("http://www.baidu.com"));

    // The same parser is used again, and one link afterwards shows that the earlier one was
    // dropped. The upper-case scheme is recognised and left as written.
    parser.match(QStringLiteral("HTTPS://Example.com/a"));
    ASSERT_EQ(parser.links().size(), 1);
    EXPECT_EQ(parser.links()[0].targetString, QStringLiteral("HTTPS://Example.com/a"));

    EXPECT_EQ(MatchParser::isUrlLinkLegal(QStringLiteral("www.a.com/?u=http://b.com")),
              QStringLiteral("http://www.a.com/?u=http://b.com"));
    EXPECT_EQ(MatchParser::isUrlLinkLegal(QStringLiteral("ftp://a.com")), QStringLiteral("ftp://a.com"));
}

// With urlSecret set, an address is replaced by a single character but keeps its real target.
TEST(MatchParserTest, UrlSecretShowsReplacementAndMovesLaterRanges)
{
    MatchParser parser;
    parser.width = 300;
    parser.urlSecret = true;
    parser.match(QStringLiteral("a www.qq.com [微笑] #x#"));
    // In the source the topic starts at 18. The address loses 9 of its 10 characters and the
    // picture code 3 of its 4, so the topic ends up at 18 - 9 - 3 = 6. The picture moves from 13
    // to 4, as only the address stands before it.
    EXPECT_EQ(parser.attrString().string(), QStringLiteral("a     #x#"));
    ASSERT_EQ(parser.links().size(), 2);
    EXPECT_EQ(parser.links()[0].range.location, 2);
    EXPECT_EQ(parser.links()[0].range.length, 1);
    EXPECT_EQ(parser.links()[0].targetString, QStringLiteral("http://www.qq.com"));
    EXPECT_EQ(parser.links()[1].range.location, 6);
    ASSERT_EQ(parser.images().size(), 1);
    EXPECT_EQ(parser.images()[0].range.location, 4);
}

TEST(MatchParserTest, SwitchesAndMissingCallback)
{
    MatchParser parser;
    parser.width = 300;
    parser.match(QStringLiteral("@张三 www.qq.com 13800000000 #t#"));
    // No acceptance callback: no name link.
    ASSERT_EQ(parser.links().size(), 3);
    EXPECT_EQ(parser.links()[0].lineType, kUrl);

    // The switches take effect with the next match(), which leaves the name as the only link. It
    // is accepted now because this call passes a callback.
    parser.urlLink = parser.mobieLink = parser.topicLink = false;
    parser.match(QStringLiteral("@张三 www.qq.com 13800000000 #t#"), knownName);
    ASSERT_EQ(parser.links().size(), 1);
    EXPECT_EQ(parser.links()[0].lineType, kName);

    // A null text leaves the parser as it was.
    parser.match(QString());
    // The link from the previous call is still there. With a title, a null text is not ignored:
    // TitleOnly covers that case.
    EXPECT_EQ(parser.links().size(), 1);
}

// The title is put in front of the text, so every range has to move by its length.
TEST(MatchParserTest, TitleShiftsRangesAndKeepsItsAttributes)
{
    QTextCharFormat red;
    red.setForeground(Qt::red);
    // Five characters long: the picture follows at 5, the topic covers 6 to 8 and the "x" is at 9.
    // The checks below use these positions.
    const QVRAttributedString title(QStringLiteral("回复张三:"), red);
    MatchParser parser;
    parser.width = 300;
    parser.keyWorkColor = Qt::blue;
    parser.match(QStringLiteral("[微笑]#t#x"), {}, title);
    EXPECT_EQ(parser.attrString().string(), QStringLiteral("回复张三:") + QStringLiteral(" #t#x"));
    ASSERT_EQ(parser.links().size(), 1);
    EXPECT_EQ(parser.links()[0].range.location, 6);
    EXPECT_EQ(parser.images()[0].range.location, 5);
    // The title keeps its own red, the topic gets the link colour, and plain text after it goes
    // back to the parser's text colour.
    EXPECT_EQ(parser.attrString().formatAt(0).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(parser.attrString().formatAt(6).foreground().color(), QColor(Qt::blue));
    EXPECT_EQ(parser.attrString().formatAt(9).foreground().color(), parser.textColor);
}

TEST(MatchParserTest, LinkStyleCallbackReplacesTheLinkColour)
{
    MatchParser parser;
    parser.width = 300;
    parser.keyWorkColor = Qt::blue;
    int calls = 0;
    // The callback is called once for each of the two topics. It sets nothing, so the text colour
    // at position 1 proves that the parser did not apply keyWorkColor itself.
    parser.match(QStringLiteral("#a# #b#"), {}, std::nullopt, [&](QVRAttributedString &, QVRTextRange) { ++calls; });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(parser.attrString().formatAt(1).foreground().color(), parser.textColor);
}

TEST(MatchParserTest, CallerLinksAreSortedAndStyledOnTheNewText)
{
    MatchParser parser;
    parser.width = 300;
    QTextCharFormat green;
    green.setForeground(Qt::green);
    // The last argument lets the caller add links of its own during the match. The added link
    // starts at 0 and the topic at 4, so sorting by position puts the caller's link first.
    parser.match(QStringLiteral("abc #t# def"), {}, std::nullopt, {}, [&](MatchParser *p) {
        p->addLink(QVRTextRange{0, 3}, QStringLiteral("abc"), kName,
                   [&](QVRAttributedString &text, QVRTextRange range) {
                       text.addAttributes(green, range.location, range.length);
                   });
    });
    ASSERT_EQ(parser.links().size(), 2);
    EXPECT_EQ(parser.links()[0].originalString, QStringLiteral("abc"));
    EXPECT_EQ(parser.links()[1].lineType, kTopic);
    EXPECT_EQ(parser.attrString().formatAt(1).foreground().color(), QColor(Qt::green));
    // The caller link is laid out like the others.
    EXPECT_FALSE(parser.links()[0].rects.isEmpty());
}

TEST(MatchParserTest, TitleOnly)
{
    MatchParser parser;
    parser.width = 300;
    // A null text with a title is a valid input: the title alone is laid out and has a height.
    parser.match(QString(), {}, QVRAttributedString(QStringLiteral("标题")));
    EXPECT_TRUE(parser.titleOnly());
    EXPECT_GT(parser.height(), 0);
    EXPECT_EQ(parser.attrString().string(), QStringLiteral("标题"));
}

TEST(MatchParserTest, ExternalImageMapAddsCodes)
{
    MatchParser parser;
    parser.width = 300;
    QVRFaceMap extra;
    // The map goes from image name to code, and the image reported is the name with ".png" added.
    extra.insert(QStringLiteral("own01"), QStringLiteral("[自定义]"));
    parser.externalImageMap = extra;
    parser.match(QStringLiteral("[自定义][微笑]"));
    ASSERT_EQ(parser.images().size(), 2);
    EXPECT_EQ(parser.images()[0].image, QStringLiteral("own01.png"));
    // Built-in codes are still found, so the external map adds to them and does not replace them.
    EXPECT_EQ(parser.images()[1].image, QStringLiteral("f000.png"));
}

// Marks that close a phrase have to stay on the line of the character before them, also when
// several follow each other or a picture stands in front.
TEST(MatchParserTest, ClosingPunctuationNeverStartsALine)
{
    const QString closing = QStringLiteral("，。、；：？！）」”");
    const struct {
        const char *name;
        QString text;
    } cases[] = {
        {"feed record", QStringLiteral("上门拜访采购经理，介绍了新版本的功能，对方对报表模块很感兴趣，约下周再做一次演示。")},
        {"runs of marks", QStringLiteral("真的吗？！好的。」明白了，，，就这样。。。")},
        {"with pictures", QStringLiteral("收到[微笑]，马上处理[大哭]。明天见[得意]！")},
    };
    for (const auto &c : cases) {
        // Wide enough that a line can give up the characters before a run of marks.
        for (double width = 100; width <= 340; width += 7) {
            MatchParser parser;
            parser.width = float(width);
            parser.match(c.text);
            const QTextLayout *frame = parser.ctFrame();
            ASSERT_TRUE(frame) << c.name;
            // Line positions refer to the laid out text, in which a picture is one character, so
            // the source string can't be indexed with them.
            const QString laid = frame->text();
            int covered = 0;
            for (int i = 0; i < frame->lineCount(); ++i) {
                const QTextLine line = frame->lineAt(i);
                covered += line.textLength();
                // The first line may begin with anything, and an empty line has no first character
                // to look up.
                if (i > 0 && line.textLength() > 0) {
                    EXPECT_FALSE(closing.contains(laid.at(line.textStart())))
                        << c.name << " at width " << width << ": line " << i << " starts "
                        << laid.mid(line.textStart(), 4).toStdString();
                }
            }
            // The lengths of the lines add up to the whole text, so moving a break neither drops
            // characters nor lays any out twice.
            EXPECT_EQ(covered, laid.size()) << c.name << " at width " << width;
            EXPECT_EQ(parser.numberOfTotalLines(), frame->lineCount()) << c.name << " at width " << width;
        }
    }
}

} // namespace

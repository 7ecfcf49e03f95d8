// Row heights of the feed cells from the post alone, checked against the
// rules and against the laid-out cells: folding, font sizes, link against
// grid, place, send states, replies with and without the praise line, the
// head cell and the banner.

#include "FeedFixture.h"

#include "Profession/Share/Feed/CellUnreadMsg.h"
#include "Profession/Share/Feed/PelmoBaseShareSingleHeadTableViewCell.h"
#include "Profession/Share/Feed/PelmoShareFeedMetrics.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "Cache/QVRMemoryCache.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/TitleTwoTextParserHandle.h"

#include "ui/Button.h"

#include <thread>

// Checks the height rules of the feed cells by building posts in memory, adding up the expected
// height from fixed parts and measured text, and comparing that sum with what the static calculate
// functions return. Text is measured here through the same QVRCoreLabelString call, font, width
// and parser that the tests attribute to the cells, so the checks bear on what is added around the
// text and when. Later tests lay the cells out in a host table and compare real geometry with the
// same functions. Text heights land in a shared cache, which the last test inspects through its
// keys.
QString linesOfText(int lines)
{
    // A line limit of 0 means no limit, so the count is that of the whole text and can pass five.
    auto count = [](const QString &text) {
        return QVRCoreLabelString::calculateSize(text, PelmoBaseShareTableViewCell::contentFont(),
                                                 PelmoBaseShareTableViewCell::contentWidth(), 0,
                                                 BaseTextParserHandle::shareHandle(), QVariant())
            ->lines;
    };
    // Grows by one full-width character while the longer text still fits, so the result fills its
    // last line: linesOfText(5) stops at the length where one more character would give six lines.
    // A count of 0 gives an empty text.
    QString text;
    while (count(text + QChar(u'长')) <= lines)
        text += QChar(u'长');
    return text;
}

namespace {

double textHeight(const QString &text, bool folded)
{
    // A folded text is measured with a limit of five lines, an open one with none; the limit alone
    // separates the two heights.
    return QVRCoreLabelString::calculateSize(text, PelmoBaseShareTableViewCell::contentFont(),
                                             PelmoBaseShareTableViewCell::contentWidth(), folded ? 5 : 0,
                                             BaseTextParserHandle::shareHandle(), QVariant())
        ->height;
}

TEST_F(FeedTest, PostHeightFollowsTextFoldPlaceLinkAndGrid)
{
    const double grid = QVRShowImageControl::heightForFileStr(kThreePictures);
    // With a grid height of 0, the cases with pictures could hardly be told from those without.
    ASSERT_GT(grid, 0);
    const QString five = linesOfText(5);
    const QString six = linesOfText(6);
    // The two texts must fall on either side of the five-line limit, as the fold button's 25
    // starts with the sixth line.
    ASSERT_EQ(PelmoBaseShareTableViewCell::measure(*post(five)).lines, 5);
    ASSERT_EQ(PelmoBaseShareTableViewCell::measure(*post(six)).lines, 6);

    struct Case {
        const char *name;
        QString text;
        bool folded;
        bool withPlace;
        QString files;
        bool linkAnswers, link;
        double extra;  // above 73 + text + 2
    };
    // The button's 25 depends on the line count and not on the folded flag, so six lines carry it
    // open or folded. A link counts when linkAnswers and link are both set and then takes 55 in
    // place of the grid; with either flag alone the grid stays with its 5. The parts add up: link
    // and place together give 85.
    const QList<Case> cases{
        {"five lines: no fold button", five, true, false, {}, false, false, 0},
        {"six lines folded: 5 lines and the button", six, true, false, {}, false, false, 25},
        {"six lines unfolded", six, false, false, {}, false, false, 25},
        {"place", "在国贸", true, true, {}, false, false, 30},
        {"grid", "三张图", true, false, kThreePictures, false, false, grid + 5},
        {"link hides the grid", "链接", true, false, kThreePictures, true, true, 55},
        {"answers links, not one", "图", true, false, kThreePictures, true, false, grid + 5},
        {"link flag without the link members", "图", true, false, kThreePictures, false, true, grid + 5},
        {"empty file list", "无图", true, false, "[]", false, false, 0},
        {"link and place", "链接", true, true, {}, true, true, 55 + 30},
    };
    for (const Case &c : cases) {
        auto p = post(c.text);
        p->folded = c.folded;
        p->files = c.files;
        p->linkAnswers = c.linkAnswers;
        p->link = c.link;
        if (c.withPlace)
            p->place = place(QStringLiteral("国贸大厦"));
        // Traced for the place case: 73 + text + 2 + 30, that is the text plus 105. The sum is
        // made in double and narrowed once, since calculate returns a float.
        const double expected = 73 + textHeight(c.text, c.folded) + 2 + c.extra;
        EXPECT_FLOAT_EQ(PelmoBaseShareTableViewCell::calculate(*p), float(expected)) << c.name;
        // The cases set no replies, so the rule with the reply area has to agree with the base
        // rule.
        EXPECT_FLOAT_EQ(PelmoShareWithFavourTableViewCell::calculate(*p), float(expected)) << c.name;
    }
    // Strictly smaller shows that folding takes effect; the equality after it shows that it stops
    // at exactly five lines.
    EXPECT_LT(textHeight(six, true), textHeight(six, false));
    EXPECT_FLOAT_EQ(float(textHeight(six, true)), float(textHeight(five, true)))
        << "a folded text shows five lines";
}

TEST_F(FeedTest, FontSizeScalesTheMeasuringFont)
{
    // The filler is made at the font size in force before the change, and the same string is then
    // measured at both sizes. It has to stay within five lines at 20 as well, since the expected
    // sum below has no 25 for a fold button.
    const QString text = QStringLiteral("字号设置影响正文的测量，也影响回复的测量。") + linesOfText(2);
    const float at16 = PelmoBaseShareTableViewCell::calculate(*post(text));
    setFontSize(20);
    // The setting scales by 20/16: 15 becomes 18.75, and the replies' 14 becomes 17.5 further
    // down. Passing 16 as the second argument leaves the given size as it is. The pixel size is
    // the rounded value, 18.75 to 19.
    EXPECT_EQ(PelmoBaseShareTableViewCell::contentFont(), PelmoShareFeedMetrics::font(18.75, 16));
    EXPECT_EQ(PelmoBaseShareTableViewCell::contentFont().pixelSize(), 19);
    const float at20 = PelmoBaseShareTableViewCell::calculate(*post(text));
    EXPECT_GT(at20, at16);
    // textHeight asks for contentFont again, so it has to be called after setFontSize to measure
    // with the larger font.
    EXPECT_FLOAT_EQ(at20, float(73 + textHeight(text, true) + 2));

    auto row = reply(QStringLiteral("回复的文字"));
    // The context takes part in the measuring because the reply's title is laid out together with
    // its text.
    const auto measured = QVRCoreLabelString::calculateSize(row->text, PelmoShareFeedMetrics::font(17.5, 16),
                                                            PelmoBaseShareReplyTableViewCell::replyWidth(), 0,
                                                            TitleTwoTextParserHandle::shareHandle(), row->context());
    EXPECT_FLOAT_EQ(PelmoBaseShareReplyTableViewCell::calculate(*row), float(qMax(23.0, measured->height + 4)));
}

// Sending posts have no reply area even with replies; failed ones the
// failed row; sent ones their rows, the praise line first.
TEST_F(FeedTest, ReplyAreaBySendStateAndReplies)
{
    auto praise = praiseLine(QStringLiteral("李娜,王伟"));
    auto first = reply(QStringLiteral("收到"));
    auto second = reply(QStringLiteral("好的，明天一起过一遍"), QStringLiteral("me"), QStringLiteral("李娜"));
    // Adds up the rows with the cell's own rule, so the cases test the fixed parts and the choice
    // of area, while the row heights have a test of their own.
    auto rows = [](const QList<PelmoShareReplyPtr> &list) {
        float sum = 0;
        for (const auto &r : list)
            sum += PelmoBaseShareReplyTableViewCell::calculate(*r);
        return sum;
    };
    struct Case {
        const char *name;
        bool local, failed;
        QList<PelmoShareReplyPtr> replies;
        float area;  // 0: no reply area
    };
    // The area is 7 plus the rows for a sent post and a flat 33 for a failed one, whatever replies
    // it holds. The failed flag counts only together with local, so the last case has no area.
    const QList<Case> cases{
        {"sent, no replies", false, false, {}, 0},
        {"sent, praise only", false, false, {praise}, 7 + rows({praise})},
        {"sent, praise and replies", false, false, {praise, first, second}, 7 + rows({praise, first, second})},
        {"sent, replies only", false, false, {first, second}, 7 + rows({first, second})},
        {"sending, with replies", true, false, {first}, 0},
        {"failed", true, true, {first}, 33},
        {"failed flag but not local", false, true, {}, 0},
    };
    const float bare = float(73 + textHeight(QStringLiteral("进展"), true) + 2);
    for (const Case &c : cases) {
        auto p = post(QStringLiteral("进展"));
        p->local = c.local;
        p->failed = c.failed;
        p->replies = c.replies;
        // An area brings a further 7 in front of it, apart from the 7 inside it. A sent post with
        // one row of height h is thus bare + 7 + 7 + h, and a failed one bare + 7 + 33 = bare +
        // 40. Without an area both parts go.
        const float expected = c.area > 0 ? bare + 7 + c.area : bare;
        EXPECT_FLOAT_EQ(PelmoShareWithFavourTableViewCell::calculate(*p), expected) << c.name;
        // heightForReply does not look at the sending state: a post being sent with replies still
        // gets 7 plus its rows here. Leaving that area out is the work of calculate, so a caller
        // using heightForReply alone has to check the state itself.
        EXPECT_FLOAT_EQ(PelmoShareWithFavourTableViewCell::heightForReply(*p),
                        c.local && c.failed ? 33 : (c.replies.isEmpty() ? 0 : 7 + rows(c.replies)))
            << c.name;
        // The base rule counts the reply area of the class it is asked of.
        const bool area = (c.local && c.failed) || (!c.local && !c.replies.isEmpty());
        // The base class's own area adds no height, which leaves the 7 in front of it as the whole
        // difference.
        EXPECT_FLOAT_EQ(PelmoBaseShareTableViewCell::calculate(*p), area ? bare + 7 : bare) << c.name;
    }
}

// A cell of another feed with its own reply area, as the progress cells
// will have: the base rule counts the area of the class asked.
class OwnReplyAreaCell : public PelmoBaseShareTableViewCell {
public:
    // The fixed 27 and 40 differ from the heights of the praise cell, so a sum that used the wrong
    // class's function would show. The font size has no effect here but belongs to the signature
    // calculateWith expects.
    static float heightForReply(const PelmoShareDisplayModelProtocol &post, double fontSize)
    {
        Q_UNUSED(fontSize)
        return post.uploadFailed() ? 27 : 40;
    }
    static float calculate(const PelmoShareDisplayModelProtocol &post)
    {
        // Static functions are not overridden, so the base rule would not find this one by itself;
        // it has to be handed over as a pointer.
        return calculateWith(post, &OwnReplyAreaCell::heightForReply);
    }
};

TEST_F(FeedTest, TheBaseRuleCountsTheReplyAreaOfTheClassAsked)
{
    auto p = post(QStringLiteral("子类的回复区"));
    p->replies = {reply(QStringLiteral("收到"))};
    // For a post with replies the base height already holds the 7 in front of the area, so a
    // subclass adds just its own area: 40 here, 27 once the post has failed.
    const float base = PelmoBaseShareTableViewCell::calculate(*p);
    EXPECT_FLOAT_EQ(OwnReplyAreaCell::calculate(*p), base + 40);
    EXPECT_FLOAT_EQ(PelmoShareWithFavourTableViewCell::calculate(*p),
                    base + PelmoShareWithFavourTableViewCell::heightForReply(*p));
    p->local = p->failed = true;
    EXPECT_FLOAT_EQ(OwnReplyAreaCell::calculate(*p), PelmoBaseShareTableViewCell::calculate(*p) + 27);
    // Clearing failed while local stays set turns the post into one being sent. heightForReply
    // would still return 40, but the base rule does not add it.
    p->failed = false;
    EXPECT_FLOAT_EQ(OwnReplyAreaCell::calculate(*p), PelmoBaseShareTableViewCell::calculate(*p))
        << "a post being sent has no reply area";
}

TEST_F(FeedTest, ReplyRowHeights)
{
    // Praise lines are at least 23 high and grow with their names.
    const float one = PelmoBaseShareReplyTableViewCell::calculate(*praiseLine(QStringLiteral("李娜")));
    // A single name fits one line: at least 23, and less than 37, which leaves no room for a
    // second line.
    EXPECT_GE(one, 23);
    EXPECT_LT(one, 23 + 14);
    QStringList many;
    for (int i = 0; i < 60; ++i)
        many << QStringLiteral("同事%1").arg(i);
    // Sixty names joined by commas have to wrap, which takes the row past 40.
    EXPECT_GT(PelmoBaseShareReplyTableViewCell::calculate(*praiseLine(many.join(QLatin1Char(',')))), 40);

    // Ordinary rows: 23 under 23 points of text, else the text + 4; the
    // title counts.
    for (const QString &text : {QStringLiteral("好"), QString(40, QChar(u'字')), QString(90, QChar(u'字'))}) {
        auto r = reply(text, QStringLiteral("me"), QStringLiteral("李娜"));
        // The context comes from the same reply that calculate gets, so the title's share of the
        // width is in both figures.
        const double laid = QVRCoreLabelString::calculateSize(text, PelmoShareFeedMetrics::font(14),
                                                              PelmoBaseShareReplyTableViewCell::replyWidth(), 0,
                                                              TitleTwoTextParserHandle::shareHandle(), r->context())
                                ->height;
        // The rule jumps at 23: a text of 20 gives a row of 23, a text of 23 gives 27, and one of
        // 30 gives 34.
        EXPECT_FLOAT_EQ(PelmoBaseShareReplyTableViewCell::calculate(*r), float(laid < 23 ? 23 : laid + 4))
            << text.size();
    }
    // Both rows hold the same 15 characters; clearing fromName takes the title away from the
    // second, so the extra height can come from the title alone.
    auto titled = reply(QString(15, QChar(u'字')), QStringLiteral("me"), QStringLiteral("一位名字很长很长的同事"));
    auto plain = reply(QString(15, QChar(u'字')));
    plain->fromName.clear();
    EXPECT_GT(PelmoBaseShareReplyTableViewCell::calculate(*titled), PelmoBaseShareReplyTableViewCell::calculate(*plain));
}

// The work circle measures its new page on the request's thread while the
// main thread lays out another feed: the kept praise heights and fonts are
// shared between them.
TEST_F(FeedTest, PraiseLinesAreMeasuredOnTwoThreadsAtOnce)
{
    QList<PelmoShareReplyPtr> lines;
    for (int i = 0; i < 5000; ++i)  // more than are kept, so some are dropped meanwhile
        lines << praiseLine(QStringLiteral("同事%1,李娜%2").arg(i).arg(i % 7));
    // Each thread fills a list of its own and just reads the shared lines, so what they contend
    // for is inside calculate.
    QList<float> there;
    // The font size is passed in, so both threads measure for 16 whatever the setting is.
    std::thread worker([&] {
        for (const auto &line : lines)
            there << PelmoBaseShareReplyTableViewCell::calculate(*line, 16);
    });
    QList<float> here;
    // Running from the end makes both threads measure lines the other has not reached yet, until
    // they cross. Prepending restores the order, so the two lists can be compared index by index.
    for (qsizetype i = lines.size() - 1; i >= 0; --i)
        here.prepend(PelmoBaseShareReplyTableViewCell::calculate(*lines.at(i), 16));
    // The worker's list may be read only after the join, and a std::thread destroyed while still
    // joinable ends the program, so nothing may return from the test before this.
    worker.join();
    // Exact equality is intended: a height taken from the cache must be the same as one measured
    // afresh.
    EXPECT_EQ(there, here);
}

TEST_F(FeedTest, HeadCellHeights)
{
    const double grid = QVRShowImageControl::heightForFileStr(kOnePicture);
    // The head cell has its own font and width, so textHeight, which uses those of the list cell,
    // would not do here.
    auto head = [](const QString &text) {
        return QVRCoreLabelString::calculateSize(text, PelmoBaseShareSingleHeadTableViewCell::contentFont(),
                                                 PelmoBaseShareSingleHeadTableViewCell::contentWidth(), 0,
                                                 BaseTextParserHandle::shareHandle(), QVariant())
            ->height;
    };
    // This text is eight lines long, past the five at which a list cell would fold; the head must
    // show it in full, with nothing added for a button.
    const QString six = linesOfText(8);
    struct Case {
        const char *name;
        QString text, files;
        bool withPlace, link;
        double expected;
    };
    // Text and grid each bring 5, and a part that is absent takes its 5 with it. Text with a
    // picture gives text + 5 + grid + 5 + 55, or text + grid + 65. A place takes 35 here against
    // 30 in the list, and a link's 55 replaces the grid.
    const QList<Case> cases{
        {"pictures without text", {}, kOnePicture, false, false, 5 + grid + 55},
        {"text and pictures", "图文", kOnePicture, false, false, head("图文") + 5 + grid + 5 + 55},
        {"never folded", six, {}, false, false, head(six) + 5 + 55},
        {"place adds 35", "在国贸", {}, true, false, head("在国贸") + 5 + 35 + 55},
        {"link reserves 55 over files", "链接", kOnePicture, false, true, head("链接") + 5 + 55 + 55},
    };
    for (const Case &c : cases) {
        auto p = post(c.text);
        p->files = c.files;
        p->linkAnswers = p->link = c.link;
        if (c.withPlace)
            p->place = place(QStringLiteral("国贸大厦"));
        EXPECT_FLOAT_EQ(PelmoBaseShareSingleHeadTableViewCell::calculate(*p), float(c.expected)) << c.name;
    }
    // The banner's height does not depend on a message, so none has to be given.
    EXPECT_FLOAT_EQ(CellUnreadMsg::calculate(nullptr), 60);
}

// The laid-out cells agree with their heights: text as tall as measured,
// the inner table as tall as its rows, everything inside the row.
TEST_F(FeedTest, LaidOutCellsMatchTheirHeights)
{
    auto folded = post(linesOfText(7));
    auto grid = post(QStringLiteral("三张图片"));
    grid->files = kThreePictures;
    grid->place = place(QStringLiteral("国贸大厦"));
    auto replied = post(QStringLiteral("有赞有回复"));
    replied->replies = {praiseLine(QStringLiteral("李娜,王伟")), reply(QStringLiteral("收到")),
                        reply(QString(60, QChar(u'好')), QStringLiteral("me"), QStringLiteral("李娜"))};
    auto failed = post(QStringLiteral("发送失败"), QStringLiteral("me"));
    failed->local = failed->failed = true;
    const QList<PelmoShareDisplayPtr> posts{folded, grid, replied, failed};
    // Cells exist only for rows in view, so the host has to show all four posts at once for cellAt
    // to find each.
    FeedHostScreen *host = showFeed(posts, 1400);
    for (int row = 0; row < posts.size(); ++row) {
        SCOPED_TRACE(row);
        PelmoShareWithFavourTableViewCell *cell = host->cellAt(row);
        ASSERT_NE(cell, nullptr);
        // Calculated heights are fractional and widget heights whole. Rounding up keeps the last
        // pixels: 120.3 becomes 121.
        EXPECT_EQ(cell->height(), qCeil(PelmoShareWithFavourTableViewCell::calculate(*posts.at(row))));
        EXPECT_EQ(cell->content()->height(),
                  qCeil(PelmoBaseShareTableViewCell::measure(*posts.at(row)).height));
        const QRect rowRect(0, 0, cell->width(), cell->height());
        for (QWidget *view : {static_cast<QWidget *>(cell->content()), cell->replyContent(),
                              static_cast<QWidget *>(cell->btnReply()), static_cast<QWidget *>(cell->time())}) {
            // Hidden views are passed over, as their frames say nothing about the layout.
            // isVisibleTo asks about the view relative to its cell, whatever the state of the
            // window.
            if (view->isVisibleTo(cell)) {
                // The views may sit at different depths, so each frame is mapped to the cell
                // before it is compared with the row.
                const QRect frame(view->mapTo(cell, QPoint(0, 0)), view->size());
                EXPECT_TRUE(rowRect.contains(frame)) << frame.y() << "+" << frame.height() << " in " << cell->height();
            }
        }
        if (cell->tableReply()->isVisibleTo(cell)) {
            int rows = 0;
            for (int i = 0; i < cell->tableReply()->numberOfRowsInSection(0); ++i)
                rows += cell->tableReply()->rectForRow(IndexPath{0, i}).height();
            EXPECT_EQ(cell->tableReply()->height(), qCeil(PelmoShareWithFavourTableViewCell::heightForReply(*posts.at(row))));
            // Row heights are whole numbers while heightForReply adds fractions, so equality
            // cannot be asked for. The 7 beside the rows has to absorb the rounding, or the last
            // row would be cut.
            EXPECT_LE(rows, cell->tableReply()->height());
        }
    }
    // The failed post has no replies, yet its table holds one row, the failed row, which takes 25
    // of the area's 33.
    EXPECT_EQ(host->cellAt(3)->tableReply()->rectForRow(IndexPath{0, 0}).height(), 25);
}

}  // namespace

namespace {

// clearup frees exactly the entries the heights made: same font, width,
// line limit and parser.
TEST_F(FeedTest, ClearupDropsTheCachedLayoutsOfAFeed)
{
    auto folded = post(QStringLiteral("清理缓存的动态"));
    auto open = post(QStringLiteral("展开后清理的动态"));
    // The open post is cached under a line limit of 0 and the folded one under 5, so clearup must
    // read the flag of each post to rebuild its key.
    open->folded = false;
    auto answer = reply(QStringLiteral("清理缓存的回复"), QStringLiteral("me"), QStringLiteral("李娜"));
    folded->replies = {answer};
    auto cached = [](const QString &text, const QFont &font, double width, int lines, QVRMatchParserDelegate *parser,
                     const QVariant &context) {
        // Looks the entry up by key instead of measuring, because a measurement would create the
        // very entry being asked about.
        const QString key = QVRCoreLabelString::cacheKey(text, font, width, lines, parser, context, false);
        return QVRCoreLabelString::shareHegihtCache().objectForKey(key).isValid();
    };
    auto postCached = [&](const FixturePost &p) {
        return cached(p.text, PelmoBaseShareTableViewCell::contentFont(), PelmoBaseShareTableViewCell::contentWidth(),
                      p.folded ? 5 : 0, BaseTextParserHandle::shareHandle(), QVariant());
    };
    auto replyCached = [&] {
        return cached(answer->text, PelmoShareFeedMetrics::font(14), PelmoBaseShareReplyTableViewCell::replyWidth(), 0,
                      TitleTwoTextParserHandle::shareHandle(), answer->context());
    };
    PelmoShareWithFavourTableViewCell::calculate(*folded);
    PelmoShareWithFavourTableViewCell::calculate(*open);
    // Without these checks a wrongly built key would find nothing before or after, and the test
    // would pass without clearup doing a thing.
    ASSERT_TRUE(postCached(*folded));
    ASSERT_TRUE(postCached(*open));
    ASSERT_TRUE(replyCached());
    // Posts and replies are cleared by separate calls, as their layouts are keyed by different
    // fonts, widths and parsers.
    PelmoBaseShareTableViewCell::clearup({folded, open});
    PelmoBaseShareReplyTableViewCell::clearup(folded->replies);
    EXPECT_FALSE(postCached(*folded));
    EXPECT_FALSE(postCached(*open));
    EXPECT_FALSE(replyCached());
}

}  // namespace

/*
 * Drives rich-text labels inside a shown host widget and checks link taps, sizing, line-limited
 * drawing, the copy sheet and the full-screen view. Setting a label's text fills the result behind
 * match(), and the tests read link positions from there to know where to tap. A tap on a link
 * first highlights it and reports to the delegate only later, so tests that expect a report wait
 * for the recorder's list to fill. Delegates are set before the text in these tests. Others send
 * real mouse events, or drag a finger over a list of labels.
 */
#include "Cache/QVRMemoryCache.h"
#include "TestSupport.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelDelegate.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "ui/ActionSheet.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TableViewDataSource.h"
#include "../../platform/ui/HandInput.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMouseEvent>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtMath>
#include <cmath>

namespace {

// Writes every callback into one list as kind plus text, such as "topic:话题", so a single
// comparison shows which callback ran, with what, and in which order. An empty list means that no
// callback ran at all.
class RecordingDelegate : public QVRCoreLabelDelegate {
public:
    QStringList calls;
    void linkClick(QVRCoreLabel *, const QString &text) override { calls << QStringLiteral("link:") + text; }
    void phoneClick(QVRCoreLabel *, const QString &text) override { calls << QStringLiteral("phone:") + text; }
    void mobieClick(QVRCoreLabel *, const QString &text) override { calls << QStringLiteral("mobie:") + text; }
    void nameClick(QVRCoreLabel *, const QString &text) override { calls << QStringLiteral("name:") + text; }
    void topicClick(QVRCoreLabel *, const QString &text) override { calls << QStringLiteral("topic:") + text; }
};

// A parser delegate that accepts every @name.
class AcceptAll : public QVRMatchParserDelegate {
public:
    QString primaryKey(const QVariant &) override { return QStringLiteral("AcceptAll"); }
    std::optional<QVRAttributedString> createTitle(const QVariant &) override { return std::nullopt; }
    void addLink(MatchParser *, const LinkStyle &) override {}
    void initParser(MatchParser *) override {}
    bool atCallback(const QString &) override { return true; }
};

// Each test gets a fresh host and an empty recorder. Labels are children of the host, which
// deletes them, so tests never delete a label themselves.
class CoreLabelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(375, 667);
        host.show();
    }
    // Zero lines means no limit. The 20-pixel height is only a start, since setting text resizes
    // the label. The explicit show() is needed because Qt leaves a child hidden when it is added
    // to a parent that is already visible.
    QVRCoreLabel *makeLabel(int lines = 0)
    {
        auto *label = new QVRCoreLabel(QRect(0, 0, 300, 20), &host);
        label->setNumberOfLines(lines);
        label->show();
        return label;
    }
    // Gives a point in label coordinates, taken from the link's first rectangle only, so a link
    // wrapped over two lines is tapped on its first part. The text must be set already and the
    // index must lie within links().
    QPointF centreOf(const QVRCoreLabel *label, int link) const
    {
        return label->match()->links()[link].rects.first().center();
    }
    QWidget host;
    RecordingDelegate recorder;
};

TEST_F(CoreLabelTest, TapOnLinkReportsTargetAfterHighlight)
{
    QVRCoreLabel *label = makeLabel();
    label->setDelegate(&recorder);
    label->setText(QStringLiteral("看 www.qq.com 和 #话题#"));
    ASSERT_EQ(label->match()->links().size(), 2);

    // This point lies on the plain character before the first link, so the tap is refused and
    // nothing is highlighted.
    EXPECT_FALSE(label->tapAction(QPointF(1, 1)));
    ASSERT_TRUE(label->tapAction(centreOf(label, 0)));
    EXPECT_TRUE(label->touch());
    ASSERT_TRUE(label->highlightedRange().has_value());
    // The link starts at 2 because the first character is at 0 and the space at 1.
    EXPECT_EQ(label->highlightedRange()->location, 2);
    // The report must not come from inside tapAction(): the highlight is shown first, and by the
    // time the report arrives it is gone again.
    EXPECT_TRUE(recorder.calls.isEmpty());
    ASSERT_TRUE(waitUntil([&] { return !recorder.calls.isEmpty(); }));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("link:http://www.qq.com")});
    EXPECT_FALSE(label->highlightedRange().has_value());

    label->tapAction(centreOf(label, 1));
    ASSERT_TRUE(waitUntil([&] { return recorder.calls.size() == 2; }));
    EXPECT_EQ(recorder.calls.last(), QStringLiteral("topic:话题"));
}

TEST_F(CoreLabelTest, ALinkTappedOnAScreenLeftAtOnceOpensNothing)
{
    QVRCoreLabel *label = makeLabel();
    label->setDelegate(&recorder);
    label->setText(QStringLiteral("明天见 http://127.0.0.1/web/notice.html"));
    ASSERT_EQ(label->match()->links().size(), 1);
    const QPoint link = centreOf(label, 0).toPoint();

    // A tap, and the screen goes before the highlight is over.
    QTest::mouseClick(label, Qt::LeftButton, {}, link);
    // Proves that the click did land on the link. Without this check, the empty list further down
    // could just mean a missed tap.
    ASSERT_TRUE(label->touch());
    host.hide();
    // A fixed wait, because the point is that nothing happens and there is no condition to wait
    // for.
    QTest::qWait(400);
    EXPECT_TRUE(recorder.calls.isEmpty());
    EXPECT_FALSE(label->highlightedRange().has_value());

    // Back on it, the same tap opens the link.
    host.show();
    QTest::mouseClick(label, Qt::LeftButton, {}, link);
    ASSERT_TRUE(waitUntil([&] { return !recorder.calls.isEmpty(); }));
    EXPECT_EQ(recorder.calls, QStringList{QStringLiteral("link:http://127.0.0.1/web/notice.html")});
}

TEST_F(CoreLabelTest, ACutTextOpensWholeFromItsFullTextLink)
{
    QVRCoreLabel *label = makeLabel();
    label->setDelegate(&recorder);
    // Two characters longer than the layout limit, so the text has to be cut. The different ending
    // shows later whether the full-screen view holds the tail as well.
    const QString text = QString(MatchParser::kLaidOutChars, QLatin1Char('a')) + QStringLiteral("末尾");
    label->setText(text);
    ASSERT_TRUE(label->match()->isCut());
    // The link to the full text is expected as the last entry, after any links found in the text
    // itself.
    const int more = int(label->match()->links().size()) - 1;
    ASSERT_EQ(label->match()->links()[more].lineType, MatchParser::LinkTypeFullText);
    ASSERT_TRUE(label->tapAction(centreOf(label, more)));
    ASSERT_TRUE(waitUntil([&] { return label->fullScreenView() && label->fullScreenView()->isVisible(); }));
    EXPECT_EQ(label->fullScreenTextView()->toPlainText(), text);
    // Opening the full text is the label's own work, so the delegate hears nothing of it.
    EXPECT_TRUE(recorder.calls.isEmpty());
}

TEST_F(CoreLabelTest, SecretUrlStillReportsTheAddress)
{
    // Uses its own primary key because it sets the parser up differently from AcceptAll. The
    // overrides are private here, yet calls through the base class still reach them.
    class Secret : public AcceptAll {
        QString primaryKey(const QVariant &) override { return QStringLiteral("Secret"); }
        void initParser(MatchParser *parser) override { parser->urlSecret = true; }
    } secret;
    QVRCoreLabel *label = makeLabel();
    label->setDelegate(&recorder);
    label->setParserDelegate(&secret);
    label->setText(QStringLiteral("看 www.qq.com 了"));
    // The ten characters of the address shrink to a single one between the two spaces that stood
    // around it. The link keeps the real target, as the tap below shows.
    EXPECT_EQ(label->match()->attrString().string(), QStringLiteral("看   了"));
    label->tapAction(centreOf(label, 0));
    ASSERT_TRUE(waitUntil([&] { return !recorder.calls.isEmpty(); }));
    EXPECT_EQ(recorder.calls.first(), QStringLiteral("link:http://www.qq.com"));
}

TEST_F(CoreLabelTest, NamesAreLinksOnlyWhenTheParserDelegateAccepts)
{
    // With no parser delegate set, the same text yields no link.
    QVRCoreLabel *own = makeLabel();
    own->setText(QStringLiteral("@lina 你好"));
    EXPECT_TRUE(own->match()->links().isEmpty());

    AcceptAll accept;
    QVRCoreLabel *label = makeLabel();
    label->setDelegate(&recorder);
    label->setParserDelegate(&accept);
    label->setText(QStringLiteral("@lina 你好"));
    ASSERT_EQ(label->match()->links().size(), 1);
    label->tapAction(centreOf(label, 0));
    ASSERT_TRUE(waitUntil([&] { return !recorder.calls.isEmpty(); }));
    // The name is reported without its @ sign.
    EXPECT_EQ(recorder.calls.first(), QStringLiteral("name:lina"));
}

TEST_F(CoreLabelTest, HighlightStaysInTheTappedLabel)
{
    QVRCoreLabel *a = makeLabel();
    QVRCoreLabel *b = makeLabel();
    a->setText(QStringLiteral("共享 #话题#"));
    b->setText(QStringLiteral("共享 #话题#"));
    // Equal texts share one parsed result. A highlight written into it would show up in both
    // labels, so each label has to keep its own range, and the shared format count must stay the
    // same after the tap.
    ASSERT_EQ(a->match().get(), b->match().get());
    const auto before = a->match()->attrString().formats().size();
    ASSERT_TRUE(a->tapAction(centreOf(a, 0)));
    EXPECT_TRUE(a->highlightedRange().has_value());
    EXPECT_FALSE(b->highlightedRange().has_value());
    EXPECT_EQ(a->match()->attrString().formats().size(), before);
}

TEST_F(CoreLabelTest, PressOutsideLinksGoesToTheViewsBelow)
{
    QVRCoreLabel *label = makeLabel();
    label->setText(QStringLiteral("普通文字 #话题#"));
    QMouseEvent outside(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &outside);
    // Qt offers an ignored press to the parent widget. The plain host ignores it too, so the flag
    // is still false when sendEvent() returns.
    EXPECT_FALSE(outside.isAccepted());
    const QPointF on = centreOf(label, 0);
    QMouseEvent inside(QEvent::MouseButtonPress, on, label->mapToGlobal(on), Qt::LeftButton, Qt::LeftButton,
                       Qt::NoModifier);
    QApplication::sendEvent(label, &inside);
    EXPECT_TRUE(inside.isAccepted());
}

TEST_F(CoreLabelTest, Sizes)
{
    QVRCoreLabel *empty = makeLabel();
    empty->setText(QString());
    // A null string leaves no attributed text and collapses the label to height 0.
    EXPECT_FALSE(empty->isAttributed());
    EXPECT_EQ(empty->height(), 0);

    QVRCoreLabel *word = makeLabel();
    word->setText(QStringLiteral("a"));
    // Even a single letter gets a minimum size, 30 wide and 18 high.
    EXPECT_GE(word->width(), 30);
    EXPECT_GE(word->height(), 18);
    EXPECT_EQ(word->text(), QStringLiteral("a"));

    const QString five = QStringLiteral("一[微笑]\n二\n三[微笑]\n四\n五");
    QVRCoreLabel *limited = makeLabel(2);
    limited->setText(five);
    // The fractional layout height is rounded up, so the last line shown loses no part of a pixel
    // row.
    EXPECT_EQ(limited->height(), int(std::ceil(limited->match()->heightOflimit())));
    // The line limit affects only layout; text() still returns all five lines.
    EXPECT_EQ(limited->text(), five);
    QVRCoreLabel *full = makeLabel(0);
    full->setText(five);
    EXPECT_GT(full->height(), limited->height());
    // Drawing with a line limit draws nothing of the later lines.
    const QImage drawn = limited->grab().toImage();
    // The image is measured in device pixels and the label in logical ones, so they are equal at a
    // device pixel ratio of 1.
    EXPECT_EQ(drawn.height(), limited->height());
}

TEST_F(CoreLabelTest, ALimitedTextEndsItsLastLineWithAnEllipsis)
{
    // A Chinese character inks the top of its line; "…" does not. The last
    // ink of the last line shown tells which of the two ends it.
    const auto inkAtTheEndsTop = [](const QImage &drawn, const QTextLine &line, qreal mark) {
        // The band runs from 10% to 35% of the ascent. With the line at y 0 and an ascent of 20,
        // that is rows 2 to 7, well above the dots of an ellipsis.
        const int top = qCeil(line.y() + line.ascent() * 0.1);
        const int bottom = qFloor(line.y() + line.ascent() * 0.35);
        // Finds the rightmost dark column by scanning from the right edge. On a blank line it
        // stays -1, the loop below has no columns to visit, and the count is 0.
        int right = -1;
        for (int x = drawn.width() - 1; x >= 0 && right < 0; --x)
            for (int y = qCeil(line.y()); y < qFloor(line.y() + line.height()) && right < 0; ++y)
                if (qGray(drawn.pixel(x, y)) < 128)
                    right = x;
        // Counts dark pixels in the band over the last 60% of an ellipsis width. With a mark of 15
        // and the last ink at column 200, columns 191 to 200 are looked at.
        int ink = 0;
        for (int x = qMax(0, right - int(mark * 0.6)); x <= right; ++x)
            for (int y = top; y <= bottom; ++y)
                ink += qGray(drawn.pixel(x, y)) < 128;
        return ink;
    };
    struct Case {
        const char *name;
        int lines;
        int length;
        bool cut;
    };
    const Case cases[] = {
        {"five lines of a long post", 5, 400, true},
        {"three lines of a quote", 3, 400, true},
        {"a text that fits its lines", 3, 30, false},
    };
    for (const Case &c : cases) {
        QVRCoreLabel *label = makeLabel(c.lines);
        label->setText(QString(c.length, QChar(0x6D4B)));
        const QTextLayout *layout = label->match()->ctFrame();
        ASSERT_TRUE(layout) << c.name;
        // The layout may hold more lines than the limit allows, or fewer, so the smaller number
        // gives the last line drawn.
        const int shown = qMin(c.lines, int(layout->lineCount()));
        // At least two lines are needed, so that the first line can serve as a control for the
        // last.
        ASSERT_GT(shown, 1) << c.name;
        const QImage drawn = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal mark = QFontMetricsF(label->match()->font).horizontalAdvance(QChar(0x2026));
        // The first line ends in a full character in every case. Finding ink there shows that the
        // measure works before its absence on the last line is taken to mean an ellipsis.
        EXPECT_GT(inkAtTheEndsTop(drawn, layout->lineAt(0), mark), 0) << c.name;
        const int ink = inkAtTheEndsTop(drawn, layout->lineAt(shown - 1), mark);
        if (c.cut)
            EXPECT_EQ(ink, 0) << c.name << ": the last line shown ends as if nothing followed";
        else
            EXPECT_GT(ink, 0) << c.name;
    }
}

TEST_F(CoreLabelTest, CopySheetCopiesTheRawSource)
{
    QVRCoreLabel *label = makeLabel();
    label->setText(QStringLiteral("复制我[微笑]"));
    // Registering twice must not double anything: the sheet below still has exactly one copy
    // button and one cancel button.
    label->registerCopyAction();
    label->registerCopyAction();
    EXPECT_TRUE(label->copyEnabled());

    // A known value to start from, so that cancelling can be seen to leave the clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    label->longPressAction();
    ASSERT_NE(label->copySheet(), nullptr);
    EXPECT_EQ(label->copySheet()->buttonTitles(), (QStringList{QStringLiteral("复制"), QStringLiteral("取消")}));
    label->copySheet()->clickButton(1);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("before"));

    // The first sheet goes away some time after its button is clicked, so the second hold waits
    // until it is gone.
    ASSERT_TRUE(waitUntil([&] { return label->copySheet() == nullptr; }));
    label->longPressAction();
    ASSERT_NE(label->copySheet(), nullptr);
    label->copySheet()->clickButton(0);
    // The copy holds the source form "[微笑]", not the picture drawn in its place.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("复制我[微笑]"));
}

// Posts whose texts offer "复制" on a hold, in a list of phone size: a finger
// that starts on a text and then pulls or scrolls the list, however slowly,
// is no hold; one held still is.
TEST_F(CoreLabelTest, APullOrScrollStartedOnACopyableTextOpensNoCopySheet)
{
    // Thirty rows of 60 pixels make 1800, far more than the 667-pixel host, so the list has room
    // to scroll.
    struct Posts : TableViewDataSource {
        int numberOfRowsInSection(TableView *, int) override { return 30; }
        TableViewCell *cellForRow(TableView *table, const IndexPath &path) override
        {
            // A reused cell already has its label and copy action; only the text changes. The
            // label is found again by its object name.
            TableViewCell *cell = table->dequeueReusableCell("post");
            if (!cell) {
                cell = new TableViewCell(TableViewCell::CellStyle::Default, "post");
                auto *text = new QVRCoreLabel(QRect(10, 10, 355, 40), cell->contentView());
                text->setObjectName("text");
                text->registerCopyAction();
            }
            cell->findChild<QVRCoreLabel *>("text")->setText(QStringLiteral("第%1条拜访记录的内容").arg(path.row));
            return cell;
        }
    } posts;
    // A steps value of 0 marks the one case that runs in reverse, ending on the first text instead
    // of starting there.
    struct Case {
        const char *name;
        QPoint to;     // where the finger goes from the first post's text
        int steps;
        int pauseMs;
        int restMs;    // held still there before letting go
        bool sheet;
    };
    // Row 0 has its label at x 10 to 365 and y 10 to 50, so this point is well inside it.
    const QPoint onText(100, 30);
    const Case cases[] = {
        {"a slow pull down", onText + QPoint(0, 120), 10, 120, 0, false},
        {"a pull down that rests before letting go", onText + QPoint(0, 120), 4, 50, 1000, false},
        {"a slow scroll up", onText + QPoint(0, 300), 0, 0, 0, false},
        {"a finger held still", onText, 1, 0, 1000, true},
    };
    for (const Case &c : cases) {
        auto *table = new TableView(TableView::Style::Plain, &host);
        table->setRowHeight(60);
        table->setGeometry(host.rect());
        table->show();
        table->setDataSource(&posts);
        QWidget *viewport = table->viewport();
        ASSERT_TRUE(qobject_cast<QVRCoreLabel *>(viewport->childAt(onText))) << "the finger lands on a text";
        // In the reversed case the finger goes from (100, 330) up to (100, 30). The start lies 30
        // pixels into row 5, so that drag begins on a copyable text too.
        QPoint from = onText;
        QPoint to = c.to;
        if (c.steps == 0) {
            // Scrolling up: from low on the list to the first post's text.
            from = c.to;
            to = onText;
        }
        // The release is sent separately below, so that the finger can rest at its end point
        // first.
        HandInput::drag(viewport, from, to, qMax(1, c.steps == 0 ? 10 : c.steps), c.steps == 0 ? 120 : c.pauseMs, false);
        QTest::qWait(c.restMs);
        HandInput::release(viewport, to);
        QTest::qWait(50);
        EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(&host).contains(QStringLiteral("复制")), c.sheet) << c.name;
        // Closes the sheet, so that the one opened by holding still is not left on the host.
        ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), &host);
        // The data source is detached before the table is deleted; posts itself is shared by all
        // the cases.
        table->setDataSource(nullptr);
        delete table;
        ScreenTestHelpers::settle();
    }
}

TEST_F(CoreLabelTest, DoubleTapShowsTheTextFullScreen)
{
    QVRCoreLabel *label = makeLabel();
    label->setText(QStringLiteral("全屏[微笑]"));
    label->handleDoubleTapFrom();
    ASSERT_NE(label->fullScreenView(), nullptr);
    EXPECT_TRUE(label->fullScreenView()->isVisible());
    EXPECT_EQ(label->fullScreenTextView()->toPlainText().size(), 3); // two characters and one picture
    // The alignment value can carry vertical flags as well, so only the horizontal part is
    // compared.
    EXPECT_EQ(label->fullScreenTextView()->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask,
              Qt::AlignHCenter);
    // The click goes to the viewport because that is the widget which receives mouse events in a
    // Qt scroll area.
    QTest::mouseClick(label->fullScreenTextView()->viewport(), Qt::LeftButton);
    EXPECT_FALSE(label->fullScreenView()->isVisible());
}

} // namespace

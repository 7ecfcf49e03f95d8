/*
 * Drives a text view that resizes itself to its content inside a shown host window. Setting text
 * leads to a new height between the minimum and maximum, reports to the delegate, and turns
 * scrolling on once the maximum is reached. Key presses pass a filter that may ask the delegate
 * first. The fixture switches animation off so heights are final when a call returns; the last
 * test switches it on again.
 */
#include "component/text/UIExpandingTextView.h"
#include "component/text/UIExpandingTextViewDelegate.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QTest>

namespace {

class RecordingDelegate : public UIExpandingTextViewDelegate {
public:
    QList<float> willHeights;
    QList<float> didHeights;
    int changes = 0;
    int shouldChangeCalls = 0;
    // Empty means the delegate has no opinion and the view goes on by itself; false refuses the
    // Return key.
    std::optional<bool> returnAnswer;
    void expandingTextViewWillChangeHeight(UIExpandingTextView *, float height) override { willHeights << height; }
    void expandingTextViewDidChangeHeight(UIExpandingTextView *, float height) override { didHeights << height; }
    void expandingTextViewDidChange(UIExpandingTextView *) override { ++changes; }
    std::optional<bool> expandingTextViewShouldChangeTextInRange(UIExpandingTextView *, const QVRTextRange &,
                                                                 const QString &) override
    {
        ++shouldChangeCalls;
        // Leaves the decision to the view, so the counter shows whether the delegate was asked
        // without influencing the result.
        return std::nullopt;
    }
    std::optional<bool> expandingTextViewShouldReturn(UIExpandingTextView *) override { return returnAnswer; }
};

class ExpandingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.resize(375, 667);
        // The host is the view's Qt parent and deletes it, which is why the fixture holds a bare
        // pointer.
        view = new UIExpandingTextView(QRect(10, 10, 300, 20), true, &host);
        view->setAnimateHeightChange(false);
        view->setDelegate(&delegate);
        host.show();
    }
    static QString lines(int n)
    {
        QStringList parts;
        for (int i = 0; i < n; ++i)
            parts << QStringLiteral("第%1行").arg(i);
        // Joined without a trailing break, so lines(3) is exactly three lines: 第0行, 第1行 and 第2行.
        return parts.join(QLatin1Char('\n'));
    }
    QWidget host;
    UIExpandingTextView *view = nullptr;
    RecordingDelegate delegate;
};

TEST_F(ExpandingTest, StartsAtMinimumHeight)
{
    EXPECT_GT(view->minimumHeight(), 0);
    EXPECT_EQ(view->height(), view->minimumHeight());
    EXPECT_EQ(view->placeholderAlpha(), 1);
    // 13 is the limit a view has before setMaximumNumberOfLines is called.
    EXPECT_EQ(view->maximumNumberOfLines(), 13);
}

TEST_F(ExpandingTest, LineCountsOneAndTwoMeasureTheSame)
{
    const int one = view->minimumHeight();
    view->setMinimumNumberOfLines(2);
    EXPECT_EQ(view->minimumHeight(), one);
    view->setMaximumNumberOfLines(3);
    const int three = view->maximumHeight();
    EXPECT_GT(three, one);
    // Setting up the view and its limits may already have reported heights; they are dropped so
    // the check below sees the repeated call alone.
    delegate.willHeights.clear();
    view->setMaximumNumberOfLines(3); // already set: nothing
    EXPECT_TRUE(delegate.willHeights.isEmpty());
    EXPECT_EQ(view->maximumHeight(), three);
}

TEST_F(ExpandingTest, GrowsToTheMaximumThenScrolls)
{
    // With a limit of five, two lines fall between the limits, nine pass the maximum, and ten then
    // change the text while the view is already scrolling.
    view->setMaximumNumberOfLines(5);
    const int maximum = view->maximumHeight();
    view->setText(lines(2));
    EXPECT_GT(view->height(), view->minimumHeight());
    EXPECT_LT(view->height(), maximum);
    EXPECT_FALSE(view->internalTextView()->isScrollEnabled());
    EXPECT_EQ(view->placeholderAlpha(), 0);
    EXPECT_FALSE(delegate.willHeights.isEmpty());

    view->setText(lines(9));
    EXPECT_EQ(view->height(), maximum);
    EXPECT_TRUE(view->internalTextView()->isScrollEnabled());
    EXPECT_EQ(view->internalTextView()->flashCount(), 1);
    // Without animation the delegate hears the height at once.
    EXPECT_EQ(delegate.didHeights.last(), float(maximum));

    view->setText(lines(10));
    // The flash belongs to the switch into scrolling: the view was already at its maximum, so a
    // tenth line adds none.
    EXPECT_EQ(view->internalTextView()->flashCount(), 1);

    view->clearText();
    EXPECT_EQ(view->placeholderAlpha(), 1);
    EXPECT_EQ(view->height(), qMax(view->minimumHeight(), 20));
    EXPECT_FALSE(view->internalTextView()->isScrollEnabled());
    EXPECT_GT(delegate.changes, 0);
}

TEST_F(ExpandingTest, ChangeFilter)
{
    // A backspace on an empty view is refused before the delegate is asked.
    EXPECT_FALSE(view->shouldChangeTextInRange(QVRTextRange{0, 0}, QString()));
    EXPECT_EQ(delegate.shouldChangeCalls, 0);
    QTest::keyClick(view->internalTextView(), Qt::Key_Backspace);
    EXPECT_EQ(delegate.shouldChangeCalls, 0);

    view->setText(QStringLiteral("发送"));
    // Return has a question of its own, asked first. When it is refused, no line break is inserted
    // and the general change question is never put.
    delegate.returnAnswer = false;
    QTest::keyClick(view->internalTextView(), Qt::Key_Return);
    EXPECT_EQ(view->text(), QStringLiteral("发送"));
    EXPECT_EQ(delegate.shouldChangeCalls, 0);

    delegate.returnAnswer.reset();
    // Position 2 is the end of the two characters. With no answer about Return, the break goes on
    // to the general question; that has no opinion either, so the change is allowed.
    EXPECT_TRUE(view->shouldChangeTextInRange(QVRTextRange{2, 0}, QStringLiteral("\n")));
    EXPECT_EQ(delegate.shouldChangeCalls, 1);
}

TEST_F(ExpandingTest, ShortTextSitsRightUnlessDefaultLeft)
{
    view->setText(QStringLiteral("短"));
    EXPECT_EQ(view->textAlignment(), Qt::AlignRight);
    // Eighty full-width characters cannot fit on one line of a 300 wide view, and text that wraps
    // is set to the left.
    view->setText(QString(80, QChar(0x4e2d)));
    EXPECT_EQ(view->textAlignment(), Qt::AlignLeft);
    view->setText(QStringLiteral("短"));
    // Takes effect on the text already shown, without another setText, and keeps holding for the
    // short text set afterwards.
    view->setDefaultLeft(true);
    EXPECT_EQ(view->textAlignment(), Qt::AlignLeft);
    view->setText(QStringLiteral("还是短"));
    EXPECT_EQ(view->textAlignment(), Qt::AlignLeft);
}

TEST_F(ExpandingTest, InsetRule)
{
    UIExpandingTextViewInternal *t = view->internalTextView();
    t->setContentInset(QMargins(3, 10, 2, 20));
    // Left and right pass through. The top becomes -4 whether 10 or 0 was asked for; a bottom of
    // 20 is cut to 4, while the 12 below is kept.
    EXPECT_EQ(t->contentInset(), QMargins(3, -4, 2, 4));
    t->setContentInset(QMargins(0, 0, 0, 12));
    EXPECT_EQ(t->contentInset().bottom(), 12);
    EXPECT_EQ(t->contentInset().top(), -4);
}

TEST_F(ExpandingTest, FrameRule)
{
    view->setFrame(QRect(0, 0, 200, 60));
    EXPECT_EQ(view->textViewBackgroundImage()->geometry(), QRect(0, 0, 200, 60));
    // The text view is moved in by 4 and loses 4 on both sides, 200 - 8 = 192, but keeps the full
    // height of 60; the background covers the whole frame.
    EXPECT_EQ(view->internalTextView()->geometry(), QRect(4, 4, 192, 60));
    EXPECT_TRUE(view->forceSizeUpdate());
}

TEST_F(ExpandingTest, AnimatedChangeReportsAtItsEnd)
{
    view->setAnimateHeightChange(true);
    // Removes heights reported earlier, so the list stays empty until this change is reported.
    delegate.didHeights.clear();
    view->setText(lines(3));
    EXPECT_TRUE(delegate.didHeights.isEmpty());
    // The wait runs the event loop, which the animation needs to advance; the report is due when
    // it ends, with the final height.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !delegate.didHeights.isEmpty(); }, 10000));
    EXPECT_EQ(delegate.didHeights.last(), float(view->height()));
}

} // namespace

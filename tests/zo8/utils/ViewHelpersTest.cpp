// The view helpers and the device screen class.

#include "../ChosenFontSizeFixture.h"

#include "utils/ChangeFontLabel.h"
#include "utils/ChosenFontScale.h"
#include "utils/ErrorView.h"
#include "utils/ResolutionsDevice.h"
#include "utils/ScreenshotWindow.h"
#include "utils/VerticalLabel.h"
#include "utils/ViewUtil.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <gtest/gtest.h>

#include <QPainter>

// Ranges are pairs of start and length in the original text, in rising order.
TEST(ViewUtil, KeywordsAreFoundInAnyCaseWithoutOverlap)
{
    using Ranges = QList<QPair<int, int>>;
    // The second hit starts at 5, inside "xabC": a keyword need not begin a word, and the range
    // counts from the text's start, not from the previous hit.
    EXPECT_EQ(ViewUtil::keywordRanges(QStringLiteral("Abc xabC ABC"), QStringLiteral("abc")),
              Ranges({{0, 3}, {5, 3}, {9, 3}}));
    // After the hit at 0 the search goes on at 2, so the possible hit at 1 is passed over.
    EXPECT_EQ(ViewUtil::keywordRanges(QStringLiteral("aaaa"), QStringLiteral("aa")), Ranges({{0, 2}, {2, 2}}));
    // An empty needle is found at every position by a plain string search, so it has to be ruled
    // out rather than searched for.
    EXPECT_TRUE(ViewUtil::keywordRanges(QStringLiteral("abc"), QString()).isEmpty());
    EXPECT_TRUE(ViewUtil::keywordRanges(QStringLiteral("abc"), QStringLiteral("zz")).isEmpty());

    // The content is escaped as well as coloured: its own tags must show as text and not act as
    // markup.
    const QString html = ViewUtil::attributeStringWithContent(QStringLiteral("<b>Zo</b> zo"), QStringLiteral("zo"));
    // One colour per hit, "Zo" and "zo", so two in all.
    EXPECT_EQ(html.count(QStringLiteral("#1685FE")), 2);
    EXPECT_TRUE(html.contains(QStringLiteral("&lt;b&gt;")));
    // With no hit the text comes back as it was, without any wrapping markup.
    EXPECT_EQ(ViewUtil::attributeStringWithContent(QStringLiteral("plain"), QStringLiteral("x")), QStringLiteral("plain"));
}

// The image names are kept as dynamic properties on the button, which lets the test read them
// without drawing anything.
TEST(ViewUtil, ButtonBackgroundsKeepTheHighlightWhenNoNameIsGiven)
{
    Button button;
    ViewUtil::setBtnBigBg(&button);
    EXPECT_EQ(button.property("backgroundImageName").toString(), QStringLiteral("bt_common"));
    EXPECT_EQ(button.property("highlightedBackgroundImageName").toString(), QStringLiteral("bt_common_sel"));
    Button other;
    // An empty highlight name leaves the property unset altogether; isValid tells that apart from
    // a property holding an empty string.
    ViewUtil::setBtnBigBg(&other, QStringLiteral("bt_common"), QString());
    EXPECT_FALSE(other.property("highlightedBackgroundImageName").isValid());
    // A null button is accepted; the test passes here by not crashing.
    ViewUtil::setBtnBigBg(nullptr);
}

// Each case pairs the message given with the text expected on the label.
TEST(ViewHelpers, PageGonePlaceholderShowsTheMessageOrTheDefault)
{
    QWidget page;
    page.resize(375, 667);
    // Blank text, the literal "(null)" that a formatted nil leaves in a string, and a null string
    // all count as no message and give the default.
    const QList<QPair<QString, QString>> cases = {
        {QStringLiteral("任务已被删除"), QStringLiteral("任务已被删除")},
        {QStringLiteral("  "), ErrorView::defaultMessage()},
        {QStringLiteral("(null)"), ErrorView::defaultMessage()},
        {QString(), ErrorView::defaultMessage()},
    };
    for (const auto &c : cases) {
        // The label is looked up under the returned backdrop, not under the page, where the
        // earlier placeholders' labels would be found too.
        QWidget *backdrop = ErrorView::ViewError(&page, c.first);
        ASSERT_NE(backdrop, nullptr);
        EXPECT_EQ(backdrop->findChild<Label *>(QStringLiteral("errorLabel"))->text(), c.second);
    }
    // Placeholders pile up: a call adds its own and leaves the earlier ones on the page, so four
    // calls leave four.
    EXPECT_EQ(page.findChildren<QWidget *>(QStringLiteral("errorView")).size(), 4);
}

// A red band at the top of the wanted rectangle serves as the marker for where the picture begins.
TEST(ViewHelpers, ScreenshotOfARectangleStartsAtItsCorner)
{
    QWidget window;
    window.resize(320, 480);
    window.setAutoFillBackground(true);
    // Created after the window, the band is destroyed first and takes itself out of its parent, so
    // the window does not delete it a second time.
    QWidget band(&window);
    band.setGeometry(0, 100, 320, 10);
    // Without the fill the palette's window colour would not be painted and the band would stay
    // invisible.
    band.setAutoFillBackground(true);
    QPalette palette = band.palette();
    palette.setColor(QPalette::Window, Qt::red);
    band.setPalette(palette);
    window.show();
    const QImage shot = ScreenshotWindow::screenshotWithRect(&window, QRect(0, 100, 320, 200));
    // The image is measured in device pixels: at a ratio of 2 it is 640 by 400, which divides back
    // to 320 by 200.
    EXPECT_EQ(shot.size() / shot.devicePixelRatio(), QSize(320, 200));
    // Row 0 of the picture is row 100 of the window, where the band lies; a picture begun at the
    // window's top would show the plain background here.
    EXPECT_EQ(shot.pixelColor(5, 0), QColor(Qt::red));
    EXPECT_EQ(ScreenshotWindow::screenshot(&window).size() / shot.devicePixelRatio(), QSize(320, 480));
}

// Alignment is done through the text itself: lines left free under the label's limit are filled
// with lines holding one space.
TEST(ViewHelpers, TopAlignmentPadsTheFreeLines)
{
    Label label;
    label.setNumberOfLines(4);
    label.resize(300, 100);
    label.setText(QStringLiteral("one line"));
    VerticalLabel::alignTop(&label);
    // Four lines allowed and one used leave three to pad, added after the text to push it up.
    EXPECT_EQ(label.text(), QStringLiteral("one line") + QStringLiteral("\n ").repeated(3));
    Label bottom;
    bottom.setNumberOfLines(2);
    bottom.resize(300, 60);
    bottom.setText(QStringLiteral("x"));
    VerticalLabel::alignBottom(&bottom);
    // Two lines allowed and one used leave one, which goes in front of the text to push it down.
    EXPECT_EQ(bottom.text(), QStringLiteral(" \nx"));
    Label unbounded;
    // Zero means no limit on the lines, so there is no number of free ones to pad and the text
    // stays as it is.
    unbounded.setNumberOfLines(0);
    unbounded.setText(QStringLiteral("y"));
    VerticalLabel::alignTop(&unbounded);
    EXPECT_EQ(unbounded.text(), QStringLiteral("y"));
}

// Both labels start with the same bold 16 pixel font, so what differs afterwards comes from the
// tag alone.
TEST(ViewHelpers, ChosenTextSizeScalesLayoutFontsExceptTagged)
{
    QWidget screen;
    auto *plain = new Label(QStringLiteral("a"), &screen);
    auto *kept = new Label(QStringLiteral("b"), &screen);
    QFont bold;
    bold.setPixelSize(16);
    bold.setBold(true);
    plain->setFont(bold);
    kept->setFont(bold);
    kept->setProperty("tag", ChangeFontLabel::kKeepFontTag);
    ChangeFontLabel::applySelectedFontSize(&screen, 20);
    // The untagged label takes the new size and loses its bold weight too; the tagged one below
    // keeps both.
    EXPECT_EQ(plain->font().pixelSize(), 20);
    EXPECT_FALSE(plain->font().bold());
    EXPECT_EQ(kept->font().pixelSize(), 16);
    EXPECT_TRUE(kept->font().bold());
    // Applying 20 to one screen does not store it as the chosen size, which stays at the standard
    // 16.
    EXPECT_EQ(ChosenFontScale::size(), 16u);  // nothing chosen
    EXPECT_EQ(ChangeFontLabel::length(plain), 0);
}

// The factor is the chosen size over 16; a size of 22 would turn 12 into 16.5, kept as it is in
// points but rounded to 17 in pixels.
TEST(ChosenFontScale, ADesignedFontInPixelsOrPointsAndItsBoxGrowOnlyAboveTheStandardSize)
{
    const QFont pixels = UIStyle::font(12, true);
    QFont points = UIStyle::font(16);
    // Setting a point size drops the pixel size, so this font reaches the code for fonts measured
    // in points.
    points.setPointSizeF(12);
    int previousBox = 0;
    // The sizes must be listed in rising order, since each box above the standard size is compared
    // with the one before.
    for (const FontSizeCase &c : kFontSizes) {
        ChosenFontSize chosen(c.size);
        const QFont inPixels = ChosenFontScale::scaled(pixels);
        EXPECT_EQ(inPixels.pixelSize(), qRound(12.0 * c.size / 16)) << c.name;
        EXPECT_TRUE(inPixels.bold()) << c.name;
        EXPECT_EQ(inPixels.families(), pixels.families()) << c.name;
        EXPECT_DOUBLE_EQ(ChosenFontScale::scaled(points).pointSizeF(), 12.0 * c.size / 16) << c.name;
        // The box leaves its text at least the room the standard one did.
        const int box = ChosenFontScale::grown(30, points);
        // The spare room, box height less text height, may grow but not shrink, or larger text
        // would be cut off.
        EXPECT_GE(box - QFontMetrics(ChosenFontScale::scaled(points)).height(), 30 - QFontMetrics(points).height())
            << c.name;
        if (c.size == 16)
            EXPECT_EQ(box, 30);
        else
            EXPECT_GT(box, previousBox) << c.name;
        previousBox = box;
    }
}

TEST(ChosenFontScale, AGrownBoxFollowsTheSizeChosenBetweenTwoAsks)
{
    // What a line grows by is kept once measured: a size chosen meanwhile
    // and one chosen back both give what their fonts measure.
    ChosenFontSize chosen;
    // 16 and 22 come round again after other sizes, so a measured growth kept under the design
    // alone, without the chosen size, would give a stale answer.
    for (const int size : {16, 22, 18, 16, 22}) {
        chosen.set(size);
        for (const double designed : {12.0, 15.0, 26.0}) {
            // Growth is the difference between two measured font heights, taken as zero where the
            // chosen font is not taller.
            const int growth = QFontMetrics(ChosenFontScale::font(designed)).height() -
                               QFontMetrics(UIStyle::font(designed)).height();
            EXPECT_EQ(ChosenFontScale::grown(20, designed), 20 + qMax(0, growth)) << size << " " << designed;
        }
    }
    // The loop ends on 22; this makes sure that something did grow, as the comparisons above would
    // also hold if all growths were zero.
    EXPECT_GT(ChosenFontScale::grown(20, 26), 20);
}

// The class depends on phone or not, on the scale and on the height, in that order of weight.
TEST(ResolutionsDevice, ScreenClassesByPixelHeight)
{
    struct Case {
        bool phone;
        std::optional<double> scale;
        double height;
        quint64 expected;
    };
    // For a phone at scale 2 the height decides, 480 giving 2 and 568 giving 3, while with no
    // scale even 736 falls to 1. For the others 1024 gives 5 at either scale and 4 without one.
    const QList<Case> cases = {
        {true, 2.0, 480, 2}, {true, 1.0, 480, 1}, {true, 2.0, 568, 3}, {true, 3.0, 736, 3},
        {true, std::nullopt, 736, 1}, {false, 1.0, 1024, 5}, {false, 2.0, 1024, 5}, {false, std::nullopt, 1024, 4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ResolutionsDevice::resolutionFor(c.phone, c.scale, c.height), c.expected) << c.height;
    // The desktop program counts as a phone, so code asking this takes the phone's path.
    EXPECT_TRUE(ResolutionsDevice::isRunningOniPhone());
}

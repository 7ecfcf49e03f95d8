// Controls driven as a person would: buttons by state, fields, pickers,
// segments, collections and the web view.

#include "HandInput.h"
#include "ScreenTestFixture.h"

#include "ui/Button.h"
#include "ui/UIStyle.h"
#include "ui/CollectionView.h"
#include "ui/CollectionViewCell.h"
#include "ui/CollectionViewDataSource.h"
#include "ui/CollectionViewDelegate.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/NineSlice.h"
#include "ui/PageControl.h"
#include "ui/SearchBar.h"
#include "ui/SegmentedControl.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/WebView.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QTextDocument>
#include <QtMath>

#include "TestSupport.h"

// Drives the UI controls with simulated touches, clicks and typing, and checks what they report
// and draw. SetUp hosts a new ViewController for a ControlsTest case, and most cases create their
// controls as children of that screen. Input goes through HandInput or ScreenTestHelpers, the
// control's handler writes into a local captured by reference, and the expectations then read that
// local and the control's getters. Drawing is checked through pixels, geometry or the string the
// base QLabel really holds. The nine-slice cases share one coloured picture, and the collection
// cases share a counting data source that is also the delegate.
class ControlsTest : public ScreenTestFixture {
protected:
    void SetUp() override { host(screen = new ViewController()); }
    ViewController *screen = nullptr;
};

TEST_F(ControlsTest, ButtonTitlePerStateAndTapAction)
{
    // The constructor's title belongs to the Normal state and shows as long as the button is
    // neither selected nor disabled.
    auto *button = new Button("登录", screen);
    button->setTitle("已选", Button::Selected);
    button->setTitle("不可用", Button::Disabled);
    button->show();
    int taps = 0;
    button->setAction([&] { ++taps; });
    EXPECT_EQ(button->currentTitle(), QString("登录"));
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), QString("已选"));
    // The helper looks a button up by title, so this also proves that the Selected title is the
    // one found on the screen.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(screen, "已选"));
    EXPECT_EQ(taps, 1);
    // The button is still selected here, so the Disabled title has to win over the Selected one.
    button->setEnabled(false);
    EXPECT_EQ(button->currentTitle(), QString("不可用"));
    EXPECT_FALSE(ScreenTestHelpers::pressButton(screen, "不可用"));
    EXPECT_EQ(taps, 1);
    button->setEnabled(true);
    button->setSelected(false);
    button->setTitleColor(Qt::red);
    // Qt::red is opaque with alpha 1.0, so the expected alpha is 0.4. Both other states were reset
    // above, and no colour was set for Highlighted, so this reads the fallback derived from the
    // Normal colour.
    EXPECT_EQ(button->titleColorForState(Button::Highlighted).alphaF(), QColor(Qt::red).alphaF() * 0.4f)
        << "without an own colour a pressed button fades";
}

namespace {

// A 30x30-point picture at ratio 2 whose 10-point corners are red, edges
// green and middle blue, so every drawn pixel tells which part it came from.
QPixmap ninePartPicture()
{
    QPixmap pixmap(60, 60);
    // The ratio has to be set before the painter opens, because the painter then works in points:
    // a 10-unit rectangle below covers 20 device pixels, and three of them fill the 60-pixel side.
    pixmap.setDevicePixelRatio(2.0);
    pixmap.fill(Qt::blue);
    QPainter painter(&pixmap);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const bool corner = row != 1 && column != 1;
            // True when exactly one of row and column is the middle one: (0,1) is an edge, while
            // (1,1) has both and keeps the blue fill.
            const bool edge = (row == 1) != (column == 1);
            if (corner || edge)
                painter.fillRect(QRect(column * 10, row * 10, 10, 10), corner ? Qt::red : Qt::green);
        }
    return pixmap;
}

// Paints the nine-part picture into a transparent image of the given size. The image has ratio 1,
// so a pixel coordinate in the checks equals a point coordinate in the drawing.
QImage drawn(const QSize &size, const QMargins &caps)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    NineSlice::draw(painter, QRectF(QPointF(0, 0), QSizeF(size)), ninePartPicture(), caps);
    return image;
}

}  // namespace

// The picker of a screen popped between a finger's down and up was asked to
// open from that screen: a button whose screen went away does not act.
TEST_F(ControlsTest, AButtonWhoseScreenGoesAwayUnderTheFingerDoesNotAct)
{
    auto *button = new Button("添加", screen);
    button->setGeometry(20, 40, 120, 44);
    button->show();
    int taps = 0;
    button->setAction([&] { ++taps; });
    const QPoint middle = button->rect().center();
    HandInput::press(button, middle);
    // Hiding the screen hides the button with it while the press is still held, so the release
    // below reaches a button that was down when its screen vanished.
    screen->hide();
    HandInput::release(button, middle);
    EXPECT_EQ(taps, 0);
    // A button left down would still look pressed when the screen comes back.
    EXPECT_FALSE(button->isDown());
    // The full tap after showing again proves that the action was skipped for that one press and
    // not lost.
    screen->show();
    HandInput::tap(button, middle);
    EXPECT_EQ(taps, 1);
}

TEST_F(ControlsTest, AButtonDrawsItsWholeTitleWhenItFitsAndCutsItOnlyWhenNarrower)
{
    // Each case combines font size, weight and insets, since all three feed the width a title
    // needs.
    const struct {
        const char *title;
        qreal size;
        bool bold;
        QMargins insets;
    } cases[] = {
        {"详细资料 >", 17, false, QMargins()},  // a text whose width is not a whole number
        {"详细资料 >", 17, true, QMargins()},
        {"加为好友", 16, false, QMargins(8, 4, 8, 4)},
        {"plan.pdf", 17, true, QMargins(0, 0, 4, 0)},
        {"用其他应用打开", 15, false, QMargins(2, 0, 2, 0)},
    };
    for (const auto &c : cases) {
        const QString title = QString::fromUtf8(c.title);
        auto *button = new Button(title, screen);
        button->setTitleFont(UIStyle::font(c.size, c.bold));
        button->setContentEdgeInsets(c.insets);
        // The size hint is read after the font and insets are set, because it depends on both.
        button->resize(button->sizeHint());
        button->show();
        EXPECT_EQ(button->shownTitle(), title) << c.title << " at its own size";
        button->resize(button->sizeHint().width() + 100, button->height());
        EXPECT_EQ(button->shownTitle(), title) << c.title << " wider";
        // Widths are derived from the size hint and not from the current width, so this step does
        // not depend on the wider one before it. Twelve points less must force the ellipsis,
        // U+2026.
        button->resize(button->sizeHint().width() - 12, button->height());
        EXPECT_TRUE(button->shownTitle().endsWith(QChar(0x2026))) << c.title << " narrower";
        // Laid out by hand: the fitting width holds the title inside the insets.
        button->resize(button->fittingWidth(), button->height());
        EXPECT_EQ(button->shownTitle(), title) << c.title << " at its fitting width";
        // Two points are enough to cut the title, so the fitting width may not hide spare room.
        button->resize(button->fittingWidth() - 2, button->height());
        EXPECT_TRUE(button->shownTitle().endsWith(QChar(0x2026))) << c.title << " below its fitting width";
        // The argument acts as a lower limit: 400 is more than these titles need, so it comes back
        // unchanged.
        EXPECT_EQ(button->fittingWidth(400), 400) << c.title << " designed wider";
        // Removed at once so that the next case's button does not share the screen with this one.
        delete button;
    }
}

TEST(NineSliceTest, CornersKeepTheirSizeAndOnlyTheMiddleStretches)
{
    // With caps of 10 the corners end at x = 10 and 190 and at y = 10 and 90. So (194,5) is still
    // a corner, while (184,84) already lies in the stretched middle.
    const QImage image = drawn(QSize(200, 100), QMargins(10, 10, 10, 10));
    const struct {
        QPoint at;
        QColor colour;
    } cases[] = {
        {{5, 5}, Qt::red},     {{194, 5}, Qt::red},    {{5, 94}, Qt::red},      {{194, 94}, Qt::red},
        {{100, 5}, Qt::green}, {{5, 50}, Qt::green},   {{194, 50}, Qt::green},  {{100, 94}, Qt::green},
        {{15, 15}, Qt::blue},  {{100, 50}, Qt::blue},  {{184, 84}, Qt::blue},
    };
    for (const auto &c : cases)
        EXPECT_EQ(image.pixelColor(c.at), c.colour) << c.at.x() << "," << c.at.y();

    // Without caps the whole picture stretches: (15,15) falls in the corner.
    EXPECT_EQ(drawn(QSize(200, 100), QMargins()).pixelColor(15, 15), QColor(Qt::red));
    // Caps larger than the target shrink so both sides still show.
    const QImage small = drawn(QSize(12, 12), QMargins(10, 10, 10, 10));
    // The two 10-point caps need 20 points but have 12; shared evenly each gets 6, which puts
    // (2,2) in the top left corner and (9,9) in the bottom right one.
    EXPECT_EQ(small.pixelColor(2, 2), QColor(Qt::red));
    EXPECT_EQ(small.pixelColor(9, 9), QColor(Qt::red));
}

TEST_F(ControlsTest, ButtonBackgroundKeepsItsCornersWithCapInsets)
{
    auto *button = new Button("登录", screen);
    // The picture is set for Normal alone, so the Highlighted query below has to fall back to
    // Normal's insets together with its picture.
    button->setBackgroundImage(ninePartPicture(), Button::Normal, QMargins(10, 10, 10, 10));
    button->setFixedSize(300, 44);
    button->show();
    EXPECT_EQ(button->backgroundCapInsetsForState(Button::Highlighted), QMargins(10, 10, 10, 10))
        << "a state drawing Normal's picture uses its insets";
    const QImage image = button->grab().toImage();
    // The grabbed image is addressed in device pixels, so positions given in points are multiplied
    // by its ratio: at ratio 2 the point (5,5) is read at (10,10).
    const qreal ratio = image.devicePixelRatio();
    EXPECT_EQ(image.pixelColor(QPointF(5 * ratio, 5 * ratio).toPoint()), QColor(Qt::red));
    // With caps the left edge ends at x = 10 and the top one at y = 10, so (15,22) is in the
    // middle. Stretched without caps, the left third would be 100 points wide and this point
    // green.
    EXPECT_EQ(image.pixelColor(QPointF(15 * ratio, 22 * ratio).toPoint()), QColor(Qt::blue))
        << "stretched whole, this point would be in the left edge";
}

TEST_F(ControlsTest, BarButtonItemsTriggerAndFollowChanges)
{
    int taps = 0;
    auto *item = new BarButtonItem("保存", [&] { ++taps; });
    screen->navigationItem()->setRightBarButtonItem(item);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(navigation->navigationBar(), "保存"));
    EXPECT_EQ(taps, 1);
    // The item is already in the bar, so its button has to follow the change without the item
    // being set again.
    item->setTitle("完成");
    EXPECT_TRUE(ScreenTestHelpers::pressButton(navigation->navigationBar(), "完成"));
    item->setEnabled(false);
    EXPECT_FALSE(ScreenTestHelpers::pressButton(navigation->navigationBar(), "完成"));
    // One tap under each title; the press refused while the item was disabled adds none.
    EXPECT_EQ(taps, 2);
    // Set once the right item is in place, and long enough that the bar has to limit the title's
    // width.
    screen->navigationItem()->setTitle("很长很长很长很长很长很长很长很长很长很长很长很长的标题");
    const auto right = navigation->navigationBar()->rightItemWidgets();
    ASSERT_EQ(right.size(), 1);
    QWidget *title = navigation->navigationBar()->findChild<QWidget *>("navigationTitle");
    EXPECT_LE(title->geometry().right(), right.first()->geometry().left()) << "the title never runs under an item";
}

TEST_F(ControlsTest, TextFieldCallbacksAndViews)
{
    auto *field = new TextField(screen);
    field->setPlaceholder("手机号");
    field->setKeyboardType(TextField::KeyboardType::PhonePad);
    field->setClearButtonMode(TextField::ViewMode::Always);
    auto *margin = new QWidget();
    margin->setFixedSize(5, 20);
    // The view's fixed width of 5 becomes the text's left margin, which is checked further down.
    field->setLeftView(margin);
    field->resize(300, 44);
    field->show();
    QStringList changes;
    int returns = 0;
    field->setTextChangedHandler([&](const QString &text) { changes.append(text); });
    field->setReturnHandler([&] { ++returns; });
    ScreenTestHelpers::typeText(ScreenTestHelpers::findTextInput(screen, "手机号"), "138");
    // The handler gets the whole text after each typed character, not the character alone. This is
    // compared before the clear button is used, since clearing changes the text too.
    EXPECT_EQ(changes, QStringList({"1", "13", "138"}));
    ScreenTestHelpers::pressReturn(field);
    EXPECT_EQ(returns, 1);
    EXPECT_EQ(field->textMargins().left(), 5);
    // The phone keyboard type reaches the platform as Qt's input method hint for dialable
    // characters.
    EXPECT_EQ(field->inputMethodHints(), Qt::ImhDialableCharactersOnly);
    ASSERT_TRUE(field->clearButton()->isVisible());
    ScreenTestHelpers::click(field->clearButton());
    EXPECT_TRUE(field->text().isEmpty());
    // Even in the Always mode the clear button goes away once there is no text to clear.
    EXPECT_FALSE(field->clearButton()->isVisible());
    field->setSecureTextEntry(true);
    EXPECT_TRUE(field->isSecureTextEntry());
}

TEST_F(ControlsTest, TextViewSearchBarSwitchAndSegments)
{
    auto *view = new TextView(screen);
    view->setPlaceholder("说点什么");
    QString seen;
    // Each call overwrites the last, so what remains is the text after the final character, with
    // its line break kept.
    view->setTextChangedHandler([&](const QString &text) { seen = text; });
    ScreenTestHelpers::typeText(view, "第一行\n第二行");
    EXPECT_EQ(seen, QString("第一行\n第二行"));

    auto *search = new SearchBar(screen);
    search->setShowsCancelButton(true);
    search->show();
    QString searched;
    bool cancelled = false;
    search->setSearchButtonHandler([&](const QString &text) { searched = text; });
    search->setCancelButtonHandler([&] { cancelled = true; });
    ScreenTestHelpers::typeText(search->textField(), "项目");
    // Return in the inner text field is what fires the search handler, and the handler receives
    // the field's text.
    ScreenTestHelpers::pressReturn(search->textField());
    EXPECT_EQ(searched, QString("项目"));
    ScreenTestHelpers::click(search->cancelButton());
    EXPECT_TRUE(cancelled);

    auto *toggle = new Switch(screen);
    toggle->show();
    bool on = false;
    toggle->setValueChangedHandler([&](bool value) { on = value; });
    ScreenTestHelpers::click(toggle);
    EXPECT_TRUE(on);
    EXPECT_TRUE(toggle->isOn());

    auto *segments = new SegmentedControl({"全部", "未读"}, screen);
    segments->show();
    // The first segment is chosen before the handler is attached, so the value in picked can come
    // from the click alone; -1 is no valid index and means that nothing was reported.
    segments->setSelectedSegmentIndex(0);
    int picked = -1;
    segments->setValueChangedHandler([&](int index) { picked = index; });
    ScreenTestHelpers::click(segments->segmentButton(1));
    EXPECT_EQ(picked, 1);
    EXPECT_EQ(segments->selectedSegmentIndex(), 1);
}

TEST_F(ControlsTest, ASearchBarsCancelShowsWholeAtEveryTextScaleInABarOfOneHeight)
{
    // "取消" is centred on the bar at every scale; at the largest its line
    // still fits, while the field keeps its 8 points above and below.
    for (const double scale : {1.0, 20.0 / 16.0, 22.0 / 16.0}) {
        // The scale is set before the bar is built, so the bar is created and laid out with it.
        // The lambda captures by value because UIStyle keeps it beyond this statement.
        UIStyle::setTextScaleSource([scale] { return scale; });
        auto *search = new SearchBar(screen);
        search->setGeometry(0, 0, 375, SearchBar::kHeight);
        search->setShowsCancelButton(true);
        search->show();
        ScreenTestHelpers::settle();
        const QPushButton *cancel = search->cancelButton();
        const QFontMetrics metrics(cancel->font());
        EXPECT_EQ(search->height(), SearchBar::kHeight) << scale;
        // The glyph line, ascent plus descent, may exceed the button's height by at most 3 points.
        EXPECT_GE(cancel->height() + 3, metrics.ascent() + metrics.descent()) << scale;
        // Centres are whole numbers, so an odd difference in height can move one by a point
        // without the text being off centre.
        EXPECT_LE(qAbs(cancel->geometry().center().y() - search->rect().center().y()), 1) << scale;
        const QWidget *box = search->findChild<QWidget *>(QStringLiteral("searchBox"));
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->geometry().top(), 8) << scale;
        EXPECT_EQ(box->height(), SearchBar::kHeight - 16) << scale;
        delete search;
    }
    // The source is shared by the whole process; an empty one ends the scaling, otherwise later
    // tests would measure at the last scale, 1.375.
    UIStyle::setTextScaleSource({});
}

TEST_F(ControlsTest, ScrollBarsAreThinHandlesThatFollowAndDrag)
{
    // No arrows and no track: the handle keeps 2 points from the ends and
    // grows with the share of the content in view; dragging it scrolls.
    auto *bar = new QScrollBar(Qt::Vertical, screen);
    bar->setGeometry(0, 0, bar->sizeHint().width(), 402);
    bar->setRange(0, 1200);
    bar->setPageStep(400);
    bar->show();
    EXPECT_EQ(bar->width(), 5);
    QStyleOptionSlider option;
    option.initFrom(bar);
    // Computes a part's rectangle from the bar's present state. The range, value and page step are
    // copied on each call because initFrom does not fill them and the test changes them between
    // calls.
    auto rectOf = [&](QStyle::SubControl part) {
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.pageStep = bar->pageStep();
        option.orientation = Qt::Vertical;
        option.rect = bar->rect();
        return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
    };
    EXPECT_TRUE(rectOf(QStyle::SC_ScrollBarAddLine).isEmpty());
    EXPECT_TRUE(rectOf(QStyle::SC_ScrollBarSubLine).isEmpty());
    const QRect top = rectOf(QStyle::SC_ScrollBarSlider);
    // The content is the range plus one page, 1200 + 400 = 1600, of which 400 is in view. The
    // groove is 402 - 2 * 2 = 398 long, and a quarter of it, 99.5, is cut to 99.
    EXPECT_EQ(top, QRect(0, 2, 4, 99));  // a quarter of the 398-point groove
    bar->setValue(1200);
    // QRect::bottom() is the last row inside the rectangle: 402 rows less 2 at the end leaves row
    // 399.
    EXPECT_EQ(rectOf(QStyle::SC_ScrollBarSlider).bottom(), 399);

    // Back to the start, so that the handle is where the rectangle in top says and the drag takes
    // hold of it.
    bar->setValue(0);
    ScreenTestHelpers::drag(bar, top.center(), top.center() + QPoint(0, 150));
    // The handle can travel 398 - 99 = 299 points for a range of 1200, so 150 points give about
    // 602. The bounds leave room for rounding and for the way the drag begins.
    EXPECT_GT(bar->value(), 500);
    EXPECT_LT(bar->value(), 700);

    bar->setRange(0, 100000);
    // The share in view would give a handle of less than 2 points, 398 * 400 / 100400, so a
    // minimum of 24 applies.
    EXPECT_EQ(rectOf(QStyle::SC_ScrollBarSlider).height(), 24);
}

TEST_F(ControlsTest, LabelElidesButKeepsItsText)
{
    auto *label = new Label("一段很长很长很长很长很长很长的文字", screen);
    label->resize(60, 20);
    label->show();
    EXPECT_EQ(label->text(), QString("一段很长很长很长很长很长很长的文字"));
    // The qualified call reads what the base class displays, which is the shortened string, while
    // Label::text() gives back what was set.
    EXPECT_NE(label->QLabel::text(), label->text());
    // Zero lifts the line limit, so the text wraps and needs more than one line's height at this
    // width.
    label->setNumberOfLines(0);
    EXPECT_GT(label->heightForWidth(60), label->fontMetrics().height());
}

TEST_F(ControlsTest, AOneLineLabelLaysOutOnlyAPrefixOfAHugeText)
{
    // 10 MB of text, a face (a surrogate pair) across the prefix's end.
    const QString huge = QString(999, QLatin1Char('a')) + QStringLiteral("😀") + QString(10 << 20, QLatin1Char('b'));
    auto *unsized = new Label;
    unsized->resize(0, 20);  // no width: nothing elides
    unsized->setText(huge);
    EXPECT_EQ(unsized->text(), huge);
    // The pair takes UTF-16 units 999 and 1000, so a prefix of 1000 units would end in its middle.
    // The whole pair is dropped, leaving 999 letters and the ellipsis with no lone surrogate.
    EXPECT_EQ(unsized->QLabel::text(), QString(999, QLatin1Char('a')) + QChar(0x2026));
    // The size hint must come from the prefix too: measured on the full text it would be thousands
    // of times wider than these 1100 letters.
    EXPECT_LT(unsized->sizeHint().width(), unsized->fontMetrics().horizontalAdvance(QString(1100, QLatin1Char('b'))));
    // Created without a parent, so nothing else deletes it.
    delete unsized;

    auto *row = new Label(screen);
    row->resize(200, 20);
    row->show();
    row->setText(huge);
    EXPECT_TRUE(row->QLabel::text().endsWith(QChar(0x2026)));
    EXPECT_LE(row->fontMetrics().horizontalAdvance(row->QLabel::text()), 200);
}

// A one-line rich text (a search result with its keyword in colour) gives
// way with an ellipsis as a plain one does, its colours kept up to the cut,
// and shows whole again when it fits.
TEST_F(ControlsTest, AOneLineRichLabelIsCutWithAnEllipsisKeepingItsColours)
{
    const QString html = QStringLiteral("<span style=\"color:#1685FE\">李</span>娜同意了你的审批：申请调休一天");
    // Measures the markup the base label holds, in the label's own font. The document margin is
    // set to 0 because QTextDocument adds one by default, which would count as text width.
    const auto shownWidth = [](const Label &label) {
        QTextDocument doc;
        doc.setDefaultFont(label.font());
        doc.setDocumentMargin(0);
        doc.setHtml(label.QLabel::text());
        return qCeil(doc.idealWidth());
    };
    // Strips the tags from the displayed markup, so the cut can be checked on the characters a
    // reader sees.
    const auto shownPlain = [](const Label &label) {
        QTextDocument doc;
        doc.setHtml(label.QLabel::text());
        return doc.toPlainText();
    };
    Label label(screen);
    label.setTextFont(UIStyle::font(17));
    label.resize(150, 24);
    label.show();
    label.setAttributedText(html);
    EXPECT_EQ(label.attributedText(), html);
    EXPECT_TRUE(shownPlain(label).endsWith(QChar(0x2026))) << qPrintable(shownPlain(label));
    EXPECT_TRUE(shownPlain(label).startsWith(QStringLiteral("李娜同意")));
    EXPECT_LE(shownWidth(label), label.contentsRect().width());
    // Compared without regard to case, because markup written out again after the cut may spell
    // the colour in lower case.
    EXPECT_TRUE(label.QLabel::text().contains(QStringLiteral("#1685fe"), Qt::CaseInsensitive));

    // A larger font cuts it sooner; a width that holds it shows it whole.
    label.setTextFont(UIStyle::font(23));
    // No text is set again here; the font change alone has to renew the cut.
    EXPECT_LE(shownWidth(label), label.contentsRect().width());
    label.resize(600, 34);
    // Equal to the string that was passed in, so the label has to keep the original markup and not
    // rebuild it from the shortened one.
    EXPECT_EQ(label.QLabel::text(), html);
    // A label of more lines wraps, it is not cut.
    label.resize(150, 100);
    label.setNumberOfLines(0);
    EXPECT_EQ(label.QLabel::text(), html);
}

// Widths kept from earlier labels never change what a label shows: above,
// at, just below and well below the text's own width, for two fonts, each
// twice.
TEST_F(ControlsTest, AOneLineLabelShowsWhatTheEliderGivesAtEveryWidth)
{
    const QString text = QStringLiteral("王小明 Wang Xiaoming");
    for (const int size : {15, 17}) {
        const QFont font = UIStyle::font(size);
        // Rounded up, so this is the smallest whole width that holds the text; one point less must
        // already cut it.
        const int own = qCeil(QFontMetricsF(font).horizontalAdvance(text));
        for (const int width : {own + 5, own, own - 1, own / 2}) {
            // The second pass builds a new label with the same font, text and width, so it meets
            // whatever the first one left stored.
            for (int pass = 0; pass < 2; ++pass) {
                Label label(screen);
                label.setTextFont(font);
                label.resize(width, 20);
                label.setText(text);
                // The expected string comes from Qt's own elider with the same font and width, so
                // the test holds for whichever fonts are installed.
                EXPECT_EQ(label.QLabel::text(),
                          label.fontMetrics().elidedText(text, Qt::ElideRight, label.contentsRect().width()))
                    << size << " " << width;
            }
        }
    }
}

// Setters skip what changes nothing; what others changed in between is
// still set again.
TEST_F(ControlsTest, LabelSettersApplyWhatOthersChangedInBetween)
{
    auto *label = new Label(screen);
    label->resize(80, 20);
    label->show();
    const QString longText = QStringLiteral("一段很长很长很长很长很长很长的文字");
    label->setText(longText);
    const QString elided = label->QLabel::text();
    ASSERT_NE(elided, longText);

    // The label's own setter bypassed: the same text is shown again.
    label->QLabel::setText(QStringLiteral("other"));
    label->setText(longText);
    EXPECT_EQ(label->QLabel::text(), elided);

    // A font set past setTextFont elides again for that font.
    QFont small = UIStyle::font(8);
    label->setFont(small);
    // The smaller font fits more characters into the same 80 points, so the earlier cut would no
    // longer be right.
    EXPECT_EQ(label->QLabel::text(), label->fontMetrics().elidedText(longText, Qt::ElideRight, label->contentsRect().width()));
    label->setTextFont(UIStyle::font(17));
    // The first cut was made in the label's initial font, so this also requires size 17 to cut the
    // text exactly as that font did.
    EXPECT_EQ(label->QLabel::text(), elided);

    // The same colour after someone else replaced the palette.
    label->setTextColor(Qt::red);
    QPalette other = label->palette();
    other.setColor(QPalette::WindowText, Qt::blue);
    label->setPalette(other);
    // The label was last asked for red, yet its palette now says blue, so the setter has to
    // compare with the actual palette and not with the last request.
    label->setTextColor(Qt::red);
    EXPECT_EQ(label->textColor(), QColor(Qt::red));

    // A colour only inherited is set on the label, so the parent's next
    // change leaves it.
    auto *parent = new QWidget(screen);
    auto *child = new Label(parent);
    QPalette green = parent->palette();
    green.setColor(QPalette::WindowText, Qt::green);
    parent->setPalette(green);
    // The child already shows green through its parent. If the setter took that as nothing to do,
    // the parent's change to yellow below would carry over to the child.
    child->setTextColor(Qt::green);
    green.setColor(QPalette::WindowText, Qt::yellow);
    parent->setPalette(green);
    EXPECT_EQ(child->textColor(), QColor(Qt::green));
}

TEST_F(ControlsTest, ImagesChangedInPlaceAreShownAgain)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ImageView view;
    view.setImage(image);
    // QImage shares its data until written to, so this fill detaches the local image and the view
    // still holds the red one. The second call must be seen as a new picture although size and
    // format are the same.
    image.fill(Qt::blue);
    view.setImage(image);
    EXPECT_EQ(view.image().pixelColor(0, 0), QColor(Qt::blue));

    QPixmap pixmap(4, 4);
    pixmap.fill(Qt::red);
    Button button;
    button.setImage(pixmap);
    // The same check for a pixmap on a button: same variable and size, different content.
    pixmap.fill(Qt::blue);
    button.setImage(pixmap);
    EXPECT_EQ(button.imageForState(Button::Normal).toImage().pixelColor(0, 0), QColor(Qt::blue));
}

// Icons are made once per name, size and tint; a caller that paints on the
// one it got must not change what the next caller gets.
TEST_F(ControlsTest, IconsAreKeptPerNameSizeAndTint)
{
    const QSize size(14, 14);
    const QPixmap plain = UIStyle::iconPixmap(QStringLiteral("search"), size);
    ASSERT_FALSE(plain.isNull());
    // Equal cache keys mean that both pixmaps share the same data, which is stronger than equal
    // pixels.
    EXPECT_EQ(UIStyle::iconPixmap(QStringLiteral("search"), size).cacheKey(), plain.cacheKey());

    const QImage red = UIStyle::iconPixmap(QStringLiteral("search"), size, Qt::red).toImage();
    const QImage blue = UIStyle::iconPixmap(QStringLiteral("search"), size, Qt::blue).toImage();
    // Looks for a fully opaque pixel, since a half-covered one at the outline would not reliably
    // give the exact tint. The break leaves just the row; the outer condition ends the search once
    // x is set.
    QPoint inked(-1, -1);
    for (int y = 0; y < red.height() && inked.x() < 0; ++y)
        for (int x = 0; x < red.width(); ++x)
            if (red.pixelColor(x, y).alpha() == 255) {
                inked = QPoint(x, y);
                break;
            }
    ASSERT_GE(inked.x(), 0);
    EXPECT_EQ(red.pixelColor(inked).rgb(), QColor(Qt::red).rgb());
    // The tint changes the colour and not the shape, so the pixel found in the red icon is inked
    // in the blue one as well.
    EXPECT_EQ(blue.pixelColor(inked).rgb(), QColor(Qt::blue).rgb());
    // Measured in points, so the result does not depend on the pixmap's device pixel ratio.
    EXPECT_EQ(UIStyle::iconPixmap(QStringLiteral("search"), QSize(28, 28)).deviceIndependentSize(), QSizeF(28, 28));

    QPixmap painted = UIStyle::iconPixmap(QStringLiteral("search"), size, Qt::red);
    // Painting detaches this copy from the kept icon, so the next request has to come back red.
    painted.fill(Qt::green);
    EXPECT_EQ(UIStyle::iconPixmap(QStringLiteral("search"), size, Qt::red).toImage().pixelColor(inked).rgb(),
              QColor(Qt::red).rgb());
    EXPECT_TRUE(UIStyle::iconPixmap(QStringLiteral("no-such-icon"), size).isNull());
}

TEST_F(ControlsTest, NavigationTitleIsWholeWhenItFitsAndCutInTheMiddleOtherwise)
{
    NavigationItem item;
    item.setTitle(QStringLiteral("plan.pdf"));
    auto *bar = new NavigationBar(screen);
    bar->resize(40, NavigationBar::kHeight);
    bar->setItem(&item, QString());
    bar->show();
    EXPECT_NE(bar->shownTitleText(), QStringLiteral("plan.pdf"));
    // Wider again: the whole title, not the text cut at the narrow layout.
    bar->resize(375, NavigationBar::kHeight);
    EXPECT_EQ(bar->shownTitleText(), QStringLiteral("plan.pdf"));

    // Whole in every title font, also where the text's width is a fraction
    // above a whole pixel.
    for (const qreal size : {17.0, 18.0, 19.0, 20.0}) {
        bar->setTitleTextAttributes(UIStyle::font(size, true), Qt::white);
        for (const QString &title : {QStringLiteral("plan.pdf"), QStringLiteral("详细资料"), QStringLiteral("新消息提醒")}) {
            // The item alone is changed, so the bar has to pick up the new title by itself.
            item.setTitle(title);
            EXPECT_EQ(bar->shownTitleText(), title) << size;
        }
    }

    item.setTitle(QStringLiteral("第三季度项目计划与预算调整说明（最终修订版本第二稿）.pdf"));
    bar->setItem(&item, QString());
    const QString shown = bar->shownTitleText();
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << qPrintable(shown);
    EXPECT_TRUE(shown.startsWith(QStringLiteral("第三季度"))) << qPrintable(shown);
    // With the cut in the middle, both the start of a file name and its extension stay readable.
    EXPECT_TRUE(shown.endsWith(QStringLiteral(".pdf"))) << qPrintable(shown);
}

TEST_F(ControlsTest, ImageViewContentModes)
{
    QImage image(200, 100, QImage::Format_ARGB32);
    image.fill(Qt::red);
    ImageView view(image);
    view.resize(100, 100);
    // The 200x100 picture goes into a 100x100 view. Fitting scales by 0.5 to 100x50 and centres it
    // at y = (100 - 50) / 2 = 25. Filling needs scale 1, so x = (100 - 200) / 2 = -50, which here
    // equals the unscaled Center mode.
    struct Case {
        ImageView::ContentMode mode;
        QRectF expected;
    } cases[] = {
        {ImageView::ContentMode::ScaleToFill, QRectF(0, 0, 100, 100)},
        {ImageView::ContentMode::AspectFit, QRectF(0, 25, 100, 50)},
        {ImageView::ContentMode::AspectFill, QRectF(-50, 0, 200, 100)},
        {ImageView::ContentMode::Center, QRectF(-50, 0, 200, 100)},
    };
    for (const Case &c : cases) {
        view.setContentMode(c.mode);
        EXPECT_EQ(view.imageRect(), c.expected) << int(c.mode);
    }
}

TEST_F(ControlsTest, PageControlMovesOnePagePerTap)
{
    PageControl pages;
    pages.setNumberOfPages(3);
    pages.resize(100, 37);
    int told = -1;
    pages.setValueChangedHandler([&](int page) { told = page; });
    // The control is 100 wide: a tap at x = 90, in the right half, goes one page forward, and one
    // at x = 10 goes back.
    ScreenTestHelpers::click(&pages, QPoint(90, 10));
    EXPECT_EQ(told, 1);
    ScreenTestHelpers::click(&pages, QPoint(10, 10));
    // The second tap on the left finds page 0 already current and must stay there instead of going
    // to -1.
    ScreenTestHelpers::click(&pages, QPoint(10, 10));
    EXPECT_EQ(pages.currentPage(), 0);
    pages.setHidesForSinglePage(true);
    pages.setNumberOfPages(1);
    EXPECT_TRUE(pages.isHidden());
}

namespace {
// Data source and delegate in one, recording what the view asks and reports. The counter made
// rises when no cell could be reused, so it shows how many cells really exist however many items
// were requested.
class Grid : public CollectionViewDataSource, public CollectionViewDelegate {
public:
    int count = 0;
    int made = 0;
    QList<IndexPath> selected;
    int numberOfItemsInSection(CollectionView *, int) override { return count; }
    CollectionViewCell *cellForItem(CollectionView *view, const IndexPath &) override
    {
        // The identifier has to match the one given to the constructor below, or a cell put aside
        // would not be found again.
        CollectionViewCell *cell = view->dequeueReusableCell("item");
        if (!cell) {
            cell = new CollectionViewCell("item");
            ++made;
        }
        return cell;
    }
    void didSelectItem(CollectionView *, const IndexPath &path) override { selected.append(path); }
    int scrolls = 0;
    void scrollViewDidScroll(CollectionView *) override { ++scrolls; }
};
} // namespace

TEST_F(ControlsTest, CollectionGridSharesTheWidthAndReusesCells)
{
    auto *grid = new CollectionView(screen);
    grid->setGeometry(0, 0, 375, 300);
    grid->show();
    grid->setItemsPerRow(4);
    // The width of 0 leaves the width to the number of items per row; the height of 90 is taken as
    // it is.
    grid->setItemSize(QSize(0, 90));
    grid->setMinimumInteritemSpacing(5);
    grid->setMinimumLineSpacing(10);
    grid->setSectionInset(QMargins(10, 10, 10, 10));
    Grid data;
    // The count is set before the grid gets its source, so the first fill already sees all 400
    // items.
    data.count = 400;
    grid->setDelegate(&data);
    grid->setDataSource(&data);
    // (375 - 20 - 3 * 5) / 4 = 85 points per item.
    EXPECT_EQ(grid->rectForItem({0, 5}), QRect(10 + 85 + 5, 10 + 100, 85, 90));
    // Rows repeat every 100 points in a view 300 high, so three are in sight at the top; the bound
    // allows a fourth.
    EXPECT_LE(data.made, 4 * 4);
    // 400 items in fours make 100 rows with 99 gaps between them, plus the top and bottom insets:
    // 20 + 9000 + 990 = 10010.
    EXPECT_EQ(grid->contentHeight(), 20 + 100 * 90 + 99 * 10);
    grid->scrollToItem({0, 399});
    // Jumping to the far end may add one more row of cells at most; the rest have to be reused.
    EXPECT_LE(data.made, 4 * 5);
    ScreenTestHelpers::click(grid->cellForItem({0, 399}));
    EXPECT_EQ(data.selected, QList<IndexPath>({{0, 399}}));
}

TEST_F(ControlsTest, CollectionReloadAskedWhileItemsAreMadeLeavesEveryItemShown)
{
    // A grid item's data arriving while the grid fills reloads from inside
    // the data source (fewer items this time): every item in view ends shown.
    struct Reloading : Grid {
        bool reloaded = false;
        CollectionViewCell *cellForItem(CollectionView *view, const IndexPath &path) override
        {
            CollectionViewCell *cell = Grid::cellForItem(view, path);
            if (path.row == 2 && !reloaded) {
                // The flag is set before the reload because the reload asks for item 2 again, and
                // without the flag that would recurse without end.
                reloaded = true;
                // The count drops first, so the nested reload already works with 6 items while the
                // outer fill began with 8.
                count = 6;
                view->reloadData();
            }
            return cell;
        }
    };
    auto *grid = new CollectionView(screen);
    grid->setGeometry(0, 0, 375, 300);
    grid->show();
    grid->setItemsPerRow(4);
    grid->setItemSize(QSize(0, 60));
    Reloading data;
    data.count = 8;
    grid->setDataSource(&data);
    for (int i = 0; i < 6; ++i) {
        CollectionViewCell *cell = grid->cellForItem({0, i});
        ASSERT_NE(cell, nullptr) << i;
        EXPECT_TRUE(cell->isVisible()) << i;
    }
    int shown = 0;
    // Counting among the viewport's children also catches cells that the interrupted fill left
    // visible without the grid knowing them; such a leftover would make the number exceed 6.
    for (CollectionViewCell *cell : grid->viewport()->findChildren<CollectionViewCell *>())
        shown += cell->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, 6);
    // The data is a local, while the grid belongs to the screen and outlives it, so the link is
    // cut before the test returns.
    grid->setDataSource(nullptr);
}

TEST_F(ControlsTest, CollectionNeverCallsAClearedOrDestroyedDataSource)
{
    auto *grid = new CollectionView(screen);
    grid->setGeometry(0, 0, 375, 300);
    grid->show();
    Grid data;
    data.count = 400;
    grid->setDelegate(&data);
    grid->setDataSource(&data);
    grid->scrollToItem({0, 399});
    // Taken at the far end of the content. Clearing the source makes the content shrink and the
    // position with it, and that move must not be reported to the delegate.
    const int scrolls = data.scrolls;
    grid->setDataSource(nullptr);
    EXPECT_EQ(data.scrolls, scrolls);
    EXPECT_TRUE(grid->visibleCells().isEmpty());

    auto gone = std::make_unique<Grid>();
    gone->count = 400;
    grid->setDataSource(gone.get());
    grid->setDelegate(gone.get());
    grid->scrollToItem({0, 399});
    // Destroyed while still set as both source and delegate, with no call to the grid; the steps
    // below must then find an empty grid and not reach the object again.
    gone.reset();
    EXPECT_EQ(grid->numberOfSections(), 0);
    grid->reloadData();
    grid->scrollToItem({0, 0});
    EXPECT_TRUE(grid->visibleCells().isEmpty());
}

TEST_F(ControlsTest, WebViewLoadsHtmlAndCanRefuseANavigation)
{
    auto *web = new WebView(screen);
    web->resize(375, 500);
    web->show();
    QList<QUrl> asked;
    // Returning false refuses the navigation. Each request is recorded before the decision, so the
    // test can tell that a refused one was really asked about.
    web->setShouldStartLoadHandler([&](const QUrl &url, WebView::NavigationType) {
        asked.append(url);
        return url.path() != "/refused";
    });
    bool finished = false;
    web->setDidFinishLoadHandler([&](bool ok) { finished = ok; });
    // The base address given with the markup becomes the page's own address, which the check after
    // the refusal compares with.
    web->loadHtml("<html><head><title>帮助</title></head><body>text</body></html>",
                  QUrl("http://localhost/"));
    ASSERT_TRUE(waitUntil([&] { return finished; }, 60000));
    EXPECT_EQ(web->title(), QString("帮助"));
    QVariant answer;
    web->evaluateJavaScript("1 + 2", [&](const QVariant &v) { answer = v; });
    // The script's result arrives later through the callback; an invalid QVariant means that it
    // has not come yet.
    ASSERT_TRUE(waitUntil([&] { return answer.isValid(); }, 30000));
    EXPECT_EQ(answer.toInt(), 3);
    const QUrl refused("http://127.0.0.1:9/refused");
    web->loadUrl(refused);
    ASSERT_TRUE(waitUntil([&] { return asked.contains(refused); }, 30000));
    // Gives a load that was wrongly let through time to change the address before it is compared.
    ScreenTestHelpers::settle();
    EXPECT_EQ(web->url(), QUrl("http://localhost/")) << "a refused address is never loaded";
    web->setUserAgent("zo8-test");
    EXPECT_EQ(web->userAgent(), QString("zo8-test"));
}

// The application-wide filters of the tables, scroll views and the window
// see the page's own input items too, which have no type information: a
// finger moving over a page beside a table, and pressing on it, reaches the
// page, and (on the sanitizer build) no filter asks those items what they
// are.
TEST_F(ControlsTest, AFingerOnAWebPageBesideATableReachesThePage)
{
    auto *table = new TableView(TableView::Style::Plain, screen);
    table->setGeometry(0, 500, 375, 100);
    table->show();
    auto *web = new WebView(screen);
    web->setGeometry(0, 0, 375, 480);
    web->show();
    bool finished = false;
    web->setDidFinishLoadHandler([&](bool ok) { finished = ok; });
    // The block is as high as the web view, so the moves at y = 200 hit it. Its script changes the
    // title, which is how the test learns from outside that the page received a move.
    web->loadHtml("<html><body style='margin:0'>"
                  "<div style='height:480px' onmousemove=\"document.title='moved'\"></div></body></html>",
                  QUrl("http://localhost/"));
    ASSERT_TRUE(waitUntil([&] { return finished; }, 60000));
    // Moves from x = 100 to 170 in steps of 10, with short waits in between so that the events are
    // handled and passed on to the page one after another.
    for (int step = 0; step < 8; ++step) {
        HandInput::moveTo(web, QPoint(100 + step * 10, 200));
        QTest::qWait(20);
    }
    EXPECT_TRUE(waitUntil([&] { return web->title() == QString("moved"); }, 10000));
    // No result is checked for the press; it sends a press and release through the application's
    // filters while the page is under the finger.
    HandInput::tap(web, QPoint(150, 200));
    ScreenTestHelpers::settle();
}

/*
 * Tests the chat input bar and its tool board on a screen of 375 by 667. The bar is moved through
 * its states, 0 idle, 1 typing, 2 faces, 3 tool board and 4 voice, by taps or by setShowType, and
 * a recording delegate collects the top edges, texts, sends and tool calls it reports. That
 * delegate keeps what it has recorded, so tests clear it before the step they check. Tests that
 * loop over the font sizes compare positions with each other and expect fixed numbers only at size
 * 16. The last test checks nothing and saves pictures.
 */
#include "InputBarFixture.h"

#include "../../../ChosenFontSizeFixture.h"
#include "../../../e2e/census/FontCensus.h"

#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Profession/Chat/InputBar/FaceToolBoard.h"
#include "Profession/Chat/InputBar/QVRVoiceRecordButton.h"
#include "component/text/TextDraftStorage.h"
#include "component/text/UIExpandingTextView.h"

#include "UIKit/QVREventBlockActionSheet.h"
#include "ui/ActionSheet.h"
#include "../../../../platform/ui/HandInput.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/UIStyle.h"

#include <QApplication>
#include <QPushButton>
#include <QtMath>
#include <QLabel>
#include <QTest>

namespace {

// Walks one bar through a chain of taps, so each step also tests the change from the state before
// it.
TEST_F(InputBarTest, ButtonsMoveTheBarThroughItsStatesAndReportTheTopEdge)
{
    auto bar = makeBar();
    EXPECT_EQ(bar->showType(), 0u);
    // The idle row sits at the bottom of the screen: 667 - 44 = 623.
    EXPECT_EQ(bar->toolBar()->geometry(), QRect(0, 623, 375, 44));
    EXPECT_EQ(bar->mediaView()->y(), 668); // parked one point below until first hidden

    struct Step {
        void (FaceToolBar::*tap)();
        unsigned state;
        int rowTop;
    };
    // With a panel open the row stands on top of it: 667 - 216 - 44 = 407. In typing and voice
    // mode it is at 623, as no panel is shown.
    const Step steps[] = {
        {&FaceToolBar::btnFaceClick, 2, 407}, // idle: one tap opens the faces
        {&FaceToolBar::btnFaceClick, 1, 623},
        {&FaceToolBar::btnFaceClick, 2, 407},
        {&FaceToolBar::btAddClick, 3, 407},
        {&FaceToolBar::btnFaceClick, 2, 407}, // from the tool board straight to the faces
        {&FaceToolBar::btAddClick, 3, 407},
        {&FaceToolBar::btAddClick, 1, 623}, // a second tap goes to typing, not idle
        {&FaceToolBar::btnVoiceClick, 4, 623},
        {&FaceToolBar::btnVoiceClick, 1, 623},
        {&FaceToolBar::btAddClick, 3, 407},
        {&FaceToolBar::btnVoiceClick, 4, 623},
    };
    for (const Step &step : steps) {
        // Cleared before each tap, so the list compared below shows that a step reports its top
        // edge exactly once.
        delegate.heights.clear();
        (bar.get()->*step.tap)();
        EXPECT_EQ(bar->showType(), step.state);
        EXPECT_EQ(bar->toolBar()->y(), step.rowTop) << step.state;
        EXPECT_EQ(delegate.heights, QList<int>{step.rowTop}) << step.state;
        // Only the tool board uses this view: it starts right under the row, 407 + 44 = 451. In
        // other states it waits below the screen at 667; the faces have a view of their own.
        EXPECT_EQ(bar->mediaView()->y(), step.state == 3 ? 451 : 667) << step.state;
        // The keyboard picture only while the faces show (a tap goes back to typing).
        EXPECT_EQ(bar->faceButton()->property("imageName").toString(),
                  step.state == 2 ? QStringLiteral("chatting_setmode_keyboard_btn_normal")
                                  : QStringLiteral("chatting_setmode_biaoqing_btn_normal"))
            << step.state;
    }
    // Voice mode swaps the field for the hold-to-talk button.
    EXPECT_TRUE(bar->textView()->isHidden());
    EXPECT_FALSE(bar->recordButton()->isHidden());
    EXPECT_EQ(bar->voiceButton()->property("imageName").toString(),
              QStringLiteral("chatting_setmode_keyboard_btn_normal"));

    // Dismissing in voice mode keeps voice mode and reports nothing.
    delegate.heights.clear();
    bar->dismissKeyBoard();
    // Setting the state the bar is already in must not report a height either.
    bar->setShowType(4);
    EXPECT_EQ(bar->showType(), 4u);
    EXPECT_TRUE(delegate.heights.isEmpty());

    // Voice mode is the exception: from the tool board the same dismissal returns to idle, with
    // the field back in its place.
    bar->setShowType(3);
    bar->dismissKeyBoard();
    EXPECT_EQ(bar->showType(), 0u);
    EXPECT_FALSE(bar->textView()->isHidden());
}

TEST_F(InputBarTest, EmojiPagesAreMadeOnFirstUseAndFeedTheField)
{
    auto bar = makeBar();
    int made = 0;
    QPushButton *pagesSend = nullptr;
    // The bar calls this to get the face pages and their send key, so the test can count the calls
    // and watch the key without loading real pages.
    bar->setEmojiPagesFactory([&](const QRect &frame, QWidget *parent, FaceToolBar *) {
        ++made;
        auto *pages = new QWidget(parent);
        pages->setGeometry(frame);
        pagesSend = new QPushButton(pages);
        return FaceToolBar::EmojiPages{pages, pagesSend};
    });
    // Opened, closed and opened again: the second opening must reuse the first pages.
    bar->setShowType(2);
    bar->setShowType(0);
    bar->setShowType(2);
    EXPECT_EQ(made, 1);
    // The pages fill the strip from the row's lower edge to the bottom of the screen: 451 + 216 =
    // 667.
    EXPECT_EQ(bar->scrollView()->geometry(), QRect(0, 451, 375, 216));
    EXPECT_FALSE(pagesSend->isEnabled());

    // A face enters the field as its bracketed name, and any text that is not blank swaps the add
    // key for the send key.
    bar->emojiPageViewIconClick(QStringLiteral("[微笑]"));
    EXPECT_TRUE(pagesSend->isEnabled());
    EXPECT_FALSE(bar->sendButton()->isHidden());
    EXPECT_TRUE(bar->addButton()->isHidden());
    // One delete takes out the whole name, four characters here, not just the closing bracket.
    bar->emojiPageViewDeleteClick();
    EXPECT_FALSE(pagesSend->isEnabled());
    EXPECT_TRUE(bar->textView()->text().isEmpty());

    bar->emojiPageViewIconClick(QStringLiteral("[微笑]"));
    // The send key on the pages sends the field's text and empties it, as the bar's own send does.
    bar->emojiPageViewSendClick();
    EXPECT_EQ(delegate.sent, QStringList{QStringLiteral("[微笑]")});
    EXPECT_TRUE(bar->textView()->text().isEmpty());
    bar->setShowType(0);
    // Back in idle the pages are moved just below the screen, not destroyed.
    EXPECT_EQ(bar->scrollView()->y(), 667);
}

TEST_F(InputBarTest, ReturnKeySendsOrBreaksTheLineByTheStoredSetting)
{
    struct Case {
        QString pref;
        bool breaksLine;
    };
    // Only "1" makes the key break the line; with "2" or no setting it sends.
    const Case cases[] = {{QString(), false}, {QStringLiteral("2"), false}, {QStringLiteral("1"), true}};
    for (const Case &c : cases) {
        // Stored before the bar is made, so the result is the same whether the bar reads it on
        // creation or on the key press.
        setPref(UserDefaultsKeyManager::getEnterSettings(QStringLiteral("1001")), c.pref);
        delegate.sent.clear();
        auto bar = makeBar();
        bar->textView()->setText(QStringLiteral("hello"));
        // True lets the field insert the line break; false means the bar has dealt with the key,
        // here by sending.
        const auto answer = bar->expandingTextViewShouldReturn(bar->textView());
        // Must stop the test, because reading an empty optional on the next line would be
        // undefined.
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(*answer, c.breaksLine) << c.pref.toStdString();
        // The text is either sent and cleared or left alone with a line break, never both, so both
        // checks follow breaksLine.
        EXPECT_EQ(delegate.sent.isEmpty(), c.breaksLine) << c.pref.toStdString();
        EXPECT_EQ(bar->textView()->text().isEmpty(), !c.breaksLine) << c.pref.toStdString();
    }
}

TEST_F(InputBarTest, BlankTextIsNotSentAndKeepsTheAddButton)
{
    auto bar = makeBar();
    // Spaces alone count as no text, so the add key stays.
    bar->textView()->setText(QStringLiteral("   "));
    EXPECT_TRUE(bar->sendButton()->isHidden());
    EXPECT_FALSE(bar->addButton()->isHidden());
    // False although nothing is sent: a blank field gets no line break either.
    EXPECT_EQ(bar->expandingTextViewShouldReturn(bar->textView()), std::optional<bool>(false));
    // Calling the send directly, past the hidden button, is refused as well.
    bar->sendAction();
    EXPECT_TRUE(delegate.sent.isEmpty());
}

TEST_F(InputBarTest, DraftIsRestoredAndASendClearsIt)
{
    auto key = std::make_shared<PelmoBaseStorageKeyModel>();
    key->type = PelmoBaseStorageKeyModel::TypeChat;
    key->coId = QStringLiteral("2001");
    {
        // The bar is destroyed at the end of this block, so the next one can get the text only
        // from storage.
        auto bar = makeBar();
        bar->setStorageKey(key);
        bar->textView()->setText(QStringLiteral("unsent words"));
    }
    // Drafts are flushed before the next bar looks for one, so the check does not depend on when
    // they would be written otherwise.
    TextDraftStorage::flush();
    // The first bar has reported the same words already; without clearing, the check on the texts
    // below would pass on that old report.
    delegate.texts.clear();
    auto bar = makeBar();
    bar->setStorageKey(key);
    EXPECT_EQ(bar->textView()->text(), QStringLiteral("unsent words"));
    EXPECT_FALSE(bar->sendButton()->isHidden());
    EXPECT_TRUE(delegate.texts.contains(QStringLiteral("unsent words")));

    bar->sendAction();
    TextDraftStorage::flush();
    // A send removes the stored draft altogether and does not leave an empty row behind.
    EXPECT_EQ(QVRDBHelper::shareDBHelper()->rowCount<PelmoObjectMemoryModel>(), 0);
    // A third bar with the same key shows that the sent words do not come back.
    auto again = makeBar();
    again->setStorageKey(key);
    EXPECT_TRUE(again->textView()->text().isEmpty());
    EXPECT_TRUE(again->sendButton()->isHidden());
}

TEST_F(InputBarTest, GrowingFieldRaisesTheRowAndKeepsItsBottom)
{
    auto bar = makeBar();
    delegate.heights.clear();
    // The field's normal height is 33, so 53 means 20 more: the row grows from 44 to 64, its top
    // rises from 623 to 603, and the add key moves from 5 to 25 to keep its distance to the
    // bottom.
    bar->expandingTextViewWillChangeHeight(bar->textView(), 53);
    EXPECT_EQ(bar->toolBar()->geometry(), QRect(0, 603, 375, 64));
    EXPECT_EQ(delegate.heights, QList<int>{603});
    EXPECT_EQ(bar->addButton()->y(), 25);
    // Only touches above the row reach the screen's dismiss tap.
    EXPECT_TRUE(bar->gestureRecognizerShouldReceiveTouch(QPoint(10, 603)));
    // The row's top edge, 603, still counts as above it; one point further down belongs to the
    // bar.
    EXPECT_FALSE(bar->gestureRecognizerShouldReceiveTouch(QPoint(10, 604)));
}

TEST(FaceToolBoardTest, ToolsFollowCallerKindAndEnvelopeSwitch)
{
    // Joins the captions in order, so one comparison covers which tools there are and where they
    // stand.
    auto captions = [](unsigned from, bool envelope) {
        QStringList out;
        for (const auto &item : FaceToolBoard::tools(from, envelope))
            out << item.caption;
        return out.join(',');
    };
    // The envelope comes third when its switch is on, whoever calls. Kind 1 alone adds 通告, before
    // the link, and kind 2 gets the same tools as kind 0.
    EXPECT_EQ(captions(0, false), QStringLiteral("图片,视频,位置,文件,链接"));
    EXPECT_EQ(captions(1, true), QStringLiteral("图片,视频,红包,位置,文件,通告,链接"));
    EXPECT_EQ(captions(2, false), captions(0, false));
    EXPECT_EQ(captions(0, true), QStringLiteral("图片,视频,红包,位置,文件,链接"));
}

TEST(FaceToolBoardTest, SlotsMatchTheWorkedScreens)
{
    struct Case {
        int width;
        int cell, top2, caption1, caption2;
    };
    // Four cells and five gaps of 15 fill the width, rounded down: (320 - 75) / 4 = 61 and (414 -
    // 75) / 4 = 84. A caption starts under its cell, 15 + 75 = 90, and the next row 30 below that,
    // at 120. At 414 the caption moves up by ten, 15 + 84 - 10 = 89, and the next row follows
    // after 15, at 104.
    const Case cases[] = {{320, 61, 106, 76, 167}, {375, 75, 120, 90, 195}, {414, 84, 104, 89, 178}};
    for (const Case &c : cases) {
        // Slots count from 0 with four to a row, so 1 and 5 are the second cells of the first and
        // second row and share their x.
        const auto first = FaceToolBoard::slotFor(1, c.width);
        const auto second = FaceToolBoard::slotFor(5, c.width);
        EXPECT_EQ(first.button, QRect(15 + c.cell + 15, 15, c.cell, c.cell)) << c.width;
        EXPECT_EQ(first.caption.y(), c.caption1) << c.width;
        EXPECT_EQ(second.button, QRect(15 + c.cell + 15, c.top2, c.cell, c.cell)) << c.width;
        EXPECT_EQ(second.caption.y(), c.caption2) << c.width;
    }
}

TEST_F(InputBarTest, TheToolPanelGrowsSoBothRowsOfCaptionsShowWholeAtTheChosenSize)
{
    screen.show();
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Chosen before the bar is made, so the bar is built at this size; the object lives for
        // one pass.
        ChosenFontSize chosen(c.size);
        auto bar = makeBar(1);  // six tools: two rows
        bar->setShowType(3);
        ScreenTestHelpers::settle();
        QWidget *panel = bar->mediaView();
        // Only size 16 has a fixed height; for the others it is enough that the captions fit and
        // the edges meet.
        if (c.size == 16) {
            EXPECT_EQ(panel->height(), 216);
        }
        // QRect's bottom() is the last line inside the rectangle, hence the - 1 here and the + 1
        // below.
        EXPECT_EQ(panel->geometry().bottom(), screen.height() - 1);
        EXPECT_EQ(bar->toolBar()->geometry().bottom() + 1, panel->y());
        const QList<FontCensus::Text> texts = FontCensus::read(panel);
        ASSERT_EQ(texts.size(), 6);
        for (const FontCensus::Text &t : texts) {
            SCOPED_TRACE(qPrintable(t.path));
            // Captions are 12 pixels at size 16 and scale with it, less one for rounding: size 20
            // would ask for at least 12 * 20 / 16 - 1 = 14.
            EXPECT_GE(t.pixels, 12 * c.size / 16.0 - 1);
            EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
        }
        // A caption can be whole in itself and still be clipped by the panel, so its lower edge is
        // checked too.
        for (QLabel *caption : panel->findChildren<QLabel *>())
            EXPECT_LE(caption->geometry().bottom(), panel->height() - 1) << qPrintable(caption->text());
    }
}

// "按住 说话" takes the chosen size and stays centred inside its button,
// also once the window turned (the chat screen passes its resize on).
TEST_F(InputBarTest, TheHoldToTalkCaptionTakesTheChosenSizeAndFitsItsButton)
{
    screen.show();
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        // The pass before ended at a width of 320, and this one has to start wide again.
        screen.resize(375, 667);
        auto bar = makeBar();
        ScreenTestHelpers::settle();
        QTest::mouseClick(bar->voiceButton(), Qt::LeftButton, {}, bar->voiceButton()->rect().center());
        ScreenTestHelpers::settle();
        QVRVoiceRecordButton *button = bar->recordButton();
        ASSERT_TRUE(button->isVisible());
        auto *caption = button->findChild<QLabel *>();
        ASSERT_NE(caption, nullptr);
        for (const int width : {375, 320}) {
            SCOPED_TRACE(width);
            screen.resize(width, 667);
            // The bar lays itself out anew when its owner tells it to, so the resize alone would
            // not be enough.
            bar->superViewDidResize();
            ScreenTestHelpers::settle();
            EXPECT_EQ(caption->text(), QStringLiteral("按住 说话"));
            // The label covers the whole button, which keeps the caption centred at either width.
            EXPECT_EQ(caption->geometry(), button->rect());
            // 17 pixels at size 16, scaled and rounded down, since a font's pixel size is a whole
            // number.
            EXPECT_GE(QFontInfo(caption->font()).pixelSize(), qFloor(17 * c.size / 16.0));
            EXPECT_LE(UIStyle::textWidth(caption->font(), caption->text()), button->width());
            // In the field's place and as large.
            EXPECT_EQ(button->geometry(), QRect(44, 5, bar->textView()->width(), bar->textView()->height()));
            if (c.size == 16) {
                // At 375 this gives a button 240 wide, at 320 one of 185.
                EXPECT_EQ(button->geometry(), QRect(44, 5, width - 135, 33));
            }
        }
    }
}

// A text that wrapped goes behind the hold-to-talk button: the row is one
// line high again with the button in the field's place and ＋ where 发送
// was, and the hidden text is not sent; the keyboard key brings the text
// and its height back.
TEST_F(InputBarTest, VoiceModeAfterAWrappedLineShowsOneLineAndKeepsTheTextUnsent)
{
    screen.show();
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        for (const int width : {375, 320}) {
            SCOPED_TRACE(width);
            screen.resize(width, 667);
            auto bar = makeBar();
            ScreenTestHelpers::settle();
            UIExpandingTextView *field = bar->textView();
            QWidget *row = bar->toolBar();
            // Measured before anything is typed, as the height the row must come back to in voice
            // mode.
            const int oneLine = row->height();
            QWidget *typing = field->internalTextView()->viewport();
            QTest::mouseClick(typing, Qt::LeftButton, {}, typing->rect().center());
            // Twenty characters of 15 pixels need about 300, more than the 240 the field has at
            // width 375, so the text wraps even at the standard size.
            const QString text = QStringLiteral("春眠不觉晓处处闻啼鸟夜来风雨声花落知多少");
            ASSERT_TRUE(ScreenTestHelpers::typeText(field->internalTextView(), text));
            QTest::qWait(250);  // the field's growth settles
            ScreenTestHelpers::settle();
            const int wrapped = row->height();
            // Without a second line the checks below would prove nothing, so the test stops here.
            ASSERT_GT(wrapped, oneLine);
            ASSERT_TRUE(bar->sendButton()->isVisible());

            QTest::mouseClick(bar->voiceButton(), Qt::LeftButton, {}, bar->voiceButton()->rect().center());
            ScreenTestHelpers::settle();
            QVRVoiceRecordButton *record = bar->recordButton();
            ASSERT_TRUE(record->isVisible());
            EXPECT_FALSE(field->isVisible());
            EXPECT_EQ(row->height(), oneLine);
            EXPECT_EQ(row->geometry().bottom(), screen.height() - 1);
            // fieldGrowth() covers the chosen font size only, so the button stays one line high
            // whatever the hidden text needs.
            EXPECT_EQ(record->geometry(), QRect(44, 5, field->width(), FaceToolBar::kFieldHeight + FaceToolBar::fieldGrowth()));
            EXPECT_TRUE(bar->addButton()->isVisible());
            EXPECT_FALSE(bar->sendButton()->isVisible());
            // The keys go back to their one-line position: in a row of 44 that is 44 - 39 = 5.
            for (QWidget *key : {static_cast<QWidget *>(bar->voiceButton()), static_cast<QWidget *>(bar->faceButton()),
                                 static_cast<QWidget *>(bar->addButton())})
                EXPECT_EQ(key->y(), oneLine - 39);
            // The last height reported must be the row's real top, or the screen would lay out its
            // list for the tall row.
            EXPECT_EQ(bar->toolBar()->y(), delegate.heights.last());
            // Pressing where 发送 stood opens the board; nothing is sent.
            QTest::mouseClick(bar->addButton(), Qt::LeftButton, {}, bar->addButton()->rect().center());
            ScreenTestHelpers::settle();
            EXPECT_TRUE(delegate.sent.isEmpty());
            EXPECT_EQ(bar->showType(), 3u);
            // Leaving voice mode for the board brings the field back, so the row is as tall as the
            // text again.
            EXPECT_EQ(row->height(), wrapped);
            // Voice mode a second time, now coming from the board, must shrink the row again.
            QTest::mouseClick(bar->voiceButton(), Qt::LeftButton, {}, bar->voiceButton()->rect().center());
            ScreenTestHelpers::settle();
            EXPECT_EQ(row->height(), oneLine);

            // Back to the keyboard: the text, its height and 发送 come back.
            QTest::mouseClick(bar->voiceButton(), Qt::LeftButton, {}, bar->voiceButton()->rect().center());
            ScreenTestHelpers::settle();
            EXPECT_TRUE(field->isVisible());
            EXPECT_FALSE(record->isVisible());
            EXPECT_EQ(field->text(), text);
            EXPECT_EQ(row->height(), wrapped);
            EXPECT_EQ(row->geometry().bottom(), screen.height() - 1);
            EXPECT_TRUE(bar->sendButton()->isVisible());
            EXPECT_FALSE(bar->addButton()->isVisible());
            // The send key keeps its distance to the bottom: in a row of 44 it spans 8 to 37, and
            // 44 - 7 = 37.
            EXPECT_EQ(bar->sendButton()->geometry().bottom(), wrapped - 7);
            QTest::mouseClick(bar->sendButton(), Qt::LeftButton, {}, bar->sendButton()->rect().center());
            EXPECT_EQ(delegate.sent, QStringList{text});
            // The delegate serves every pass, so the sent text is removed before the next width is
            // tried.
            delegate.sent.clear();
        }
    }
}

// A line typed into the field shows whole at the chosen size, as 发送 does:
// the field and the row grow by what the line grows, the keys keep their
// distance to the row's bottom, and 标准 keeps its geometry.
TEST_F(InputBarTest, ALineTypedShowsWholeAtTheChosenSizeAndTheRowGrowsWithIt)
{
    screen.show();
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto bar = makeBar();
        ScreenTestHelpers::settle();
        UIExpandingTextView *field = bar->textView();
        QWidget *row = bar->toolBar();
        QWidget *typing = field->internalTextView()->viewport();
        QTest::mouseClick(typing, Qt::LeftButton, {}, typing->rect().center());
        ASSERT_TRUE(ScreenTestHelpers::typeText(field->internalTextView(), QStringLiteral("春眠不觉晓 go")));
        QTest::qWait(250);  // the field's growth settles
        ScreenTestHelpers::settle();
        EXPECT_EQ(field->text(), QStringLiteral("春眠不觉晓 go"));
        ASSERT_TRUE(bar->sendButton()->isVisible());
        // The size the font really gets at this setting, which the field, the send key and the
        // placeholder must all reach.
        const int fieldPixels = QFontInfo(ChosenFontScale::font(15)).pixelSize();
        QStringList read;
        for (const FontCensus::Text &t : FontCensus::read(row)) {
            SCOPED_TRACE(qPrintable(t.path));
            read << t.text;
            EXPECT_GE(t.pixels, fieldPixels);
            EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
        }
        // The row shows exactly two texts, the typed line and the send key, so a stray or doubled
        // label fails here.
        EXPECT_EQ(read.size(), 2);
        EXPECT_TRUE(read.contains(QStringLiteral("春眠不觉晓 go")));
        EXPECT_TRUE(read.contains(QStringLiteral("发送")));
        // Also once the window turned narrower (the chat screen passes its
        // resize on).
        for (const int width : {375, 320}) {
            SCOPED_TRACE(width);
            screen.resize(width, 667);
            bar->superViewDidResize();
            ScreenTestHelpers::settle();
            EXPECT_EQ(row->geometry().bottom(), screen.height() - 1);
            // Row and field grow by the same amount, which keeps the margins around the field
            // unchanged.
            EXPECT_EQ(row->height(), FaceToolBar::kRowHeight + FaceToolBar::fieldGrowth());
            EXPECT_EQ(field->height(), FaceToolBar::kFieldHeight + FaceToolBar::fieldGrowth());
            for (QWidget *key : {static_cast<QWidget *>(bar->voiceButton()), static_cast<QWidget *>(bar->faceButton()),
                                 static_cast<QWidget *>(bar->sendButton())}) {
                EXPECT_TRUE(row->rect().contains(key->geometry()));
                // Counted from the row's last line: at size 16 the face key spans 5 to 38, which
                // leaves 43 - 38 = 5.
                EXPECT_GE(row->height() - 1 - key->geometry().bottom(), 4);
            }
            // From here on the order from left to right: field, face key, send key, none of them
            // overlapping.
            EXPECT_LE(field->geometry().right(), bar->faceButton()->x());
            EXPECT_LE(bar->faceButton()->geometry().right(), bar->sendButton()->x());
            EXPECT_EQ(bar->sendButton()->geometry().right(), width - 9);
            if (c.size == 16) {
                // The fixed numbers fit together: the field ends at width - 85, the face key runs
                // from width - 83 to width - 49, and the send key starts right there.
                EXPECT_EQ(row->geometry(), QRect(0, 623, width, 44));
                EXPECT_EQ(field->geometry(), QRect(50, 5, width - 135, 33));
                EXPECT_EQ(bar->sendButton()->geometry(), QRect(width - 49, 8, 41, 30));
                EXPECT_EQ(bar->faceButton()->geometry(), QRect(width - 83, 5, 34, 34));
            }
        }
        // Back to the full width, for the placeholder and for the next pass.
        screen.resize(375, 667);
        bar->superViewDidResize();
        // The placeholder of an empty field, where an owner gives one.
        field->setPlaceholder(QStringLiteral("请输入内容"));
        field->clearText();
        ScreenTestHelpers::settle();
        const QList<FontCensus::Text> placeholder = FontCensus::read(field);
        ASSERT_EQ(placeholder.size(), 2);  // the label and the empty text
        for (const FontCensus::Text &t : placeholder) {
            SCOPED_TRACE(qPrintable(t.path));
            EXPECT_GE(t.pixels, fieldPixels);
            EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
        }
        // Clearing the text leaves the field at the height of one line, placeholder included.
        EXPECT_EQ(field->height(), FaceToolBar::kFieldHeight + FaceToolBar::fieldGrowth());
    }
}

// The picture tool opens its source sheet, as the chat screen does.
class SheetOpeningDelegate : public RecordingBarDelegate {
public:
    // Where the sheet is shown; the test sets it before it taps the picture tool.
    QWidget *view = nullptr;
    void toolBartakeImage() override
    {
        // The base class still records the call, so the test can count the taps that arrived.
        RecordingBarDelegate::toolBartakeImage();
        // The choice made in the sheet does not matter here, so its handler does nothing.
        QVREventBlockActionSheet::showInView(
            new ActionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("拍照"), QStringLiteral("相册中选取")}),
            view, [](int, const QString &) {});
    }
};

TEST_F(InputBarTest, APictureTileIsDrawnUpAgainOnceItsSheetIsClosed)
{
    // Declared before the bar, so the bar is destroyed first and never holds a delegate that is
    // gone.
    SheetOpeningDelegate opener;
    opener.view = &screen;
    screen.show();
    auto bar = makeBar(1);
    bar->setDelegate(&opener);
    bar->setShowType(3);
    ScreenTestHelpers::settle();
    QPushButton *tile = nullptr;
    // The tool buttons carry their caption as object name, which is how the picture tile is found.
    for (QPushButton *button : bar->mediaView()->findChildren<QPushButton *>())
        if (button->objectName() == QStringLiteral("图片"))
            tile = button;
    ASSERT_TRUE(tile);
    // The tile at rest, as the picture to compare with: isDown() tells the state, but not what is
    // drawn.
    const QImage up = tile->grab().toImage();

    // Closed by 取消, then by a tap on the dimmed area above it.
    for (const bool byCancel : {true, false}) {
        SCOPED_TRACE(byCancel ? "cancel" : "dimmed area");
        // Press and release are apart so the tile can be grabbed in between. That grab must differ
        // from the resting picture, or the comparison at the end would mean nothing.
        HandInput::press(tile, tile->rect().center());
        EXPECT_FALSE(tile->grab().toImage() == up) << "the pressed tile is drawn as it rests";
        HandInput::release(tile, tile->rect().center());
        QTest::qWait(400); // the sheet rises
        ScreenTestHelpers::settle();
        // Looked up in each pass, as every tap opens a new sheet.
        ActionSheet *sheet = screen.findChild<ActionSheet *>();
        ASSERT_TRUE(sheet && sheet->isVisible());
        if (byCancel) {
            QPushButton *cancel = nullptr;
            for (QPushButton *b : sheet->findChildren<QPushButton *>())
                if (b->text() == QStringLiteral("取消"))
                    cancel = b;
            ASSERT_TRUE(cancel);
            HandInput::tap(cancel, cancel->rect().center());
        } else {
            // Halfway across the screen and near its top, well above a sheet that rises from the
            // bottom.
            HandInput::tap(&screen, QPoint(187, 60));
        }
        QTest::qWait(400);
        ScreenTestHelpers::settle();
        // A closed sheet may be deleted or merely hidden; both pass.
        ASSERT_FALSE(screen.findChild<ActionSheet *>() && screen.findChild<ActionSheet *>()->isVisible());
        EXPECT_FALSE(tile->isDown());
        EXPECT_TRUE(tile->grab().toImage() == up) << "the tile is drawn pressed";
    }
    // One call per pass: closing the sheet by a tap must not press the tile again.
    EXPECT_EQ(opener.calls, (QStringList{"image", "image"}));
}

TEST_F(InputBarTest, StoredSwitchDecidesTheEnvelopeToolAndTapsLeaveTheBoardOpen)
{
    // Only "1" turns the switch on. Other texts, even "true", and a missing value leave it off.
    for (const QString &value : {QString(), QStringLiteral("2"), QStringLiteral("true")}) {
        setPref(UserDefaultsKeyManager::getShowRedevnKey(QStringLiteral("1001"), QString()), value);
        EXPECT_FALSE(FaceToolBoard::envelopeSwitchOn()) << value.toStdString();
    }
    setPref(UserDefaultsKeyManager::getShowRedevnKey(QStringLiteral("1001"), QString()), QStringLiteral("1"));
    auto bar = makeBar(1);
    bar->setShowType(3);
    const auto buttons = bar->mediaView()->findChildren<QPushButton *>();
    // Caller kind 1 has six tools, and the envelope makes seven.
    ASSERT_EQ(buttons.size(), 7);
    for (QPushButton *button : buttons)
        button->click();
    // The buttons are clicked in the order they were created, so the calls also show that each
    // tile is tied to its own action.
    EXPECT_EQ(delegate.calls,
              (QStringList{"image", "video", "envelope", "place", "file", "read", "link"}));
    EXPECT_EQ(bar->showType(), 3u);

    // The buttons from before stay valid, as a change of delegate does not rebuild the board.
    bar->setDelegate(nullptr);
    buttons.first()->click(); // no delegate: nothing happens
    EXPECT_EQ(bar->showType(), 3u);
}

} // namespace

#include "Profession/Chat/InputBar/QVRVoiceRecordProgressView.h"

#include <QDir>

namespace {

// Pictures of the bar in each state and of the overlay, for a look by eye
// (only when ZO_E2E_SCREENSHOT_DIR names a folder).
TEST_F(InputBarTest, ScreenshotsOfTheStates)
{
    // Without the folder the test is skipped rather than passed, so a normal run shows that no
    // pictures were made.
    const QString dir = qEnvironmentVariable("ZO_E2E_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "no screenshot folder";
    QDir().mkpath(dir);
    // Switched on before the bar is made, so the board is pictured with all seven tools.
    setPref(UserDefaultsKeyManager::getShowRedevnKey(QStringLiteral("1001"), QString()), QStringLiteral("1"));
    screen.setStyleSheet(QStringLiteral("background:#EDEDED;"));
    auto bar = makeBar(1);
    // Plain grey pages are enough for the picture; they bring no send key, so null is given for
    // it.
    bar->setEmojiPagesFactory([](const QRect &frame, QWidget *parent, FaceToolBar *) {
        auto *pages = new QWidget(parent);
        pages->setGeometry(frame);
        pages->setStyleSheet(QStringLiteral("background:#F7F7F7;"));
        return FaceToolBar::EmojiPages{pages, nullptr};
    });
    screen.show();
    // Typing comes last because its text stays in the field and would show in any picture taken
    // after it.
    const struct {
        unsigned state;
        const char *name;
    } states[] = {{0, "bar_idle"}, {3, "bar_board"}, {2, "bar_emoji"}, {4, "bar_voice"}, {1, "bar_typing"}};
    for (const auto &s : states) {
        bar->setShowType(s.state);
        if (s.state == 1)
            bar->textView()->setText(QStringLiteral("你好，明天见"));
        // Lets pending layout and painting finish before the screen is grabbed.
        QApplication::processEvents();
        screen.grab().save(dir + QLatin1Char('/') + QLatin1String(s.name) + QStringLiteral(".png"));
    }
    // Shown over the typing state, which the loop has left in place.
    auto *overlay = QVRVoiceRecordProgressView::shareButton();
    overlay->show(&screen);
    overlay->setStrength(5);
    QApplication::processEvents();
    screen.grab().save(dir + QStringLiteral("/record_overlay.png"));
    overlay->willHide();
    screen.grab().save(dir + QStringLiteral("/record_will_cancel.png"));
    // Hidden again before the test ends, so it does not stay on a screen that is about to go.
    overlay->hide();
}

} // namespace

/*
 * Drives the reply and score dialogs over a real window and checks what they hand back. A helper
 * on the fixture builds and shows a dialog, hooks its callback to an optional member and lets the
 * event loop settle; the test then acts on the dialog and compares that member with the expected
 * answer, where an empty optional means nothing was sent. The later tests turn to layout: chosen
 * font sizes, the lift above the keyboard, and a comment field that must not shift its neighbours.
 */
#include "../../ChosenFontSizeFixture.h"
#include "Profession/Task/Screens/ZTAlterVeiw.h"
#include "Profession/Task/Screens/ZTScoreAlterView.h"

#include "UIKit/QVRTextView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFontMetrics>
#include <QTest>
#include <QPointer>
#include <functional>
#include <optional>

namespace {

// A window for the dialogs to cover, and the answer each one hands back.
class TaskDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window = std::make_unique<Window>();
        window->resize(375, 667);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    void TearDown() override { window.reset(); }

    ZTAlterVeiw *reply()
    {
        auto *dialog = new ZTAlterVeiw;
        dialog->show(window.get());
        dialog->setCustomTextFieldBlock([this](const QString &text) { replied = text; });
        ScreenTestHelpers::settle();
        return dialog;
    }
    ZTScoreAlterView *score()
    {
        auto *dialog = new ZTScoreAlterView;
        dialog->show(window.get());
        dialog->setScoreAlterViewBlock([this](int stars, const QString &comment) { scored = {stars, comment}; });
        ScreenTestHelpers::settle();
        return dialog;
    }
    template <class Dialog>
    static bool gone(const QPointer<Dialog> &dialog)
    {
        // A deleted dialog nulls the QPointer, a closed one may only be hidden; either counts as
        // gone. The 20 seconds are a ceiling, since the wait ends as soon as one of them holds.
        return waitUntil([&] { return !dialog || !dialog->isVisible(); }, 20000);
    }
    static bool waitUntil(const std::function<bool()> &done, int ms)
    {
        QElapsedTimer timer;
        timer.start();
        while (!done() && timer.elapsed() < ms)
            ScreenTestHelpers::settle();
        // Asked once more after the loop, so a condition met during the last settle still counts
        // even though the time has run out.
        return done();
    }

    std::unique_ptr<Window> window;
    // Optional, so that no answer can be told from an answer with empty text. Tests that open
    // several dialogs reset it in between, or an earlier answer would pass for a new one.
    std::optional<QString> replied;
    std::optional<std::pair<int, QString>> scored;
};

}  // namespace

TEST_F(TaskDialogsTest, AReplyIsAPresetOrATextOfAtMost256Characters)
{
    struct Case {
        const char *name;
        QString typed;
        std::function<void(ZTAlterVeiw *)> act;
        std::optional<QString> expected;
    };
    // Exactly at the limit: the character fills one QString unit, so the length equals kTextLimit,
    // and the appended "x" in the table makes the shortest text that is refused.
    const QString limit(ZTAlterVeiw::kTextLimit, QChar(u'字'));
    // In each case the dialog has to be gone at the end, whether or not it answered. That includes
    // "box tap": a tap on the reply box outside its controls closes the dialog without sending the
    // draft, while the score dialog stays open for the same tap.
    const Case cases[] = {
        // A preset wins over what was typed.
        {"preset 1", QStringLiteral("别的"), [](ZTAlterVeiw *d) { d->btn1_Action(); }, QStringLiteral("好的，收到")},
        {"preset 2", QString(), [](ZTAlterVeiw *d) { d->btn2_Action(); }, QStringLiteral("马上处理")},
        {"256 sent", limit, [](ZTAlterVeiw *d) { d->sendBtnAction(); }, limit},
        {"257 refused", limit + QStringLiteral("x"), [](ZTAlterVeiw *d) { d->sendBtnAction(); }, std::nullopt},
        {"ground tap", QStringLiteral("草稿"), [](ZTAlterVeiw *d) { ScreenTestHelpers::click(d, QPoint(5, 5)); }, std::nullopt},
        {"box tap", QStringLiteral("草稿"), [](ZTAlterVeiw *d) { ScreenTestHelpers::click(d->box(), QPoint(3, 3)); }, std::nullopt},
    };
    for (const Case &c : cases) {
        replied.reset();
        QPointer<ZTAlterVeiw> dialog = reply();
        dialog->customTextfield()->setText(c.typed);
        c.act(dialog);
        ScreenTestHelpers::settle();
        EXPECT_EQ(replied, c.expected) << c.name;
        // Matched by the case's name, so renaming the case in the table skips this branch; the
        // dialog would then stay open and the check for it being gone would time out.
        if (QLatin1String(c.name) == QLatin1String("257 refused")) {
            // Stays open with the text kept for correction.
            EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("自定义文字长度不可超过256个字符~"));
            ASSERT_TRUE(dialog && !dialog->dismissing()) << c.name;
            EXPECT_EQ(dialog->customTextfield()->text(), c.typed);
            // A refusal does not close the dialog, so it is closed by hand to meet the check
            // shared by the whole table.
            dialog->dissmiss();
        }
        EXPECT_TRUE(gone(dialog)) << c.name;
    }
}

TEST_F(TaskDialogsTest, TheSendButtonShowsOnlyWithText)
{
    QPointer<ZTAlterVeiw> dialog = reply();
    EXPECT_FALSE(dialog->sendBtn()->isVisible());
    ScreenTestHelpers::typeText(dialog->customTextfield(), QStringLiteral("收到"));
    EXPECT_TRUE(dialog->sendBtn()->isVisible());
    dialog->customTextfield()->clear();
    // No settle comes between the clearing and this check: the button has to follow the text at
    // once, not on a later turn of the event loop.
    EXPECT_FALSE(dialog->sendBtn()->isVisible());
    // Sending twice answers once.
    dialog->customTextfield()->setText(QStringLiteral("收到"));
    dialog->sendBtnAction();
    replied.reset();
    // The first send may already have deleted the dialog, hence the test of the QPointer. If it is
    // still closing, the second call must leave the freshly reset answer empty.
    if (dialog)
        dialog->sendBtnAction();
    EXPECT_FALSE(replied.has_value());
}

TEST_F(TaskDialogsTest, AScoreIsOneToFiveStarsWithACommentOfAtMost256Characters)
{
    // Five stars at first: confirming at once gives 5 and no comment.
    QPointer<ZTScoreAlterView> dialog = score();
    dialog->makeAction();
    EXPECT_EQ(scored, (std::pair<int, QString>{5, QString()}));
    EXPECT_TRUE(gone(dialog));

    scored.reset();
    dialog = score();
    // Tags count from kFirstStarTag while star(n) counts from 1, so the tag one above the first is
    // star 2 and the score becomes 2.
    dialog->btScoreAction(ZTScoreAlterView::kFirstStarTag + 1);
    dialog->btScoreAction(99);  // not a star: nothing changes
    EXPECT_EQ(dialog->score(), 2);
    for (int n = 1; n <= 5; ++n)
        EXPECT_EQ(dialog->star(n)->isSelected(), n <= 2) << n;
    // Tapping the box itself keeps the dialog.
    ScreenTestHelpers::click(dialog->box(), QPoint(3, 3));
    ASSERT_TRUE(dialog && !dialog->dismissing());
    // One character over the limit: the confirmation is refused, and both the dialog and the two
    // stars survive. The same dialog then accepts a text of exactly the limit, which shows that a
    // refusal does not block a later confirmation.
    dialog->textViewScore()->setText(QString(ZTScoreAlterView::kTextLimit + 1, QChar(u'好')));
    dialog->makeAction();
    EXPECT_FALSE(scored.has_value());
    ASSERT_TRUE(dialog && !dialog->dismissing());
    EXPECT_EQ(dialog->score(), 2);
    dialog->textViewScore()->setText(QString(ZTScoreAlterView::kTextLimit, QChar(u'好')));
    dialog->makeAction();
    ASSERT_TRUE(scored.has_value());
    EXPECT_EQ(scored->first, 2);
    EXPECT_EQ(scored->second.size(), ZTScoreAlterView::kTextLimit);

    // Cancel and the ground close with nothing.
    for (const bool cancel : {true, false}) {
        scored.reset();
        dialog = score();
        if (cancel)
            dialog->cancelAction();
        else
            ScreenTestHelpers::click(dialog, QPoint(5, 5));
        EXPECT_TRUE(gone(dialog)) << cancel;
        EXPECT_FALSE(scored.has_value()) << cancel;
    }
}

// The reply and score dialogs: their caption and keys take the chosen size
// and show whole, each inside the box; the reply box is 280 × 200 at the
// standard size.
TEST_F(TaskDialogsTest, TheDialogsTextsTakeTheChosenSizeAndShowWhole)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        QPointer<ZTAlterVeiw> answer = reply();
        // Text is needed for the send button to show; hidden keys are skipped below, so without it
        // that button would go unmeasured.
        ScreenTestHelpers::typeText(answer->customTextfield(), QStringLiteral("收到"));
        ScreenTestHelpers::settle();
        QPointer<ZTScoreAlterView> rating = score();
        for (QWidget *box : {answer->box(), rating->box()}) {
            for (const Label *label : box->findChildren<Label *>()) {
                SCOPED_TRACE(label->text().toStdString());
                EXPECT_EQ(label->font().pixelSize(), ChosenFontScale::rounded(16));
                // The font's full line height less a tolerance of 3 pixels: with an ascent of 15
                // and a descent of 4, a label 16 high would pass and one 15 high would fail.
                EXPECT_GE(label->height(), QFontMetrics(label->font()).ascent() + QFontMetrics(label->font()).descent() - 3);
            }
            for (const Button *key : box->findChildren<Button *>()) {
                if (!key->isVisible() || key->objectName().startsWith(QLatin1String("btScore_")))
                    continue;  // the stars are pictures of their own
                SCOPED_TRACE(key->currentTitle().toStdString());
                EXPECT_EQ(key->shownTitle(), key->currentTitle());
                // The corner is mapped into the box first, because findChildren also returns keys
                // nested in inner widgets, whose own coordinates start elsewhere.
                EXPECT_LE(key->mapTo(box, key->rect().bottomRight()).y(), box->height());
            }
        }
        EXPECT_EQ(answer->btn1()->font().pixelSize(), ChosenFontScale::rounded(15));
        if (c.size == 16) {
            EXPECT_EQ(answer->box()->size(), QSize(280, 200));
            EXPECT_EQ(answer->sendBtn()->size(), QSize(56, 36));
        }
        // Deleted outright instead of dismissed, so the next size starts without waiting for
        // either dialog to close.
        delete answer;
        delete rating;
        ScreenTestHelpers::settle();
    }
}

TEST(TaskDialogKeyboard, TheBoxRisesOnlyWhenTheKeyboardWouldCoverIt)
{
    // On a 667 high screen a bottom edge at 415 needs no lift. One pixel lower the lift is 21, not
    // 1, because the box is moved to end at 395: 416 - 21 and 600 - 205 both give that.
    const struct {
        int bottom, screen, lift;
    } cases[] = {{400, 667, 0}, {415, 667, 0}, {416, 667, 21}, {600, 667, 205}};
    for (const auto &c : cases)
        EXPECT_EQ(TaskInputOverlay::keyboardLift(c.bottom, c.screen), c.lift) << c.bottom;
}

TEST_F(TaskDialogsTest, TheKeyboardMovesTheBoxUpOnceAndBackEveryTime)
{
    window->resize(375, 480);
    QPointer<ZTAlterVeiw> dialog = reply();
    ScreenTestHelpers::settle();
    const int rest = dialog->box()->y();
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge: a box
    // at y 100 and 200 high has bottom() 299 and its edge at 300.
    const int lift = TaskInputOverlay::keyboardLift(dialog->box()->geometry().bottom() + 1, dialog->height());
    // With a lift of 0 the box would have nowhere to move and the waits below would prove nothing.
    ASSERT_GT(lift, 0);
    dialog->keyboardShow();
    ASSERT_TRUE(waitUntil([&] { return dialog->box()->y() == rest - lift; }, 20000));
    dialog->keyboardHide();
    ASSERT_TRUE(waitUntil([&] { return dialog->box()->y() == rest; }, 20000));
    // Later appearances leave it in place.
    dialog->keyboardShow();
    ScreenTestHelpers::settle();
    EXPECT_EQ(dialog->box()->y(), rest);
    dialog->dissmiss();
}

TEST_F(TaskDialogsTest, TypingACommentLeavesTheScoreDialogStill)
{
    QPointer<ZTScoreAlterView> dialog = score();
    QVRTextView *box = dialog->textViewScore();
    // Both rectangles are taken before the field gets focus, so a shift caused by the focus or by
    // the typing would show up in the comparison.
    const QRect star = dialog->star(1)->geometry();
    const QRect field = box->geometry();
    ASSERT_GT(field.height(), 40);
    ScreenTestHelpers::click(box->viewport());
    QTest::keyClicks(box, QStringLiteral("good"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(box->text(), QStringLiteral("good"));
    EXPECT_EQ(dialog->star(1)->geometry(), star);
    EXPECT_EQ(box->geometry(), field);
}

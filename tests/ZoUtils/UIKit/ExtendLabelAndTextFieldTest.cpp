/*
 * Tests two text widgets. The label opens an enlarged copy of its text in an overlay on a double
 * tap and hides it on a single tap; the test fires both recognizers directly, so no click timing
 * is involved. The text field refuses paste and select-all by each route tried here: the
 * permission query, the edit menu and the key shortcuts.
 */
#include "UIKit/QVRGestureRecognizer.h"
#include "UIKit/ZTExtendLabel.h"
#include "UIKit/ZTTextField.h"
#include "ui/Window.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <gtest/gtest.h>
#include <memory>

namespace {

TEST(ZTExtendLabel, DoubleTapShowsLargeTextAndSingleTapHidesIt)
{
    Window window;
    window.makeKeyAndVisible();
    auto *label = new ZTExtendLabel(&window);
    label->setText(QStringLiteral("你好[微笑][不是]"));
    ASSERT_NE(label->bottomView(), nullptr);
    EXPECT_TRUE(label->bottomView()->isHidden());
    // The overlay belongs to the window, not to the label, so the label's own bounds do not clip
    // it.
    EXPECT_EQ(label->bottomView()->parentWidget(), &window);

    label->doubleTapRecognizer()->recognize();
    EXPECT_FALSE(label->bottomView()->isHidden());
    QTextDocument *doc = label->textView()->document();
    // The code of the map is one image; the other stays as typed.
    EXPECT_EQ(doc->toPlainText(), QStringLiteral("你好") + QChar(QChar::ObjectReplacementCharacter) + QStringLiteral("[不是]"));
    // Short text is centred and pushed down by a top margin; the 3000-character text further down
    // starts at the top left with no margin.
    EXPECT_EQ(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_GT(doc->rootFrame()->frameFormat().topMargin(), 0);

    label->singleTapRecognizer()->recognize();
    EXPECT_TRUE(label->bottomView()->isHidden());

    label->setText(QString(3000, QChar(u'长')));
    label->doubleTapRecognizer()->recognize();
    EXPECT_FALSE(label->bottomView()->isHidden());
    // Reads through the pointer fetched before the second setText, so the label has to keep using
    // the same document.
    EXPECT_EQ(doc->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(doc->rootFrame()->frameFormat().topMargin(), 0);
    delete label;
}

TEST(ZTTextField, RefusesPasteAndSelectButCopies)
{
    ZTTextField field;
    field.show();
    EXPECT_FALSE(field.canPerformAction(ZTTextField::EditAction::Paste));
    EXPECT_FALSE(field.canPerformAction(ZTTextField::EditAction::Select));
    EXPECT_FALSE(field.canPerformAction(ZTTextField::EditAction::SelectAll));

    // The caller owns the returned menu, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(field.createEditMenu());
    QStringList shortcuts;
    // An action's text is its label, a tab, then the shortcut; section 1 is the shortcut, which
    // does not depend on the label's wording.
    for (QAction *action : menu->actions())
        shortcuts << action->text().section(QLatin1Char('\t'), 1);
    const auto shown = [&shortcuts](QKeySequence::StandardKey key) {
        return shortcuts.contains(QKeySequence(key).toString(QKeySequence::NativeText));
    };
    EXPECT_FALSE(shown(QKeySequence::Paste));
    EXPECT_FALSE(shown(QKeySequence::SelectAll));
    EXPECT_TRUE(shown(QKeySequence::Copy));
    EXPECT_TRUE(shown(QKeySequence::Cut));

    // Gives paste something to insert: had it worked, the field would read 12999.
    QApplication::clipboard()->setText(QStringLiteral("999"));
    QTest::keyClicks(&field, QStringLiteral("12"));
    QTest::keySequence(&field, QKeySequence::Paste);
    EXPECT_EQ(field.text(), QStringLiteral("12"));
    QTest::keySequence(&field, QKeySequence::SelectAll);
    EXPECT_FALSE(field.hasSelectedText());
    // Selecting from code is still possible, and with a selection copy and cut are allowed.
    field.setSelection(0, 2);
    EXPECT_TRUE(field.canPerformAction(ZTTextField::EditAction::Copy));
    EXPECT_TRUE(field.canPerformAction(ZTTextField::EditAction::Cut));
}

} // namespace

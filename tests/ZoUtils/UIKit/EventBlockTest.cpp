/*
 * Covers blocks attached to controls, gestures, alerts and action sheets by driving real widgets
 * and recording what ran. Controls and gestures follow different rules: a control keeps one block
 * per event mask, so a later one replaces the earlier, while a gesture collects blocks and runs
 * them together. Alert and sheet blocks receive the index and title of the chosen button. Tinted
 * sheets also change a tint shared by all sheets, which has to be put back when the sheet closes.
 */
#include "UIKit/QVRControlEventHandle.h"
#include "UIKit/QVREventBlockActionSheet.h"
#include "UIKit/QVREventBlockAlertView.h"
#include "UIKit/QVREventBlockControl.h"
#include "UIKit/QVREventBlockGestureRecognizer.h"
#include "UIKit/QVRGestureRecognizer.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(QVREventBlockControl, OneBlockPerMaskAndRemovalByMask)
{
    QPushButton button(QStringLiteral("发送"));
    QStringList ran;
    QVREventBlockControl::addEventHandle(&button, QVREventBlockControl::TouchUpInside,
                                         [&ran](QObject *) { ran << QStringLiteral("first"); });
    // Same mask as the block above, so this one takes its place and "first" must not appear in the
    // list.
    QVREventBlockControl::addEventHandle(&button, QVREventBlockControl::TouchUpInside, [&ran, &button](QObject *sender) {
        EXPECT_EQ(sender, &button);
        ran << QStringLiteral("second");
    });
    QVREventBlockControl::addEventHandle(&button, QVREventBlockControl::TouchDown,
                                         [&ran](QObject *) { ran << QStringLiteral("down"); });
    // An empty block is not stored, so the lookup for its mask gives null.
    QVREventBlockControl::addEventHandle(&button, QVREventBlockControl::ValueChanged, {});
    EXPECT_EQ(QVREventBlockControl::handleForEvents(&button, QVREventBlockControl::ValueChanged), nullptr);

    button.show();
    QTest::mouseClick(&button, Qt::LeftButton);
    // A click is a press followed by a release, which fixes the order: "down" first, then
    // "second".
    EXPECT_EQ(ran, (QStringList{QStringLiteral("down"), QStringLiteral("second")}));

    ran.clear();
    QVREventBlockControl::removeEventBlocksForControlEvents(&button, QVREventBlockControl::TouchDown);
    // No block is stored for this mask; removing it must leave the others working.
    QVREventBlockControl::removeEventBlocksForControlEvents(&button, QVREventBlockControl::ValueChanged);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(ran, QStringList{QStringLiteral("second")});
}

TEST(QVREventBlockControl, EditingEventsOfAField)
{
    QLineEdit field;
    int changed = 0;
    int ended = 0;
    QVREventBlockControl::addEventHandle(&field, QVREventBlockControl::EditingChanged, [&changed](QObject *) { ++changed; });
    QVREventBlockControl::addEventHandle(&field, QVREventBlockControl::EditingDidEndOnExit, [&ended](QObject *) { ++ended; });
    field.show();
    QTest::keyClicks(&field, QStringLiteral("ab"));
    QTest::keyClick(&field, Qt::Key_Return);
    // Two typed letters give two change events, and Return adds none; it only fires the end event.
    EXPECT_EQ(changed, 2);
    EXPECT_EQ(ended, 1);
}

TEST(QVREventBlockGestureRecognizer, EveryBlockRunsUntilRemoved)
{
    QWidget view;
    auto *tap = new QVRGestureRecognizer(&view, 1);
    int a = 0;
    int b = 0;
    QVREventBlockGestureRecognizer::addEventHandle(tap, [&a](QObject *) { ++a; });
    QVREventBlockGestureRecognizer::addEventHandle(tap, [&b](QObject *) { ++b; });
    // An empty block is skipped, so the count below stays at 2, not 3.
    QVREventBlockGestureRecognizer::addEventHandle(tap, {});
    EXPECT_EQ(QVREventBlockGestureRecognizer::eventBlockCount(tap), 2);
    view.resize(100, 100);
    view.show();
    QTest::mouseClick(&view, Qt::LeftButton);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 1);
    QVREventBlockGestureRecognizer::removeAllEventBlocks(tap);
    QTest::mouseClick(&view, Qt::LeftButton);
    // The sum stays at 1 + 1 from the first click, so the second click ran neither block.
    EXPECT_EQ(a + b, 2);
}

// The tint is read and set through static calls and outlives any one sheet. The fixture saves it
// before each test and restores it afterwards, so a failed check cannot leave a red tint for the
// next test.
class SheetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.makeKeyAndVisible();
        original = QVREventBlockActionSheet::appearanceTintColor();
    }
    void TearDown() override { QVREventBlockActionSheet::setAppearanceTintColor(original); }
    Window window;
    QColor original;
};

TEST_F(SheetTest, AlertBlockGetsIndexAndTitleOfTheCancelButtonToo)
{
    auto *alert = new AlertView(QStringLiteral("删除"), QStringLiteral("确定删除?"), QStringLiteral("取消"),
                                {QStringLiteral("删除")});
    QList<QPair<int, QString>> taps;
    QVREventBlockAlertView::showWithBlock(alert, [&taps](int index, const QString &title) { taps.append({index, title}); });
    EXPECT_TRUE(QVREventBlockAlertView::getBlock(alert) != nullptr);
    EXPECT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), &window));
    ASSERT_EQ(taps.size(), 1);
    // The cancel button is reported like any other choice, and in an alert it comes first, at
    // index 0.
    EXPECT_EQ(taps.first(), qMakePair(0, QStringLiteral("取消")));
}

TEST_F(SheetTest, SheetBlockRunsAndTheTintComesBack)
{
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("拍照"), QStringLiteral("相册")});
    QList<QPair<int, QString>> taps;
    // The first colour is the tint while the sheet is up, the second the one set once it closes.
    QVREventBlockActionSheet::showInViewTinted(sheet, &window, QColor(Qt::red), QColor(Qt::blue),
                                               [&taps](int index, const QString &title) { taps.append({index, title}); });
    EXPECT_EQ(QVREventBlockActionSheet::appearanceTintColor(), QColor(Qt::red));
    EXPECT_EQ(QVREventBlockActionSheet::defautColor(sheet), QColor(Qt::blue));
    EXPECT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("相册"), &window));
    ASSERT_EQ(taps.size(), 1);
    // The other titles count from 0 here: 拍照 is 0 and 相册 is 1. The empty third argument takes up
    // no index, and the cancel title does not come before them.
    EXPECT_EQ(taps.first(), qMakePair(1, QStringLiteral("相册")));
    EXPECT_EQ(QVREventBlockActionSheet::appearanceTintColor(), QColor(Qt::blue));
}

TEST_F(SheetTest, TintComesBackEvenWithoutABlock)
{
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(), {QStringLiteral("拍照")});
    // Without a block there is nobody to report to, yet closing must still set the second colour,
    // so the restoring cannot depend on a block.
    QVREventBlockActionSheet::showInViewTinted(sheet, &window, QColor(Qt::red), QColor(Qt::green));
    EXPECT_EQ(QVREventBlockActionSheet::appearanceTintColor(), QColor(Qt::red));
    EXPECT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), &window));
    ScreenTestHelpers::settle();
    EXPECT_EQ(QVREventBlockActionSheet::appearanceTintColor(), QColor(Qt::green));
}

} // namespace

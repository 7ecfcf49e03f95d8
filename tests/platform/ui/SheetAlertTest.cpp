// Action sheets, alerts and the progress overlay inside the window.

#include "HandInput.h"
#include "ScreenTestFixture.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ProgressHUD.h"
#include "ui/UIStyle.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "TestSupport.h"

// Drives action sheets, alerts and progress overlays inside the window in which the fixture hosts
// a bare screen, and checks what shows, where it lies and which button answers. Most sheets get
// the handler from record(), which copies the chosen index and title into two fixture members that
// the test reads afterwards; tests that need more bring a handler of their own. Popups rise and
// leave over time, so the tests settle or wait before they measure or look for one. Taps are sent
// either to a known widget or, through tapWindowAt, to whatever lies on top at a point of the
// window.
static void tapWindowAt(QWidget *window, QPoint at);

class SheetAlertTest : public ScreenTestFixture {
protected:
    void SetUp() override { host(new ViewController()); }
    // Buttons are counted from 0, so -2 stands for "no handler has run". GoogleTest builds a new
    // fixture object for every test, so the value does not carry over from an earlier one.
    int chosenIndex = -2;
    QString chosenTitle;
    ActionSheet::Handler record()
    {
        // The handler captures the fixture by pointer, so it may only run while the test's fixture
        // lives. A second call would overwrite the first, so these members hold the last answer
        // and not a count.
        return [this](int index, const QString &title) {
            chosenIndex = index;
            chosenTitle = title;
        };
    }
};

TEST_F(SheetAlertTest, SheetIndicesPutDestructiveFirstAndCancelLast)
{
    auto *sheet = new ActionSheet("", "取消", "删除", {"转发", "收藏"}, record());
    EXPECT_EQ(sheet->buttonTitles(), QStringList({"删除", "转发", "收藏", "取消"}));
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);
    // A button added later goes in just before cancel: it takes index 3, which cancel had, and
    // cancel moves to 4. The buttons before it keep their numbers, which is why 收藏 still answers
    // with 2 below.
    EXPECT_EQ(sheet->addButton("复制"), 3);
    EXPECT_EQ(sheet->cancelButtonIndex(), 4);
    sheet->show();
    ASSERT_EQ(ScreenTestHelpers::visibleActionSheet(window.get()), sheet);
    // The sheet widget covers the whole window and not just its panel of buttons. That is how a
    // tap beside the panel can reach it and cancel.
    EXPECT_EQ(sheet->geometry(), window->rect());
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem("收藏"));
    EXPECT_EQ(chosenIndex, 2);
    EXPECT_EQ(chosenTitle, QString("收藏"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(window.get()), nullptr);
}

TEST_F(SheetAlertTest, TapOutsideTheSheetCancels)
{
    auto *sheet = new ActionSheet("标题", "取消", {}, {"短信验证码登录"}, record());
    sheet->show(window.get());
    // The point is in the sheet's own coordinates, near the top left corner and far above the
    // buttons. With no destructive title the one other button is 0 and cancel is 1, so the outside
    // tap answers exactly as the cancel button would.
    ScreenTestHelpers::click(sheet, QPoint(10, 10));
    EXPECT_EQ(chosenIndex, 1);
    EXPECT_EQ(chosenTitle, QString("取消"));
}

TEST_F(SheetAlertTest, SheetRestsAtTheBottomAndFollowsTheWindow)
{
    auto *sheet = new ActionSheet("", "取消", {}, {"A", "B"}, record());
    sheet->show();
    // The window changes size after the sheet is shown, so the sheet has to take the new size and
    // place its buttons again.
    window->resize(400, 800);
    ScreenTestHelpers::settle();
    EXPECT_EQ(sheet->geometry(), window->rect());
    auto *cancel = ScreenTestHelpers::findButton(sheet, "取消");
    ASSERT_NE(cancel, nullptr);
    // The point at the button's full height is its lower edge, here expected at 792 in a window
    // 800 high, which leaves a margin of 8. The sheet moves into place over time, hence the wait
    // and not a single check.
    EXPECT_TRUE(waitUntil([&] { return cancel->mapTo(sheet, QPoint(0, cancel->height())).y() == 800 - 8; }, 5000));
}

// A title that wraps at the chosen size is shown whole, its buttons below
// it, at every size.
TEST_F(SheetAlertTest, ATwoLineTitleIsShownWholeAtEveryTextScale)
{
    const QString text = QStringLiteral("网络连接异常，请检查网络设置是否正常!");
    for (const double scale : {1.0, 20.0 / 16.0, 22.0 / 16.0}) {
        // The scale has to be set before the sheet is built, so that its fonts and layout are made
        // with it. The three rounds use 1, 1.25 and 1.375.
        UIStyle::setTextScaleSource([scale] { return scale; });
        auto *sheet = new ActionSheet(text, "取消", {}, {"重新发送"}, record());
        sheet->show(window.get());
        ScreenTestHelpers::settle();
        auto *title = sheet->findChild<QLabel *>(QStringLiteral("sheetTitle"));
        ASSERT_NE(title, nullptr);
        const QRect inner = title->contentsRect();
        // Measures the height the text takes when it is wrapped to the width the label really got,
        // in the label's own font. A label lower than this would cut off a line.
        const QRect needed = QFontMetrics(title->font()).boundingRect(inner, Qt::TextWordWrap | Qt::AlignCenter, text);
        EXPECT_GE(inner.height(), needed.height()) << scale;
        auto *resend = ScreenTestHelpers::findButton(sheet, "重新发送");
        ASSERT_NE(resend, nullptr);
        // The top of the button must not lie above the lower edge of the title, both taken in the
        // sheet's coordinates because the two may have different parents.
        EXPECT_GE(resend->mapTo(sheet, QPoint()).y(), title->mapTo(sheet, QPoint(0, title->height())).y()) << scale;
        sheet->dismiss();
        ScreenTestHelpers::settle();
    }
    // The scale source is shared by the whole process, so it is cleared here to keep later tests
    // at their normal text size.
    UIStyle::setTextScaleSource({});
}

TEST_F(SheetAlertTest, ASheetTurnedWithThePhoneKeepsItsButtonsInSight)
{
    // Turned as it rises, and again once it rests.
    for (const int restMs : {0, 400}) {
        // Brings the window back to the large size, so that the later change to 320 by 568 is a
        // real resize in the second round too.
        window->resize(375, 667);
        ScreenTestHelpers::settle();
        auto *sheet = new ActionSheet("", "取消", "删除", {"回复", "复制"}, record());
        sheet->show();
        // A wait of 0 lets the resize arrive while the sheet is still rising; 400 ms lets it come
        // to rest first.
        QTest::qWait(restMs);
        window->resize(320, 568);
        auto *cancel = ScreenTestHelpers::findButton(sheet, "取消");
        ASSERT_NE(cancel, nullptr);
        EXPECT_TRUE(waitUntil([&] { return cancel->mapTo(sheet, QPoint(0, cancel->height())).y() == 568 - 8; }, 5000))
            << restMs << ": " << cancel->mapTo(sheet, QPoint(0, cancel->height())).y();
        // Reaching 560 once is not enough: a rise still heading for its old end could carry the
        // button on past it. The second look, 400 ms later, shows that it stays there.
        QTest::qWait(400);
        EXPECT_EQ(cancel->mapTo(sheet, QPoint(0, cancel->height())).y(), 568 - 8) << restMs;
        sheet->dismiss();
        ScreenTestHelpers::settle();
    }
}

TEST_F(SheetAlertTest, ASheetIsOpaqueOverWhateverTheScreenShowsBelow)
{
    // The sample point above the sheet is given in fixed numbers, so the test insists on the size
    // they were chosen for.
    ASSERT_EQ(window->size(), QSize(375, 667));
    const QColor white(Qt::white);
    const QColor gap = UIStyle::groupedBackgroundColor();
    // Strong colours under the whole sheet.
    for (const QColor below : {QColor(255, 0, 255), QColor(0, 90, 0)}) {
        ViewController *screen = topScreen();
        ASSERT_TRUE(screen);
        screen->setStyleSheet(QStringLiteral("background: %1;").arg(below.name()));
        // A subclass of QWidget paints a style sheet background only with this attribute set.
        // Without it the strong colour would be missing and the test would prove nothing about the
        // sheet covering it.
        screen->setAttribute(Qt::WA_StyledBackground);
        auto *sheet = new ActionSheet("保存图片", "取消", "删除", {"转发", "保存到手机"}, record());
        sheet->show();
        QTest::qWait(400);
        ScreenTestHelpers::settle();
        const QImage seen = window->grab().toImage();
        // Maps a point of a widget to the window and reads that pixel of the grabbed picture. The
        // coordinates are used as pixels directly, which holds at a device pixel ratio of 1.
        const auto at = [&](QWidget *widget, QPoint local) {
            return seen.pixelColor(widget->mapTo(window.get(), local)).name();
        };
        const QList<QPushButton *> buttons = sheet->findChildren<QPushButton *>();
        ASSERT_EQ(buttons.size(), 4);
        for (QPushButton *button : buttons) {
            // Beside the title, clear of the rounded corners.
            const int y = button->height() / 2;
            for (const int x : {20, button->width() - 20})
                EXPECT_EQ(at(button, QPoint(x, y)), white.name()) << qPrintable(button->text()) << " over " << qPrintable(below.name());
        }
        QAbstractButton *cancel = ScreenTestHelpers::findButton(sheet, "取消");
        ASSERT_TRUE(cancel);
        // The gaps beside and between the groups.
        EXPECT_EQ(at(cancel, QPoint(-4, cancel->height() / 2)), gap.name()) << qPrintable(below.name());
        EXPECT_EQ(at(cancel, QPoint(cancel->width() / 2, -4)), gap.name()) << qPrintable(below.name());
        // Above the sheet the screen shows, dimmed.
        const QColor above = seen.pixelColor(10, 100);
        EXPECT_NE(above, below);
        // The sum of the channel differences is 0 for any grey, so a large value means the hue
        // still comes through. The green (0, 90, 0) at half strength would give 45 + 45 = 90, well
        // over 40.
        EXPECT_GT(qAbs(above.red() - above.green()) + qAbs(above.green() - above.blue()), 40) << "still the screen's colour";
        sheet->dismiss();
        ScreenTestHelpers::settle();
    }
}

TEST_F(SheetAlertTest, AnAlertIsOpaqueOverAStrongScreenAndOverAnotherAlert)
{
    ASSERT_EQ(window->size(), QSize(375, 667));
    const std::string panel = QColor(0xF8, 0xF8, 0xF8).name().toStdString();
    ViewController *screen = topScreen();
    ASSERT_TRUE(screen);
    screen->setStyleSheet(QStringLiteral("background: #FF00FF;"));
    screen->setAttribute(Qt::WA_StyledBackground);
    // Points of an alert's box clear of its texts and rounded corners: beside
    // each button's title and at the box's top edge.
    const auto ownPixels = [&](AlertView *alert) {
        const QImage seen = window->grab().toImage();
        QWidget *box = alert->findChild<QWidget *>(QStringLiteral("alertBox"));
        // A missing box is reported here and the function leaves before using it, while the test
        // itself goes on.
        EXPECT_TRUE(box);
        if (!box)
            return;
        const auto at = [&](QWidget *widget, QPoint local) {
            return seen.pixelColor(widget->mapTo(window.get(), local)).name().toStdString();
        };
        // The samples lie 6 points below the top edge, above the texts, at both sides and in the
        // middle. Any trace of the magenta screen or of the other alert would change the colour
        // read.
        for (const int x : {14, box->width() / 2, box->width() - 14})
            EXPECT_EQ(at(box, QPoint(x, 6)), panel) << "top of the box at " << x;
        for (QPushButton *button : alert->findChildren<QPushButton *>())
            for (const int x : {8, button->width() - 8})
                EXPECT_EQ(at(button, QPoint(x, button->height() / 2)), panel) << qPrintable(button->text());
    };
    // This alert carries an input field and stays open, so that the second alert has another box
    // beneath it and not just the screen.
    auto *below = new AlertView("请假时长", "请输入请假时长", "取消", {"确定"}, nullptr);
    below->setAlertViewStyle(AlertView::Style::PlainTextInput);
    below->show();
    ScreenTestHelpers::settle();
    {
        SCOPED_TRACE("over the screen");
        ownPixels(below);
    }
    auto *above = new AlertView("提示", "您输入的格式不正确", QString(), {"确定"}, nullptr);
    above->show();
    ScreenTestHelpers::settle();
    {
        SCOPED_TRACE("over another alert");
        ownPixels(above);
    }
    above->dismiss();
    below->dismiss();
    ScreenTestHelpers::settle();
}

TEST_F(SheetAlertTest, ANewRootTakesTheSheetAndAlertOfTheScreensGoingAlong)
{
    auto *sheet = new ActionSheet("", "取消", {}, {"短信验证码登录", "服务器配置"}, record());
    sheet->show(window.get());
    // The alert opens over the sheet, so replacing the root has two popups of different kinds to
    // clear at once.
    auto *alert = new AlertView("提示", "", "取消", {"确定"}, record());
    alert->show(window.get());
    ScreenTestHelpers::settle();
    QAbstractButton *cancel = ScreenTestHelpers::findButton(sheet, "取消");
    ASSERT_TRUE(cancel);
    // Risen to its place.
    ASSERT_TRUE(waitUntil([&] { return cancel->mapTo(window.get(), QPoint(0, cancel->height())).y() == window->height() - 8; }, 5000));
    // The place is noted while the sheet still stands, because its button can no longer be asked
    // once the new root has come.
    const QPoint at = cancel->mapTo(window.get(), cancel->rect().center());

    // The login's answer comes while both are open: the main screen replaces the login screen.
    auto *main = new ViewController();
    auto *everywhere = new QPushButton("主页", main);
    int pressedMain = 0;
    QObject::connect(everywhere, &QPushButton::clicked, [&pressedMain] { ++pressedMain; });
    window->setRootViewController(main);
    ScreenTestHelpers::settle();
    // The button is stretched over the new screen after the root change has settled, when that
    // screen has taken its size in the window. It then covers the point where cancel was.
    everywhere->setGeometry(main->rect());

    EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(window.get()), nullptr);
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get()), nullptr);
    EXPECT_EQ(chosenIndex, -2) << "neither answered for the screen gone";
    // Where the sheet's cancel was, the hand now meets the new screen.
    tapWindowAt(window.get(), at);
    // Exactly one press must arrive. An invisible rest of the sheet or alert lying over the screen
    // would take the tap and leave the count at 0.
    EXPECT_EQ(pressedMain, 1);
    // What the new screen opens stays.
    auto *next = new ActionSheet("", "取消", {}, {"A"}, record());
    next->show(window.get());
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(window.get()), next);
}

TEST_F(SheetAlertTest, AlertButtonsReportIndexAndTitle)
{
    auto *alert = new AlertView("提示", "确定删除？", "取消", {"确定"}, record());
    alert->show();
    ASSERT_EQ(ScreenTestHelpers::visibleAlert(), alert);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton("确定"));
    // An alert counts its cancel button first, so 确定 is 1. A sheet puts cancel last; code that
    // handles both cannot share fixed numbers.
    EXPECT_EQ(chosenIndex, 1);
    EXPECT_EQ(chosenTitle, QString("确定"));
}

// A press and release where the hand is, on whatever the window shows on top there.
static void tapWindowAt(QWidget *window, QPoint at)
{
    // childAt gives the deepest visible child at the point and passes over widgets that are
    // transparent for the mouse, or null where there is none. A failed assertion here leaves this
    // helper, not the test that called it.
    QWidget *target = window->childAt(at);
    ASSERT_TRUE(target);
    ScreenTestHelpers::click(target, target->mapFrom(window, at));
}

TEST_F(SheetAlertTest, PopUpsInTurnComeOneAtATimeAndTapsReachTheOneShown)
{
    QStringList tapped;
    const auto alert = [&tapped](const QString &title) {
        return new AlertView(title, "", "取消", {"查看"},
                             [&tapped, title](int, const QString &button) { tapped << title + ":" + button; });
    };
    AlertView *first = alert("第一");
    AlertView *second = alert("第二");
    AlertView *gone = alert("第三");
    AlertView *fourth = alert("第四");
    // All four ask for a turn at once, and the first is shown straight away. The closure takes the
    // pointer by value, since the loop variable is gone by the time a later turn comes.
    for (AlertView *each : {first, second, gone, fourth})
        OverlayView::showInTurn(each, [each] { each->show(); });
    delete gone;  // went while it waited: skipped
    ScreenTestHelpers::settle();
    EXPECT_EQ(OverlayView::inTurn(), first);
    // Only the second and the fourth still wait: the first is on show and no longer counted, and
    // the deleted third has dropped out, so its closure must not run on the dead pointer.
    EXPECT_EQ(OverlayView::waitingTurns(), 2);
    EXPECT_TRUE(first->isVisible());
    EXPECT_FALSE(second->isVisible());
    ASSERT_EQ(ScreenTestHelpers::visibleAlert(window.get()), first);

    QAbstractButton *view = ScreenTestHelpers::findButton(first, "查看");
    ASSERT_TRUE(view);
    // The tap goes to the place and not to the button, so an alert of a later turn lying unseen on
    // top would catch it and give the wrong title.
    tapWindowAt(window.get(), view->mapTo(window.get(), view->rect().center()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(tapped, QStringList{"第一:查看"});
    ASSERT_EQ(ScreenTestHelpers::visibleAlert(window.get()), second);

    QAbstractButton *cancel = ScreenTestHelpers::findButton(second, "取消");
    ASSERT_TRUE(cancel);
    tapWindowAt(window.get(), cancel->mapTo(window.get(), cancel->rect().center()));
    ScreenTestHelpers::settle();
    EXPECT_EQ(tapped, (QStringList{"第一:查看", "第二:取消"}));
    ASSERT_EQ(ScreenTestHelpers::visibleAlert(window.get()), fourth);
    // Closing an alert from code, without any button, has to end its turn as well, or the queue
    // would stay blocked.
    fourth->dismiss();
    ScreenTestHelpers::settle();
    EXPECT_EQ(OverlayView::inTurn(), nullptr);
    EXPECT_EQ(OverlayView::waitingTurns(), 0);
}

TEST_F(SheetAlertTest, AlertInputFieldsCarryTheText)
{
    QString typed;
    auto *alert = new AlertView("输入", "", "取消", {"好"});
    alert->setAlertViewStyle(AlertView::Style::SecureTextInput);
    // The handler is set after construction because it needs the alert itself. It reads the field
    // while it runs, so the alert and its field must still exist when a button answers.
    alert->setHandler([&](int, const QString &) { typed = alert->textFieldAtIndex(0)->text(); });
    alert->show();
    EXPECT_EQ(alert->textFieldAtIndex(0)->echoMode(), QLineEdit::Password);
    // The secure style has a single field; asking for one beyond it gives null and not a crash.
    EXPECT_EQ(alert->textFieldAtIndex(1), nullptr);
    ScreenTestHelpers::typeText(alert->textFieldAtIndex(0), "secret");
    ScreenTestHelpers::chooseAlertButton("好");
    EXPECT_EQ(typed, QString("secret"));
}

TEST_F(SheetAlertTest, ToastIsCentredAndGoesAwayByItself)
{
    ProgressHUD *toast = ProgressHUD::showToast(window.get(), "网络不给力", 50);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QString("网络不给力"));
    EXPECT_EQ(toast->boxRect().center(), window->rect().center());
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents)) << "a toast lets taps through";
    // The toast deletes itself, so the raw pointer must not be used after this point. The guard
    // turns null when the object is destroyed, which shows it was removed and not merely hidden.
    QPointer<ProgressHUD> guard(toast);
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }, 10000));
}

// A tap on a button of the screen while a message shows over it: a message
// that goes by itself, with or without a picture, lets the tap through;
// only a busy overlay takes it.
TEST_F(SheetAlertTest, ATapWhileAMessageShowsReachesTheScreenUnlessItIsBusy)
{
    struct Case {
        const char *name;
        std::function<ProgressHUD *(QWidget *)> show;
        int taps;
    };
    const Case cases[] = {
        {"a text message", [](QWidget *w) { return ProgressHUD::showToast(w, "已保存"); }, 1},
        {"a message with a picture",
         [](QWidget *w) {
             // Built by hand as a message: the picture fills the box, and the hide is ordered at
             // once but takes effect 2 seconds later, so the overlay is still up when the tap
             // comes.
             auto *hud = new ProgressHUD(w);
             auto *picture = new QWidget;
             picture->setFixedSize(37, 37);
             hud->setCustomView(picture);
             hud->setMode(ProgressHUD::Mode::CustomView);
             hud->setLabelText("已完成");
             hud->show(true);
             hud->hide(true, 2.0);
             return hud;
         },
         1},
        {"a busy overlay", [](QWidget *w) { return ProgressHUD::showHUDAddedTo(w); }, 0},
    };
    ViewController *screen = topScreen();
    auto *button = new QPushButton("发消息", screen);
    // The button spans 300 to 344 in height and so crosses the middle of the window, where a
    // message's box lies. The tap therefore tests the box itself and not just the empty area
    // around it.
    button->setGeometry(20, 300, 335, 44);
    button->show();
    for (const Case &c : cases) {
        int taps = 0;
        auto connection = QObject::connect(button, &QPushButton::clicked, [&] { ++taps; });
        QPointer<ProgressHUD> hud = c.show(window.get());
        ASSERT_TRUE(hud && hud->isVisible()) << c.name;
        HandInput::tap(button, button->rect().center());
        EXPECT_EQ(taps, c.taps) << c.name;
        // The slot refers to this round's counter, so it must be cut before the counter goes out
        // of scope.
        QObject::disconnect(connection);
        // Removes an overlay that has not yet gone by itself, so that it cannot cover the next
        // round's button. Through the guard, deleting one already gone is deleting null, which
        // does nothing.
        delete hud.data();
    }
}

TEST_F(SheetAlertTest, BusyOverlayHidesWhenItsTaskReturns)
{
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(window.get());
    hud->setLabelText("加载中...");
    int hidden = 0;
    hud->setHiddenHandler([&](ProgressHUD *) { ++hidden; });
    QPointer<ProgressHUD> guard(hud);
    // The task uses the overlay while it runs, so the overlay has to outlive the task; it hides
    // and deletes itself after the task returns, and the hidden handler must run exactly once.
    hud->showWhileExecuting([hud] { hud->setProgress(0.5f); });
    EXPECT_TRUE(waitUntil([&] { return guard.isNull(); }, 10000));
    EXPECT_EQ(hidden, 1);

    ProgressHUD::showHUDAddedTo(window.get());
    ProgressHUD::showHUDAddedTo(window.get());
    // Overlays on one view pile up and do not replace one another, and the call returns how many
    // it hid.
    EXPECT_EQ(ProgressHUD::hideAllHUDsForView(window.get()), 2);
}

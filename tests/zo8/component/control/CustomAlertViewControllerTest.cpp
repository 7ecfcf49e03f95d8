// The text input alert: what its buttons tell the delegate, and its box.

#include "component/control/CustomAlertDelegate.h"
#include "component/control/CustomAlertViewController.h"

#include "../../ChosenFontSizeFixture.h"
#include "../../e2e/census/FontCensus.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TextField.h"
#include "ui/Window.h"

#include <QFontMetrics>
#include <QImage>
#include <functional>
#include <QPointer>
#include <gtest/gtest.h>

namespace {

// A using screen: it removes the box in both operations, as the real ones do.
class RemovingDelegate : public CustomAlertDelegate {
public:
    // Reads the tag from the controller before scheduling its removal. deleteLater() rather than
    // delete matters here: the call comes from the controller's own button handling, so the object
    // has to outlive this function and go once control is back in the event loop.
    void AlertViewConfirmWithMsssage(CustomAlertViewController *controller, const QString &text) override
    {
        confirmed.append(text);
        tags.append(controller->tag());
        controller->deleteLater();
    }
    // Keeps a count and no text, so a cancelled box leaves `confirmed` as it was.
    void AlertViewcancelSend(CustomAlertViewController *controller) override
    {
        ++cancelled;
        controller->deleteLater();
    }
    QStringList confirmed;
    QList<qint64> tags;
    int cancelled = 0;
};

// A delegate that answers neither operation.
class SilentDelegate : public CustomAlertDelegate {};

// Gives each test a fresh phone-width window with an empty root controller. A test that needs
// another width calls openWindow() again, which replaces the window, so pointers to the old one
// must not be kept across that call.
class CustomAlertViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override { openWindow(Window::kPhoneWidth); }
    void TearDown() override
    {
        delete window;
        ScreenTestHelpers::settle();
    }
    void openWindow(int width)
    {
        // On the first call `window` is still null and the delete does nothing; on later calls it
        // removes the previous window before the new one becomes key.
        delete window;
        window = new Window;
        window->setRootViewController(new ViewController);
        window->resize(width, Window::kPhoneHeight);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    Window *window = nullptr;
};

TEST_F(CustomAlertViewControllerTest, ConfirmSendsTheTypedText)
{
    RemovingDelegate delegate;
    QPointer<CustomAlertViewController> alert = new CustomAlertViewController(QStringLiteral("添加会议标签"));
    alert->setDelegate(&delegate);
    // The number itself is arbitrary. It comes back through the controller handed to the delegate,
    // which shows that the delegate can tell which box was answered.
    alert->setTag(101);
    alert->showInWindow();
    ScreenTestHelpers::settle();
    EXPECT_EQ(alert->box()->geometry(), QRect(32, 100, 310, 148));
    // The field takes the focus on showing, with no click on it first.
    EXPECT_TRUE(alert->textField()->hasFocus());
    ASSERT_TRUE(ScreenTestHelpers::typeText(alert->textField(), QStringLiteral("周会")));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(alert, QStringLiteral("确定")));
    ScreenTestHelpers::settle();
    EXPECT_EQ(delegate.confirmed, QStringList({QStringLiteral("周会")}));
    EXPECT_EQ(delegate.tags, QList<qint64>({101}));
    // The delegate only scheduled the deletion, so the pointer is expected to be null after the
    // settle() above, not straight after the press.
    EXPECT_TRUE(alert.isNull());
}

// The two boxes share one delegate, so the counts checked at the end cover both answers together.
TEST_F(CustomAlertViewControllerTest, EmptyTextAndCancel)
{
    RemovingDelegate delegate;
    QPointer<CustomAlertViewController> first = new CustomAlertViewController(QStringLiteral("拒绝理由(可不填)"));
    first->setDelegate(&delegate);
    first->showInWindow();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(first, QStringLiteral("确定")));
    // Confirming an untouched field still reaches the delegate, once, with an empty text. A null
    // QString compares equal to an empty one, so either passes.
    EXPECT_EQ(delegate.confirmed, QStringList({QString()}));

    QPointer<CustomAlertViewController> second = new CustomAlertViewController(QStringLiteral("请输入批语(可不填)"));
    second->setDelegate(&delegate);
    second->showInWindow();
    ScreenTestHelpers::typeText(second->textField(), QStringLiteral("同意"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(second, QStringLiteral("取消")));
    EXPECT_EQ(delegate.cancelled, 1);
    // The one entry is the empty text of the first box; what was typed into the second is dropped
    // by its cancel button.
    EXPECT_EQ(delegate.confirmed.size(), 1);
}

TEST_F(CustomAlertViewControllerTest, WithoutAnAnswerTheBoxStays)
{
    // Runs once with no delegate and once with one that inherits both default answers. The casts
    // give the braced list a single element type, which a bare nullptr beside a SilentDelegate
    // pointer would not.
    for (CustomAlertDelegate *delegate : {static_cast<CustomAlertDelegate *>(nullptr),
                                          static_cast<CustomAlertDelegate *>(new SilentDelegate)}) {
        auto *alert = new CustomAlertViewController(QStringLiteral("编辑会议标签"));
        alert->setDelegate(delegate);
        alert->showInWindow();
        ASSERT_TRUE(ScreenTestHelpers::pressButton(alert, QStringLiteral("确定")));
        ASSERT_TRUE(ScreenTestHelpers::pressButton(alert, QStringLiteral("取消")));
        ScreenTestHelpers::click(alert, QPoint(5, 5));  // the shade
        ScreenTestHelpers::settle();
        EXPECT_TRUE(alert->isVisible());
        // Nobody answered, so nothing else removes the box and the test does. The alert goes
        // before its delegate, so it never holds a pointer to a deleted one; deleting the null
        // delegate of the first pass is harmless.
        delete alert;
        delete delegate;
    }
}

// The box is centred and its width and top depend on the screen, while its height stays 148. For a
// 390 wide screen the box is 300 wide, so its left edge is (390 - 300) / 2 = 45; for 414 it is
// (414 - 320) / 2 = 47.
TEST_F(CustomAlertViewControllerTest, BoxSizeFollowsTheScreenWidth)
{
    struct Case {
        int screen;
        QRect box;
    };
    for (const Case &c : {Case{320, QRect(20, 80, 280, 148)}, Case{390, QRect(45, 100, 300, 148)},
                          Case{414, QRect(47, 150, 320, 148)}}) {
        openWindow(c.screen);
        auto *alert = new CustomAlertViewController(QStringLiteral("添加会议标签"));
        alert->showInWindow();
        EXPECT_EQ(alert->box()->geometry(), c.box) << c.screen;
        // The controller itself covers the whole window; the box is just a part of it.
        EXPECT_EQ(alert->geometry(), window->rect());
        delete alert;
    }
}

TEST_F(CustomAlertViewControllerTest, TextsTakeTheChosenSizeAndTheBoxGrowsToHoldThem)
{
    for (const FontSizeCase &c : kLargeFontSizes) {
        SCOPED_TRACE(c.name);
        // Chosen before the alert is built, so that its texts are created and laid out at this
        // size.
        ChosenFontSize chosen(c.size);
        RemovingDelegate delegate;
        QPointer<CustomAlertViewController> alert = new CustomAlertViewController(QStringLiteral("请输入同意意见"));
        alert->setDelegate(&delegate);
        alert->showInWindow();
        ScreenTestHelpers::settle();
        // The designed pixel sizes belong to size 16. At a size of 24, for example, the factor is
        // 1.5, so a 17 pixel text must reach at least 17 * 1.5 - 1 = 24.5 pixels; the 1 taken off
        // leaves room for rounding.
        const double factor = c.size / 16.0;
        const QList<FontCensus::Text> texts = FontCensus::read(alert);
        // Three texts are the title and the two buttons. The input field is measured separately
        // below, against its own designed 14 pixels.
        ASSERT_EQ(texts.size(), 3);
        for (const FontCensus::Text &t : texts) {
            SCOPED_TRACE(qPrintable(t.path));
            EXPECT_TRUE(t.cut.isEmpty()) << qPrintable(t.cut);
            EXPECT_GE(t.pixels, 17 * factor - 1);  // the title and both buttons
        }
        TextField *field = alert->textField();
        EXPECT_GE(field->font().pixelSize(), 14 * factor - 1);
        // A grown font needs a grown field: one full line of it must fit in the height.
        EXPECT_GE(field->height(), QFontMetrics(field->font()).height());
        // Nothing overlaps and everything stays inside the box.
        const QRect box = alert->box()->rect();
        // Both geometries are compared as they stand, which works because field and button are
        // measured in the same parent, the box; `box` is likewise the box's own rectangle,
        // starting at 0, 0.
        EXPECT_LE(field->geometry().bottom(), alert->confirmButton()->geometry().top());
        EXPECT_TRUE(box.contains(alert->confirmButton()->geometry()));
        ASSERT_TRUE(ScreenTestHelpers::typeText(field, QStringLiteral("同意")));
        ASSERT_TRUE(ScreenTestHelpers::pressButton(alert, QStringLiteral("确定")));
        ScreenTestHelpers::settle();
        EXPECT_EQ(delegate.confirmed, QStringList({QStringLiteral("同意")}));
    }
}

}  // namespace

// Opens three kinds of dialog over the same red screen and compares one pixel beside them with its
// bare colour.
TEST_F(CustomAlertViewControllerTest, EveryDialogDimsTheScreenBehindIt)
{
    struct Case {
        const char *name;
        // A function rather than a ready dialog, because the bare screen has to be grabbed before
        // any dialog exists.
        std::function<QWidget *()> open;
    };
    const Case cases[] = {
        {"input alert", [] {
             auto *alert = new CustomAlertViewController(QStringLiteral("拒绝理由(可不填)"));
             alert->showInWindow();
             return static_cast<QWidget *>(alert);
         }},
        {"alert", [] {
             auto *alert = new AlertView(QStringLiteral("提示"), QStringLiteral("是否退出此次编辑?"), QStringLiteral("取消"),
                                         {QStringLiteral("确定")});
             alert->show();
             return static_cast<QWidget *>(alert);
         }},
        {"action sheet", [] {
             auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), {}, {QStringLiteral("拍照")});
             sheet->show();
             return static_cast<QWidget *>(sheet);
         }},
    };
    // The screen behind: one strong colour, so a dimmed pixel keeps its hue
    // and a grey one does not.
    ViewController *screen = window->rootViewController();
    QPalette red = screen->palette();
    red.setColor(QPalette::Window, QColor(220, 40, 40));
    screen->setPalette(red);
    ScreenTestHelpers::settle();
    // Beside every dialog's box: the top left corner of the window.
    const QPoint behind(5, 60);
    const QColor bare = window->grab().toImage().pixelColor(behind);
    // The later comparisons mean something only if the bare pixel really is this red, so the test
    // stops here otherwise.
    ASSERT_EQ(bare, QColor(220, 40, 40));
    for (const Case &c : cases) {
        QPointer<QWidget> dialog = c.open();
        ScreenTestHelpers::settle();
        // grab() paints the window together with its child widgets, so a dialog shows up here only
        // if it lives inside this window.
        const QColor shown = window->grab().toImage().pixelColor(behind);
        EXPECT_LT(shown.red(), bare.red()) << c.name << ": dimmed";
        // Being darker is not enough. An opaque grey of 128, 128, 128 is darker than red 220 but
        // fails here, as 128 is not above 128 + 20. A black shade at 40 percent gives about 132,
        // 24, 24 and passes.
        EXPECT_GT(shown.red(), shown.green() + 20) << c.name << ": the screen still shows through, not a grey sheet";
        EXPECT_GT(shown.red(), shown.blue() + 20) << c.name;
        // Removed before the next case, or two shades would lie on top of each other. The QPointer
        // makes this a harmless delete of null if the dialog has already gone.
        delete dialog.data();
        ScreenTestHelpers::settle();
    }
}

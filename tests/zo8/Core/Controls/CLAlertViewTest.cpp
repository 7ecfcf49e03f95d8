// The update prompt: optional and forced modes, its buttons and its sizes.

#include "Core/Controls/CLAlertView.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ScrollView.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include "TestSupport.h"

#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Gives each test a phone-sized key window and counts the presses that reach the prompt's two
// callbacks. The prompts put their callbacks on this fixture's counters, so the tests read
// behaviour from defaults and cancels.
class CLAlertViewTest : public ::testing::Test {
protected:
    void SetUp() override { openWindow(QSize(Window::kPhoneWidth, Window::kPhoneHeight)); }
    void TearDown() override
    {
        delete window;
        ScreenTestHelpers::settle();
    }
    // Deletes the earlier window first, so a test can call it again for another screen size; on
    // the first call the pointer is null and the delete does nothing.
    void openWindow(const QSize &size)
    {
        delete window;
        window = new Window;
        window->setRootViewController(new ViewController);
        window->resize(size);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
    }
    // Builds a prompt without showing it. A null cancel title makes it a forced one, with no
    // cancel button. Version and size are bare numbers here; the prompt adds the label text and
    // the MB.
    CLAlertView *prompt(const QString &cancel, const QString &text = QStringLiteral("1. 修复问题"))
    {
        auto *view = new CLAlertView(QStringLiteral("发现新版本"), text, QStringLiteral("立即更新"), cancel,
                                     [this](Button *) { ++defaults; }, [this](Button *) { ++cancels; });
        view->setUpDataVersion(QStringLiteral("5.32"));
        view->setUpDataSize(QStringLiteral("12.5"));
        return view;
    }
    // Waits for both the parent and the visible state, because the prompt joins the window only
    // some time after show() returns.
    void showAndWait(CLAlertView *view)
    {
        view->show();
        EXPECT_EQ(view->parentWidget(), nullptr);  // joins the window after the show animation's time
        ASSERT_TRUE(waitUntil([&] { return view->parentWidget() == window && view->isVisible(); }, 10000));
    }

    Window *window = nullptr;
    int defaults = 0;
    int cancels = 0;
};

TEST_F(CLAlertViewTest, OptionalPromptClosesOnEitherButton)
{
    // The prompt deletes itself after it closes, so a QPointer is needed: it turns null then,
    // which the wait below looks for, where a plain pointer would dangle.
    QPointer<CLAlertView> view = prompt(QStringLiteral("以后再说"));
    showAndWait(view);
    EXPECT_FALSE(view->coercivenessUpgrade());
    EXPECT_EQ(view->findChild<Label *>("versionLabel")->text(), QString::fromUtf8("最新版本号：5.32"));
    EXPECT_EQ(view->findChild<Label *>("sizeLabel")->text(), QString::fromUtf8("新版本大小：12.5MB"));
    EXPECT_EQ(view->findChild<Label *>("titleLabel")->text(), QString::fromUtf8("发现新版本"));
    // A tap beside the panel does nothing.
    ScreenTestHelpers::click(view, QPoint(3, 3));
    EXPECT_TRUE(view->isVisible());
    ASSERT_TRUE(ScreenTestHelpers::pressButton(view, QStringLiteral("以后再说")));
    ScreenTestHelpers::click(view->cancelButton());  // a second tap while it leaves
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(defaults, 0);
    EXPECT_TRUE(waitUntil([&] { return view.isNull(); }, 10000));

    QPointer<CLAlertView> second = prompt(QStringLiteral("以后再说"));
    showAndWait(second);
    ASSERT_TRUE(ScreenTestHelpers::pressButton(second, QStringLiteral("立即更新")));
    EXPECT_EQ(defaults, 1);
    EXPECT_TRUE(waitUntil([&] { return second.isNull(); }, 10000));
}

TEST_F(CLAlertViewTest, ForcedPromptStaysAfterItsButton)
{
    for (const QString &cancel : {QString(), QStringLiteral("")}) {
        // Each round presses twice and expects exactly 2, so the count of the round before has to
        // go.
        defaults = 0;
        QPointer<CLAlertView> view = prompt(cancel);
        showAndWait(view);
        EXPECT_TRUE(view->coercivenessUpgrade());
        EXPECT_EQ(view->cancelButton(), nullptr);
        // The single button takes the panel's width less 30; on a window 320 wide that would be
        // 274 - 30 = 244.
        EXPECT_EQ(view->defaultButton()->width(), int(0.85625 * window->width()) - 30);
        ASSERT_TRUE(ScreenTestHelpers::pressButton(view, QStringLiteral("立即更新")));
        ASSERT_TRUE(ScreenTestHelpers::pressButton(view, QStringLiteral("立即更新")));
        EXPECT_EQ(defaults, 2);
        // The 300 ms give a closing prompt time to go before the checks. The guard is the timer's
        // context, so a timer still pending when the scope ends cannot write to elapsed.
        QObject guard;
        bool elapsed = false;
        QTimer::singleShot(300, &guard, [&elapsed] { elapsed = true; });
        waitUntil([&] { return elapsed; }, 10000);
        ASSERT_FALSE(view.isNull());
        EXPECT_TRUE(view->isVisible());
        // A forced prompt does not leave by itself, so it is removed before the next round shows
        // another one on the same window.
        delete view.data();
    }
}

TEST_F(CLAlertViewTest, SizesOnASmallScreen)
{
    openWindow(QSize(320, 480));
    QPointer<CLAlertView> view = prompt(QStringLiteral("以后再说"), QString());
    showAndWait(view);
    // 0.85625 * 320 = 274, the same share of the window as in the forced prompt's button width.
    EXPECT_EQ(view->contentView()->width(), 274);
    EXPECT_EQ(view->cancelButton()->width(), 114);  // 114.5 points
    EXPECT_EQ(view->bgScrollView()->height(), 110);  // empty contents
    // Adds up to 231, where the 110 is the scroll view's height checked above.
    EXPECT_EQ(view->contentView()->height(), 49 + 110 + 15 + 40 + 17);
    EXPECT_EQ(view->contentView()->x(), 23);  // centred: 160 - 0.428125 * 320
}

TEST_F(CLAlertViewTest, LongChangesScroll)
{
    QStringList lines;
    for (int i = 1; i <= 60; ++i)
        lines.append(QStringLiteral("%1. 优化了消息列表的加载速度").arg(i));
    QPointer<CLAlertView> view = prompt(QStringLiteral("以后再说"), lines.join('\n'));
    showAndWait(view);
    const int H = window->height();
    EXPECT_EQ(view->bgScrollView()->height(), H - 250);
    const int h = view->contentsLabel()->height();
    // With the label at least H - 320 high, the contents are at least H - 320 + 110 = H - 210,
    // which is 40 more than the H - 250 shown, so the text has to scroll.
    EXPECT_GE(h, H - 320);
    EXPECT_EQ(view->bgScrollView()->contentSize().height(), h + 110);
    EXPECT_LE(view->contentView()->geometry().bottom(), H);
}

}  // namespace

// Shared controls driven as a hand drives them on a shown phone-size window:
// presses during a screen change, toasts left long enough to read, a
// caption that takes its button's taps, tab titles at the largest font and
// the search bar's one field.

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/SearchBar.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A screen with one button over its whole top, counting its taps, and a
// field below it.
class TapScreen : public ViewController {
public:
    // The button covers y 0 to 199 and the field starts at y 220, so a click meant for the button
    // cannot land on the field.
    TapScreen()
    {
        button = new Button(QStringLiteral("tap"), this);
        button->setGeometry(0, 0, 375, 200);
        button->setAction([this] { ++taps; });
        field = new TextField(this);
        field->setGeometry(10, 220, 300, 40);
    }
    Button *button;
    TextField *field;
    int taps = 0;
};

// The root is set before the window is shown, so its first layout is already at phone size. The
// caller owns the window; the tests reset it and settle again before the next case, so no screen
// of one case is left when the next starts.
std::unique_ptr<Window> phoneWindow(ViewController *root)
{
    auto window = std::make_unique<Window>();
    window->resize(Window::kPhoneWidth, Window::kPhoneHeight);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    ScreenTestHelpers::settle();
    return window;
}

// The change lasts as on a phone while a test of this file runs.
class ScreenChangeDuration {
public:
    // Swaps a setting shared by the whole process and puts the old value back in the destructor,
    // which also runs when a failed ASSERT returns from the test early.
    explicit ScreenChangeDuration(int ms) : m_saved(UIStyle::screenChangeDuration())
    {
        UIStyle::setScreenChangeDuration(ms);
    }
    ~ScreenChangeDuration() { UIStyle::setScreenChangeDuration(m_saved); }

private:
    int m_saved;
};

}  // namespace

TEST(ScreenChangeInput, PressesDuringAChangeAreDroppedAndTakenAfterIt)
{
    enum class Change { Push, Pop, Present, Dismiss };
    struct Case {
        const char *name;
        Change change;
        // Counted from the return of the change call. With a change of 300 ms, 50 ms falls inside
        // it and 350 ms falls 50 ms after its end.
        int waitMs;
        // True types a letter into the arriving screen's field, false clicks its button.
        bool key;
        bool taken;
    };
    const Case cases[] = {
        {"push, 50 ms", Change::Push, 50, false, false},
        {"push, 350 ms", Change::Push, 350, false, true},
        {"pop, 50 ms", Change::Pop, 50, false, false},
        {"pop, 350 ms", Change::Pop, 350, false, true},
        {"present, 50 ms", Change::Present, 50, false, false},
        {"present, 350 ms", Change::Present, 350, false, true},
        {"dismiss, 50 ms", Change::Dismiss, 50, false, false},
        {"dismiss, 350 ms", Change::Dismiss, 350, false, true},
        {"key after a push, 50 ms", Change::Push, 50, true, false},
        {"key after a push, 350 ms", Change::Push, 350, true, true},
    };
    for (const Case &c : cases) {
        auto *first = new TapScreen;
        auto *nav = new NavigationController(first);
        auto window = phoneWindow(nav);
        auto *second = new TapScreen;
        // The screen that comes: the one the change shows.
        TapScreen *arriving = nullptr;
        // The change is only stored here and runs later, once the starting state has settled. It
        // captures locals by reference, so it must be called within this iteration.
        std::function<void()> change;
        switch (c.change) {
        case Change::Push:
            arriving = second;
            change = [&] { nav->pushViewController(second, true); };
            break;
        case Change::Pop:
            // A pop needs something to pop: the second screen goes up unanimated first, outside
            // the measured change. Dismiss below prepares its case in the same way.
            nav->pushViewController(second, false);
            arriving = first;
            change = [&] { nav->popViewController(true); };
            break;
        case Change::Present:
            arriving = second;
            change = [&] { nav->presentViewController(second, true); };
            break;
        case Change::Dismiss:
            nav->presentViewController(second, false);
            arriving = first;
            change = [&] { second->dismissViewController(true); };
            break;
        }
        ScreenTestHelpers::settle();
        {
            // Set after the preparation, so that only the change under test takes 300 ms. The
            // inner block ends before the window is torn down, and the former duration is back by
            // then.
            ScreenChangeDuration phone(300);
            change();
            QTest::qWait(c.waitMs);
            // The arriving screen must be visible even at 50 ms. Otherwise a missing tap could
            // simply mean a hidden button, and the "dropped" cases would pass for the wrong
            // reason.
            ASSERT_TRUE(arriving->isVisible()) << c.name;
            if (c.key) {
                arriving->field->setFocus();
                QTest::keyClick(arriving->field, Qt::Key_A);
            } else {
                // Where the leaving screen's button stood: the same place.
                QTest::mouseClick(arriving->button, Qt::LeftButton, {}, QPoint(340, 22));
            }
        }
        // A dropped key leaves the text empty and a dropped click leaves the count at 0. Key_A
        // without a modifier types a lower-case "a".
        if (c.key)
            EXPECT_EQ(arriving->field->text(), c.taken ? QStringLiteral("a") : QString()) << c.name;
        else
            EXPECT_EQ(arriving->taps, c.taken ? 1 : 0) << c.name;
        // Checked in the dropped cases too: a press taken without its release would leave the
        // button looking held.
        EXPECT_FALSE(arriving->button->isDown()) << c.name;
        window.reset();
        ScreenTestHelpers::settle();
    }
}

TEST(ToastInput, StaysLongEnoughToReadAndThenGoes)
{
    struct Case {
        const char *name;
        QString text;
        // Both times count from the call that shows the toast, and together they bracket the
        // moment it goes: the short text must still be there at 1500 ms and be gone by 3000 ms.
        int stillShownMs;
        int goneByMs;
    };
    const Case cases[] = {
        {"short", QStringLiteral("钱包暂不可用"), 1500, 3000},
        {"up to date", QStringLiteral("已是最新版本"), 1800, 3000},
        {"long", QStringLiteral("转发失败，可在文件管理中重新上传，或稍后在传输列表里再试一次"), 3000, 7500},
    };
    for (const Case &c : cases) {
        auto window = phoneWindow(new ViewController);
        ProgressHUD::showToast(window.get(), c.text);
        QTest::qWait(c.stillShownMs);
        EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), c.text) << c.name;
        // Waits only for the rest of the time: for the long text 3000 ms have passed, so 4500 ms
        // more reach 7500 ms.
        QTest::qWait(c.goneByMs - c.stillShownMs);
        // isNull() is stricter than isEmpty(): an empty but non-null string would fail here.
        EXPECT_TRUE(ScreenTestHelpers::visibleToastText(window.get()).isNull()) << c.name;
        window.reset();
        ScreenTestHelpers::settle();
    }
}

TEST(CaptionInput, TheTextOfAnEntryTakesItsTapsAsItsIconDoes)
{
    struct Case {
        const char *name;
        bool onCaption;
        // The release goes to the same widget as the press, but at a point outside it, as when a
        // finger slides off before lifting.
        bool releaseOutside;
        int taps;
    };
    const Case cases[] = {
        {"icon", false, false, 1},
        {"text", true, false, 1},
        {"text, let go elsewhere", true, true, 0},
    };
    for (const Case &c : cases) {
        auto *screen = new ViewController;
        // What the parent under the entry would have taken.
        int parentPresses = 0;
        auto *row = new QWidget(screen);
        row->setGeometry(0, 100, 375, 45);
        // In the row the icon spans x 5 to 40 and the caption x 45 to 104. A press in the
        // caption's centre is therefore outside the icon, and only the link made by addCaption can
        // bring it to the icon's action.
        auto *icon = new Button(row);
        icon->setGeometry(5, 5, 36, 36);
        auto *caption = new Label(QStringLiteral("人员"), row);
        caption->setGeometry(45, 5, 60, 36);
        int taps = 0;
        icon->setAction([&] { ++taps; });
        icon->addCaption(caption);
        auto window = phoneWindow(screen);
        // Qt passes a mouse press that a child ignores on to its parent, so a press that slips
        // through the icon or the caption reaches the row and is counted here. Returning false
        // lets the event continue, so the filter observes without changing the outcome.
        struct Counter : QObject {
            int *count;
            bool eventFilter(QObject *, QEvent *e) override
            {
                if (e->type() == QEvent::MouseButtonPress)
                    ++*count;
                return false;
            }
        } counter;
        counter.count = &parentPresses;
        row->installEventFilter(&counter);
        // The cast gives both branches of the conditional one common type, as Label and Button
        // pointers do not convert to each other.
        QWidget *target = c.onCaption ? static_cast<QWidget *>(caption) : icon;
        const QPoint centre = target->rect().center();
        QTest::mousePress(target, Qt::LeftButton, {}, centre);
        EXPECT_TRUE(icon->isDown()) << c.name << ": the entry shows pressed";
        // The point (200, 40) is in the target's own coordinates. For the 60 by 36 caption it is
        // past both edges; in the row it becomes (245, 45), clear of the icon as well.
        QTest::mouseRelease(target, Qt::LeftButton, {}, c.releaseOutside ? QPoint(200, 40) : centre);
        EXPECT_EQ(taps, c.taps) << c.name;
        EXPECT_EQ(parentPresses, 0) << c.name << ": the row under the entry takes nothing";
        EXPECT_FALSE(icon->isDown()) << c.name;
        row->removeEventFilter(&counter);
        window.reset();
        ScreenTestHelpers::settle();
    }
}

TEST(TabBarInput, TitlesStayInsideTheWindowAtEveryFontSize)
{
    // The user's font sizes: the bar grows with them (49 x F / 16 points)
    // and so do the titles (11 x F / 16).
    for (const int size : {14, 16, 18, 20, 22}) {
        auto *tabs = new TabBarController;
        QList<ViewController *> screens;
        for (const char *title : {"消息", "通讯录", "工作", "我"}) {
            auto *screen = new ViewController;
            screen->setTitle(QString::fromUtf8(title));
            screens.append(screen);
        }
        tabs->setViewControllers(screens);
        // The factor is floating point on purpose: at size 14 the title font is 9.625, where
        // integer division would give 9. The bar height is rounded to whole pixels: 42.875 becomes
        // 43 at size 14, and 67.375 becomes 67 at size 22.
        tabs->tabBar()->setTitleFont(UIStyle::font(11.0 * size / 16));
        tabs->tabBar()->setBarHeight(qRound(49.0 * size / 16));
        auto window = phoneWindow(tabs);
        ScreenTestHelpers::settle();
        TabBar *bar = tabs->tabBar();
        // tabRect and titleRect are in the bar's coordinates; this rectangle places the bar in the
        // window, and its top left corner later shifts the title into the grabbed image.
        const QRect barInWindow(bar->mapTo(window.get(), QPoint(0, 0)), bar->size());
        EXPECT_TRUE(window->rect().contains(barInWindow)) << size;
        const QFontMetrics metrics(bar->titleFont());
        for (int i = 0; i < 4; ++i) {
            // The title's rectangle must hold a full line of the font and still lie within the
            // bar. Either check alone could pass with a title that is squeezed or one that spills
            // over.
            const QRect title = bar->titleRect(bar->tabRect(i));
            EXPECT_GE(title.height(), metrics.height()) << size << ": a line of the title font";
            EXPECT_TRUE(bar->rect().contains(title)) << size;
        }
        // The last tab's title is drawn inside the bar: its ink ends above the
        // bar's bottom edge, which the window's edge is.
        const QImage shot = window->grab().toImage();
        const QRect title = bar->titleRect(bar->tabRect(3)).translated(barInWindow.topLeft());
        int lowestInk = -1;
        // Rows are read from top to bottom, so the last dark pixel found gives the lowest row with
        // ink. The scan runs to the end of the image and not to the end of the title's rectangle,
        // so that ink hanging below the rectangle is found too.
        for (int y = title.top(); y < shot.height(); ++y)
            for (int x = title.left(); x <= title.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 200)
                    lowestInk = y;
        // With no ink at all the value stays -1 and this check fails, so an invisible title cannot
        // pass the next one.
        EXPECT_GT(lowestInk, title.top()) << size << ": the title shows";
        // The image's last row is height - 1; ink there would mean that the letters run into the
        // edge.
        EXPECT_LT(lowestInk, window->height() - 1) << size << ": the title is not cut by the window's edge";
        window.reset();
        ScreenTestHelpers::settle();
    }
}

TEST(SearchBarInput, OneFieldWithItsIconAndThePlaceholderWhole)
{
    struct Case {
        const char *name;
        // A null string leaves the bar without a sheet. In Qt a sheet without a selector also
        // applies to the widget's descendants, so its border could appear on the field, the
        // magnifier and the cancel button.
        QString sheet;
    };
    const Case cases[] = {
        {"no sheet", QString()},
        {"a sheet for the bar", QStringLiteral("SearchBar { border: 0.5px solid #E5E5E5; }")},
        {"a sheet without a selector", QStringLiteral("border: 0.5px solid #E5E5E5;")},
    };
    for (const Case &c : cases) {
        auto *screen = new ViewController;
        auto *bar = new SearchBar(screen);
        bar->setGeometry(0, 0, Window::kPhoneWidth, SearchBar::kHeight);
        bar->setPlaceholder(QStringLiteral("搜索"));
        bar->setShowsCancelButton(true);
        if (!c.sheet.isNull())
            bar->setStyleSheet(c.sheet);
        auto window = phoneWindow(screen);
        // The click gives the field the focus. That has to come before the grab, since the caret's
        // position is compared with the placeholder further down.
        ScreenTestHelpers::click(bar->textField());
        ScreenTestHelpers::settle();
        const QImage shot = bar->grab().toImage();
        // Inside the white field: no frame line left of the magnifier, at the
        // field's own start, or around "取消" on the grey bar.
        TextField *field = bar->textField();
        // A point on the field's left edge at half its height, where a border would show as a grey
        // pixel in place of white.
        const QPoint fieldLeft = field->mapTo(bar, QPoint(0, field->height() / 2));
        // Takes the first QLabel under the field's parent, so another label put ahead of the
        // magnifier there would be tested in its stead. The ASSERT stops before a null pointer is
        // used.
        auto *icon = field->parentWidget()->findChild<QLabel *>();
        ASSERT_NE(icon, nullptr);
        const QPoint boxLeft = icon->mapTo(bar, QPoint(0, 2));
        EXPECT_EQ(shot.pixelColor(fieldLeft), QColor(Qt::white)) << c.name << ": the field has no frame of its own";
        EXPECT_EQ(shot.pixelColor(boxLeft), QColor(Qt::white)) << c.name << ": the magnifier has no frame of its own";
        QWidget *cancel = bar->cancelButton();
        const QPoint cancelLeft = cancel->mapTo(bar, QPoint(0, cancel->height() / 2));
        EXPECT_EQ(shot.pixelColor(cancelLeft), QColor(0xC9, 0xC9, 0xCE)) << c.name << ": \"取消\" has no frame";
        // The placeholder's first stroke lies right of the caret.
        ASSERT_TRUE(field->hasFocus()) << c.name;
        // Qt reports the caret's rectangle in the field's coordinates; its centre is mapped to the
        // bar to be comparable with the image's columns.
        const int caret = field->mapTo(bar, field->inputMethodQuery(Qt::ImCursorRectangle).toRect().center()).x();
        int firstInk = -1;
        const QRect room(field->mapTo(bar, QPoint(0, 0)), field->size());
        // Goes column by column from the left; the break leaves the inner loop and the test on
        // firstInk ends the outer one, so the result is the leftmost column with placeholder ink.
        for (int x = room.left(); x <= room.right() && firstInk < 0; ++x)
            for (int y = room.top(); y <= room.bottom(); ++y) {
                const QColor p = shot.pixelColor(x, y);
                // Light grey ink, not the black caret.
                if (p.lightness() < 245 && p.lightness() > 120) {
                    firstInk = x;
                    break;
                }
            }
        // With the caret's centre at x 40 the first ink may start at 43 at the earliest. If no ink
        // was found, firstInk is still -1 and this fails as well.
        EXPECT_GE(firstInk, caret + 3) << c.name << ": the caret covers the placeholder's first character";
        window.reset();
        ScreenTestHelpers::settle();
    }
}

// The appearance life cycle across push, pop, present, dismiss, tab switches
// and root changes.

#include "RecordingScreen.h"
#include "ScreenTestFixture.h"

#include "ui/NavigationBar.h"
#include "ui/Button.h"
#include "ui/TabBar.h"
#include "ui/TabBarController.h"
#include "ui/TextField.h"

#include <QLabel>
#include <memory>

using Journal = QStringList;

// Journals compare as one line, so a failure prints readable text.
static std::string line(const QStringList &journal)
{
    // Two entries "A:load" and "A:willAppear" become "A:load, A:willAppear", so order and
    // repetition count in the comparison; an empty journal becomes an empty string.
    return journal.join(QStringLiteral(", ")).toStdString();
}

class LifecycleTest : public ScreenTestFixture {
protected:
    // The screens made by screen() all write to this one list, which is what makes the order
    // between two screens testable. Tests clear it after their preparation, so that only the step
    // under test is compared.
    Journal journal;
    // Returns a raw pointer that nobody owns yet: the caller hands it to a window, a stack or a
    // presenter, or deletes it.
    RecordingScreen *screen(const QString &name) { return new RecordingScreen(name, &journal); }
};

TEST_F(LifecycleTest, ViewLoadsOnceLazilyBeforeTheFirstAppearance)
{
    RecordingScreen *a = screen("A");
    EXPECT_FALSE(a->isViewLoaded());
    host(a);
    EXPECT_TRUE(a->isViewLoaded());
    EXPECT_EQ(line(journal), line(Journal({"A:load", "A:willAppear", "A:didAppear"})));
    // A second request must not load again: the count of "A:load" stays at 1.
    a->loadViewIfNeeded();
    EXPECT_EQ(journal.count("A:load"), 1);
}

TEST_F(LifecycleTest, PushAndPopRunInUIKitOrder)
{
    RecordingScreen *a = screen("A");
    host(a);
    journal.clear();
    RecordingScreen *b = screen("B");
    navigation->pushViewController(b, true);
    // The incoming screen loads before the outgoing one is told anything, then the will and did
    // calls of both interleave. The check follows without a wait, so even an animated push must
    // have made these calls by the time it returns.
    EXPECT_EQ(line(journal), line(Journal({"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"})));
    EXPECT_EQ(navigation->topViewController(), b);
    EXPECT_TRUE(b->isVisible());
    EXPECT_FALSE(a->isVisible());

    journal.clear();
    // The guarded pointer stays valid until the deferred deletion and then turns null, which the
    // check after settle() relies on. A plain pointer would dangle there.
    QPointer<ViewController> popped = navigation->popViewController(true);
    EXPECT_EQ(popped, b);
    EXPECT_EQ(line(journal), line(Journal({"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"})));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(popped.isNull()) << "a popped screen is deleted later";

    journal.clear();
    // With one screen left a pop returns null and sends no appearance calls.
    EXPECT_EQ(navigation->popViewController(), nullptr) << "the root never pops";
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(LifecycleTest, PopToScreenAndToRootTellOnlyTheTopAndTheTarget)
{
    RecordingScreen *a = screen("A");
    host(a);
    RecordingScreen *b = screen("B");
    navigation->pushViewController(b);
    navigation->pushViewController(screen("C"));
    navigation->pushViewController(screen("D"));
    journal.clear();
    // The stack is A, B, C, D, so C and D are returned. C was covered by D and was not on show,
    // hence it has no entry in the journal.
    const auto popped = navigation->popToViewController(b);
    EXPECT_EQ(popped.size(), 2);
    EXPECT_EQ(line(journal), line(Journal({"D:willDisappear", "B:willAppear", "D:didDisappear", "B:didAppear"})));
    navigation->pushViewController(screen("E"));
    journal.clear();
    // The stack is now A, B, E: two screens go, but only E, which was on top, and A, which comes
    // back, are told.
    EXPECT_EQ(navigation->popToRootViewController().size(), 2);
    EXPECT_EQ(line(journal), line(Journal({"E:willDisappear", "A:willAppear", "E:didDisappear", "A:didAppear"})));
    EXPECT_EQ(navigation->viewControllers(), QList<ViewController *>({a}));
    // Never pushed, so never owned by the stack: the test deletes it.
    std::unique_ptr<RecordingScreen> stranger(screen("stranger"));
    // A target outside the stack gives an empty list instead of emptying the stack down to its
    // root.
    EXPECT_TRUE(navigation->popToViewController(stranger.get()).isEmpty());
}

TEST_F(LifecycleTest, SetViewControllersKeepsSharedScreensAndDropsTheRest)
{
    RecordingScreen *a = screen("A");
    host(a);
    QPointer<ViewController> b = screen("B");
    navigation->pushViewController(b);
    journal.clear();
    RecordingScreen *c = screen("C");
    // A is in both the old and the new list but on top in neither, so it is kept without any call.
    // C is new and becomes the top, while B is missing from the new list and is deleted.
    navigation->setViewControllers({a, c});
    EXPECT_EQ(line(journal), line(Journal({"C:load", "B:willDisappear", "C:willAppear", "B:didDisappear", "C:didAppear"})));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(b.isNull());
    EXPECT_EQ(navigation->viewControllers(), QList<ViewController *>({a, c}));
}

TEST_F(LifecycleTest, PushingIntoAHiddenStackDefersTheAppearance)
{
    // This stack is in no window, so not even the load happens: the journal stays empty although
    // both screens are on the stack.
    NavigationController nav(screen("A"));
    nav.pushViewController(screen("B"));
    EXPECT_TRUE(journal.isEmpty()) << journal.join(", ").toStdString();
    EXPECT_EQ(nav.viewControllers().size(), 2);
}

TEST_F(LifecycleTest, PresentAndDismissCoverTheWholeContainer)
{
    RecordingScreen *a = screen("A");
    host(a);
    journal.clear();
    RecordingScreen *m = screen("M");
    // The stack around M does not write to the journal itself; the entries for M show that it
    // passes the appearance calls on to its top screen.
    auto *modalNav = new NavigationController(m);
    bool presented = false;
    a->presentViewController(modalNav, true, [&] { presented = true; });
    EXPECT_TRUE(presented);
    // Unlike in a push, A:willDisappear comes before M:load here. The completion has also run by
    // the time the call returns, although the presentation is animated.
    EXPECT_EQ(line(journal), line(Journal({"A:willDisappear", "M:load", "M:willAppear", "A:didDisappear", "M:didAppear"})));
    // A asks for the presentation, but the navigation stack that holds A becomes the presenter, so
    // the modal screen covers the navigation bar too. M in turn finds that stack through its own
    // container.
    EXPECT_EQ(navigation->presentedViewController(), modalNav) << "the container at the root presents";
    EXPECT_EQ(m->presentingViewController(), navigation.data());
    EXPECT_EQ(window->topViewController(), modalNav);
    EXPECT_EQ(topScreen(), m);
    EXPECT_EQ(navigation->visibleViewController(), modalNav) << "the modal screen is what the user sees";

    journal.clear();
    bool dismissed = false;
    QPointer<ViewController> gone = modalNav;
    // M is inside the presented stack and is not itself the presented screen; its request takes
    // down the stack as a whole.
    m->dismissViewController(true, [&] { dismissed = true; });
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(line(journal), line(Journal({"M:willDisappear", "A:willAppear", "M:didDisappear", "A:didAppear"})));
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(topScreen(), a);
}

TEST_F(LifecycleTest, DismissFromThePresenterRemovesTheWholeChain)
{
    RecordingScreen *a = screen("A");
    host(a);
    RecordingScreen *m1 = screen("M1");
    a->presentViewController(m1);
    RecordingScreen *m2 = screen("M2");
    m1->presentViewController(m2);
    // M1 is in no container, so it is the presenter itself, unlike a screen inside a navigation
    // stack.
    EXPECT_EQ(m2->presentingViewController(), m1);
    journal.clear();
    // Called on the screen below, this removes M2 and M1 together. M1 was covered by M2, so only
    // M2 disappears and only A appears in the journal.
    a->dismissViewController(false);
    EXPECT_EQ(line(journal), line(Journal({"M2:willDisappear", "A:willAppear", "M2:didDisappear", "A:didAppear"})));
    EXPECT_EQ(window->topViewController(), navigation.data());
}

TEST_F(LifecycleTest, AScreenDeletedWhilePresentingTakesItsChainAndUncoversTheOneBelow)
{
    // A presented stack deleted without a dismiss (its owner went) while it
    // presents another screen: that screen must not stay on the window with
    // no presenter for its back to return to.
    RecordingScreen *a = screen("A");
    host(a);
    RecordingScreen *m1 = screen("M1");
    auto *modalNav = new NavigationController(m1);
    a->presentViewController(modalNav, false);
    RecordingScreen *m2 = screen("M2");
    m1->presentViewController(m2, false);
    QPointer<ViewController> orphan = m2;
    // M1 goes with the stack that holds it, and no dismiss is called on the way. The clean-up has
    // to follow from the deletion alone.
    delete modalNav;
    ScreenTestHelpers::settle();
    EXPECT_TRUE(orphan.isNull()) << "the presented screen went with its presenter";
    EXPECT_EQ(window->topViewController(), navigation.data());
    EXPECT_TRUE(navigation->isVisible()) << "the screen below is shown again";
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
}

TEST_F(LifecycleTest, TabSwitchTellsBothTabsAndNestedStacks)
{
    // Builds the window by hand in place of host(), because here the root is a tab controller with
    // a navigation stack in each tab.
    window = std::make_unique<Window>();
    auto *tabs = new TabBarController();
    auto *first = new NavigationController(screen("T1"));
    auto *second = new NavigationController(screen("T2"));
    first->tabBarItem()->setTitle("消息");
    second->tabBarItem()->setTitle("工作");
    tabs->setViewControllers({first, second});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    // Only the selected tab loads. T2 stays unloaded until its first selection, so its load
    // appears in the next journal.
    EXPECT_EQ(line(journal), line(Journal({"T1:load", "T1:willAppear", "T1:didAppear"})));
    journal.clear();

    // Starts at -1, which is no tab's index, so a handler that did not run cannot be mistaken for
    // one that reported a tab.
    int told = -1;
    tabs->setDidSelectHandler([&](int index, ViewController *) { told = index; });
    ScreenTestHelpers::click(tabs->tabBar(), tabs->tabBar()->tabRect(1).center());
    EXPECT_EQ(told, 1);
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(line(journal), line(Journal({"T1:willDisappear", "T2:load", "T2:willAppear", "T1:didDisappear", "T2:didAppear"})));

    journal.clear();
    // Refuses tab 0 alone. The selection must then stay at 1 and neither tab may receive an
    // appearance call.
    tabs->setShouldSelectHandler([](int index, ViewController *) { return index != 0; });
    tabs->tapTab(0);
    EXPECT_EQ(tabs->selectedIndex(), 1) << "the should-select handler refused";
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(LifecycleTest, ATabLeftTakesTheKeyboardWithItInsteadOfHandingItToTheNextTab)
{
    window = std::make_unique<Window>();
    auto *tabs = new TabBarController();
    RecordingScreen *one = screen("T1");
    RecordingScreen *two = screen("T2");
    auto *field = new TextField(one);
    auto *next = new TextField(two);
    int began = 0;
    // Counts editing that begins in the second tab's field, which also catches a focus that
    // arrives there and leaves again before the check.
    next->setEditingBeganHandler([&] { ++began; });
    tabs->setViewControllers({new NavigationController(one), new NavigationController(two)});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    // hasFocus() is true only in the active window, so without this the ASSERT below could not
    // hold.
    window->activateWindow();
    ScreenTestHelpers::settle();
    field->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(field->hasFocus());

    // When Qt hides the widget that holds the focus, it tries the next one in the focus chain,
    // which could be the field of the tab just opened. The switch has to leave neither field with
    // the focus.
    tabs->tapTab(1);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(next->hasFocus());
    EXPECT_EQ(began, 0);
    EXPECT_FALSE(field->hasFocus());
}

TEST_F(LifecycleTest, PushedScreenCanHideTheTabBar)
{
    window = std::make_unique<Window>();
    auto *tabs = new TabBarController();
    auto *nav = new NavigationController(screen("root"));
    tabs->setViewControllers({nav, new NavigationController(screen("other"))});
    window->setRootViewController(tabs);
    window->makeKeyAndVisible();
    EXPECT_FALSE(tabs->isTabBarHidden());
    RecordingScreen *detail = screen("detail");
    // Set before the push, so the stack already finds it when the screen arrives. The screen then
    // gets the window's height less 44, with nothing taken off for the tab bar.
    detail->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(detail);
    EXPECT_TRUE(tabs->isTabBarHidden());
    EXPECT_EQ(detail->height(), window->height() - 44);
    nav->popViewController();
    // The root screen did not ask to hide the bar, so returning to it brings the bar back.
    EXPECT_FALSE(tabs->isTabBarHidden());
}

TEST_F(LifecycleTest, ReplacingTheRootTellsBothAndDeletesTheOld)
{
    RecordingScreen *a = screen("A");
    host(a);
    // Watches the old root, which must be gone after settle(), together with the screens it holds.
    QPointer<NavigationController> oldRoot = navigation;
    journal.clear();
    window->setRootViewController(screen("B"));
    // The same order as for a push: the new screen loads first, then the calls to the old and the
    // new one interleave.
    EXPECT_EQ(line(journal), line(Journal({"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"})));
    ScreenTestHelpers::settle();
    EXPECT_TRUE(oldRoot.isNull());
}

TEST_F(LifecycleTest, BackButtonRunsTheScreensBackAction)
{
    host(screen("A"));
    RecordingScreen *b = screen("B");
    navigation->pushViewController(b);
    NavigationBar *bar = navigation->navigationBar();
    EXPECT_TRUE(bar->isBackButtonShown());
    EXPECT_EQ(bar->backButton()->currentTitle(), QString("A")) << "the previous title names the back button";
    EXPECT_TRUE(ScreenTestHelpers::pressBack(navigation));
    // Checks by title that the press really went back to A and did not merely report success. Back
    // at the root, the button must be gone.
    EXPECT_EQ(navigation->topViewController()->title(), QString("A"));
    EXPECT_FALSE(bar->isBackButtonShown());
}

TEST_F(LifecycleTest, TitleIsShownAsPlainText)
{
    RecordingScreen *a = screen("A");
    host(a);
    // Set while the screen is on show, so the bar has to take over a title that changes after the
    // first layout.
    a->navigationItem()->setTitle(QStringLiteral("<b>张三</b><img src=x>"));
    ScreenTestHelpers::settle();
    bool found = false;
    // Searches the labels by content because the test does not know which of them holds the title;
    // labels without the markup are skipped.
    for (QLabel *label : navigation->navigationBar()->findChildren<QLabel *>()) {
        if (!label->text().contains(QLatin1String("<b>")))
            continue;
        found = true;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << "a title from a name is never markup";
    }
    // Without this the loop could match no label and the test would pass having checked nothing.
    EXPECT_TRUE(found);
}

TEST_F(LifecycleTest, BackActionDismissesARootThatIsPresented)
{
    RecordingScreen *a = screen("A");
    host(a);
    RecordingScreen *m = screen("M");
    a->presentViewController(new NavigationController(m));
    // M is the root of its stack, so there is nothing to pop; the back action must dismiss the
    // presented stack instead.
    m->backAction();
    EXPECT_EQ(window->topViewController(), navigation.data());
}

TEST_F(LifecycleTest, PushRefusesNullStackedAndNavigationScreens)
{
    RecordingScreen *a = screen("A");
    host(a);
    // Three refusals in a row: no screen, a screen already on the stack and a navigation
    // controller. The count of 1 at the end shows that none was added; the refused controller is a
    // local object and still belongs to the test.
    navigation->pushViewController(nullptr);
    navigation->pushViewController(a);
    NavigationController other;
    navigation->pushViewController(&other);
    EXPECT_EQ(navigation->viewControllers().size(), 1);
}

// A late answer may reach a screen already popped (its deletion is still
// pending): what it presents would cover the window outside every stack,
// where no back reaches it. Nothing is presented.
TEST_F(LifecycleTest, AScreenNoLongerShownPresentsNothing)
{
    RecordingScreen *a = screen("A");
    host(a);
    RecordingScreen *b = screen("B");
    navigation->pushViewController(b, false);
    // The popped screen is deleted later, so b can still be used on the lines below as long as no
    // events are processed in between. The settle() call has to come after the attempt to present.
    navigation->popViewController(false);
    QPointer<ViewController> late = new ViewController();
    b->presentViewController(late, false);
    EXPECT_EQ(window->topViewController(), navigation.data());
    // Accepts either outcome at this point, already deleted or still alive but not visible; after
    // settle() it must be deleted.
    EXPECT_FALSE(late && late->isVisible());
    ScreenTestHelpers::settle();
    EXPECT_TRUE(late.isNull()) << "the refused screen goes";

    // A shown screen still presents, as before.
    auto *sheet = new ViewController();
    // The counterpart: it shows that the refusal depends on the asking screen being off the stack,
    // and that presenting as such still works.
    a->presentViewController(sheet, false);
    EXPECT_EQ(window->topViewController(), sheet);
}

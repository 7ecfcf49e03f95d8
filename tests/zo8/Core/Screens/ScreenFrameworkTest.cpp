// The screen factory, the base screens' life cycle, the shared refresh rule
// and the company id carried between screens.

#include "TestScreens.h"

#include "../../ChosenFontSizeFixture.h"

#include "../../../platform/ui/ScreenTestFixture.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"

#include "foundation/NotificationCenter.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationBar.h"
#include "ui/UIStyle.h"

#include <QPointer>
#include <optional>

namespace {

// The object carries the mask of what changed. Tests read the update counters right after posting,
// without settling, so the refresh must run within the post itself.
void postUpdate(const QVariant &object)
{
    NotificationCenter::defaultCenter().post(PelmoViewControllerUpdate::notificationName(), object);
}

class ScreenFramework : public ScreenTestFixture {
protected:
    // Puts the root into a navigation stack in a visible window and settles, so the root has
    // appeared before the test goes on. The fixture's window and navigation members are set here
    // in place of its own host().
    BaseNavViewController *hostNav(ViewController *root)
    {
        window = std::make_unique<Window>();
        auto *nav = new BaseNavViewController(root);
        navigation = nav;
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        ScreenTestHelpers::settle();
        return nav;
    }
    // The registered makers capture the fixture and its journal. They are cleared so that no later
    // test can call one after this fixture is gone.
    void TearDown() override
    {
        ScreenRegistry::shared().clear();
        ScreenTestFixture::TearDown();
    }
    // Screens given its address write to this one list, which makes the order of steps between two
    // screens comparable.
    QStringList journal;
};

}  // namespace

TEST_F(ScreenFramework, FactoryMakesRegisteredScreensByIdentifierOnly)
{
    // The maker runs anew for each request, so two requests give two separate screens.
    ControllerManager::registerScreen(QStringLiteral("TaskListViewController"),
                                      [this] { return new JournalScreen(QStringLiteral("tasks"), &journal); });
    ViewController *first = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("TaskListViewController"));
    ViewController *second = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("TaskListViewController"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    // The identifier comes from the factory: the maker itself named the screen only "tasks".
    EXPECT_EQ(first->screenIdentifier(), QStringLiteral("TaskListViewController"));
    // An empty or unknown identifier gives null, so callers have to check the result before using
    // it.
    EXPECT_EQ(ControllerManager::instantiateViewControllerWithIdentifier(QString()), nullptr);
    EXPECT_EQ(ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("NoSuchScreen")), nullptr);
    // Neither screen was handed to a container or window, so the test still owns both.
    delete first;
    delete second;
    EXPECT_TRUE(journal.isEmpty());  // nothing loads before it is shown
}

TEST_F(ScreenFramework, PushAndPopRunTheLifeCycleInOrderWithSharedSetUpFirst)
{
    ControllerManager::registerScreen(QStringLiteral("A"), [this] { return new JournalScreen(QStringLiteral("A"), &journal); });
    ControllerManager::registerScreen(QStringLiteral("B"), [this] { return new JournalScreen(QStringLiteral("B"), &journal); });
    // Ties the identifier of a stack to that of its root. Asking for "ANav" makes the container
    // with a fresh "A" inside, as the journal shows once the window is up.
    ControllerManager::registerNavigationScreen<BaseNavViewController>(QStringLiteral("ANav"), QStringLiteral("A"));

    window = std::make_unique<Window>();
    auto *nav = qobject_cast<BaseNavViewController *>(ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ANav")));
    ASSERT_NE(nav, nullptr);
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    ScreenTestHelpers::settle();
    EXPECT_EQ(journal, QStringList({"A:load", "A:willAppear", "A:didAppear"}));

    journal.clear();
    auto *b = static_cast<JournalScreen *>(ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("B")));
    nav->pushViewController(b);
    ScreenTestHelpers::settle();
    // The new screen loads before the old one is told it will leave, and both "will" steps come
    // before both "did" steps. Code in a will-disappear step can therefore run after the next
    // screen has loaded.
    EXPECT_EQ(journal, QStringList({"B:load", "A:willDisappear", "B:willAppear", "A:didDisappear", "B:didAppear"}));
    EXPECT_TRUE(b->sharedSetUpBeforeOwn);
    EXPECT_EQ(UIViewControllerPelmo::currentController(), b);

    journal.clear();
    nav->popViewController();
    ScreenTestHelpers::settle();
    // A has no second load: it kept its view while covered, so set-up done at load is not repeated
    // on the way back.
    EXPECT_EQ(journal, QStringList({"B:willDisappear", "A:willAppear", "B:didDisappear", "A:didAppear"}));
    EXPECT_EQ(nav->viewControllers().size(), 1);
}

TEST_F(ScreenFramework, SharedSetUpGivesBackgroundAndHiddenEmptyPicture)
{
    auto *screen = new JournalScreen(QStringLiteral("A"));
    hostNav(screen);
    ImageView *empty = UIViewControllerPelmo::noDataView(screen);
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->isHidden());
    EXPECT_EQ(empty->size(), QSize(123, 138));
    EXPECT_EQ(screen->palette().color(QPalette::Window), QColor(0xF8, 0xF8, 0xF8));
    // A newly shown screen owes no refresh. shouldUpdate() turns true only when a post reaches a
    // screen that cannot refresh at once, as the hidden screen test shows.
    EXPECT_TRUE(screen->updated());
    EXPECT_FALSE(screen->shouldUpdate());
    EXPECT_EQ(UIViewControllerPelmo::dataSource(screen), 1u);
}

// The first and last rows below the sheet (which ends at 54 % of the
// height) holding the text's grey.
QPair<int, int> textRows(const QImage &drawn)
{
    const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
    // Both stay -1 if no row holds text, which the caller rules out before comparing heights.
    int first = -1, last = -1;
    // Starts two percent below the sheet's end to keep clear of its edge: for a height of 138 that
    // is row 77. The alpha test is needed because a transparent pixel can have a red value of 0
    // and would pass for dark text.
    for (int y = image.height() * 56 / 100; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (const QRgb p = image.pixel(x, y); qAlpha(p) > 0 && qRed(p) < 0xB8) {
                // The first row is set once while the last one moves on with each hit. One dark
                // pixel settles a row, so the scan leaves it there.
                if (first < 0)
                    first = y;
                last = y;
                break;
            }
    return {first, last};
}

TEST_F(ScreenFramework, TheEmptyPicturesTextGrowsWithTheChosenSizeAndStaysInside)
{
    for (const char *name : {"data_null_icon.png", "data_null_canAdd_icon.png"}) {
        SCOPED_TRACE(name);
        // Fixes the chosen size at 16, the base of the scale, so the standard picture does not
        // depend on the settings of the machine.
        ChosenFontSize chosen(16);
        ASSERT_DOUBLE_EQ(UIStyle::textScale(), ChosenFontScale::factor());
        const QImage standard = PelmoImage::imageNamed(QString::fromLatin1(name));
        chosen.set(22);
        // 22 / 16 is 1.375. The text is required to grow by only 1.25, which leaves slack for
        // glyphs being rounded to whole pixels.
        ASSERT_DOUBLE_EQ(UIStyle::textScale(), 22 / 16.0);
        const QImage large = PelmoImage::imageNamed(QString::fromLatin1(name));
        // The picture keeps its size and only the text inside grows, so row numbers from the two
        // images can be compared directly.
        ASSERT_EQ(large.size(), standard.size());
        const auto before = textRows(standard);
        const auto after = textRows(large);
        ASSERT_GE(before.first, 0);
        // Taller by about the factor, and not cut by the picture's edge.
        EXPECT_GE(after.second - after.first, (before.second - before.first) * 1.25);
        // Text reaching the very last row could have been cut off there, so at least one row must
        // stay free below it.
        EXPECT_LT(after.second, large.height() - 1);
        chosen.set(16);
        // Going back must give the same pixels again. A picture cached by name alone, without the
        // text scale, would fail here or in the comparison above.
        EXPECT_EQ(PelmoImage::imageNamed(QString::fromLatin1(name)), standard);
    }
}

TEST_F(ScreenFramework, ScreenInStackRefreshesAtOnceEvenWhenCovered)
{
    auto *root = new JournalScreen(QStringLiteral("root"), &journal, PelmoViewControllerUpdate::Task);
    BaseNavViewController *nav = hostNav(root);
    // Two screens now cover the root. It is out of sight but still in the stack, and that is
    // enough for it to refresh at once.
    nav->pushViewController(new JournalScreen(QStringLiteral("b")));
    nav->pushViewController(new JournalScreen(QStringLiteral("c")));
    ScreenTestHelpers::settle();

    // The mask is sent as a 64-bit value here and as a plain int further down. Both must be
    // understood.
    postUpdate(QVariant::fromValue<qint64>(PelmoViewControllerUpdate::Task));
    EXPECT_EQ(root->updates, 1);
    postUpdate(QVariant(64));           // chat only: not a task screen's business
    postUpdate(QStringLiteral("4"));    // not a number
    postUpdate(QVariant());             // no object
    EXPECT_EQ(root->updates, 1);
    // 1023 has the ten lowest bits set. The screen's own kind is among them, so a mask naming many
    // kinds still causes a single refresh.
    postUpdate(QVariant(1023));
    EXPECT_EQ(root->updates, 2);

    // Brings the root back into view. Had the posts also marked it for a later refresh, its next
    // appearance would raise the count to 3.
    nav->popToRootViewController();
    ScreenTestHelpers::settle();
    EXPECT_EQ(root->updates, 2);  // nothing deferred
}

TEST_F(ScreenFramework, HiddenScreenRefreshesOnceWhenItNextAppears)
{
    auto *root = new JournalScreen(QStringLiteral("root"));
    hostNav(root);
    QPointer<JournalScreen> free = new JournalScreen(QStringLiteral("free"), &journal, PelmoViewControllerUpdate::Project);
    // The view is loaded, but the screen is in no stack and no window. A post can therefore only
    // mark it as due.
    free->loadViewIfNeeded();
    // Three posts while hidden leave one mark, not a queue, so a single refresh follows on
    // appearing.
    for (int i = 0; i < 3; ++i)
        postUpdate(QVariant(PelmoViewControllerUpdate::Project));
    EXPECT_EQ(free->updates, 0);
    EXPECT_TRUE(free->shouldUpdate());

    // Drops the entry from loading the view, so that index 0 is the first step caused by
    // presenting.
    journal.clear();
    root->presentViewController(free);
    ScreenTestHelpers::settle();
    EXPECT_EQ(free->updates, 1);
    EXPECT_FALSE(free->shouldUpdate());
    // The refresh runs before the screen's own will-appear step.
    ASSERT_GE(journal.size(), 2);
    EXPECT_EQ(journal.at(0), QStringLiteral("free:update"));
    EXPECT_EQ(journal.at(1), QStringLiteral("free:willAppear"));

    // Shown in the window now: the next post refreshes at once.
    postUpdate(QVariant(PelmoViewControllerUpdate::Project));
    EXPECT_EQ(free->updates, 2);
}

TEST_F(ScreenFramework, PagesOfAContainerInAStackRefreshToo)
{
    auto *container = new JournalScreen(QStringLiteral("container"));
    hostNav(container);
    // A child page: has the stack's navigation controller but is not in the stack.
    auto *child = new JournalScreen(QStringLiteral("child"), nullptr, PelmoViewControllerUpdate::Task);
    // The two pages reach the stack by different ways, the child through its parent and the hosted
    // page through its father controller. Both must count as being in the stack, though
    // viewControllers() lists neither.
    container->addChildViewController(child);
    child->loadViewIfNeeded();
    // A hosted page: no parent, its host in the stack.
    auto *hosted = new JournalScreen(QStringLiteral("hosted"), nullptr, PelmoViewControllerUpdate::Task);
    hosted->setFatherController(container);
    hosted->loadViewIfNeeded();

    postUpdate(QVariant(PelmoViewControllerUpdate::Task));
    EXPECT_EQ(child->updates, 1);
    EXPECT_EQ(hosted->updates, 1);
    // The hosted page has no parent to take care of it, so it is deleted by hand.
    delete hosted;
}

TEST_F(ScreenFramework, CompanyIdReadsParentsOnlyForAStoredEmptyValue)
{
    auto *parent = new JournalScreen(QStringLiteral("parent"));
    auto *child = new JournalScreen(QStringLiteral("child"));
    parent->addChildViewController(child);
    UIViewControllerPelmo::setCoId(parent, QStringLiteral("88"));

    // The parent's 88 is not used here. A null id means that nothing was stored, and in that case
    // the parents are not asked.
    EXPECT_TRUE(UIViewControllerPelmo::coId(child).isNull());  // never stored
    // Stored values that do not read as a positive number, such as 0, abc and -3, count as no
    // company and send the search on to the parent.
    for (const QString &stored : {QStringLiteral("0"), QString(""), QStringLiteral("abc"), QStringLiteral("-3")}) {
        UIViewControllerPelmo::setCoId(child, stored);
        EXPECT_EQ(UIViewControllerPelmo::coId(child), QStringLiteral("88")) << stored.toStdString();
    }
    // A usable value of its own wins over the parent's 88.
    UIViewControllerPelmo::setCoId(child, QStringLiteral("12"));
    EXPECT_EQ(UIViewControllerPelmo::coId(child), QStringLiteral("12"));
    delete parent;
}

TEST_F(ScreenFramework, NavigationHandsTheCompanyOnAndClearsPoppedScreens)
{
    auto *root = new JournalScreen(QStringLiteral("root"));
    BaseNavViewController *nav = hostNav(root);

    // 0 stands for no company, so the push must not copy it: the next screen keeps a null id and
    // not a stored "0".
    UIViewControllerPelmo::setCoId(root, QStringLiteral("0"));
    auto *zero = new JournalScreen(QStringLiteral("zero"));
    nav->pushViewController(zero);
    EXPECT_TRUE(UIViewControllerPelmo::coId(zero).isNull());

    // Now the top screen has a real id, and the push hands it on to the new screen.
    UIViewControllerPelmo::setCoId(zero, QStringLiteral("55"));
    QPointer<JournalScreen> next = new JournalScreen(QStringLiteral("next"));
    nav->pushViewController(next);
    EXPECT_EQ(UIViewControllerPelmo::coId(next), QStringLiteral("55"));

    // The popped screen is read right after the pop, before any events run, so its clear step must
    // already have happened by then.
    EXPECT_EQ(nav->popViewController(), next.data());
    EXPECT_EQ(next->clears, 1);
    nav->popViewController();
    // Only the root is left by now. The pop is refused with null, and the root must not be cleared
    // by the attempt.
    EXPECT_EQ(nav->popViewController(), nullptr);  // the root stays
    EXPECT_EQ(root->clears, 0);

    // Presenting from the container uses the container's own id, not the top's.
    UIViewControllerPelmo::setCoId(root, QStringLiteral("9"));
    auto *presented = new JournalScreen(QStringLiteral("presented"));
    nav->presentViewController(presented);
    EXPECT_TRUE(UIViewControllerPelmo::coId(presented).isNull());
    // The first presented screen has to be gone before the container presents the second one,
    // hence the dismissal and the settling.
    presented->dismissViewController(false);
    ScreenTestHelpers::settle();
    UIViewControllerPelmo::setCoId(nav, QStringLiteral("31"));
    auto *second = new JournalScreen(QStringLiteral("second"));
    nav->presentViewController(second);
    EXPECT_EQ(UIViewControllerPelmo::coId(second), QStringLiteral("31"));
}

TEST_F(ScreenFramework, PresentingHandsTheCompanyToTheRootOnlyFromTheViewBase)
{
    auto *root = new JournalScreen(QStringLiteral("root"));
    hostNav(root);
    UIViewControllerPelmo::setCoId(root, QStringLiteral("7"));

    auto *flowRoot = new JournalScreen(QStringLiteral("flowRoot"));
    // The root of the flow starts with another id, which shows whether presenting overwrites it: 3
    // becomes 7 here but stays 3 in the second half.
    UIViewControllerPelmo::setCoId(flowRoot, QStringLiteral("3"));
    auto *flow = new BaseNavViewController(flowRoot);
    root->presentViewController(flow);
    EXPECT_EQ(UIViewControllerPelmo::coId(flow), QStringLiteral("7"));
    EXPECT_EQ(UIViewControllerPelmo::coId(flowRoot), QStringLiteral("7"));
    flow->dismissViewController(false);
    ScreenTestHelpers::settle();

    // The same steps from the table screen: the presented container receives 7, while the root
    // inside it is left alone.
    auto *table = new TableJournalScreen();
    window->setRootViewController(table);
    ScreenTestHelpers::settle();
    UIViewControllerPelmo::setCoId(table, QStringLiteral("7"));
    auto *otherRoot = new JournalScreen(QStringLiteral("otherRoot"));
    UIViewControllerPelmo::setCoId(otherRoot, QStringLiteral("3"));
    auto *otherFlow = new BaseNavViewController(otherRoot);
    table->presentViewController(otherFlow);
    EXPECT_EQ(UIViewControllerPelmo::coId(otherFlow), QStringLiteral("7"));
    EXPECT_EQ(UIViewControllerPelmo::coId(otherRoot), QStringLiteral("3"));
}

TEST_F(ScreenFramework, BackButtonShowsItsTitleWhole)
{
    struct Case {
        std::optional<QString> title;  // none: the plain call
        QString shown;
    };
    // The first case uses the call without a title, which must fall back to its default text. The
    // four-character title needs more room than the others and shows whether the button grows.
    const Case cases[] = {{std::nullopt, QStringLiteral("返回")},
                          {QStringLiteral("取消"), QStringLiteral("取消")},
                          {QStringLiteral("设置中心"), QStringLiteral("设置中心")}};
    for (const Case &c : cases) {
        auto *screen = new JournalScreen(QStringLiteral("titled"));
        if (c.title)
            UIViewControllerPelmo::setBackButton(screen, *c.title);
        else
            UIViewControllerPelmo::setBackButton(screen);
        Button *button = UIViewControllerPelmo::backBtn(screen);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->titleForState(Button::Normal), c.shown);
        // At least the size hint, so that the title is not cut, and at least 45 wide even when a
        // title would need less.
        EXPECT_GE(button->width(), button->sizeHint().width()) << c.shown.toStdString();
        EXPECT_GE(button->width(), 45);
        // The screen was not put into a window or stack, so each round deletes its own.
        delete screen;
    }
}

TEST_F(ScreenFramework, BackActionPopsInAStackAndDismissesALoneScreen)
{
    auto *root = new JournalScreen(QStringLiteral("root"));
    BaseNavViewController *nav = hostNav(root);
    auto *pushed = new JournalScreen(QStringLiteral("pushed"));
    UIViewControllerPelmo::setBackButton(pushed);
    nav->pushViewController(pushed);
    ScreenTestHelpers::settle();
    BarButtonItem *left = pushed->navigationItem()->leftBarButtonItem();
    ASSERT_NE(left, nullptr);
    // The tag marks the left item as the one made by setBackButton, which tells it apart from an
    // item a screen sets for itself.
    EXPECT_EQ(left->property("tag").toInt(), UIViewControllerPelmo::kBackItemTag);
    ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(pushed));
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->viewControllers().size(), 1);

    // This screen is the root of its own stack, so there is nothing to pop and the back action has
    // to dismiss the whole container instead.
    auto *lonely = new JournalScreen(QStringLiteral("lonely"));
    auto *lonelyNav = new BaseNavViewController(lonely);
    root->presentViewController(lonelyNav);
    ScreenTestHelpers::settle();
    // A screen inside a stack presents through its container.
    EXPECT_EQ(nav->presentedViewController(), lonelyNav);
    EXPECT_EQ(lonely->presentingViewController(), nav);
    // Guarded because dismissing may delete the container. The check below accepts either outcome,
    // deleted or just no longer visible.
    QPointer<BaseNavViewController> leaving(lonelyNav);
    lonely->backAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_TRUE(leaving.isNull() || !leaving->isVisible());
    EXPECT_EQ(nav->viewControllers().size(), 1);  // the stack below is untouched
}

TEST_F(ScreenFramework, EdgeSwipeRunsTheBackActionOncePerDragAndNeverOnTheRoot)
{
    auto *root = new JournalScreen(QStringLiteral("root"));
    BaseNavViewController *nav = hostNav(root);
    const int y = nav->height() / 2;

    // Begins 5 points from the left edge and runs far enough for a swipe, but the root has nothing
    // to go back to, so the stack must stay as it is.
    ScreenTestHelpers::drag(root, QPoint(5, y), QPoint(300, y));
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->viewControllers().size(), 1);
    EXPECT_EQ(root->presentingViewController(), nullptr);

    auto *second = new JournalScreen(QStringLiteral("second"));
    auto *third = new JournalScreen(QStringLiteral("third"));
    // Both screens get the standard back button, since a left item of another kind would turn the
    // swipe off.
    UIViewControllerPelmo::setBackButton(second);
    UIViewControllerPelmo::setBackButton(third);
    nav->pushViewController(second);
    nav->pushViewController(third);
    ScreenTestHelpers::settle();
    // 335 points is far more than one swipe needs. If each movement past the limit ran the back
    // action, both pushed screens would be popped and 1 would remain, not 2.
    ScreenTestHelpers::drag(third, QPoint(5, y - 44), QPoint(340, y - 44));
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->viewControllers().size(), 2);  // one pop for one long drag

    // A drag that starts away from the edge goes back nowhere.
    ScreenTestHelpers::drag(second, QPoint(100, y - 44), QPoint(340, y - 44));
    ScreenTestHelpers::settle();
    EXPECT_EQ(nav->viewControllers().size(), 2);

    // A screen with its own left item switches the swipe off.
    auto *custom = new JournalScreen(QStringLiteral("custom"));
    // Set before the push, so the gesture is already off when the screen has settled at the top.
    custom->navigationItem()->setLeftBarButtonItem(new BarButtonItem(QStringLiteral("取消")));
    nav->pushViewController(custom);
    ScreenTestHelpers::settle();
    EXPECT_FALSE(nav->interactivePopGestureEnabled());
    ScreenTestHelpers::drag(custom, QPoint(5, y - 44), QPoint(340, y - 44));
    ScreenTestHelpers::settle();
    // The root, the second screen and this one: the edge drag popped none of them.
    EXPECT_EQ(nav->viewControllers().size(), 3);
}

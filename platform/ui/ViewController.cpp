/*
 * Runs a screen's life and its links to other screens. Content is loaded once, at the first show
 * or appearance, and appearance changes come as a begin and an end call that are passed on to the
 * children. Two kinds of links are kept: parent and children inside one screen tree, and presenter
 * and presented between the roots of such trees. Presenting and dismissing from a nested screen
 * therefore climb to the root first, then leave the layers to the window. Overridable hooks may
 * delete the screen, so the transition code checks a guarded pointer after calling them.
 */
#include "ViewController.h"

#include "foundation/Log.h"
#include "NavigationController.h"
#include "ScreenRegistry.h"
#include "TabBarController.h"
#include "UIStyle.h"
#include "Window.h"

#include <QApplication>
#include <QHideEvent>
#include <QLayout>
#include <QPainter>
#include <QStyleOption>

ViewController::ViewController(QWidget *parent)
    : QWidget(parent), m_navigationItem(new NavigationItem(this)), m_tabBarItem(new TabBarItem(this))
{
    UIStyle::ensureInstalled();
    setAttribute(Qt::WA_StyledBackground, true);
    setAutoFillBackground(true);
}

ViewController::~ViewController()
{
    // Children and the presented screen may outlive this part of the object
    // (QWidget deletes children later): unlink them now.
    for (const auto &child : std::as_const(m_children))
        if (child && child->m_parentController == this)
            child->m_parentController = nullptr;
    // A screen that goes without a dismiss (its owner deleted it) takes
    // what it presents along: left on the window, those layers would have
    // no presenter for their back to return to. The screen below is shown
    // again, unless the window itself is going.
    const bool windowStays = qobject_cast<Window *>(parentWidget()) != nullptr;
    // The cast is also null while the window is being destroyed: by the time QWidget's destructor
    // deletes the children, the parent is no longer a Window.
    if (windowStays)
        for (ViewController *p = m_presented; p; p = p->m_presented)
            p->hide();
    Window::discardPresented(this);
    // A presenter that already points at another screen is left as it is.
    if (m_presenting && m_presenting->m_presented == this) {
        m_presenting->m_presented = nullptr;
        if (windowStays)
            m_presenting->show();
    }
    if (m_parentController)
        m_parentController->m_children.removeAll(this);
}

// Reached from showEvent and from a beginning appearance, whichever comes first. The flags are set
// before viewDidLoad, so a show triggered inside it does not load a second time.
void ViewController::loadViewIfNeeded()
{
    if (m_viewLoaded || m_loadingView)
        return;
    m_loadingView = true;
    m_viewLoaded = true;
    viewDidLoad();
    m_loadingView = false;
    layoutIfNeeded();
}

// Searches nested layouts too, but not the layouts of widgets placed in them; a null layout ends
// the recursion.
static bool layoutHolds(QLayout *layout, QWidget *widget)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == widget || layoutHolds(item->layout(), widget))
            return true;
    }
    return false;
}

void ViewController::layoutIfNeeded()
{
    if (!isVisible())
        return;
    // Widgets added to a layout of a shown screen are shown by Qt only from
    // the event loop; show them now, as Qt would, so sizes are right at once.
    const auto descendants = findChildren<QWidget *>();
    for (QWidget *child : descendants) {
        // A widget that was never shown is hidden as well; only the explicit flag tells it from
        // one the screen hid on purpose, which has to stay hidden.
        const bool explicitlyHidden = child->isHidden() && child->testAttribute(Qt::WA_WState_ExplicitShowHide);
        QWidget *parent = child->parentWidget();
        if (!explicitlyHidden && !child->isWindow() && parent && parent->isVisible() && !child->isVisible()
            && layoutHolds(parent->layout(), child))
            child->setVisible(true);
    }
    // Sets the geometry now instead of at the next layout event.
    if (QLayout *own = layout())
        own->activate();
}

// The tab takes only the first title: after "Chats", setting "Chats (3)" changes the navigation
// item and leaves the tab at "Chats".
void ViewController::setTitle(const QString &title)
{
    m_title = title;
    m_navigationItem->setTitle(title);
    if (m_tabBarItem->title().isEmpty())
        m_tabBarItem->setTitle(title);
}

QList<ViewController *> ViewController::childViewControllers() const
{
    QList<ViewController *> out;
    for (const auto &child : m_children)
        if (child)
            out.append(child);
    return out;
}

// Leaving the old parent first keeps a child in one list at a time. The widget parent is set only
// when there is none, so a child already placed inside some inner container stays there.
void ViewController::addChildViewController(ViewController *child)
{
    if (!child || child == this || child->m_parentController == this)
        return;
    child->removeFromParentViewController();
    child->m_parentController = this;
    m_children.append(child);
    if (!child->parentWidget())
        child->setParent(this);
}

// Cuts only the controller link. The widget keeps its parent and its visibility, so taking it off
// the screen is up to the caller.
void ViewController::removeFromParentViewController()
{
    if (!m_parentController)
        return;
    m_parentController->m_children.removeAll(this);
    m_parentController = nullptr;
}

// The search starts at the parent, so a navigation controller gets the stack around it, not
// itself; the nearest one wins.
NavigationController *ViewController::navigationController() const
{
    for (ViewController *p = m_parentController; p; p = p->m_parentController)
        if (auto *nav = qobject_cast<NavigationController *>(p))
            return nav;
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *p = m_parentController; p; p = p->m_parentController)
        if (auto *tabs = qobject_cast<TabBarController *>(p))
            return tabs;
    return nullptr;
}

// Follows widget parents, not controller parents, so it also works for a presented root, which has
// no parent controller.
Window *ViewController::hostWindow() const
{
    for (QWidget *w = const_cast<ViewController *>(this); w; w = w->parentWidget())
        if (auto *window = qobject_cast<Window *>(w))
            return window;
    return nullptr;
}

// Presentation links sit on the tree's root: for a list in a navigation stack in a tab bar, that
// is the tab bar controller.
ViewController *ViewController::rootPresenter()
{
    ViewController *root = this;
    while (root->m_parentController)
        root = root->m_parentController;
    return root;
}

ViewController *ViewController::presentingViewController() const
{
    const ViewController *root = this;
    while (root->m_parentController)
        root = root->m_parentController;
    return root->m_presenting;
}

// The completion runs only when the screen was really handed to the window, and as soon as
// presentLayer returns. In the first two refusals the caller still has the screen to deal with.
void ViewController::presentViewController(ViewController *screen, bool animated, Completion completion)
{
    Window *window = hostWindow();
    if (!screen || screen == this || screen->m_presenting || screen->m_parentController) {
        Log::warning(QStringLiteral("ui: refused to present a screen that is null or already shown"));
        return;
    }
    if (!window) {
        Log::warning(QStringLiteral("ui: cannot present %1: the presenting screen is in no window")
                         .arg(QString::fromLatin1(screen->metaObject()->className())));
        return;
    }
    ViewController *presenter = rootPresenter();
    // A screen already gone from what the window shows (popped, or of a
    // replaced root) presents nothing: its layer would cover the window
    // outside every stack, where no back reaches it.
    bool held = false;
    // Walks from the window's top screen down through the presenters, so a root covered by other
    // layers still counts as held.
    for (ViewController *shown = window->topViewController(); shown && !held; shown = shown->m_presenting)
        held = shown == presenter;
    if (!held && !presenter->isVisible()) {
        Log::warning(QStringLiteral("ui: %1 is no longer shown; %2 is not presented")
                         .arg(QString::fromLatin1(metaObject()->className()),
                              QString::fromLatin1(screen->metaObject()->className())));
        // Without a parent nobody else would free the screen. Deleting it later keeps the caller's
        // pointer usable until control returns to the event loop.
        if (!screen->parent())
            screen->deleteLater();
        return;
    }
    // A new layer goes on top of the chain: if A already presents B, a call on A to present C
    // makes B the presenter of C.
    while (presenter->m_presented)
        presenter = presenter->m_presented;
    presenter->m_presented = screen;
    screen->m_presenting = presenter;
    window->presentLayer(presenter, screen, animated);
    if (completion)
        completion();
}

// A screen that presents something closes what is above it; otherwise it closes itself through its
// presenter. With A presenting B and B presenting C, a call on B or on C passes B to the window,
// and a call on A passes A. The completion runs even when there was nothing to dismiss.
void ViewController::dismissViewController(bool animated, Completion completion)
{
    ViewController *root = rootPresenter();
    ViewController *presenter = root->m_presented ? root : root->m_presenting.data();
    Window *window = hostWindow();
    if (presenter && window)
        window->dismissAbove(presenter, animated);
    else
        Log::debug(QStringLiteral("ui: dismiss with nothing presented"));
    if (completion)
        completion();
}

// Looks the route up under this screen's own identifier, so the same transition name can lead
// elsewhere from another screen.
bool ViewController::performSegue(const QString &identifier, QObject *sender)
{
    ScreenRegistry &registry = ScreenRegistry::shared();
    const auto route = registry.segueRoute(m_screenIdentifier, identifier);
    if (!route) {
        Log::warning(QStringLiteral("ui: no transition named \"%1\"").arg(identifier));
        return false;
    }
    NavigationController *nav = navigationController();
    // Tested before the destination is made, so there is nothing to clean up on this path.
    if (route->kind == Segue::Kind::Push && !nav) {
        Log::warning(QStringLiteral("ui: transition \"%1\" pushes but the screen has no navigation stack").arg(identifier));
        return false;
    }
    ViewController *destination = registry.instantiateViewControllerWithIdentifier(route->destination);
    if (!destination)
        return false;
    if (route->kind == Segue::Kind::Push && qobject_cast<NavigationController *>(destination)) {
        Log::warning(QStringLiteral("ui: transition \"%1\" cannot push a navigation controller").arg(identifier));
        // Nothing has taken the new screen over yet, so it is deleted here.
        delete destination;
        return false;
    }
    Segue segue;
    segue.identifier = identifier;
    segue.kind = route->kind;
    segue.source = this;
    segue.destination = destination;
    // Both hooks run before the destination is pushed or presented, so they can hand it its data
    // first.
    prepareForSegue(segue, sender);
    registry.runPrepareHook(segue, sender);
    if (!segue.destination)
        return false;
    if (route->kind == Segue::Kind::Push)
        nav->pushViewController(destination, true);
    else
        presentViewController(destination, true);
    return true;
}

// Pops while the stack has more than one screen, then dismisses. In a presented stack of two, the
// first back pops and the second closes the layer; a sole screen that nobody presented ignores it.
void ViewController::backAction()
{
    NavigationController *nav = navigationController();
    if (nav && nav->viewControllers().size() > 1) {
        nav->popViewController(true);
        return;
    }
    if (presentingViewController())
        dismissViewController(true);
}

QList<ViewController *> ViewController::childViewControllersForAppearance() const
{
    return childViewControllers();
}

// A repeated call in the same direction is ignored, but the opposite direction is accepted midway:
// a screen that is still appearing can begin to disappear, and then never gets viewDidAppear for
// the first change. Content is loaded before viewWillAppear, and the screen's own hook runs before
// its children's.
void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        if (m_appearance == AppearanceState::Appeared || m_appearance == AppearanceState::Appearing)
            return;
        loadViewIfNeeded();
        m_appearance = AppearanceState::Appearing;
    } else {
        if (m_appearance == AppearanceState::Disappeared || m_appearance == AppearanceState::Disappearing)
            return;
        m_appearance = AppearanceState::Disappearing;
    }
    m_transitionAnimated = animated;
    QPointer<ViewController> guard(this);
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    if (!guard)
        return;
    // Remembers which children got the begin call, so that the end call goes to the same ones even
    // if the children change in between. Those deleted meanwhile are skipped.
    m_forwarded.clear();
    for (ViewController *child : childViewControllersForAppearance())
        m_forwarded.append(child);
    for (const auto &child : m_forwarded)
        if (child)
            child->beginAppearanceTransition(appearing, animated);
}

void ViewController::endAppearanceTransition()
{
    QPointer<ViewController> guard(this);
    // Taken out before the hooks run, since a hook may begin a new transition that fills the list
    // again.
    const auto forwarded = m_forwarded;
    m_forwarded.clear();
    if (m_appearance == AppearanceState::Appearing) {
        m_appearance = AppearanceState::Appeared;
        // Laid out first, so viewDidAppear sees final sizes.
        layoutIfNeeded();
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == AppearanceState::Disappearing) {
        m_appearance = AppearanceState::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        // An end without a begin does nothing, here or in the children.
        return;
    }
    if (!guard)
        return;
    for (const auto &child : forwarded)
        if (child)
            child->endAppearanceTransition();
    // The state is tested again because a hook, here or in a child, may have begun a
    // disappearance.
    if (guard && m_appearance == AppearanceState::Appeared) {
        if (m_appearedBefore)
            takeKeysIfUnowned();
        m_appearedBefore = true;
    }
}

void ViewController::takeKeysIfUnowned()
{
    // Uncovered: the screen that went took the key focus with it, and keys
    // (Escape, the arrows) belong to the screen shown again, the innermost
    // one first, as the children appeared before. A first appearance keeps
    // the window's own choice (its first field).
    if (!isVisible())
        return;
    const QWidget *focused = QApplication::focusWidget();
    // Focus counts as owned only by a visible widget of this same window; a hidden field or
    // another window's widget does not stop the screen from taking the keys.
    if (focused && focused->isVisible() && focused->window() == window())
        return;
    setFocus(Qt::OtherFocusReason);
}

void ViewController::showEvent(QShowEvent *event)
{
    loadViewIfNeeded();
    QWidget::showEvent(event);
}

void ViewController::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, as when the window is minimised; the focus
    // is kept for its return. On any other hide, a field inside the screen would go on receiving
    // keys unseen.
    if (event->spontaneous())
        return;
    if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
}

// Draws the style's widget primitive, which is what lets a style sheet's background and border
// show on a QWidget subclass.
void ViewController::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event)
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

/*
 * Keeps an ordered stack of screens and shows the last one between a bar and an optional toolbar.
 * A change of the stack runs in a fixed order: new screens are adopted as children, m_stack is
 * rewritten, transition swaps what is shown, dropped screens are released, and stackChanged goes
 * out last. The order matters because transition refreshes the bar from m_stack and still uses the
 * outgoing screen. Geometry comes from one place, layoutContent, which runs again on a resize and
 * whenever the bar or toolbar is shown or hidden.
 */
#include "NavigationController.h"

#include "foundation/Log.h"
#include "NavigationBar.h"
#include "Window.h"

#include <QResizeEvent>

NavigationController::NavigationController(ViewController *rootViewController, QWidget *parent)
    : ViewController(parent)
{
    m_bar = new NavigationBar(this);
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("navigationContent"));
    m_toolbar = new QWidget(this);
    m_toolbar->setObjectName(QStringLiteral("navigationToolbar"));
    m_toolbar->setAutoFillBackground(true);
    m_toolbar->hide();
    // The top screen is looked up at each press, so the action follows the stack and does nothing
    // when it is empty.
    m_bar->setBackAction([this] {
        if (ViewController *top = topViewController())
            top->backAction();
    });
    // Needs m_bar and m_content in place, since adopting a screen reparents it into m_content and
    // the transition fills the bar.
    if (rootViewController)
        setViewControllers({rootViewController}, false);
    layoutContent();
}

// The stack holds guarded pointers, so a screen deleted elsewhere turns null there. Such entries
// are skipped, and the other methods count and index this filtered list rather than m_stack.
QList<ViewController *> NavigationController::viewControllers() const
{
    QList<ViewController *> out;
    for (const auto &screen : m_stack)
        if (screen)
            out.append(screen);
    return out;
}

ViewController *NavigationController::topViewController() const
{
    const auto stack = viewControllers();
    return stack.isEmpty() ? nullptr : stack.last();
}

// Climbs to the outermost parent first, because the modal chain is read from there, then follows
// the chain to its last screen.
ViewController *NavigationController::visibleViewController() const
{
    const ViewController *root = this;
    while (root->parentViewController())
        root = root->parentViewController();
    ViewController *shown = root->presentedViewController();
    while (shown && shown->presentedViewController())
        shown = shown->presentedViewController();
    return shown ? shown : topViewController();
}

void NavigationController::adopt(ViewController *screen)
{
    addChildViewController(screen);
    screen->setParent(m_content);
    screen->setGeometry(m_content->rect());
    // Stays hidden until a transition shows it, so a screen added below the top never appears.
    screen->hide();
}

void NavigationController::release(ViewController *screen)
{
    if (!screen)
        return;
    screen->hide();
    screen->removeFromParentViewController();
    // Deferred deletion lets callers still handle the pointer, and lets a screen be popped from
    // within its own code.
    screen->deleteLater();
}

// Either side may be null: no outgoing screen on the first push, no incoming one when the stack is
// emptied. When both are the same screen it is laid out and raised again, but gets no appearance
// calls.
void NavigationController::transition(ViewController *from, ViewController *to, bool animated)
{
    // Appearance calls are made only while this controller itself is on screen; otherwise just the
    // widgets and the bar are updated.
    const bool live = isAppeared();
    if (live && to)
        to->loadViewIfNeeded();
    if (live && from && from != to)
        from->beginAppearanceTransition(false, animated);
    if (live && to && from != to)
        to->beginAppearanceTransition(true, animated);
    if (to) {
        // Sized before it is shown and laid out at once, so the screen is not first seen at an old
        // size.
        to->setGeometry(m_content->rect());
        to->show();
        to->raise();
        to->layoutIfNeeded();
    }
    if (from && from != to)
        from->hide();
    if (live && from != to)
        if (Window *window = Window::of(this))
            window->beginScreenChange();
    updateBar();
    if (live && from && from != to)
        from->endAppearanceTransition();
    if (live && to && from != to)
        to->endAppearanceTransition();
}

void NavigationController::pushViewController(ViewController *screen, bool animated)
{
    // A screen in a stack has a parent controller, so the parent test also turns away a second
    // push of the same screen.
    if (!screen || qobject_cast<NavigationController *>(screen) || screen->parentViewController()
        || screen->presentingViewController()) {
        Log::warning(QStringLiteral("ui: refused to push a null screen, a navigation controller or a screen already shown"));
        return;
    }
    ViewController *from = topViewController();
    adopt(screen);
    m_stack.append(screen);
    transition(from, screen, animated);
    emit stackChanged();
}

ViewController *NavigationController::popViewController(bool animated)
{
    const auto stack = viewControllers();
    if (stack.size() <= 1)
        return nullptr;
    ViewController *from = stack.last();
    // Taken off before the transition, so that topViewController gives the screen below and the
    // bar gets the right back title.
    m_stack.removeAll(from);
    transition(from, topViewController(), animated);
    release(from);
    emit stackChanged();
    return from;
}

QList<ViewController *> NavigationController::popToViewController(ViewController *screen, bool animated)
{
    auto stack = viewControllers();
    const int index = stack.indexOf(screen);
    if (index < 0) {
        Log::warning(QStringLiteral("ui: pop to a screen that is not in the stack"));
        return {};
    }
    // With a stack of A, B, C, D and B as the target, index is 1 and C and D are popped. Only D
    // takes part in the transition, as C was already hidden beneath it.
    const QList<ViewController *> popped = stack.mid(index + 1);
    if (popped.isEmpty())
        return {};
    ViewController *from = stack.last();
    m_stack.clear();
    for (ViewController *s : stack.mid(0, index + 1))
        m_stack.append(s);
    transition(from, screen, animated);
    for (ViewController *s : popped)
        release(s);
    emit stackChanged();
    return popped;
}

QList<ViewController *> NavigationController::popToRootViewController(bool animated)
{
    const auto stack = viewControllers();
    if (stack.isEmpty())
        return {};
    return popToViewController(stack.first(), animated);
}

void NavigationController::setViewControllers(const QList<ViewController *> &screens, bool animated)
{
    QList<ViewController *> next;
    for (ViewController *s : screens) {
        // Nulls, repeats and navigation controllers are dropped silently, as are screens that
        // belong to another parent; the rest keep their order.
        if (!s || next.contains(s) || qobject_cast<NavigationController *>(s))
            continue;
        if (s->parentViewController() && s->parentViewController() != this)
            continue;
        next.append(s);
    }
    const auto old = viewControllers();
    ViewController *from = old.isEmpty() ? nullptr : old.last();
    // Screens kept from the old stack are already children here, so only the newcomers are
    // adopted.
    for (ViewController *s : next)
        if (!old.contains(s))
            adopt(s);
    m_stack.clear();
    for (ViewController *s : next)
        m_stack.append(s);
    transition(from, next.isEmpty() ? nullptr : next.last(), animated);
    for (ViewController *s : old)
        if (!next.contains(s))
            release(s);
    emit stackChanged();
}

void NavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    Q_UNUSED(animated)
    m_barHidden = hidden;
    m_bar->setVisible(!hidden);
    layoutContent();
}

QList<ViewController *> NavigationController::childViewControllersForAppearance() const
{
    if (ViewController *top = topViewController())
        return {top};
    return {};
}

void NavigationController::updateBar()
{
    const auto stack = viewControllers();
    ViewController *top = stack.isEmpty() ? nullptr : stack.last();
    QString backTitle;
    // The back title comes from the screen below the top; with a single screen it stays null.
    if (stack.size() > 1) {
        const NavigationItem *previous = stack.at(stack.size() - 2)->navigationItem();
        // The test is for null, not for empty: a back title set to an empty text is passed on as
        // it is, while an unset one falls back to the title.
        backTitle = !previous->backBarButtonTitle().isNull() ? previous->backBarButtonTitle() : previous->title();
        if (backTitle.isNull())
            backTitle = QStringLiteral("返回");
        // Longer titles give way to the generic word: six characters are kept, seven are replaced.
        if (backTitle.size() > 6)
            backTitle = QStringLiteral("返回");
    }
    m_bar->setItem(top ? top->navigationItem() : nullptr, backTitle);
}

void NavigationController::layoutContent()
{
    const int top = m_barHidden ? 0 : NavigationBar::kHeight;
    m_bar->setGeometry(0, 0, width(), NavigationBar::kHeight);
    const int bottom = m_toolbarHidden ? 0 : kToolbarHeight;
    // With the bar hidden and the toolbar shown, a height of 600 gives the content 0 to 556 and
    // the toolbar the last 44. The lower bound of 0 keeps a very short window from producing a
    // negative height.
    m_content->setGeometry(0, top, width(), qMax(0, height() - top - bottom));
    m_toolbar->setGeometry(0, qMax(0, height() - bottom), width(), kToolbarHeight);
    m_toolbar->raise();
    // Covered screens are resized too, so they already fit when a pop uncovers them.
    for (ViewController *s : viewControllers())
        s->setGeometry(m_content->rect());
}

void NavigationController::setToolbarHidden(bool hidden, bool animated)
{
    Q_UNUSED(animated)
    m_toolbarHidden = hidden;
    m_toolbar->setVisible(!hidden);
    layoutContent();
}

void NavigationController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    layoutContent();
}

/*
 * Shows one of several screens above a tab bar and moves between them. A tap on the bar runs
 * through tapTab, which asks the handler and then calls setSelectedIndex, the same way in that
 * code uses. setSelectedIndex and setViewControllers enclose the swap in begin and end appearance
 * calls, made only while the controller itself has appeared. After a swap the bar's visibility is
 * worked out from the selected screen's navigation stack, and the content is laid out to match.
 */
#include "TabBarController.h"

#include "NavigationController.h"
#include "TabBar.h"

#include <QResizeEvent>

TabBarController::TabBarController(QWidget *parent) : ViewController(parent)
{
    m_content = new QWidget(this);
    m_tabBar = new TabBar(this);
    m_tabBar->setTapHandler([this](int index) { tapTab(index); });
    // Reads both widgets, so it comes after they are made.
    layoutContent();
}

QList<ViewController *> TabBarController::viewControllers() const
{
    QList<ViewController *> out;
    for (const auto &s : m_screens)
        if (s)
            out.append(s);
    return out;
}

void TabBarController::setViewControllers(const QList<ViewController *> &screens)
{
    ViewController *from = selectedViewController();
    const auto old = viewControllers();
    QList<ViewController *> next;
    // Null entries, repeats and screens that belong to another parent are left out: A, A, null, B
    // becomes A, B.
    for (ViewController *s : screens)
        if (s && !next.contains(s) && (!s->parentViewController() || s->parentViewController() == this))
            next.append(s);
    m_screens.clear();
    QList<TabBarItem *> items;
    for (ViewController *s : next) {
        addChildViewController(s);
        s->setParent(m_content);
        s->setGeometry(m_content->rect());
        s->hide();
        m_screens.append(s);
        items.append(s->tabBarItem());
        // A screen kept from the earlier list is connected already; the unique connection stops
        // one stack change from being handled twice.
        if (auto *nav = qobject_cast<NavigationController *>(s))
            connect(nav, &NavigationController::stackChanged, this, &TabBarController::updateTabBarVisibility,
                    Qt::UniqueConnection);
    }
    m_tabBar->setItems(items);
    // The selected screen stays selected at its new position if it is still listed, otherwise the
    // first is taken. With B selected, a new list C, B gives index 1; an empty list gives -1.
    const int index = next.isEmpty() ? -1 : (from && next.contains(from) ? int(next.indexOf(from)) : 0);
    ViewController *to = index >= 0 ? next.at(index) : nullptr;
    const bool live = isAppeared();
    if (live && to)
        to->loadViewIfNeeded();
    // Both transitions begin before anything is shown or hidden, and end once the selection, the
    // bar and the layout have settled.
    if (live && from && from != to)
        from->beginAppearanceTransition(false, false);
    if (live && to && from != to)
        to->beginAppearanceTransition(true, false);
    m_selected = index;
    if (to)
        to->show();
    if (from && from != to)
        from->hide();
    m_tabBar->setSelectedIndex(index);
    updateTabBarVisibility();
    if (live && from && from != to)
        from->endAppearanceTransition();
    if (live && to && from != to)
        to->endAppearanceTransition();
    // Dropped screens go last, after their disappearance has ended.
    for (ViewController *s : old) {
        if (!next.contains(s)) {
            s->removeFromParentViewController();
            s->hide();
            s->deleteLater();
        }
    }
    emit selectedIndexChanged(index);
}

ViewController *TabBarController::selectedViewController() const
{
    if (m_selected < 0 || m_selected >= m_screens.size())
        return nullptr;
    return m_screens.at(m_selected);
}

void TabBarController::setSelectedIndex(int index)
{
    const auto screens = viewControllers();
    // Choosing the current tab again stops here, without a signal or appearance calls. The -1 that
    // setSelectedViewController passes for an unknown screen stops here too.
    if (index < 0 || index >= screens.size() || index == m_selected)
        return;
    ViewController *from = selectedViewController();
    ViewController *to = screens.at(index);
    const bool live = isAppeared();
    if (live)
        to->loadViewIfNeeded();
    if (live && from)
        from->beginAppearanceTransition(false, false);
    if (live)
        to->beginAppearanceTransition(true, false);
    m_selected = index;
    // The new screen is placed, shown and laid out before the old one hides, so the content area
    // is not left empty in between.
    to->setGeometry(m_content->rect());
    to->show();
    to->layoutIfNeeded();
    if (from)
        from->hide();
    m_tabBar->setSelectedIndex(index);
    updateTabBarVisibility();
    if (live && from)
        from->endAppearanceTransition();
    if (live)
        to->endAppearanceTransition();
    emit selectedIndexChanged(index);
}

void TabBarController::setSelectedViewController(ViewController *screen)
{
    setSelectedIndex(viewControllers().indexOf(screen));
}

void TabBarController::tapTab(int index)
{
    const auto screens = viewControllers();
    if (index < 0 || index >= screens.size())
        return;
    if (m_shouldSelect && !m_shouldSelect(index, screens.at(index)))
        return;
    setSelectedIndex(index);
    if (m_didSelect)
        m_didSelect(index, screens.at(index));
}

bool TabBarController::isTabBarHidden() const
{
    // isHidden tells the bar's own state, also before the window is on screen, when isVisible
    // would be false.
    return m_tabBar->isHidden();
}

bool TabBarController::hidesTabBarUnder(const QList<ViewController *> &stack) const
{
    // Starts at 1, since the root screen was not pushed. One screen asking for it hides the bar
    // for those pushed on top of it too.
    for (int i = 1; i < stack.size(); ++i)
        if (stack.at(i)->hidesBottomBarWhenPushed())
            return true;
    return false;
}

void TabBarController::updateTabBarVisibility()
{
    const auto *nav = qobject_cast<NavigationController *>(selectedViewController());
    m_tabBar->setVisible(!(nav && hidesTabBarUnder(nav->viewControllers())));
    layoutContent();
}

QList<ViewController *> TabBarController::childViewControllersForAppearance() const
{
    if (ViewController *s = selectedViewController())
        return {s};
    return {};
}

void TabBarController::layoutContent()
{
    // A controller 600 high with a bar of 50 leaves 550 for the content, or the full 600 while the
    // bar is hidden.
    const int barHeight = m_tabBar->isHidden() ? 0 : m_tabBar->barHeight();
    m_content->setGeometry(0, 0, width(), qMax(0, height() - barHeight));
    m_tabBar->setGeometry(0, height() - m_tabBar->barHeight(), width(), m_tabBar->barHeight());
    // Screens that are hidden now are resized as well.
    for (ViewController *s : viewControllers())
        s->setGeometry(m_content->rect());
}

void TabBarController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    layoutContent();
}

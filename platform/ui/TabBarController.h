#pragma once

// Tabs of screens (usually navigation controllers) over a tab bar. Switching
// tabs runs the leaving tab's disappearance and the new tab's appearance.

#include "ViewController.h"

class TabBar;

class TabBarController : public ViewController {
    Q_OBJECT
public:
    explicit TabBarController(QWidget *parent = nullptr);

    // The controller owns the screens; screens dropped from it are deleted later.
    void setViewControllers(const QList<ViewController *> &screens);
    QList<ViewController *> viewControllers() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    ViewController *selectedViewController() const;
    void setSelectedViewController(ViewController *screen);
    TabBar *tabBar() const { return m_tabBar; }
    bool isTabBarHidden() const;

    // Asked before a tap switches tabs; false keeps the current tab.
    void setShouldSelectHandler(std::function<bool(int index, ViewController *screen)> handler)
    {
        m_shouldSelect = std::move(handler);
    }
    // Told after a tap selected a tab (also when it was already selected).
    void setDidSelectHandler(std::function<void(int index, ViewController *screen)> handler)
    {
        m_didSelect = std::move(handler);
    }
    // Taps the tab as the user would: asks, switches, tells.
    void tapTab(int index);

signals:
    void selectedIndexChanged(int index);

protected:
    QList<ViewController *> childViewControllersForAppearance() const override;
    // Whether the bar hides under a tab's stack; by default while a pushed
    // screen asks for it (hidesBottomBarWhenPushed).
    virtual bool hidesTabBarUnder(const QList<ViewController *> &stack) const;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layoutContent();
    void updateTabBarVisibility();

    QList<QPointer<ViewController>> m_screens;
    int m_selected = -1;
    TabBar *m_tabBar;
    QWidget *m_content;
    std::function<bool(int, ViewController *)> m_shouldSelect;
    std::function<void(int, ViewController *)> m_didSelect;
};

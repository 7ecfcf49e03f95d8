#pragma once

// A stack of screens under a navigation bar. It owns its screens: a screen
// that leaves the stack is deleted later (deleteLater), so the pointer a pop
// returns stays valid until control returns to the event loop.

#include "ViewController.h"

class NavigationBar;

class NavigationController : public ViewController {
    Q_OBJECT
public:
    explicit NavigationController(ViewController *rootViewController = nullptr, QWidget *parent = nullptr);

    QList<ViewController *> viewControllers() const;
    // Replaces the whole stack; screens no longer in it are deleted later.
    virtual void setViewControllers(const QList<ViewController *> &screens, bool animated = false);
    ViewController *topViewController() const;
    // The screen shown to the user: the top of the modal chain over this
    // stack when there is one, else the top screen.
    ViewController *visibleViewController() const;

    // Pushing null, a navigation controller or a screen already in a stack
    // is refused with a log line. `animated` is accepted; moves are instant.
    virtual void pushViewController(ViewController *screen, bool animated = true);
    // Pops the top screen; null (and nothing happens) when only the root is left.
    virtual ViewController *popViewController(bool animated = true);
    // Pops the screens above the given one; empty when it is not in the stack.
    virtual QList<ViewController *> popToViewController(ViewController *screen, bool animated = true);
    virtual QList<ViewController *> popToRootViewController(bool animated = true);

    NavigationBar *navigationBar() const { return m_bar; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    // A strip of kToolbarHeight points along the bottom edge, hidden at
    // first; shown, it takes its height from the screens.
    static constexpr int kToolbarHeight = 44;
    QWidget *toolbar() const { return m_toolbar; }
    bool isToolbarHidden() const { return m_toolbarHidden; }
    void setToolbarHidden(bool hidden, bool animated = false);

signals:
    // After every change of the stack.
    void stackChanged();

protected:
    QList<ViewController *> childViewControllersForAppearance() const override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void adopt(ViewController *screen);
    void release(ViewController *screen);
    // Runs the appearance pair and swaps what is shown.
    void transition(ViewController *from, ViewController *to, bool animated);
    void updateBar();
    void layoutContent();

    QList<QPointer<ViewController>> m_stack;
    NavigationBar *m_bar;
    QWidget *m_content;
    bool m_barHidden = false;
    QWidget *m_toolbar;
    bool m_toolbarHidden = true;
};

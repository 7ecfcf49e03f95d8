#pragma once

// The program's navigation stack: the program's bar style, an edge swipe
// that runs the visible screen's own back action, the company id handed on
// to screens pushed or presented from it, and popped screens told to
// release what they hold.
//
// The edge swipe: a drag that starts within kEdgeWidth points of the left
// edge (below the bar) and moves kSwipeDistance points to the right, mostly
// sideways, runs the back action once per drag; never on the root screen and
// never while a screen without the standard back item has switched it off.

#include "QVRViewControllerCommProtocol.h"

#include "ui/NavigationController.h"

#include <QPoint>

class BaseNavViewController : public NavigationController, public QVRViewControllerCommProtocol {
    Q_OBJECT
public:
    static constexpr int kEdgeWidth = 20;
    static constexpr int kSwipeDistance = 40;

    explicit BaseNavViewController(ViewController *rootViewController = nullptr, QWidget *parent = nullptr);
    ~BaseNavViewController() override;

    // Gives the pushed screen the company id of the screen below it.
    void pushViewController(ViewController *screen, bool animated = true) override;
    // Tells the popped screen to clear; null when only the root is left.
    ViewController *popViewController(bool animated = true) override;
    QList<ViewController *> popToViewController(ViewController *screen, bool animated = true) override;
    QList<ViewController *> popToRootViewController(bool animated = true) override;
    // Gives the presented screen the container's own company id.
    void presentViewController(ViewController *screen, bool animated = true, Completion completion = {}) override;

    // Switched by the screens as they appear (on only under the standard
    // back item); on initially.
    bool interactivePopGestureEnabled() const { return m_gestureEnabled; }
    void setInteractivePopGestureEnabled(bool enabled) { m_gestureEnabled = enabled; }
    // The system's question whether its own pop may begin: always no. Runs
    // the visible screen's back action first when the swipe may go back.
    bool gestureRecognizerShouldBegin();

protected:
    void viewDidLoad() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_gestureEnabled = true;
    bool m_tracking = false;
    bool m_fired = false;
    QPoint m_start;
};

#pragma once

// A screen. Its view is the widget itself; containers (navigation, tab bar,
// the window's modal layers) drive its appearance life cycle:
//   viewDidLoad once, before the first appearance (or loadViewIfNeeded());
//   viewWillAppear / viewDidAppear and viewWillDisappear / viewDidDisappear
//   around every push, pop, present, dismiss and tab switch, in UIKit's order
//   (the leaving screen's "will" before the arriving screen's "will", then
//   the leaving screen's "did" before the arriving screen's "did").
// Screens are QObjects: inputs set by key use setProperty().

#include "NavigationItem.h"
#include "Segue.h"
#include "TabBarItem.h"

#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>

class NavigationController;
class TabBarController;
class Window;

class ViewController : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QString title READ title WRITE setTitle)
public:
    enum class AppearanceState { Disappeared, Appearing, Appeared, Disappearing };
    using Completion = std::function<void()>;

    explicit ViewController(QWidget *parent = nullptr);
    ~ViewController() override;

    // --- life cycle
    bool isViewLoaded() const { return m_viewLoaded; }
    void loadViewIfNeeded();
    // Applies the pending layout of the view now (containers do it before a
    // screen is shown, so its sizes are right at once).
    void layoutIfNeeded();
    AppearanceState appearanceState() const { return m_appearance; }
    bool isAppeared() const { return m_appearance == AppearanceState::Appeared; }

    // --- identity and bar items
    QString title() const { return m_title; }
    // Also the navigation item's title, and the tab item's when it has none.
    void setTitle(const QString &title);
    NavigationItem *navigationItem() const { return m_navigationItem; }
    TabBarItem *tabBarItem() const { return m_tabBarItem; }
    // The tab bar hides while this screen is in a tab's navigation stack.
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBar; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBar = hides; }
    // The identifier the screen registry created this screen under.
    QString screenIdentifier() const { return m_screenIdentifier; }
    void setScreenIdentifier(const QString &identifier) { m_screenIdentifier = identifier; }

    // --- containment
    ViewController *parentViewController() const { return m_parentController; }
    QList<ViewController *> childViewControllers() const;
    // Links a child screen; the caller places its widget (the child's widget
    // is reparented to this screen when it has no parent yet).
    void addChildViewController(ViewController *child);
    void removeFromParentViewController();
    NavigationController *navigationController() const;
    TabBarController *tabBarController() const;
    // The window hosting the screen, through its parents or its presenter.
    Window *hostWindow() const;

    // --- modal screens
    // Shows the screen modally over the whole window. When this screen
    // already presents one, the new screen goes on top of that one. The
    // completion runs once the new screen has appeared.
    virtual void presentViewController(ViewController *screen, bool animated = true, Completion completion = {});
    // On a presenting screen: dismisses what it presents (and everything above).
    // On a presented screen or one inside it: its presenter dismisses it.
    // The dismissed screens are deleted later.
    virtual void dismissViewController(bool animated = true, Completion completion = {});
    ViewController *presentingViewController() const;
    ViewController *presentedViewController() const { return m_presented; }

    // --- named transitions (see ScreenRegistry)
    // Creates the destination, calls prepareForSegue, then pushes it (or
    // presents it). False when the transition or its screen is unknown.
    bool performSegue(const QString &identifier, QObject *sender = nullptr);

    // The back button and the edge swipe land here. The default pops this
    // screen's navigation stack, or dismisses when it is the stack's root
    // (or has no stack) and is presented.
    virtual void backAction();

    // Used by containers: one appearance transition, forwarded to the child
    // screens that share this screen's appearance.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

protected:
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidAppear(bool animated) { Q_UNUSED(animated) }
    virtual void viewWillDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void viewDidDisappear(bool animated) { Q_UNUSED(animated) }
    virtual void prepareForSegue(const Segue &segue, QObject *sender) { Q_UNUSED(segue) Q_UNUSED(sender) }
    // Children that appear and disappear with this screen; containers narrow
    // this to the child they show.
    virtual QList<ViewController *> childViewControllersForAppearance() const;

    void showEvent(QShowEvent *event) override;
    // A screen that hides drops the keyboard: left to Qt, the focus would
    // move on to a field of the screen shown next (a search bar opens its
    // search when focused).
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void takeKeysIfUnowned();
    friend class Window;
    ViewController *rootPresenter();

    bool m_viewLoaded = false;
    bool m_loadingView = false;
    AppearanceState m_appearance = AppearanceState::Disappeared;
    bool m_appearedBefore = false;
    bool m_transitionAnimated = false;
    QList<QPointer<ViewController>> m_forwarded;
    QString m_title;
    QString m_screenIdentifier;
    NavigationItem *m_navigationItem;
    TabBarItem *m_tabBarItem;
    bool m_hidesBottomBar = false;
    QPointer<ViewController> m_parentController;
    QList<QPointer<ViewController>> m_children;
    QPointer<ViewController> m_presented;
    QPointer<ViewController> m_presenting;
};

#pragma once

// The application window: phone size (375 x 667 points) by default and
// resizable. It shows one root screen and, above it, the screens presented
// modally, each filling the window; sheets, alerts, toasts and busy overlays
// are laid over all of them.

#include <QElapsedTimer>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

class QTimer;
class ViewController;

class Window : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPhoneWidth = 375;
    static constexpr int kPhoneHeight = 667;
    // How far from the tap that changed screens a press still counts as a
    // second tap of it (a finger's width).
    static constexpr int kSecondTapReach = 30;

    explicit Window(QWidget *parent = nullptr);
    ~Window() override;

    // The last window made key (or the last one created); null when none.
    static Window *keyWindow();
    void makeKeyAndVisible();

    // Composites the window's contents through the graphics card from its
    // first show. A web view (or any widget drawn into a texture) added later
    // then joins it as it is; otherwise the platform replaces the window's
    // native window at that moment, and the new one opens at the screen's
    // corner. Call before the window is first shown.
    void compositeWithTextures();

    ViewController *rootViewController() const;
    // Replaces the root screen; the old root and whatever it presented leave
    // (their disappearance runs) and are deleted later.
    void setRootViewController(ViewController *root);
    // The screen on top: the last presented one, else the root.
    ViewController *topViewController() const;

    // Used by ViewController's present and dismiss.
    void presentLayer(ViewController *presenter, ViewController *screen, bool animated);
    void dismissAbove(ViewController *presenter, bool animated);
    // Unlinks the screens `presenter` presents and deletes them later;
    // hiding them, and showing what lies below, is the caller's part.
    static void discardPresented(ViewController *presenter);

    // A screen changed (push, pop, present, dismiss, new root): presses,
    // touches and key presses meant for this window are dropped for
    // UIStyle::screenChangeDuration(), as a phone takes none while its
    // screens move, and so are their releases. A change made by a tap drops
    // only presses near that tap (a double tap's second one); a press
    // elsewhere is meant for the screen that came, drawn whole at once. A
    // press made before the change ends on its widget when that is still
    // shown (its screen did not leave), else it is let go with no tap. The
    // screen containers call it.
    void beginScreenChange();
    bool isChangingScreens() const;
    // The window showing the widget, when it is a Window.
    static Window *of(const QWidget *widget);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void placeLayer(ViewController *layer);
    bool isLive() const { return isVisible(); }

    void endScreenChange();

    QPointer<ViewController> m_root;
    QElapsedTimer m_changeClock;
    int m_changeMs = 0;
    // The left button went down while the change held presses: its release
    // is dropped too.
    bool m_pressDropped = false;
    // Where the tap that made the change was; none when code made it.
    std::optional<QPoint> m_changeTap;
    QTimer *m_changeEnd = nullptr;
};

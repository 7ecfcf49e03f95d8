#pragma once

// A layer laid over a host widget (usually the window), following its size:
// the base of alerts, action sheets and progress overlays.

#include <QColor>
#include <QPointer>
#include <QWidget>

#include <functional>

class OverlayView : public QWidget {
    Q_OBJECT
public:
    explicit OverlayView(QWidget *parent = nullptr);

    // Covers the host and follows its size; the host owns the overlay.
    void attach(QWidget *host);
    QWidget *host() const { return m_host; }
    // Colour drawn over the host (transparent: none).
    void setDimColor(const QColor &color);

    // The window to show in when the caller names no host: the key window,
    // else the active window.
    static QWidget *defaultHost();

    // Pop-ups that come on their own (reminders, notices of what happened
    // meanwhile) show one at a time: `show` runs now when no other such
    // pop-up is on screen, else once the ones before it have closed (hidden
    // or gone). A view that goes while it waits is skipped.
    static void showInTurn(OverlayView *view, std::function<void()> show);
    // The pop-up whose turn it is (null when none) and how many wait.
    static OverlayView *inTurn();
    static int waitingTurns();

protected:
    // Places the content after the host changed size.
    virtual void layoutContent() {}
    // A press on the dimmed area outside the content.
    virtual void backgroundTapped() {}
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    QPointer<QWidget> m_host;
    QColor m_dim = QColor(0, 0, 0, 102);
};

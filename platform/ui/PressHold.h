#pragma once

// A press-and-hold: runs its action once when a press stays still for its
// time. A press has at most one hold: the first view to start one for it
// owns it and others are refused. Any move of the finger beyond kSlop
// points (wherever the moves are delivered), a drag or swipe begun by any
// list or scroll view (cancelPress), the release, or a new press stops it.

#include <QObject>
#include <QPoint>
#include <functional>
#include <optional>

class QWidget;

class QTimer;

class PressHold : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultMs = 500;
    static constexpr int kSlop = 10;
    // This far up or down and a press on a list is a drag of the list.
    static constexpr int kDragSlop = 6;

    PressHold(int ms, std::function<void()> action, QObject *parent);
    explicit PressHold(std::function<void()> action, QObject *parent) : PressHold(kDefaultMs, std::move(action), parent) {}
    ~PressHold() override;

    // Starts for the press at that global point; false when another hold
    // owns the press.
    bool start(const QPoint &globalPress);
    void stop();
    bool isActive() const;
    // Whether the action ran for the latest press this hold started on.
    bool fired() const { return m_fired; }

    // A drag or swipe began: the current press's hold, whoever owns it, is off.
    static void cancelPress();
    // Where the press going on began (global), whoever took it; none when
    // no finger is down.
    static std::optional<QPoint> pressPoint();
    // The same, and also while the release of the latest press is being
    // delivered: what that release does (a screen change) knows where the
    // tap that made it was.
    static std::optional<QPoint> tapPoint();
    // Runs once after the release of the press going on was delivered or
    // swallowed, with its point and the first widget it reached (null when
    // none: the widget pressed was deleted, a filter took it). A view that
    // never heard its release ends its press itself.
    static void whenPressEnds(QObject *context, std::function<void(const QPoint &globalRelease, QWidget *reached)> ended);
    // A list that drags takes the rest of the press going on, the release
    // too, from the view in its item the finger began on (a picture, a
    // button), as a phone's list cancels their touches: they take no tap.
    // Given back at the release, or earlier by givePressBack.
    static void takePress(QWidget *taker);
    static void givePressBack(QWidget *taker);

private:
    friend class PressHoldTracker;
    QTimer *m_timer;
    std::function<void()> m_action;
    bool m_fired = false;
};

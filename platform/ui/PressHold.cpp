/*
 * Watches the application's left presses through an event filter on qApp and lets one PressHold at
 * a time own the current press. start claims the press from the tracker and then runs a
 * single-shot timer whose timeout fires the action. The tracker stops that timer when the finger
 * moves too far, lifts or presses anew, and after a release it runs the callbacks queued by
 * whenEnds. The static functions of PressHold forward to this one tracker.
 */
#include "PressHold.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QTimer>
#include <utility>

// Follows every left press of the application (never taking one) to know
// which hold owns it and how far the finger went, whichever widget the
// moves reach.
class PressHoldTracker : public QObject {
public:
    // Created on first use as a child of qApp, so the application object must exist by then.
    static PressHoldTracker *instance()
    {
        static PressHoldTracker *tracker = [] {
            auto *filter = new PressHoldTracker(qApp);
            qApp->installEventFilter(filter);
            return filter;
        }();
        return tracker;
    }

    // An owner that is still timing or has fired keeps the press; one that was stopped before
    // firing can be replaced. The owner itself may claim again, which restarts its time.
    bool claim(PressHold *hold, const QPoint &global)
    {
        if (!m_down) {
            // The press came before anyone followed presses: it starts here.
            newPress(global);
            m_down = true;
        }
        if (m_owner && m_owner != hold && (m_owner->isActive() || m_owner->fired()))
            return false;
        m_owner = hold;
        return true;
    }

    std::optional<QPoint> pressPoint() const
    {
        return m_down ? std::optional<QPoint>(m_pressGlobal) : std::nullopt;
    }

    std::optional<QPoint> tapPoint() const
    {
        return m_down || m_releasing ? std::optional<QPoint>(m_pressGlobal) : std::nullopt;
    }

    // The callback waits for the next left release the filter sees, and is dropped if its context
    // is deleted before it runs.
    void whenEnds(QObject *context, std::function<void(const QPoint &, QWidget *)> ended)
    {
        m_ended.append({QPointer<QObject>(context), std::move(ended)});
    }

    void take(QWidget *taker)
    {
        // The grab sends the later moves and the release to the taker. Asking again while it still
        // holds the grab changes nothing.
        if (!taker || !taker->isVisible() || (m_taker == taker && QWidget::mouseGrabber() == taker))
            return;
        m_taker = taker;
        taker->grabMouse();
    }

    void giveBack(QWidget *taker)
    {
        if (!taker || m_taker != taker)
            return;
        m_taker = nullptr;
        // Another widget may have grabbed the mouse since; its grab is left alone.
        if (QWidget::mouseGrabber() == taker)
            taker->releaseMouse();
    }

    // Stops the timer but keeps the owner, so a hold that already fired still says so and still
    // refuses others.
    void cancel()
    {
        if (m_owner)
            m_owner->m_timer->stop();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                break;
            const QPoint global = mouse->globalPosition().toPoint();
            // The same press climbing to the parents is seen again.
            if (m_down && mouse->timestamp() == m_pressTime && global == m_pressGlobal)
                break;
            m_pressTime = mouse->timestamp();
            newPress(global);
            m_down = true;
            break;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // The distance is sideways plus up or down: 6 and 5 make 11 and cancel, while exactly
            // 10 is still a hold.
            if (m_down && (mouse->buttons() & Qt::LeftButton)
                && (mouse->globalPosition().toPoint() - m_pressGlobal).manhattanLength() > PressHold::kSlop)
                cancel();
            break;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (mouse->button() != Qt::LeftButton)
                break;
            cancel();
            m_down = false;
            // Delivered at once: a posted call runs once it has gone.
            m_releasing = true;
            QTimer::singleShot(0, this, [this] { m_releasing = false; });
            // The window sees the release before the widget it goes to: the
            // grab is given back once the taker has it.
            if (watched->isWidgetType())
                giveBack(m_taker);
            if (watched->isWidgetType() && !m_releasedOn)
                m_releasedOn = static_cast<QWidget *>(watched);
            if (!m_ended.isEmpty()) {
                // After the release has gone wherever it goes.
                const auto ended = std::exchange(m_ended, {});
                const QPoint at = mouse->globalPosition().toPoint();
                // Overwrites a widget left by an earlier release that no one waited for. When the
                // window sees the release first this is null, and the first widget to receive it
                // fills it in before the queued call reads it.
                m_releasedOn = watched->isWidgetType() ? static_cast<QWidget *>(watched) : nullptr;
                QTimer::singleShot(0, qApp, [this, ended, at] {
                    const QPointer<QWidget> on = std::exchange(m_releasedOn, nullptr);
                    for (const auto &[context, done] : ended)
                        if (context)
                            done(at, on);
                });
            }
            break;
        }
        default:
            break;
        }
        return false;
    }

private:
    using QObject::QObject;

    // The last owner's fired flag is cleared while it can still be reached, so a hold that ran on
    // the former press does not report it for this one.
    void newPress(const QPoint &global)
    {
        cancel();
        if (m_owner)
            m_owner->m_fired = false;
        m_owner = nullptr;
        m_pressGlobal = global;
    }

    // Holds and widgets can be deleted in the middle of a press, hence the guarded pointers.
    QPointer<PressHold> m_owner;
    QPointer<QWidget> m_taker;
    QPoint m_pressGlobal;
    // Together with the point, tells a press passed on to a parent from a new one.
    quint64 m_pressTime = 0;
    bool m_down = false;
    bool m_releasing = false;
    QList<std::pair<QPointer<QObject>, std::function<void(const QPoint &, QWidget *)>>> m_ended;
    // The first widget the latest release reached, if any.
    QPointer<QWidget> m_releasedOn;
};

PressHold::PressHold(int ms, std::function<void()> action, QObject *parent)
    : QObject(parent), m_timer(new QTimer(this)), m_action(std::move(action))
{
    // Installs the filter when the first hold is made, so that presses are already followed by the
    // time start is called.
    PressHoldTracker::instance();
    m_timer->setSingleShot(true);
    m_timer->setInterval(ms);
    // The flag is set before the action runs, so code reached from the action already sees the
    // hold as fired.
    connect(m_timer, &QTimer::timeout, this, [this] {
        m_fired = true;
        if (m_action)
            m_action();
    });
}

PressHold::~PressHold() = default;

bool PressHold::start(const QPoint &globalPress)
{
    // Cleared before the claim: a hold that had fired would otherwise still read as fired after
    // being refused.
    m_fired = false;
    if (!PressHoldTracker::instance()->claim(this, globalPress)) {
        m_timer->stop();
        return false;
    }
    m_timer->start();
    return true;
}

void PressHold::stop()
{
    m_timer->stop();
}

bool PressHold::isActive() const
{
    return m_timer->isActive();
}

void PressHold::cancelPress()
{
    PressHoldTracker::instance()->cancel();
}

std::optional<QPoint> PressHold::pressPoint()
{
    return PressHoldTracker::instance()->pressPoint();
}

std::optional<QPoint> PressHold::tapPoint()
{
    return PressHoldTracker::instance()->tapPoint();
}

void PressHold::takePress(QWidget *taker)
{
    PressHoldTracker::instance()->take(taker);
}

void PressHold::givePressBack(QWidget *taker)
{
    PressHoldTracker::instance()->giveBack(taker);
}

void PressHold::whenPressEnds(QObject *context, std::function<void(const QPoint &, QWidget *)> ended)
{
    PressHoldTracker::instance()->whenEnds(context, std::move(ended));
}

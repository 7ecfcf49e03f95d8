/*
 * Keeps a widget stretched over a host by filtering the host's resize events, and runs a queue
 * that shows pop-ups one at a time. The queue is state shared by the whole program: showInTurn
 * appends to it, takeTurns shows the next living entry while nobody holds the turn, and a watcher
 * calls takeTurns again after the holder is hidden or destroyed. Nothing here takes a lock, so the
 * queue belongs to the GUI thread.
 */
#include "OverlayView.h"

#include "UIStyle.h"
#include "Window.h"

#include <QApplication>
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>

namespace {

struct Turn {
    QPointer<OverlayView> view;
    std::function<void()> show;
};

QPointer<OverlayView> s_inTurn;
QList<Turn> s_turns;

// A destroyed view empties the QPointer and a closed one is hidden, so both free the turn.
// isHidden stays false when merely a parent is out of sight, so such a pop-up keeps its turn.
bool turnTaken()
{
    return s_inTurn && !s_inTurn->isHidden();
}

void takeTurns();

// Moves the turn on when the pop-up whose turn it is closes; later, so that
// what its button does runs first.
class TurnWatcher : public QObject {
public:
    static TurnWatcher *instance()
    {
        static TurnWatcher *watcher = new TurnWatcher(qApp);
        return watcher;
    }
    void watch(OverlayView *view)
    {
        view->installEventFilter(this);
        connect(view, &QObject::destroyed, this, [this] { moveOn(); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Hiding a parent sends this event too; the isHidden test lets just the pop-up's own
        // closing count.
        if (event->type() == QEvent::Hide && watched == s_inTurn.data() && s_inTurn->isHidden())
            moveOn();
        return QObject::eventFilter(watched, event);
    }

private:
    using QObject::QObject;
    void moveOn()
    {
        QTimer::singleShot(0, this, [] { takeTurns(); });
    }
};

void takeTurns()
{
    // Goes on past views that were deleted while waiting and past a `show` that left its view
    // hidden, so neither blocks those behind.
    while (!turnTaken() && !s_turns.isEmpty()) {
        const Turn next = s_turns.takeFirst();
        if (!next.view)
            continue;
        // Set before next.show() runs, so a pop-up asked for from inside it finds the turn taken
        // once this one is visible.
        s_inTurn = next.view;
        TurnWatcher::instance()->watch(next.view);
        next.show();
    }
    if (!turnTaken())
        s_inTurn = nullptr;
}

}  // namespace

OverlayView::OverlayView(QWidget *parent) : QWidget(parent)
{
    UIStyle::ensureInstalled();
    if (parent)
        attach(parent);
}

void OverlayView::attach(QWidget *host)
{
    if (m_host)
        m_host->removeEventFilter(this);
    m_host = host;
    if (!host)
        return;
    setParent(host);
    host->installEventFilter(this);
    // The filter reacts to later resizes, so the present size is applied here. When the
    // constructor calls attach, layoutContent is still the empty base version: a subclass has to
    // lay itself out before it first shows.
    setGeometry(host->rect());
    layoutContent();
}

void OverlayView::setDimColor(const QColor &color)
{
    m_dim = color;
    update();
}

QWidget *OverlayView::defaultHost()
{
    if (Window *window = Window::keyWindow())
        return window;
    return QApplication::activeWindow();
}

void OverlayView::showInTurn(OverlayView *view, std::function<void()> show)
{
    if (!view || !show)
        return;
    s_turns.append(Turn{view, std::move(show)});
    takeTurns();
}

OverlayView *OverlayView::inTurn()
{
    return turnTaken() ? s_inTurn.data() : nullptr;
}

int OverlayView::waitingTurns()
{
    int count = 0;
    for (const Turn &turn : std::as_const(s_turns))
        count += turn.view ? 1 : 0;
    return count;
}

bool OverlayView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_host && event->type() == QEvent::Resize) {
        setGeometry(m_host->rect());
        layoutContent();
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayView::paintEvent(QPaintEvent *)
{
    if (m_dim.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_dim);
}

void OverlayView::mousePressEvent(QMouseEvent *event)
{
    // Accepting keeps the press from climbing to the host underneath.
    event->accept();
    backgroundTapped();
}

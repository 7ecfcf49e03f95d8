/*
 * Lays a dimmed layer with a centred box over a host widget and carries it from showing to its own
 * deletion. Changes in the input method's visibility lead to keyboardShow or keyboardHide, and
 * both go through moveBox, which slides the box to its centred place less m_lift. layoutContent
 * subtracts the same m_lift, so a new layout keeps a raised box raised. dissmiss runs once: it
 * sets m_dismissing, fades the layer and then deletes it.
 */
#include "TaskInputOverlay.h"

#include "foundation/Log.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QInputMethod>
#include <QPointer>
#include <QPropertyAnimation>

TaskInputOverlay::TaskInputOverlay(const QSize &boxSize, QWidget *parent)
    : OverlayView(parent), m_boxSize(boxSize)
{
    setDimColor(QColor(0, 0, 0, 77));
    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("taskInputBox"));
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setStyleSheet(QStringLiteral("#taskInputBox { background: white; border-radius: 3px; }"));
    m_box->resize(boxSize);
    // Presses on the box must not reach the ground, which closes.
    m_box->installEventFilter(this);
    QInputMethod *input = QGuiApplication::inputMethod();
    connect(input, &QInputMethod::visibleChanged, this, [this, input] {
        if (input->isVisible())
            keyboardShow();
        else
            keyboardHide();
    });
}

bool TaskInputOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_box && event->type() == QEvent::MouseButtonPress) {
        boxTapped();
        return true;
    }
    return OverlayView::eventFilter(watched, event);
}

void TaskInputOverlay::show(QWidget *host)
{
    if (!host)
        host = defaultHost();
    if (!host) {
        Log::warning(QStringLiteral("task dialog: no window to show it in"));
        // With no host the overlay deletes itself, so a caller must not keep using the pointer
        // after show().
        deleteLater();
        return;
    }
    attach(host);
    QWidget::show();
    raise();
    m_box->raise();
}

void TaskInputOverlay::dissmiss()
{
    if (m_dismissing)
        return;
    m_dismissing = true;
    if (QWidget *focused = focusWidget())
        focused->clearFocus();
    QGuiApplication::inputMethod()->hide();
    // From here presses pass through to what lies below, so the box takes no taps while it fades.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *effect = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", this);
    fade->setDuration(200);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    QPointer<TaskInputOverlay> self(this);
    connect(fade, &QPropertyAnimation::finished, this, [self] {
        if (!self)
            return;
        self->QWidget::hide();
        self->deleteLater();
    });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

int TaskInputOverlay::keyboardLift(int boxBottom, int screenHeight)
{
    // Height 568 puts the line at 316. A centred box 200 high ends at 384 and rises 384 - 316 + 20
    // = 88, which leaves 20 above the line; a bottom edge at exactly 316 gives 0.
    const int line = screenHeight - kKeyboardSpace;
    return boxBottom > line ? boxBottom - line + 20 : 0;
}

void TaskInputOverlay::keyboardShow()
{
    if (!m_showKeyboard)
        return;
    m_showKeyboard = false;
    // Adding m_lift back gives the resting place, so a lift already applied isn't counted twice.
    // QRect::bottom() is top + height - 1, hence the + 1 for the true edge.
    const QRect place = m_box->geometry().translated(0, m_lift);
    moveBox(keyboardLift(place.bottom() + 1, height()));
}

void TaskInputOverlay::keyboardHide()
{
    moveBox(0);
}

void TaskInputOverlay::moveBox(int lift)
{
    if (lift == m_lift)
        return;
    m_lift = lift;
    const QPoint target(m_box->x(), (height() - m_box->height()) / 2 - lift);
    auto *move = new QPropertyAnimation(m_box, "pos", m_box);
    move->setDuration(250);
    move->setEndValue(target);
    move->start(QAbstractAnimation::DeleteWhenStopped);
}

void TaskInputOverlay::layoutContent()
{
    const QSize size(qMin(m_boxSize.width(), width() - 20), m_boxSize.height());
    m_box->setGeometry((width() - size.width()) / 2, (height() - size.height()) / 2 - m_lift, size.width(), size.height());
}

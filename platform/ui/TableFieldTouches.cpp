/*
 * Holds back left presses on editable fields inside a TableView until it is clear whether the
 * finger scrolls or taps. pressed notes the field, its table and the point; later moves either
 * start a drag, replayed on the table's viewport, or are swallowed, and the release ends that drag
 * or replays a tap on the field. A set m_table means that a press is being held. The filter's true
 * result is what keeps the window, and so the widgets, from getting the event.
 */
#include "TableFieldTouches.h"

#include "EventTarget.h"
#include "PressHold.h"
#include "TableView.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWindow>
#include <utility>


void TableFieldTouches::ensureInstalled()
{
    // The static's initializer runs once, however many tables call this; qApp owns the filter.
    static TableFieldTouches *touches = [] {
        auto *filter = new TableFieldTouches(qApp);
        qApp->installEventFilter(filter);
        return filter;
    }();
    Q_UNUSED(touches)
}

static QWidget *fieldTouchesWindowWidget(QObject *window)
{
    // Finds the top-level widget behind a window object. For a window without one the result is
    // null, and pressed leaves the press alone.
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->windowHandle() == window)
            return top;
    return nullptr;
}

static bool editableField(QWidget *widget)
{
    if (auto *line = qobject_cast<QLineEdit *>(widget))
        return !line->isReadOnly();
    if (auto *text = qobject_cast<QTextEdit *>(widget))
        return !text->isReadOnly();
    if (auto *plain = qobject_cast<QPlainTextEdit *>(widget))
        return !plain->isReadOnly();
    return false;
}

bool TableFieldTouches::pressed(QObject *window, QMouseEvent *mouse)
{
    // Cleared first: a press that is not taken leaves m_table null, and its moves and release then
    // pass through.
    m_field = nullptr;
    m_target = nullptr;
    m_table = nullptr;
    QWidget *top = fieldTouchesWindowWidget(window);
    if (!top)
        return false;
    QWidget *under = top->childAt(mouse->position().toPoint());
    QWidget *field = nullptr;
    // Climbs from the widget under the finger: the innermost enabled, editable field is noted
    // first, then the nearest table around it. A field outside a table keeps its normal press.
    for (QWidget *widget = under; widget && widget != top; widget = widget->parentWidget()) {
        // A button in a field (its clear button) takes its own press.
        if (!field && qobject_cast<QAbstractButton *>(widget))
            return false;
        if (!field && editableField(widget) && widget->isEnabled())
            field = widget;
        if (auto *table = qobject_cast<TableView *>(widget); table && field) {
            m_table = table;
            break;
        }
    }
    if (!m_table)
        return false;
    m_field = field;
    if (auto *area = qobject_cast<QAbstractScrollArea *>(field))
        m_target = area->viewport();
    else
        m_target = field;
    m_pressGlobal = mouse->globalPosition().toPoint();
    m_moved = false;
    m_dragging = false;
    return true;
}

void TableFieldTouches::forward(QWidget *to, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons)
{
    if (!to)
        return;
    const QPoint local = to->mapFromGlobal(global);
    // A move names no button of its own, only those held down; a press or release names the left
    // one.
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, local, global, button, buttons, Qt::NoModifier);
    QApplication::sendEvent(to, &event);
}

void TableFieldTouches::startDrag()
{
    m_dragging = true;
    // The table takes the press from where it began, as on its own rows.
    forward(m_table->viewport(), QEvent::MouseButtonPress, m_pressGlobal, Qt::LeftButton);
}

void TableFieldTouches::tapField()
{
    // Taking the focus can run code that deletes the field; the pointer then turns null and
    // forward does nothing.
    QPointer<QWidget> target = m_target;
    if (!m_field || !target)
        return;
    m_field->setFocus(Qt::MouseFocusReason);
    forward(target, QEvent::MouseButtonPress, m_pressGlobal, Qt::LeftButton);
    forward(target, QEvent::MouseButtonRelease, m_pressGlobal, Qt::NoButton);
}

bool TableFieldTouches::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        break;
    default:
        return false;
    }
    // Only the windows' input: the presses replayed on widgets pass.
    if (!EventTarget::window(watched))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        return pressed(watched, mouse);
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_table || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPoint global = mouse->globalPosition().toPoint();
        const QPoint delta = global - m_pressGlobal;
        // Distance in either direction rules out a tap, but only vertical distance starts a drag.
        // A long sideways move therefore neither scrolls nor focuses the field.
        if (delta.manhattanLength() > PressHold::kSlop)
            m_moved = true;
        if (!m_dragging && qAbs(delta.y()) > PressHold::kDragSlop)
            startDrag();
        // m_table is tested again because the press replayed by startDrag may have deleted the
        // table.
        if (m_dragging && m_table)
            forward(m_table->viewport(), QEvent::MouseMove, global, Qt::LeftButton);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_table || mouse->button() != Qt::LeftButton)
            return false;
        // Emptied before the replay, so events that arrive meanwhile find no press held; the local
        // pointer still reaches the table.
        QPointer<TableView> table = std::exchange(m_table, nullptr);
        if (m_dragging && table)
            forward(table->viewport(), QEvent::MouseButtonRelease, mouse->globalPosition().toPoint(), Qt::NoButton);
        else if (!m_moved)
            tapField();
        m_dragging = false;
        return true;
    }
    default:
        return false;
    }
}

#pragma once

// A press on a text field in a table's row waits before the field hears of
// it: a finger that then moves up or down scrolls the table, and the field
// neither takes the focus nor moves its cursor; a still release focuses the
// field and places its cursor as the press would have. One filter for the
// application, on the windows' input, as the field takes the focus before
// any widget filter could hold the press back.

#include <QEvent>
#include <QObject>
#include <QPoint>
#include <QPointer>

class QMouseEvent;
class QWidget;
class TableView;

class TableFieldTouches : public QObject {
    Q_OBJECT
public:
    static void ensureInstalled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;

    bool pressed(QObject *window, QMouseEvent *mouse);
    void startDrag();
    void forward(QWidget *to, QEvent::Type type, const QPoint &global, Qt::MouseButtons buttons);
    void tapField();

    QPointer<QWidget> m_field;
    // The widget a press on the field goes to (a multi-line field's viewport).
    QPointer<QWidget> m_target;
    QPointer<TableView> m_table;
    QPoint m_pressGlobal;
    bool m_moved = false;
    bool m_dragging = false;
};

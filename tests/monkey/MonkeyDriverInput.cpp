// Input on the window a hand touches: presses, moves, strokes and keys.

#include "MonkeyDriverSupport.h"
#include "MonkeyJournal.h"

using namespace MonkeyDriverSupport;

QWidget *MonkeyDriver::targetTop() const
{
    if (QWidget *popup = QApplication::activePopupWidget(); popup && popup->windowHandle())
        return popup;
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal->windowHandle())
        return modal;
    return m_window;
}

QPointF MonkeyDriver::toLocal(QWidget *top, QPointF fraction) const
{
    return QPointF(fraction.x() * top->width(), fraction.y() * top->height());
}

void MonkeyDriver::pressOn(const std::function<QPointF(QWidget *)> &where)
{
    QWidget *top = targetTop();
    m_pressTop = nullptr;
    if (!top)
        return;
    const QPointF local = where(top);
    if (isLogout(top, local))
        return;
    m_pressTop = top;
    m_pressLocal = local;
    // A finger on the glass touches the active window: on the offscreen
    // platform a dialog or pop-up that closed left none active, and a field
    // tapped then took its focus without a focus-in (a search bar that opens
    // its search screen as it begins editing opened nothing).
    if (!top->isActiveWindow() && !QApplication::activePopupWidget()) {
        if (m_verbose)
            std::fprintf(stderr, "monkey: the window touched was not active\n");
        top->activateWindow();
    }
    mouse(top, QEvent::MouseButtonPress, local, Qt::LeftButton);
}

void MonkeyDriver::planRelease()
{
    push(5, [this] {
        if (m_pressTop)
            mouse(m_pressTop, QEvent::MouseButtonRelease, m_pressLocal, Qt::NoButton);
        m_pressTop = nullptr;
    });
}

void MonkeyDriver::planPress(QPointF fraction, int holdMs)
{
    push(holdMs, [this, fraction] { pressOn([this, fraction](QWidget *top) { return toLocal(top, fraction); }); });
    planRelease();
}

void MonkeyDriver::planTapAt(std::function<QPointF(QWidget *)> where)
{
    push(30, [this, where] { pressOn(where); });
    planRelease();
}

void MonkeyDriver::swipeAcross(QWidget *top, QWidget *row, QPointF *from, QPointF *to)
{
    const QRect rect(row->mapTo(top, QPoint(0, 0)), row->size());
    const double y = (rect.center().y() + 0.5) / top->height();
    *from = QPointF(qBound(0.0, (rect.left() + rect.width() * 0.85) / top->width(), 0.999), y);
    *to = QPointF(qBound(0.0, (rect.left() + rect.width() * 0.25) / top->width(), 0.999), y);
}

// A thumb swipes a row to see what it hides (a discussion's "标签", a
// task's "移到", a member's "移动"): of the rows in sight, the first whose
// actions hold one not revealed on this place yet, leaving out the
// deleting ones (every list deletes; a run that swiped for them deleted
// the world it went on in). None such: the stroke lands where it was drawn.
bool MonkeyDriver::aimSwipe(QPointF *from, QPointF *to)
{
    QWidget *top = targetTop();
    if (!top || top != m_window || alertOnTop() || sheetOnTop() || menuShown())
        return false;
    const QString place = placeKey();
    for (QWidget *widget : touchablesOn(top)) {
        auto *cell = qobject_cast<TableViewCell *>(widget);
        if (!cell)
            continue;
        TableView *table = nullptr;
        for (QWidget *w = cell->parentWidget(); w && !table; w = w->parentWidget())
            table = qobject_cast<TableView *>(w);
        if (!table || !table->delegate())
            continue;
        const IndexPath path = table->indexPathForCell(cell);
        if (!path.isValid())
            continue;
        // An action revealed and not tapped (the next aimed tap went to
        // another of the row's) is swiped for once more.
        QStringList fresh;
        for (const TableViewRowAction &action : table->delegate()->trailingSwipeActions(table, path)) {
            const QString key = place + QLatin1Char('|') + action.title;
            if (!action.destructive && action.title != QStringLiteral("删除") && !m_tappedActions.contains(key)
                && m_swipedActions.value(key) < kMonkeySwipesForAnAction)
                fresh << action.title;
        }
        if (fresh.isEmpty())
            continue;
        for (const QString &title : std::as_const(fresh))
            ++m_swipedActions[place + QLatin1Char('|') + title];
        swipeAcross(top, cell, from, to);
        MonkeyJournal::shared().note(QStringLiteral("a swipe for %1 on %2").arg(fresh.join(QLatin1Char('/')), place));
        if (m_verbose)
            std::fprintf(stderr, "monkey: a swipe for %s on %s\n", qPrintable(fresh.join(QLatin1Char('/'))),
                         qPrintable(place));
        return true;
    }
    return false;
}

bool MonkeyDriver::rowActionsShown()
{
    QWidget *top = targetTop();
    if (!top || top != m_window)
        return false;
    for (TableViewCell *cell : top->findChildren<TableViewCell *>())
        if (cell->isShowingSwipeActions() && monkeyShown(cell))
            return true;
    return false;
}

void MonkeyDriver::planStroke(QPointF from, QPointF to, int durationMs)
{
    const int moves = qMax(3, durationMs / 25);
    push(durationMs / moves, [this, from] { pressOn([this, from](QWidget *top) { return toLocal(top, from); }); });
    for (int i = 1; i <= moves; ++i) {
        const QPointF at = from + (to - from) * (double(i) / moves);
        push(durationMs / moves, [this, at] {
            if (!m_pressTop)
                return;
            m_pressLocal = toLocal(m_pressTop, at);
            mouse(m_pressTop, QEvent::MouseMove, m_pressLocal, Qt::LeftButton);
        });
    }
    planRelease();
}

void MonkeyDriver::mouse(QWidget *top, QEvent::Type type, QPointF local, Qt::MouseButtons buttons)
{
    QWindow *handle = top ? top->windowHandle() : nullptr;
    if (!handle)
        return;
    const QPointF global = handle->mapToGlobal(local);
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    qt_handleMouseEvent(handle, local, global, buttons, button, type, Qt::NoModifier, int(m_clock.elapsed()));
}

void MonkeyDriver::key(int code, const QString &text)
{
    QWidget *top = targetTop();
    QWindow *handle = top ? top->windowHandle() : nullptr;
    if (!handle)
        return;
    QPointer<QWindow> guard(handle);
    qt_handleKeyEvent(handle, QEvent::KeyPress, code, Qt::NoModifier, text);
    if (guard)
        qt_handleKeyEvent(handle, QEvent::KeyRelease, code, Qt::NoModifier, text);
}

bool MonkeyDriver::isLogout(QWidget *top, QPointF local) const
{
    for (QWidget *w = top->childAt(local.toPoint()); w; w = w->parentWidget()) {
        QString text;
        if (auto *own = qobject_cast<Button *>(w))
            text = own->currentTitle();
        else if (auto *button = qobject_cast<QAbstractButton *>(w))
            text = button->text();
        else if (auto *label = qobject_cast<QLabel *>(w))
            text = label->text();
        else if (auto *cell = qobject_cast<TableViewCell *>(w))
            text = ScreenTestHelpers::cellText(cell);
        if (monkeySkips(text)) {
            MonkeyJournal::shared().note(QStringLiteral("skipped a press on ") + text);
            ++m_skipped;
            return true;
        }
    }
    return false;
}

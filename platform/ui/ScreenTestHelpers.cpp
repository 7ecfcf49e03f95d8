/*
 * Turns requests such as "press the button with this title" into Qt mouse and key events, and
 * reads back what the screen shows. The finders pick a widget by title, placeholder, name or type;
 * the press functions then go through click(), which sends a press and a release at once, without
 * waiting for the event loop. Nothing is remembered between calls, so each search looks at the
 * widgets as they are now. Work that a handler posts for later has not run when a helper returns;
 * settle() runs it.
 */
#include "ScreenTestHelpers.h"

#include "ActionSheet.h"
#include "AlertView.h"
#include "Button.h"
#include "Label.h"
#include "NavigationBar.h"
#include "NavigationController.h"
#include "ProgressHUD.h"
#include "TabBarController.h"
#include "TableView.h"
#include "TableViewCell.h"
#include "TextView.h"
#include "Window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QTextEdit>

// Takes the screen position as the fixed one and works out the widget and window positions from it
// at each call, so the event is right even if the widget has moved since the last one. A move
// carries no button of its own, just the set of those held down, as Qt defines it.
static void sendMouseGlobal(QWidget *widget, QEvent::Type type, QPoint globalPos, Qt::MouseButtons buttons)
{
    const QPointF global(globalPos);
    const QPointF local(widget->mapFromGlobal(globalPos));
    const QPointF scene(widget->window()->mapFromGlobal(global.toPoint()));
    QMouseEvent event(type, local, scene, global, type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

static void sendMouse(QWidget *widget, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    sendMouseGlobal(widget, type, widget->mapToGlobal(pos), buttons);
}

void ScreenTestHelpers::click(QWidget *widget, QPoint pos)
{
    if (!widget)
        return;
    // The point (-1, -1) stands for "no point given" and becomes the centre.
    if (pos == QPoint(-1, -1))
        pos = widget->rect().center();
    // The press handler may delete the widget; the guard then turns null and no release is sent.
    QPointer<QWidget> guard(widget);
    sendMouse(widget, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    if (guard)
        sendMouse(widget, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}

void ScreenTestHelpers::drag(QWidget *widget, QPoint from, QPoint to)
{
    if (!widget)
        return;
    // The finger moves over the screen: the widget may move under it.
    QPointer<QWidget> guard(widget);
    const QPoint start = widget->mapToGlobal(from);
    const QPoint delta = to - from;
    sendMouseGlobal(widget, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The path is cut into quarters: a drag by (0, -100) moves to -25, -50, -75 and -100 from the
    // start. The first step is thus already longer than the 8 pixels a ScrollView needs to begin a
    // drag. The loop ends early if a handler deletes the widget.
    for (int step = 1; step <= 4 && guard; ++step)
        sendMouseGlobal(widget, QEvent::MouseMove, start + delta * step / 4, Qt::LeftButton);
    if (guard)
        sendMouseGlobal(widget, QEvent::MouseButtonRelease, start + delta, Qt::NoButton);
}

// Visibility is judged relative to root, so the search also works in a window that has not been
// put on the screen.
static bool shown(QWidget *widget, QWidget *root)
{
    return widget && widget->isVisibleTo(root) && !widget->isHidden();
}

QAbstractButton *ScreenTestHelpers::findButton(QWidget *root, const QString &titleOrName)
{
    if (!root)
        return nullptr;
    const auto buttons = root->findChildren<QAbstractButton *>();
    // The first match in child order wins, and root itself is not looked at. Hidden buttons are
    // passed over, so a hidden twin does not mask the shown one.
    for (QAbstractButton *button : buttons) {
        if (!shown(button, root))
            continue;
        QString title = button->text();
        if (auto *own = qobject_cast<Button *>(button))
            title = own->currentTitle();
        if (title == titleOrName || button->objectName() == titleOrName)
            return button;
    }
    return nullptr;
}

bool ScreenTestHelpers::pressButton(QWidget *root, const QString &titleOrName)
{
    QAbstractButton *button = findButton(root, titleOrName);
    // A disabled button gives false here because Qt would drop the click silently and the caller
    // would take it for a success.
    if (!button || !button->isEnabled())
        return false;
    click(button);
    return true;
}

bool ScreenTestHelpers::pressBack(NavigationController *navigation)
{
    if (!navigation || !navigation->navigationBar()->isBackButtonShown())
        return false;
    click(navigation->navigationBar()->backButton());
    return true;
}

QWidget *ScreenTestHelpers::findTextInput(QWidget *root, const QString &placeholderOrName)
{
    if (!root)
        return nullptr;
    // Text views are searched before line edits, so a text view wins when both carry the same
    // placeholder or name. Hidden inputs match too.
    for (TextView *view : root->findChildren<TextView *>())
        if (view->placeholder() == placeholderOrName || view->objectName() == placeholderOrName)
            return view;
    for (QLineEdit *edit : root->findChildren<QLineEdit *>())
        if (edit->placeholderText() == placeholderOrName || edit->objectName() == placeholderOrName)
            return edit;
    return nullptr;
}

static QWidget *keyTarget(QWidget *input)
{
    if (qobject_cast<QLineEdit *>(input) || qobject_cast<QTextEdit *>(input) || qobject_cast<QPlainTextEdit *>(input))
        return input;
    return nullptr;
}

bool ScreenTestHelpers::typeText(QWidget *input, const QString &text)
{
    QWidget *target = keyTarget(input);
    if (!target)
        return false;
    for (const QChar ch : text) {
        // Only a newline needs a key code; for other characters the input takes the text carried
        // by the event. "a\n" thus sends a press and release with key 0 and text "a", then a pair
        // with Key_Return.
        const int key = ch == QLatin1Char('\n') ? Qt::Key_Return : 0;
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(target, &release);
    }
    return true;
}

void ScreenTestHelpers::pressReturn(QWidget *input)
{
    QWidget *target = keyTarget(input);
    if (!target)
        return;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QApplication::sendEvent(target, &release);
}

static QWidget *hostOrDefault(QWidget *window)
{
    return window ? window : static_cast<QWidget *>(Window::keyWindow());
}

template <typename T>
static T *topOverlay(QWidget *window)
{
    QWidget *host = hostOrDefault(window);
    if (!host)
        return nullptr;
    T *found = nullptr;
    // An overlay counts when it is visible, or when it is not hidden itself and just its host
    // window is not shown. The last match is kept, since Qt draws later siblings above earlier
    // ones.
    for (T *overlay : host->findChildren<T *>())
        if (overlay->isVisible() || (!overlay->isHidden() && !host->isVisible()))
            found = overlay;
    return found;
}

AlertView *ScreenTestHelpers::visibleAlert(QWidget *window)
{
    return topOverlay<AlertView>(window);
}

ActionSheet *ScreenTestHelpers::visibleActionSheet(QWidget *window)
{
    return topOverlay<ActionSheet>(window);
}

QStringList ScreenTestHelpers::sheetItemTitles(QWidget *window)
{
    ActionSheet *sheet = visibleActionSheet(window);
    return sheet ? sheet->buttonTitles() : QStringList();
}

bool ScreenTestHelpers::chooseSheetItem(const QString &title, QWidget *window)
{
    ActionSheet *sheet = visibleActionSheet(window);
    if (!sheet)
        return false;
    return pressButton(sheet, title);
}

bool ScreenTestHelpers::chooseAlertButton(const QString &title, QWidget *window)
{
    AlertView *alert = visibleAlert(window);
    if (!alert)
        return false;
    return pressButton(alert, title);
}

QString ScreenTestHelpers::visibleToastText(QWidget *window)
{
    ProgressHUD *hud = topOverlay<ProgressHUD>(window);
    // Only the top overlay is asked: if that one has a spinner or progress, the result is null
    // even with a toast beneath it.
    if (!hud || hud->mode() != ProgressHUD::Mode::Text)
        return QString();
    return hud->labelText();
}

QString ScreenTestHelpers::cellText(TableViewCell *cell)
{
    if (!cell)
        return QString();
    // A filled text label decides the form: "Name" with detail "12" gives "Name | 12", and without
    // a detail just "Name". With an empty text label, the labels in the content view that are not
    // hidden are joined with spaces.
    const QString text = cell->textLabel()->text();
    if (!text.isEmpty()) {
        const QString detail = cell->detailTextLabel() ? cell->detailTextLabel()->text() : QString();
        return detail.isEmpty() ? text : text + QStringLiteral(" | ") + detail;
    }
    QStringList parts;
    for (QLabel *label : cell->contentView()->findChildren<QLabel *>()) {
        if (label->isHidden())
            continue;
        // QLabel::text() is not virtual, so a Label has to be asked through its own type.
        const QString part = qobject_cast<Label *>(label) ? static_cast<Label *>(label)->text() : label->text();
        if (!part.isEmpty())
            parts.append(part);
    }
    return parts.join(QLatin1Char(' '));
}

QStringList ScreenTestHelpers::tableRowTexts(TableView *table)
{
    QStringList rows;
    if (!table)
        return rows;
    for (TableViewCell *cell : table->visibleCells())
        rows.append(cellText(cell));
    return rows;
}

bool ScreenTestHelpers::tapRow(TableView *table, const IndexPath &indexPath)
{
    if (!table)
        return false;
    // The scroll comes first, since a row out of view may have no cell to click.
    table->scrollToRow(indexPath);
    TableViewCell *cell = table->cellForRow(indexPath);
    if (!cell)
        return false;
    click(cell);
    return true;
}

TableView *ScreenTestHelpers::findTable(QWidget *root)
{
    return root ? root->findChild<TableView *>() : nullptr;
}

ViewController *ScreenTestHelpers::topScreen(Window *window)
{
    if (!window)
        return nullptr;
    ViewController *screen = window->topViewController();
    // Goes down one container per turn, so tabs holding a navigation stack lead to the top screen
    // of that stack. An empty container is itself the answer, as there is nothing further down.
    for (;;) {
        if (auto *tabs = qobject_cast<TabBarController *>(screen)) {
            if (!tabs->selectedViewController())
                return screen;
            screen = tabs->selectedViewController();
        } else if (auto *nav = qobject_cast<NavigationController *>(screen)) {
            if (!nav->topViewController())
                return screen;
            screen = nav->topViewController();
        } else {
            return screen;
        }
    }
}

void ScreenTestHelpers::settle()
{
    QCoreApplication::processEvents();
    // processEvents() can leave deleteLater() requests waiting for an outer event loop, so they
    // are forced here. The last pass runs what the deletions posted. Widget pointers taken before
    // this call may be dead after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

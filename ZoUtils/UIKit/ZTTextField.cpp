#include "ZTTextField.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>

ZTTextField::ZTTextField(QWidget *parent)
    : TextField(parent)
{
    setAcceptDrops(false);
}

bool ZTTextField::canPerformAction(EditAction action) const
{
    switch (action) {
    case EditAction::Paste:
    case EditAction::Select:
    case EditAction::SelectAll:
        return false;
    case EditAction::Cut:
        return !isReadOnly() && hasSelectedText() && echoMode() == QLineEdit::Normal;
    case EditAction::Copy:
        return hasSelectedText() && echoMode() == QLineEdit::Normal;
    case EditAction::Delete:
        return !isReadOnly() && hasSelectedText();
    }
    return false;
}

namespace {

// The standard menu's actions carry no names: they are known by their
// shortcut (shown after a tab) or their untranslated title.
bool matches(const QAction *action, QKeySequence::StandardKey key, const char *title)
{
    const QString text = action->text();
    const QString shortcut = text.section(QLatin1Char('\t'), 1);
    if (!shortcut.isEmpty() && QKeySequence(shortcut, QKeySequence::NativeText).matches(QKeySequence(key)) == QKeySequence::ExactMatch)
        return true;
    return text.section(QLatin1Char('\t'), 0, 0).remove(QLatin1Char('&')) == QLatin1String(title);
}

} // namespace

bool ZTTextField::isRefused(const QAction *action)
{
    return matches(action, QKeySequence::Paste, "Paste") || matches(action, QKeySequence::SelectAll, "Select All");
}

QMenu *ZTTextField::createEditMenu()
{
    QMenu *menu = createStandardContextMenu();
    const auto actions = menu->actions();
    for (QAction *action : actions) {
        if (isRefused(action))
            menu->removeAction(action);
    }
    return menu;
}

void ZTTextField::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createEditMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(event->globalPos());
}

void ZTTextField::keyPressEvent(QKeyEvent *event)
{
    if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::SelectAll)) {
        event->accept();
        return;
    }
    TextField::keyPressEvent(event);
}

void ZTTextField::mouseReleaseEvent(QMouseEvent *event)
{
    // No paste of the X11 selection with the middle button.
    if (event->button() == Qt::MiddleButton) {
        event->accept();
        return;
    }
    TextField::mouseReleaseEvent(event);
}

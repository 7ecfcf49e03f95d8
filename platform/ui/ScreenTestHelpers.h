#pragma once

// Driving screens as a person would, for tests of every layer above: find
// and press buttons, type into fields, choose sheet and alert items, tap and
// read table rows, find the screen on top. Mouse and key events go through
// Qt's event delivery, so the same paths as real input run. No test
// framework is needed; the functions report failure by their result.

#include "IndexPath.h"

#include <QPoint>
#include <QStringList>

class ActionSheet;
class AlertView;
class NavigationController;
class QAbstractButton;
class QWidget;
class TableView;
class TableViewCell;
class ViewController;
class Window;

class ScreenTestHelpers {
public:
    // A press and release at the point (default: the centre) of the widget.
    static void click(QWidget *widget, QPoint pos = QPoint(-1, -1));
    // A drag from one point of the widget to another, in a few moves.
    static void drag(QWidget *widget, QPoint from, QPoint to);

    // The shown button whose title (or object name) matches, under root.
    static QAbstractButton *findButton(QWidget *root, const QString &titleOrName);
    // Clicks it; false when there is no such shown, enabled button.
    static bool pressButton(QWidget *root, const QString &titleOrName);
    // The back button of the stack's bar; false when it is not shown.
    static bool pressBack(NavigationController *navigation);

    // A text field (TextField, QLineEdit) or text view found by placeholder
    // or object name, under root.
    static QWidget *findTextInput(QWidget *root, const QString &placeholderOrName);
    // Types the text key by key into the input (a TextField, TextView,
    // QLineEdit or QTextEdit); false when it is none of them.
    static bool typeText(QWidget *input, const QString &text);
    // Presses Return in the input.
    static void pressReturn(QWidget *input);

    // The alert or sheet shown over the window (the top-most); null when none.
    static AlertView *visibleAlert(QWidget *window = nullptr);
    static ActionSheet *visibleActionSheet(QWidget *window = nullptr);
    // Taps the item of the shown sheet or alert with that title.
    // The titles of the action sheet on top; empty when none shows.
    static QStringList sheetItemTitles(QWidget *window = nullptr);
    static bool chooseSheetItem(const QString &title, QWidget *window = nullptr);
    static bool chooseAlertButton(const QString &title, QWidget *window = nullptr);
    // The text of a toast shown over the window; null when none.
    static QString visibleToastText(QWidget *window = nullptr);

    // What the table shows, one text per visible row: the cell's text label
    // (and detail after " | " when set), else the texts of its labels.
    static QStringList tableRowTexts(TableView *table);
    static QString cellText(TableViewCell *cell);
    // Scrolls the row into view and taps it.
    static bool tapRow(TableView *table, const IndexPath &indexPath);
    // The first table under root, null when none.
    static TableView *findTable(QWidget *root);

    // The screen the user sees: the top of the modal chain, then the
    // selected tab, then the top of a navigation stack.
    static ViewController *topScreen(Window *window);
    // Runs pending events and deferred deletions.
    static void settle();
};

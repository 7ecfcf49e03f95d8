#pragma once

// Works with a CustomSearchBar on a list screen: while search is active the
// bar shows its cancel button and a result table covers the screen below
// the bar. Switching search on sets the application's status bar style to
// the default (dark) style, switching it off to light content.

#include <QObject>
#include <QPointer>

class CustomSearchBar;
class TableView;
class QWidget;

class CustomSearchDisplayController : public QObject {
    Q_OBJECT
public:
    enum class StatusBarStyle { Default, LightContent };

    // Takes over the bar's begin-editing and cancel handlers.
    CustomSearchDisplayController(CustomSearchBar *searchBar, QWidget *contentsController);

    CustomSearchBar *searchBar() const { return m_searchBar; }
    QWidget *searchContentsController() const { return m_contents; }
    // The result table, made on first use over the contents below the bar.
    TableView *searchResultsTableView();

    bool isActive() const { return m_active; }
    void setActive(bool active, bool animated);

    // The application's status bar style (a property of the application,
    // for whatever draws the status bar).
    static StatusBarStyle applicationStatusBarStyle();
    static void setApplicationStatusBarStyle(StatusBarStyle style);

signals:
    void activeChanged(bool active);

private:
    void placeResults();

    QPointer<CustomSearchBar> m_searchBar;
    QPointer<QWidget> m_contents;
    QPointer<TableView> m_results;
    bool m_active = false;
};

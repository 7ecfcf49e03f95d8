/*
 * Switches a search bar and a result table between idle and searching. The constructor hooks the
 * bar's begin-editing and cancel handlers to setActive(), which sets the application's status bar
 * style, updates the bar, shows or hides the table and then emits activeChanged(). Bar, contents
 * and table are held by QPointer, so the steps that need a widget are skipped once it is gone.
 */
#include "CustomSearchDisplayController.h"

#include "CustomSearchBar.h"
#include "ui/TableView.h"

#include <QCoreApplication>
#include <QVariant>

namespace {
const char *const kStatusBarStyle = "statusBarStyle";
}

CustomSearchDisplayController::CustomSearchDisplayController(CustomSearchBar *searchBar, QWidget *contentsController)
    : QObject(nullptr)
    , m_searchBar(searchBar)
    , m_contents(contentsController)
{
    if (!searchBar)
        return;
    // The handlers stay with the bar and may run after this object is deleted; the guarded pointer
    // makes them do nothing then.
    QPointer<CustomSearchDisplayController> guard(this);
    searchBar->setBeginEditingHandler([guard] {
        if (guard)
            guard->setActive(true, true);
    });
    searchBar->setCancelButtonHandler([guard] {
        if (guard)
            guard->setActive(false, true);
    });
}

CustomSearchDisplayController::StatusBarStyle CustomSearchDisplayController::applicationStatusBarStyle()
{
    const QVariant value = qApp ? qApp->property(kStatusBarStyle) : QVariant();
    return value.toString() == QLatin1String("lightContent") ? StatusBarStyle::LightContent : StatusBarStyle::Default;
}

void CustomSearchDisplayController::setApplicationStatusBarStyle(StatusBarStyle style)
{
    if (qApp)
        qApp->setProperty(kStatusBarStyle, style == StatusBarStyle::LightContent ? QStringLiteral("lightContent")
                                                                                  : QStringLiteral("default"));
}

TableView *CustomSearchDisplayController::searchResultsTableView()
{
    if (!m_results && m_contents) {
        m_results = new TableView(TableView::Style::Plain, m_contents);
        // Hidden explicitly, or Qt would show it along with the contents.
        m_results->hide();
    }
    return m_results;
}

void CustomSearchDisplayController::placeResults()
{
    if (!m_results || !m_contents)
        return;
    // A bar at y 20 and 44 high gives top 64, leaving 504 of 568 for the table; a bar outside the
    // contents leaves top at 0.
    int top = 0;
    if (m_searchBar && m_contents->isAncestorOf(m_searchBar))
        top = m_searchBar->mapTo(m_contents, QPoint(0, m_searchBar->height())).y();
    m_results->setGeometry(0, top, m_contents->width(), qMax(0, m_contents->height() - top));
}

void CustomSearchDisplayController::setActive(bool active, bool animated)
{
    Q_UNUSED(animated)
    setApplicationStatusBarStyle(active ? StatusBarStyle::Default : StatusBarStyle::LightContent);
    if (m_active == active)
        return;
    // Set before the bar is touched, so a handler that calls back with the same state returns at
    // the check above.
    m_active = active;
    if (m_searchBar) {
        m_searchBar->setShowsCancelButton(active);
        if (!active) {
            m_searchBar->setText(QString());
            m_searchBar->resignFirstResponder();
        }
    }
    if (TableView *results = searchResultsTableView()) {
        if (active) {
            placeResults();
            results->show();
            results->raise();
        } else {
            results->hide();
        }
    }
    emit activeChanged(active);
}

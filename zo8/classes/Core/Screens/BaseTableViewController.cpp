/*
 * Provides a screen filled by one table, for which it acts as both data source and delegate.
 * Life-cycle calls go to the base class and to the shared functions of UIViewControllerPelmo. The
 * row and cell methods are plain defaults, so a subclass supplies the content.
 */
#include "BaseTableViewController.h"

#include "BaseScreenSupport.h"
#include "UIViewControllerPelmo.h"

#include "ui/TableViewCell.h"

#include <QResizeEvent>

BaseTableViewController::BaseTableViewController(TableView::Style style, QWidget *parent)
    : ViewController(parent), m_tableView(new TableView(style, this))
{
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
}

BaseTableViewController::~BaseTableViewController()
{
    // Runs first, while the screen and its table are still whole.
    UIViewControllerPelmo::dealloc_extend(this);
    // The table must not call back into a half-destroyed screen.
    m_tableView->setDataSource(nullptr);
    m_tableView->setDelegate(nullptr);
}

void BaseTableViewController::viewDidLoad()
{
    UIViewControllerPelmo::viewDidLoad_extend(this);
    ViewController::viewDidLoad();
}

void BaseTableViewController::viewWillAppear(bool animated)
{
    UIViewControllerPelmo::viewWillAppear_extend(this);
    ViewController::viewWillAppear(animated);
}

void BaseTableViewController::viewDidAppear(bool animated)
{
    ViewController::viewDidAppear(animated);
    // Here the shared step follows the base class, whereas in viewDidLoad() and viewWillAppear()
    // it comes first.
    UIViewControllerPelmo::viewDidAppear_extend(this);
}

void BaseTableViewController::resizeEvent(QResizeEvent *event)
{
    ViewController::resizeEvent(event);
    // The table is sized by hand to cover the whole screen after each resize.
    m_tableView->setGeometry(rect());
}

void BaseTableViewController::presentViewController(ViewController *screen, bool animated, Completion completion)
{
    const QString coId = UIViewControllerPelmo::coId(this);
    // Only a null id is held back, so "0" or an empty text is passed on too. It is set before
    // presenting begins.
    if (screen && !coId.isNull())
        UIViewControllerPelmo::setCoId(screen, coId);
    ViewController::presentViewController(screen, animated, std::move(completion));
}

void BaseTableViewController::backAction()
{
    UIViewControllerPelmo::backAction(this);
}

bool BaseTableViewController::textFieldShouldReturn(QWidget *field)
{
    return UIViewControllerPelmo::textFieldShouldReturn(field);
}

void BaseTableViewController::setNilValueForKey(const QString &key)
{
    BaseScreenSupport::setNilValueForKey(this, key);
}

int BaseTableViewController::numberOfRowsInSection(TableView *tableView, int section)
{
    // With no rows by default, the table stays empty until a subclass overrides this.
    Q_UNUSED(tableView) Q_UNUSED(section)
    return 0;
}

TableViewCell *BaseTableViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // Makes a new plain cell on each call; no earlier cell is reused.
    Q_UNUSED(indexPath)
    return new TableViewCell(TableViewCell::CellStyle::Default, QString(), tableView);
}

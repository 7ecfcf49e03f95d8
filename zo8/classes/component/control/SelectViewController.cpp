/*
 * Shows a list of texts in one section and treats a tap as the final answer. setArray() stores the
 * texts and reloads the table, which then draws its rows from m_array. didSelectRow() passes the
 * tapped text to m_delegate and leaves the screen.
 */
#include "SelectViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

SelectViewController::SelectViewController(TableView::Style style, QWidget *parent)
    : BaseTableViewController(style, parent)
{
}

void SelectViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
}

void SelectViewController::setArray(const QStringList &array)
{
    m_array = array;
    tableView()->reloadData();
}

int SelectViewController::numberOfSections(TableView *)
{
    return 1;
}

int SelectViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_array.size());
}

TableViewCell *SelectViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    static const QString identifier = QStringLiteral("Cell");
    TableViewCell *cell = tableView->dequeueReusableCell(identifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::CellStyle::Default, identifier);
    // value() gives an empty text for a row outside the list, where at() would assert.
    cell->textLabel()->setText(m_array.value(indexPath.row));
    return cell;
}

// The receiver runs before the pop, while this screen is still showing. The pop happens even with
// no receiver set.
void SelectViewController::didSelectRow(TableView *, const IndexPath &indexPath)
{
    if (m_delegate && indexPath.row >= 0 && indexPath.row < m_array.size())
        m_delegate(m_array.at(indexPath.row));
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

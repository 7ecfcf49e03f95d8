/*
 * Shows two fixed rows and checks the one that matches the display type ContactModule holds for
 * the current company. A tap hands 0 or 1 to the finish callback and then goes back; the screen
 * itself stores nothing.
 */
#include "ContactDisplaySettingViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"

#include "ui/TableViewCell.h"

ContactDisplaySettingViewController::ContactDisplaySettingViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

void ContactDisplaySettingViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("通讯录设置"));
    tableView()->reloadData();
}

int ContactDisplaySettingViewController::numberOfRowsInSection(TableView *, int)
{
    return 2;
}

TableViewCell *ContactDisplaySettingViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Default);
    cell->textLabel()->setText(indexPath.row == 0 ? QStringLiteral("显示所有同事") : QStringLiteral("只显示同部门同事"));
    ContactModule *contacts = ContactModule::shared();
    // Without a contact module the type counts as 0, so the first row is checked. A stored value
    // other than 0 or 1 leaves both rows unchecked.
    const quint64 stored = contacts ? contacts->companyContactDisplayType(UIViewControllerPelmo::coId(this)) : 0;
    const bool marked = (indexPath.row == 0 && stored == 0) || (indexPath.row == 1 && stored == 1);
    cell->setAccessoryType(marked ? TableViewCell::AccessoryType::Checkmark : TableViewCell::AccessoryType::None);
    return cell;
}

void ContactDisplaySettingViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // The callback runs before the screen goes back, so the choice is delivered while the screen
    // is still in place. Without a callback the tap only closes the screen.
    if (const auto callback = finishActionCallback())
        callback(indexPath.row == 0 ? 0 : 1);
    BaseTableViewController::backAction();
}

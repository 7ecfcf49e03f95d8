#include "FriendAddContainerViewController.h"

#include "FriendSearchDataSource.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "UIKit/QVRScreen.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"

#include "ui/TableView.h"
#include "ui/TableViewCell.h"

FriendAddContainerViewController::FriendAddContainerViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setScreenIdentifier(kIdentifier);
}

FriendAddContainerViewController::~FriendAddContainerViewController()
{
    m_searchDataSource.reset();
    delete m_displayViewController.data();
}

CustomSearchBar *FriendAddContainerViewController::searchBar() const
{
    return m_searchBar;
}

CustomSearchDisplayController *FriendAddContainerViewController::displayViewController() const
{
    return m_displayViewController;
}

void FriendAddContainerViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("添加朋友"));
    setTableViewAndSearchBar();
}

void FriendAddContainerViewController::setTableViewAndSearchBar()
{
    m_searchDataSource = FriendSearchDataSource::install(this, tableView(), m_searchBar, m_displayViewController);
}

int FriendAddContainerViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

TableViewCell *FriendAddContainerViewController::cellForRow(TableView *tableView, const IndexPath &)
{
    if (TableViewCell *held = tableView->dequeueReusableCell(QStringLiteral("cell")))
        return held;
    TableViewCell *cell = ContactRowSupport::makeEntryCell(QStringLiteral("cell"), QStringLiteral("手机通讯录"),
                                                           QColor(0x4C, 0xAF, 0x50), QStringLiteral("通"));
    cell->setObjectName(QStringLiteral("phoneBookCell"));
    return cell;
}

int FriendAddContainerViewController::heightForHeaderInSection(TableView *, int)
{
    return 20;
}

int FriendAddContainerViewController::heightForRow(TableView *, const IndexPath &)
{
    return 50;
}

void FriendAddContainerViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section == 0 && indexPath.row == 0)
        ContactRowSupport::pushScreen(this, QStringLiteral("FriendPhoneContactsViewController"));
}

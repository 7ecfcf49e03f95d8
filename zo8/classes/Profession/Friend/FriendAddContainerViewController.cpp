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
    setHidesBottomBarWhenPushed(true);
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
    if (!m_searchBar) {
        m_searchBar = new CustomSearchBar(this);
        m_searchBar->setGeometry(0, 0, QVRScreen::width(), 44);
    }
    if (!m_displayViewController) {
        m_displayViewController = new CustomSearchDisplayController(m_searchBar, this);
        m_searchBar->setDisplayController(m_displayViewController);
    }
    tableView()->setTableHeaderView(m_searchBar);
    m_searchDataSource = std::make_unique<FriendSearchDataSource>();
    m_searchDataSource->setSearchBar(m_searchBar);
    m_searchDataSource->setDisplayController(m_displayViewController);
    m_searchDataSource->setController(this);
    m_searchBar->setPlaceholder(QStringLiteral("佩莫号/手机号/邮箱"));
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
        ContactRowSupport::pushScreen(this, QStringLiteral("FriendPhoneContactsViewController"), true);
}

#pragma once

// "添加朋友": the search field for a member number, mobile or e-mail (served
// by the friend search) and the way into the phone-book friends.

#include "Core/Screens/BaseTableViewController.h"

#include <QPointer>
#include <memory>

class CustomSearchBar;
class CustomSearchDisplayController;
class FriendSearchDataSource;

class FriendAddContainerViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("FriendAddContainerViewController");

    explicit FriendAddContainerViewController(QWidget *parent = nullptr);
    ~FriendAddContainerViewController() override;

    CustomSearchBar *searchBar() const;
    CustomSearchDisplayController *displayViewController() const;
    FriendSearchDataSource *searchDataSource() const { return m_searchDataSource.get(); }

    void setTableViewAndSearchBar();

    int numberOfSections(TableView *tableView) override { Q_UNUSED(tableView) return 1; }
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<CustomSearchBar> m_searchBar;
    QPointer<CustomSearchDisplayController> m_displayViewController;
    std::unique_ptr<FriendSearchDataSource> m_searchDataSource;
};

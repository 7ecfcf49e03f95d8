#pragma once

// "新的朋友": the member's new-friend entries from the store, newest first,
// ten a page as the list scrolls; the friend search on top, "添加朋友" at the
// right. Rows agree to a request (1303) or ask a recommended person; a long
// press deletes an entry. A contacts refresh (128) reads the shown pages
// again, so a request that arrived meanwhile shows.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include "Network/QVRHttpRequest.h"

#include <QList>
#include <QPointer>
#include <memory>

class CustomSearchBar;
class CustomSearchDisplayController;
class FriendSearchDataSource;
class NewFriendData;
class NewFriendTableViewCell;

class FriendNewsViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("FriendNewsViewController");
    static constexpr int kPageSize = 10;
    static constexpr qint64 kContactChangeBit = 128;
    using Entry = std::shared_ptr<NewFriendData>;

    explicit FriendNewsViewController(QWidget *parent = nullptr);
    ~FriendNewsViewController() override;

    QList<Entry> datas() const { return m_datas; }
    int currentPage() const { return m_currentPage; }
    CustomSearchBar *searchBar() const;
    FriendSearchDataSource *searchDataSource() const { return m_searchDataSource.get(); }

    void loadData();
    void addFriendAction();
    void update() override;
    bool shouldUpdateForPushData(qint64 kinds) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    // Row actions.
    void agree(NewFriendTableViewCell *cell, const Entry &entry);
    void add(NewFriendTableViewCell *cell, const Entry &entry);
    void askDelete(const Entry &entry);
    // After a row action succeeded: the shown entry of that person and its
    // row follow `entry`.
    void entryChanged(NewFriendTableViewCell *row, const Entry &entry);
    void deleteEntry(const Entry &entry);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void _loadDataFromDb();
    QList<Entry> readPage(int offset, int count) const;
    void showList();

    QList<Entry> m_datas;
    int m_currentPage = 1;
    QPointer<CustomSearchBar> m_searchBar;
    QPointer<CustomSearchDisplayController> m_displayViewController;
    std::unique_ptr<FriendSearchDataSource> m_searchDataSource;
    QVRHttpRequestPtr m_agreeRequest;
};

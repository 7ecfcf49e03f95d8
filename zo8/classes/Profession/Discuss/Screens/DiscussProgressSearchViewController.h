#pragma once

// Finds a discussion's messages on the server by keyword and opens the
// server history browser at the one chosen. Input by key: "discuss".
// While the user types the table offers the pending search; after a search
// it lists what the server found, in the server's order.

#include "Core/Screens/BaseViewController.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <QVariant>
#include <memory>

class DiscussData;
class DiscussProgressData;
class SearchBar;
class TableView;

class DiscussProgressSearchViewController : public BaseViewController,
                                            public TableViewDataSource,
                                            public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant discuss READ discussValue WRITE setDiscussValue)
public:
    static inline const QString kIdentifier = QStringLiteral("DiscussProgressSearchViewController");
    static constexpr int kSearchSize = 100;

    explicit DiscussProgressSearchViewController(QWidget *parent = nullptr);
    ~DiscussProgressSearchViewController() override;

    std::shared_ptr<DiscussData> discuss;
    QList<std::shared_ptr<DiscussProgressData>> datas;
    bool searchComplete = false;

    QVariant discussValue() const;
    void setDiscussValue(const QVariant &value);
    TableView *tableView() const { return m_tableView; }
    SearchBar *searchBar() const { return m_searchBar; }

    void loadDatasFromServer(const QString &keyword);
    void searchBarTextDidChange(const QString &text);
    void searchBarSearchButtonClicked();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    TableView *m_tableView = nullptr;
    SearchBar *m_searchBar = nullptr;
    // Only the answer to the latest search is shown.
    quint64 m_searchSerial = 0;
};

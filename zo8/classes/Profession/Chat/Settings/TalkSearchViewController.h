#pragma once

// Searches one one-to-one chat's history on the server (610 with "keyword",
// one page of at most 100): while typing a prompt row "搜索：“…”", after a
// search the hits, newest as the server sends them. A hit opens the server
// history ending at that message. A refused search shows the server's
// message and leaves the screen as it was.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <memory>

class RemoteTalkData;
class SearchBar;

class TalkSearchViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString friendMid MEMBER friendMid)
public:
    static inline const QString kIdentifier = QStringLiteral("TalkSearchViewController");
    static constexpr qint64 kHistoryCode = 610;
    static constexpr int kPageSize = 100;

    explicit TalkSearchViewController(QWidget *parent = nullptr);
    ~TalkSearchViewController() override;

    QString friendMid;
    QList<std::shared_ptr<RemoteTalkData>> datas;
    bool searchComplete = false;

    SearchBar *searchBar() const { return m_searchBar; }
    void loadDatasFromServer(const QString &keyword);
    void searchBarTextDidChange(const QString &text);
    void searchBarSearchButtonClicked();
    void searchBarCancelButtonClicked();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    SearchBar *m_searchBar = nullptr;
};

#pragma once

// "会议搜索": public discussions by typed text, or the one discussion of a
// scanned code (input "dId" by key, the company as the screen's coId),
// with the user's standing in each (request 926). A tap on a discussion
// the user may join opens the reason screen and files the application
// (927); a tap on his own discussion opens its chat; a long press offers
// deleting (or leaving) a discussion the user may delete.

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <memory>

class DiscussSearchResultData;
class SearchBar;
class TableView;

class DiscussSearchViewController : public BaseViewController,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString dId MEMBER m_dId)
public:
    using Result = std::shared_ptr<DiscussSearchResultData>;
    static constexpr int kSearchCode = 926;
    static constexpr int kApplyCode = 927;
    static constexpr int kRowHeight = 60;
    static inline const QString kDeleteOperation = QStringLiteral("DiscussSearchCellDeleteOperation");

    explicit DiscussSearchViewController(QWidget *parent = nullptr);
    ~DiscussSearchViewController() override;

    QString dId() const { return m_dId; }
    QList<Result> datas() const { return m_datas; }
    bool searchComplete() const { return m_searchComplete; }
    TableView *tableView() const { return m_tableView; }
    SearchBar *searchBar() const { return m_searchBar; }

    // A null text searches with "%%"; with a scanned id no keyword is made.
    void loadDatasFromServer(const QString &text);
    void searchBarTextDidChange(const QString &text);
    void backAction() override;
    // The reason screen's callback for one result.
    void apply(const Result &result, const QString &reason);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    bool showsPrompt() const;

    QString m_dId;
    QList<Result> m_datas;
    bool m_searchComplete = false;
    TableView *m_tableView = nullptr;
    SearchBar *m_searchBar = nullptr;
};

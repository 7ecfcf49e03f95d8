#pragma once

// The approval search: a keyword typed and the search key pressed asks
// request 1811 with the keyword; results show in list rows, further pages
// load at the end of the table (repeating the keyword of the last search),
// a tap opens the approval's detail. Nothing is stored.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <QString>
#include <memory>

class ApprovalData;
class CustomSearchBar;

class ApprovalSearchViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ApprovalSearchViewController");

    explicit ApprovalSearchViewController(QWidget *parent = nullptr);
    ~ApprovalSearchViewController() override;

    CustomSearchBar *searchBar() const { return m_searchBar; }
    QString keyWord() const { return m_keyWord; }
    const QList<std::shared_ptr<ApprovalData>> &resultArray() const { return m_resultArray; }

    void searchBarSearchButtonClicked();
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void toast(const QString &text);

    CustomSearchBar *m_searchBar;
    bool m_focused = false;
    QString m_keyWord;
    QList<std::shared_ptr<ApprovalData>> m_resultArray;
};

/*
 * Declares the search screen, which serves as its own table's source of rows and as the handler of
 * its refresh controls. The month comes in through the year and month properties; the typed name
 * is read from the search bar at each request.
 */
#pragma once

// "考勤搜索": the company's month report rows whose member name matches what
// was typed, paged; a row opens the member's month.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <functional>
#include <memory>

class AttendanceData;
class SearchBar;

class AttendReportSearchViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString year MEMBER m_year)
    Q_PROPERTY(QString month MEMBER m_month)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendReportSearchViewController");
    static constexpr int kList = 1904;
    static constexpr int kSearchBarHeight = 44;

    explicit AttendReportSearchViewController(QWidget *parent = nullptr);
    ~AttendReportSearchViewController() override;

    SearchBar *searchBar() const { return m_searchBar; }
    QList<std::shared_ptr<AttendanceData>> searchDatas() const { return m_searchDatas; }
    int currentPage() const { return m_currentPage; }

    void search();
    void loadDataFromServiceWithPage(int page, std::function<void()> complete);
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void backAction() override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Kept as strings because they are set through setProperty and sent as they are. Values set
    // before viewDidLoad are kept if both are present.
    QString m_year;
    QString m_month;
    // The page asked for last, 0 before the first search.
    int m_currentPage = 0;
    // True once a search has been answered; a failed one does not set it.
    bool m_asked = false;
    QList<std::shared_ptr<AttendanceData>> m_searchDatas;
    // Null until viewDidLoad, then owned by the screen as its Qt parent.
    SearchBar *m_searchBar = nullptr;
};

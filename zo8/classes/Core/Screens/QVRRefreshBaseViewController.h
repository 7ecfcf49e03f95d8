#pragma once

// The base of the paged list screens: one table with a pull-to-refresh
// control at the top and a load-more footer. It routes the table's scroll
// events to the two controls and turns their requests to load into calls of
// three operations the list screens answer:
//   loadDataFromService(key, complete)  a page from the server (key null:
//                                       from the newest)
//   loadDataFromDB(key, complete)       a page from the local store
//   nextId()                            the key of the next page, null when
//                                       nothing is shown
// Each load calls its completion once with the page's records as a list;
// an empty list, null or anything that is not a list means "no more", and
// the footer stops asking until a pull-to-refresh brings records again.
//
// The shared indicator lives in the table's pull space, so it shows only in
// the room the pull opens; while a refresh runs the list rests below that
// room, and goes back up when the refresh ends.

#include "BaseViewController.h"

#include "UIKit/QVRRefreshControlDelegate.h"
#include "UIKit/QVRScrollMetrics.h"

#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QPointer>
#include <QVariant>
#include <functional>

class QVRAutoRefreshFootControl;
class QVRPullRefreshHeadControl;

class QVRRefreshBaseViewController : public BaseViewController,
                                     public QVRRefreshControlDelegate,
                                     public TableViewDataSource,
                                     public TableViewDelegate {
    Q_OBJECT
public:
    using Completion = std::function<void(const QVariant &records)>;

    explicit QVRRefreshBaseViewController(QWidget *parent = nullptr);
    ~QVRRefreshBaseViewController() override;

    TableView *tableView() const { return m_tableView; }
    // Free for the screens that take over paging; the base never reads it.
    bool loading() const { return m_loading; }
    void setLoading(bool loading) { m_loading = loading; }
    // Made when the view loads; null before.
    // Null once a screen replaced it as the table's footer.
    QVRAutoRefreshFootControl *footView() const;
    QVRPullRefreshHeadControl *headView() const { return m_headView; }

    // --- the paging contract; the base loads nothing
    virtual void loadDataFromService(const QVariant &nextId, Completion complete);
    virtual void loadDataFromDB(const QVariant &nextId, Completion complete);
    virtual QVariant nextId();
    // The number of records a full page holds; 0 (the default) when the list
    // does not say. When it says, a shorter page also ends the load-more.
    virtual int pageSize() const { return 0; }

    // Head control first: a pull or the list at its top goes to it; only
    // otherwise the footer may start a load-more.
    void scrollViewDidScroll(const QVRScrollMetrics &metrics);
    // A released pull goes to the head control only.
    void scrollViewDidEndDragging(const QVRScrollMetrics &metrics, bool willDecelerate);
    // A tap on the status bar: a refresh unless one runs.
    void scrollViewDidScrollToTop();

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    // One section; rows are the screen's.
    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;
    void scrollViewDidEndDragging(TableView *tableView, bool willDecelerate) override;

    // Whether a load's result holds at least one record.
    static bool hasRecords(const QVariant &records);
    // Whether another page may follow this result.
    bool mayHaveMore(const QVariant &records) const;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void adoptIndicator();
    QVRScrollMetrics metrics() const;

    TableView *m_tableView;
    bool m_loading = false;
    QPointer<QVRAutoRefreshFootControl> m_footView;
    QVRPullRefreshHeadControl *m_headView = nullptr;
};

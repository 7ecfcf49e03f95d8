#pragma once

// The base of lists that grow upwards (the newest row at the bottom, as in a
// chat): a load-earlier header above the first row asks for the earlier page
// when the list is scrolled near its top. Subclasses answer
// refreshControlBeginLoad (load, insert at the top, then headView's
// loadFinish, and setHasMore(false) on an empty page) and, optionally,
// refreshControlNothingnessView, and supply the rows.

#include "BaseViewController.h"

#include "UIKit/QVRRefreshControlDelegate.h"

#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

class QVRAutoRefreshHeadControl;

class QVRHeadPageRefreshBaseViewController : public BaseViewController,
                                             public QVRRefreshControlDelegate,
                                             public TableViewDataSource,
                                             public TableViewDelegate {
    Q_OBJECT
public:
    explicit QVRHeadPageRefreshBaseViewController(QWidget *parent = nullptr);
    ~QVRHeadPageRefreshBaseViewController() override;

    TableView *tableView() const { return m_tableView; }
    // Made when the view loads; null before.
    QVRAutoRefreshHeadControl *headView() const { return m_headView; }

    // Loads nothing here; the header stays loading until a subclass ends it.
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    // Scroll events go to the header only.
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TableView *m_tableView;
    QVRAutoRefreshHeadControl *m_headView = nullptr;
};

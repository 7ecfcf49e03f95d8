#pragma once

// The base of the program's table screens: a table filling the screen, the
// screen as its data source and delegate, and the same life-cycle order,
// flags, callbacks and tool ownership as BaseViewController.
//
// One difference: presenting gives the company id to the presented screen
// only, never to the root screen of a presented navigation stack.

#include "QVRViewControllerCommProtocol.h"

#include "Foundation/QVRViewControllerToolOwnerDelegate.h"

#include "ui/TableView.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"
#include "ui/ViewController.h"

#include <memory>

class BaseTableViewController : public ViewController,
                                public QVRViewControllerCommProtocol,
                                public QVRViewControllerToolOwnerDelegate,
                                public TableViewDataSource,
                                public TableViewDelegate {
    Q_OBJECT
public:
    explicit BaseTableViewController(TableView::Style style = TableView::Style::Plain, QWidget *parent = nullptr);
    ~BaseTableViewController() override;

    TableView *tableView() const { return m_tableView; }

    void presentViewController(ViewController *screen, bool animated = true, Completion completion = {}) override;
    void backAction() override;

    std::shared_ptr<QVRViewControllerToolProtocol> controlTool() const override { return m_controlTool; }
    void setControlTool(std::shared_ptr<QVRViewControllerToolProtocol> tool) override { m_controlTool = std::move(tool); }

    bool canBecomeFirstResponder() const { return true; }
    bool textFieldShouldReturn(QWidget *field);
    void setNilValueForKey(const QString &key);

    // An empty table until a screen answers these.
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    TableView *m_tableView;
    std::shared_ptr<QVRViewControllerToolProtocol> m_controlTool;
};

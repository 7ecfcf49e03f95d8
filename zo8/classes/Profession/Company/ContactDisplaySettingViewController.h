#pragma once

// Whether the company's contacts show every colleague (0) or only those of
// the member's own departments (1); the choice goes back through
// finishActionCallback and the information screen stores it.

#include "Core/Screens/BaseTableViewController.h"

class ContactDisplaySettingViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ContactDisplaySettingViewController");

    explicit ContactDisplaySettingViewController(QWidget *parent = nullptr);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};

#pragma once

// "ProjectVisibilitySelectViewController": who may see a project. Every
// colleague is offered only with a company id; a tap hands the number (1
// or 2) to the finish callback and goes back.

#include "Core/Screens/BaseTableViewController.h"

class ProjectVisibilitySelectViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant vb MEMBER m_vb)
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectVisibilitySelectViewController");

    explicit ProjectVisibilitySelectViewController(QWidget *parent = nullptr);

    // The rows' texts, in order.
    QStringList rowTexts() const;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QVariant m_vb;
};

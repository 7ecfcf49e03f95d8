#pragma once

// "ProjectAllListViewController": every project the member may see in the
// company, without the add and search buttons.

#include "ProjectListViewController.h"

class ProjectAllListViewController : public ProjectListViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ProjectAllListViewController");

    explicit ProjectAllListViewController(QWidget *parent = nullptr);

    void setRightItems() override {}
    void loadDataFromServiceWithPage(int page, PageLoaded complete) override;

protected:
    void viewDidLoad() override;
};

/*
 * Turns the general deleted-project list into the cost-consulting one purely through overrides,
 * and keeps no state of its own.
 */
#pragma once

// "CostConsultProjectDeletedViewController": the company's deleted
// cost-consulting projects, with restore (1023).

#include "Profession/Project/Lists/ProjectDeletedViewController.h"

class CostConsultProjectDeletedViewController : public ProjectDeletedViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("CostConsultProjectDeletedViewController");

    explicit CostConsultProjectDeletedViewController(QWidget *parent = nullptr);

    const QMetaObject *entityClass() const override;
    // CostConsultProjectsViewController uses this same code for its list and its search.
    qint64 projectListTag() const override { return 1002; }
    qint64 projectRecoveryTag() const override { return 1023; }

protected:
    void viewDidLoad() override;
};

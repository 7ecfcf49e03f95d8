#pragma once

// The "管理" menu of the client list (type 0: view permissions, information
// items, deleted clients) and of the approval list (type 1: the expense
// form's items). Rows open their screens by identifier; other types show
// no rows.

#include "Core/Screens/BaseTableViewController.h"

class CRMClientManageViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(quint64 type READ type WRITE setType)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMClientManageViewController");
    static inline const QString kDeletedClients = QStringLiteral("CRMDeleteClientListViewController");

    explicit CRMClientManageViewController(QWidget *parent = nullptr);
    ~CRMClientManageViewController() override;

    quint64 type() const { return m_type; }
    void setType(quint64 type) { m_type = type; }
    // The caption of the first row.
    QString cell1Lab() const;

    int numberOfSections(TableView *tableView) override { Q_UNUSED(tableView) return 1; }
    int numberOfRowsInSection(TableView *tableView, int section) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    bool isSpacer(int row) const;
    quint64 m_type = 0;
};

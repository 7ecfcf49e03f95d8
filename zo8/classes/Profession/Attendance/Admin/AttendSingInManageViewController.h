#pragma once

// "管理" of the outing records: whether colleagues may see each other's
// field sign-ins (1056 / 1057 in the current company). The new state is
// written only when the member leaves after touching the switch; a refused
// write is shown on the screen he returned to.

#include "Core/Screens/BaseTableViewController.h"

class Switch;

class AttendSingInManageViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendSingInManageViewController");
    static constexpr int kPublicStatus = 1056;
    static constexpr int kSetPublic = 1057;

    explicit AttendSingInManageViewController(QWidget *parent = nullptr);
    ~AttendSingInManageViewController() override;

    Switch *publicSwitch() const { return m_publicSwitch; }
    bool changed() const { return m_changed; }

    void loadStatus();
    void publicClick();
    void backAction() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    int heightForFooterInSection(TableView *tableView, int section) override;
    QWidget *viewForFooterInSection(TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    TableViewCell *m_cell = nullptr;
    Switch *m_publicSwitch = nullptr;
    bool m_changed = false;
};

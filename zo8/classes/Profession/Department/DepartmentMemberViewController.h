#pragma once

// One department ("部门" or its name): its name, its members as a grid,
// its direct sub-departments and, while browsing, a row that starts a
// discussion with all its members. As a picker page the grid's members and
// the sub-department rows are chosen; a departments-only picker shows no
// grid. Department id 0 stands for the company's members without one.
//
// Members come from the contact module's cached list; only the store query
// for the sub-departments (and completing the members' rows) runs off the
// main thread, and only the newest load is applied.

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <QVariant>
#include <memory>

class CompanyContactData;
class ContactCollectionViewDataSource;
class ContactData;
class DepartmentData;
class NavContactViewController;
class TableView;

class DepartmentMemberViewController : public BaseViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate,
                                       public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant fatherDepart READ fatherDepartValue WRITE setFatherDepartValue)
    Q_PROPERTY(bool onlySelectDepart MEMBER m_onlySelectDepart)
public:
    static inline const QString kIdentifier = QStringLiteral("DepartmentMemberViewController");
    static constexpr int kHeaderHeight = 35;
    using Node = std::shared_ptr<DepartmentData>;
    using Person = std::shared_ptr<ContactData>;

    explicit DepartmentMemberViewController(QWidget *parent = nullptr);
    ~DepartmentMemberViewController() override;

    Node fatherDepart() const { return m_fatherDepart; }
    void setFatherDepart(const Node &department) { m_fatherDepart = department; }
    QVariant fatherDepartValue() const;
    void setFatherDepartValue(const QVariant &value);
    bool onlySelectDepart() const { return m_onlySelectDepart; }
    NavContactViewController *nav() const;
    TableView *tableView() const { return m_tableView; }
    const QList<Person> &contacts() const { return m_contacts; }
    const QList<Node> &departments() const { return m_departments; }
    std::shared_ptr<ContactCollectionViewDataSource> collectionViewDataSource() const { return m_grid; }
    // Loads applied so far (tests wait for one).
    int loadsApplied() const { return m_applied; }

    bool contactCounldEdit() const;
    bool hasSubDepart(const Node &department) const;
    void loadData();
    void update() override;
    void completeAction();
    void backAction() override;
    void _selectContact(const Person &member);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

    // The section of each kind; -1 when the layout has none.
    int gridSection() const { return m_onlySelectDepart ? -1 : 1; }
    int departmentSection() const { return m_onlySelectDepart ? 1 : 2; }
    int discussSection() const { return m_onlySelectDepart ? 2 : 3; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void apply(const QList<Person> &members, const QList<Node> &departments);
    void openSubDepartment(const Node &department);
    void startDiscussion();
    QString screenCoId() const;

    Node m_fatherDepart;
    bool m_onlySelectDepart = false;
    QList<Person> m_contacts;
    QList<Node> m_departments;
    std::shared_ptr<ContactCollectionViewDataSource> m_grid;
    TableView *m_tableView = nullptr;
    int m_generation = 0;
    int m_applied = 0;
};

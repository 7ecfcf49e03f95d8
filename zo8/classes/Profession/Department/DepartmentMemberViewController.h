#pragma once

// One department ("部门" or its name): its name, its members as a grid,
// its direct sub-departments and, while browsing, a row that starts a
// discussion with all its members. As a picker page the grid's members and
// the sub-department rows are chosen; a departments-only picker shows no
// grid. Department id 0 stands for the company's members without one.
//
// Browsing, an administrator (role 2 or more) renames the department (a
// tap on its name), adds members through the grid's picker and takes them
// out; role 3 or more also gets a "+" menu ("添加子部门", "删除"), built
// from the role each time it opens. A sub-department row's edit button
// opens a sheet ("编辑", "添加子部门" for the first two levels, "删除"); the
// level is the depth in the tree, each screen passing its own plus one.
// Every change is sent first and stored only when the server accepts it.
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
#include <functional>
#include <memory>

class CompanyContactData;
class ContactCollectionViewDataSource;
class ContactData;
class DepartmentData;
class NavContactViewController;
class QVRShortcutsPupopViewController;
class TableView;

class DepartmentMemberViewController : public BaseViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate,
                                       public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant fatherDepart READ fatherDepartValue WRITE setFatherDepartValue)
    Q_PROPERTY(bool onlySelectDepart MEMBER m_onlySelectDepart)
    Q_PROPERTY(int depth MEMBER m_depth)
public:
    static inline const QString kIdentifier = QStringLiteral("DepartmentMemberViewController");
    static constexpr int kHeaderHeight = 35;
    static constexpr int kRenameRequest = 367;
    static constexpr int kPutMembersRequest = 368;
    static constexpr int kTakeOutRequest = 369;
    static constexpr int kDeleteRequest = 380;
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
    // The shown department's depth in the tree (1 at the top).
    int depth() const { return m_depth; }

    // Editing (browsing administrators).
    bool mayUseMenu() const;
    void renameAction();
    void _addContacts(const QList<Person> &people, NavContactViewController *picker);
    void _deleteContact(const Person &member);
    void createAction();
    QVRShortcutsPupopViewController *pupopView() const { return m_pupopView; }
    void showSubDepartmentMenu(const Node &department);
    void openCreate(const Node &parent);
    void deleteAction(const Node &department);
    void deleteShown();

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
    void viewDidDisappear(bool animated) override;

private:
    void showDepartmentName();
    void apply(const QList<Person> &members, const QList<Node> &departments);
    void openSubDepartment(const Node &department);
    void startDiscussion();
    QString screenCoId() const;
    // Request 380 for the department; on success it leaves the store, then
    // `deleted` runs.
    void sendDeletion(const Node &department, std::function<void()> deleted);

    Node m_fatherDepart;
    bool m_onlySelectDepart = false;
    int m_depth = 1;
    QVRShortcutsPupopViewController *m_pupopView = nullptr;
    QList<Person> m_contacts;
    QList<Node> m_departments;
    std::shared_ptr<ContactCollectionViewDataSource> m_grid;
    TableView *m_tableView = nullptr;
    int m_generation = 0;
    // Left for a page further in: coming back loads the rows again.
    bool m_coveredSinceLoad = false;
    int m_applied = 0;
};

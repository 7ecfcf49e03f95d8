#pragma once

// A company's department tree ("部门"): the top-level departments, each
// opening in place to its sub-departments and members, with the number of
// members below each, and "未分配部门" last. Browsing, a member opens his
// profile and administrators get the add-department button and each
// department's menu (edit, add a sub-department, delete); as a picker page
// rows carry select buttons and the header a select-all button, and every
// choice goes to the picker stack, which keeps it (DepartmentTree builds
// the tree; the choice operations follow the picker's rules).

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>

class ActionSheet;
class Button;
class CompanyContactData;
class DepartmentBaseTableViewCell;
class DepartmentData;
class TableView;

class DepartmentRootViewController : public BaseViewController,
                                     public TableViewDataSource,
                                     public TableViewDelegate,
                                     public PelmoTableViewCellDelegate,
                                     public ContactPickerDepartmentPage {
    Q_OBJECT
    Q_PROPERTY(QString coId READ screenCoId WRITE setScreenCoId)
    Q_PROPERTY(QVariant onlySelectDepart MEMBER m_onlySelectDepart)
    Q_PROPERTY(QVariant haveAllFlag MEMBER m_haveAllFlag)
    Q_PROPERTY(QVariant departRange MEMBER m_departRange)
public:
    static inline const QString kIdentifier = QStringLiteral("DepartmentRootViewController");
    static constexpr int kHeaderHeight = 35;
    using Node = std::shared_ptr<DepartmentData>;
    using Colleague = std::shared_ptr<CompanyContactData>;

    explicit DepartmentRootViewController(QWidget *parent = nullptr);
    ~DepartmentRootViewController() override;

    QString screenCoId() const;
    void setScreenCoId(const QString &coId);
    NavContactViewController *nav() const;
    TableView *tableView() const { return m_tableView; }
    bool onlyDepart() const { return m_onlyDepart; }
    bool haveAll() const { return m_haveAll; }
    bool isSelectAll() const { return m_isSelectAll; }
    Button *selectAll() const;
    const QList<Node> &departments() const { return m_departments; }
    const QList<Colleague> &contactsInDepartment() const { return m_contactsInDepartment; }
    // The shown rows, in order.
    QList<Node> showDepartment() const override { return m_showDepartment; }
    void setIsSelectAll(bool selectAll) override;
    // The header's text ("name(count)"), empty without colleagues.
    QString headerText() const;
    // The edit menu last shown (tests press its buttons).
    ActionSheet *editMenu() const;

    void loadData();
    void update() override;
    void setRightButtons();
    void newDepartGroup();
    void newMember();
    void completeAction();
    void backAction() override;
    void reloadDataForDisplayArray();
    void reloadDataForDisplayArrayChangeAt(int row);
    void rotateArrow(DepartmentBaseTableViewCell *cell, double angle);
    void deleteAction(const Node &department);
    void selectAllMan();
    void unselectDepartmentWithData(const Node &department);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    // "移动" on a member row, for browsing administrators (role 2 or more,
    // join status 1): opens the move screen for him.
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;
    void openMove(const Node &member);

protected:
    void viewDidLoad() override;

private:
    void showEditMenu(const Node &department);
    void openDetail(const Node &department);
    void openCreate(const Node &parent);
    void select(const Node &node);
    // The picker's choice read back into the marks (every load).
    void readChoiceBack(const QList<Colleague> &colleagues);
    // Stored active departments of the company with this id.
    QList<Node> storedDepartments(qint64 departmentId) const;
    bool allSelected(const QList<Node> &nodes) const;
    QList<Colleague> colleagues() const;

    TableView *m_tableView = nullptr;
    QVariant m_onlySelectDepart;
    QVariant m_haveAllFlag;
    QVariant m_departRange;
    bool m_onlyDepart = false;
    bool m_haveAll = false;
    bool m_isSelectAll = false;
    QList<Node> m_departments;
    QList<Node> m_showDepartment;
    QList<Colleague> m_contactsInDepartment;
    // The last load's member nodes, taken up again by the next load.
    QList<Node> m_memberNodes;
    QPointer<Button> m_selectAll;
    QPointer<ActionSheet> m_editMenu;
};

/*
 * Holds the contract of a table screen that edits two lists, people and departments, plus one flag
 * for everyone. The lists and the flag are Qt properties, so a screen created by identifier can be
 * filled through setProperty without its concrete type. What travels through the properties are
 * shared pointers, so both sides hold their own list but the same objects.
 */
#pragma once

// The visible side of one permission: the chosen colleagues and departments
// (swipe to remove, "添加" to pick), or everyone. The confirm button hands
// {"datas", "authority", "selectDeparts"} to finishActionCallback.

#include "Core/Screens/BaseTableViewController.h"

#include <memory>

class Button;
class ContactData;
class DepartmentData;

class CRMClientFollowPossessorViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant datas READ datasValue WRITE setDatasValue)
    Q_PROPERTY(QVariant selectDeparts READ departsValue WRITE setDepartsValue)
    Q_PROPERTY(bool authority MEMBER m_authority)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMClientFollowPossessorViewController");
    using Person = std::shared_ptr<ContactData>;
    using Department = std::shared_ptr<DepartmentData>;

    explicit CRMClientFollowPossessorViewController(QWidget *parent = nullptr);
    ~CRMClientFollowPossessorViewController() override;

    QList<Person> datas() const { return m_datas; }
    QVariant datasValue() const { return QVariant::fromValue(m_datas); }
    // A variant that does not convert to this list type yields an empty list, so a wrongly typed
    // write clears the people instead of keeping them. The setter just stores; it does not reload
    // the table.
    void setDatasValue(const QVariant &value) { m_datas = value.value<QList<Person>>(); }
    QList<Department> selectDeparts() const { return m_selectDeparts; }
    QVariant departsValue() const { return QVariant::fromValue(m_selectDeparts); }
    // Same conversion rule as for the people: a mismatch leaves no departments.
    void setDepartsValue(const QVariant &value) { m_selectDeparts = value.value<QList<Department>>(); }
    bool authority() const { return m_authority; }
    Button *possessorBut() const { return m_possessorBut; }

    void rightBtnClickAction();
    void seePossessorAction();
    void completeAction();
    // The picker's outcome (null: backed out).
    void pickerFinished(const QList<Person> *people, const QList<Department> *departments);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;
    // Swipe "删除" on a row.
    void removeRow(int row);

protected:
    void viewDidLoad() override;

private:
    void setEveryoneLook();

    QList<Person> m_datas;
    QList<Department> m_selectDeparts;
    // Starts as a restricted choice; everyone has to be set explicitly.
    bool m_authority = false;
    // Null at first, so possessorBut() can return null.
    Button *m_possessorBut = nullptr;
};

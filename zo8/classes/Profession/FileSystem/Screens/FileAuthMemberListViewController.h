#pragma once

// "下载权限" / "查看权限": who holds one right of a private folder, the
// departments first, then the people. Edits the rights screen's list and
// record in place: the picker replaces the list (its "所有同事" row gives
// the right to everyone), a row's "删除" removes one entry. Inputs by key:
// "authType" (0 download, else view), "memberArray" and "auth". Going back
// hands "changed" to the back callback when anything changed.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QVariant>
#include <memory>

class BaseData;
class ContactData;
class DepartmentData;
class FileSystemAuthData;

class FileAuthMemberListViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(int authType MEMBER m_authType)
    Q_PROPERTY(QVariant memberArray WRITE setMemberArrayValue READ memberArrayValue)
    Q_PROPERTY(QVariant auth WRITE setAuthValue READ authValue)
public:
    static inline const QString kIdentifier = QStringLiteral("FileAuthMemberListViewController");
    using Members = std::shared_ptr<QList<std::shared_ptr<BaseData>>>;
    using Person = std::shared_ptr<ContactData>;
    using Department = std::shared_ptr<DepartmentData>;

    explicit FileAuthMemberListViewController(QWidget *parent = nullptr);
    ~FileAuthMemberListViewController() override;

    int authType() const { return m_authType; }
    Members memberArray() const { return m_memberArray; }
    QList<Person> selectMans() const { return m_selectMans; }
    QList<Department> selectDeparts() const { return m_selectDeparts; }
    bool selectAll() const { return m_selectAll; }
    bool changed() const { return m_changed; }
    QString rightTitle() const;

    // Splits the list into people and departments and rebuilds it,
    // departments first; anything else marks selectAll and is dropped.
    void sortMemberArr(const QList<std::shared_ptr<BaseData>> &list);
    void addMembers();
    // The picker's outcome: null when the user backed out.
    void pickerAnswered(bool answered, bool all, const QList<Person> &people, const QList<Department> &departments);
    void deleteRow(int row);
    void backAction() override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void setMemberArrayValue(const QVariant &value);
    QVariant memberArrayValue() const;
    void setAuthValue(const QVariant &value);
    QVariant authValue() const;
    void setAllFlag(const QString &flag);

    int m_authType = 0;
    Members m_memberArray;
    std::shared_ptr<FileSystemAuthData> m_auth;
    QList<Person> m_selectMans;
    QList<Department> m_selectDeparts;
    bool m_selectAll = false;
    bool m_changed = false;
};

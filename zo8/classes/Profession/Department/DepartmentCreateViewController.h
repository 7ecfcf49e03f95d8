#pragma once

// "新建部门": names a department (the name editor), gathers its members in
// a grid (the company's people picker) and creates it with request 366,
// under `fatherDepart` when given. On success the department is stored
// with the name the server answered (its members' rows carry that name
// too), the members' records follow, and the opener hears of it through
// finishActionCallback (the department); a failure shows the server's
// message and keeps what was typed and chosen.

#include "Core/Screens/BaseViewController.h"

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

class DepartmentCreateViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant fatherDepart READ fatherDepartValue WRITE setFatherDepartValue)
public:
    static inline const QString kIdentifier = QStringLiteral("DepartmentCreateViewController");
    static constexpr int kRequest = 366;
    static constexpr int kNameHeight = 45;
    static constexpr int kSubmitHeight = 70;
    using Node = std::shared_ptr<DepartmentData>;
    using Person = std::shared_ptr<ContactData>;

    explicit DepartmentCreateViewController(QWidget *parent = nullptr);
    ~DepartmentCreateViewController() override;

    QVariant fatherDepartValue() const;
    void setFatherDepartValue(const QVariant &value);
    Node department() const { return m_department; }
    const QList<Person> &contacts() const { return m_contacts; }
    TableView *tableView() const { return m_tableView; }
    std::shared_ptr<ContactCollectionViewDataSource> collectionViewDataSource() const { return m_grid; }

    void openNameEditor();
    void _addContacts(const QList<Person> &people, NavContactViewController *picker);
    void _deleteContact(const Person &member);
    void subitAction();

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString screenCoId() const;
    void created(const QVariantMap &object);

    Node m_fatherDepart;
    Node m_department;
    QList<Person> m_contacts;
    std::shared_ptr<ContactCollectionViewDataSource> m_grid;
    TableView *m_tableView = nullptr;
};

#pragma once

// The members tab of a project's detail: the principal in the first row
// (with a button that hands the project to someone else) and the members
// as a one-row avatar grid with an add cell. Adding and handing over show
// at once and are undone when the server refuses; after a change the
// project's member list is written into its record.

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Screens/BaseTableViewController.h"
#include "Profession/Project/Detail/ProjectDetailTab.h"

#include <QList>
#include <memory>

class Button;
class ContactCollectionViewDataSource;
class ContactData;
class DepartmentData;
class Label;
class NavContactViewController;

class ProjectDetailMainViewController : public BaseTableViewController, public ProjectDetailProjectTab {
    Q_OBJECT
public:
    using Person = std::shared_ptr<ContactData>;
    // The member list, shared with the member list editor.
    using Members = std::shared_ptr<QList<Person>>;

    static inline const QString kIdentifier = QStringLiteral("ProjectDetailMainViewController");
    static inline const QString kEditorIdentifier = QStringLiteral("ProjectMembersListViewController");

    explicit ProjectDetailMainViewController(QWidget *parent = nullptr);
    ~ProjectDetailMainViewController() override;

    virtual qint64 getProjectManList() const { return 817; }
    virtual qint64 getProjectAddMan() const { return 815; }
    virtual qint64 getProjectDeleteMan() const { return 816; }
    virtual qint64 getProjectTransferMan() const { return 818; }
    // What a change of principal announces, so the open lists name him.
    virtual PelmoRecordChange::Kind recordKind() const { return PelmoRecordChange::Kind::Project; }

    void setProject(const ProjectDataPtr &project) override;
    ProjectDataPtr project() const { return m_project; }
    // Null until loaded.
    Members manDatas() const { return m_manDatas; }
    std::shared_ptr<ContactCollectionViewDataSource> collectionViewDataSource() const { return m_grid; }
    Label *companylab() const { return m_companylab; }
    // The principal, the creator or a role above 2 in the project's company.
    bool couldEdit() const;

    bool shouldUpdateForPushData(qint64 kinds) override;
    void update() override;
    void loadDataFromServer(std::function<void(const QVariantList &records)> completion = {});
    void chargeManAction();
    // The principal picker's choice; null: backed out.
    void principalChosen(const Person &person);
    void _addContacts(const QList<Person> &people, NavContactViewController *picker);
    void _deleteContact(const Person &person);
    // What the grid row shows: one row, with a place for the add cell.
    QList<Person> simpleContacts() const;
    // The member list as the record keeps it: JSON text.
    static QString mansText(const QList<Person> &members);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    ViewController *host() const;
    QString hostCoId() const;
    void showCreator();
    // The held members looked up again in the store, in place (the member
    // list editor shares the list).
    void redrawPeople();
    void send(qint64 code, const std::function<void(class ServiceParam &)> &fill, bool overlay,
              std::function<void()> success, std::function<void(const QString &message)> failure);

    ProjectDataPtr m_project;
    Members m_manDatas;
    std::shared_ptr<ContactCollectionViewDataSource> m_grid;
    Label *m_companylab = nullptr;
    QString m_notedPrincipal;
    QList<Person> m_notedMembers;
    std::unique_ptr<PelmoRecordChangeFollower> m_peopleFollower;
};

#pragma once

// The members tab of the task detail: the principal in the first row, with
// a button for editors to hand the task to another person (727), and the
// members as a one-row avatar grid whose add control adds people (725); a
// tap on the grid row opens the full member list. Members come from 724,
// as the contact store knows them; changes show at once and are undone
// when the server refuses them.

#include "Core/Screens/BaseViewController.h"

#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <memory>

class ContactCollectionViewDataSource;
class ContactData;
class Label;
class NavContactViewController;
class TableView;
class TaskData;

class TaskDetailManViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant task READ taskValue WRITE setTaskValue)
public:
    using Person = std::shared_ptr<ContactData>;
    using MemberList = std::shared_ptr<QList<Person>>;

    explicit TaskDetailManViewController(QWidget *parent = nullptr);
    ~TaskDetailManViewController() override;

    int getProjectManList() const { return 724; }
    int getProjectAddMan() const { return 725; }
    int getProjectDeleteMan() const { return 726; }
    int getProjectTransferMan() const { return 727; }

    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);
    std::shared_ptr<TaskData> task() const { return m_task; }
    // Null until loaded.
    MemberList manDatas() const { return m_manDatas; }
    std::shared_ptr<ContactCollectionViewDataSource> collectionViewDataSource() const { return m_grid; }
    TableView *tableView() const { return m_tableView; }
    Label *companylab() const { return m_companylab; }

    bool shouldUpdateForPushData(qint64 kinds) override;
    void update() override;
    void loadDataFromServer(std::function<void(const QVariantList &records)> complete = {});
    // The people shown read again from the contact store (a rename).
    void contactsChanged();
    void chargeManAction();
    // Hands the task to a person: shown at once, undone on refusal.
    void changePrincipal(const Person &person);
    void _addContacts(const QList<Person> &people, NavContactViewController *picker);
    void _deleteContact(const Person &person);
    QList<Person> simpleContacts() const;
    bool couldEdit() const;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void showPublication();
    void storeTask();

    std::shared_ptr<TaskData> m_task;
    MemberList m_manDatas;
    std::shared_ptr<ContactCollectionViewDataSource> m_grid;
    TableView *m_tableView = nullptr;
    Label *m_companylab = nullptr;
};

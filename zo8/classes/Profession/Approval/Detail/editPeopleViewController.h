#pragma once

// Changes the approvers and the notified people of an approval in
// progress: decided approvers stay and cannot be removed, others can, new
// ones go to the end of the chain (at most 9); the notified people are
// chosen anew (at most 9). "完成" sends 1829; on success the detail that
// opened the editor reloads and the editor closes.
//
// Opened by identifier with "aId", "cId", "sprArr" (the approver entries)
// and "zhrArr" (notified member ids), and the company.

#include "Core/Screens/BaseTableViewController.h"

#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <memory>

class ContactCollectionViewDataSourceWithArrow;
class ContactData;

class editPeopleViewController : public BaseTableViewController {
    Q_OBJECT
public:
    using Person = std::shared_ptr<ContactData>;
    static inline const QString kIdentifier = QStringLiteral("editPeopleViewController");
    static constexpr int kMaxPeople = 9;

    explicit editPeopleViewController(QWidget *parent = nullptr);
    ~editPeopleViewController() override;

    QList<Person> manDatas() const { return m_manDatas; }
    QList<Person> zhihuirenArray() const { return m_zhihuirenArray; }
    QString zhrText() const { return m_zhrText; }
    QStringList deleteMidsArr() const { return m_deleteMids; }
    ContactCollectionViewDataSourceWithArrow *grid() const { return m_grid.get(); }

    // Appends approvers; false (toast, nothing added) beyond 9 in all.
    bool addApprovers(const QList<Person> &people);
    void deleteApprover(const Person &person);
    // Replaces the notified people; false (toast) beyond 9.
    bool setNotified(const QList<Person> &people);
    void openNotifiedPicker();
    void achieveAction();
    void achieveActionMake();

    // No rows before the lists are built at set-up.
    int numberOfSections(TableView *tableView) override { Q_UNUSED(tableView) return m_grid ? 2 : 0; }
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString screenCoId() const;
    void prepareGrid();

    QString m_aId;
    QString m_cId;
    QList<Person> m_manDatas;
    QList<Person> m_zhihuirenArray;
    QString m_zhrText;
    QStringList m_deleteMids;
    std::shared_ptr<ContactCollectionViewDataSourceWithArrow> m_grid;
    QPointer<ViewController> m_opener;
};

#pragma once

// "管理员": all managers of a folder, searchable, a tap opening the
// person's page. Edits the rights screen's managers list ("contacts") in
// place: "移除" on a row takes a manager out, the "+" adds colleagues of
// the company. Going back hands "changed" to the back callback when
// anything changed; saving is the rights screen's business.

#include "Profession/Contact/Screens/MembersListScreen.h"

class FileManagersViewController : public MembersListScreen {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("FileManagersViewController");

    explicit FileManagersViewController(QWidget *parent = nullptr);

    bool changed() const { return m_changed; }
    void addManagers();
    void _addContacts(const QList<Person> &people, NavContactViewController *picker) override;
    void _deleteContact(const Person &person, std::function<void()> complete) override;
    void backAction() override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    QString listTitle() const override { return QStringLiteral("管理员"); }
    QString pickerTitle() const override { return QStringLiteral("添加管理员"); }
    // The "+" is this screen's own: its picker offers the company's colleagues.
    bool mayAdd() const override { return false; }
    bool mayRemove(const ContactData &) const override { return true; }
    void registerRows(TableView *table) override;

private:
    bool m_changed = false;
};

#pragma once

// A picker's first page that offers exactly the people its caller handed
// over ("contacts"), in that order, one plain list. Ticks are the records'
// own marks; fixed people are greyed and never change.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <memory>

class ContactData;
class NavContactViewController;

class ContactMutiSelectViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant contacts READ contactsValue WRITE setContactsValue)
public:
    using Person = std::shared_ptr<ContactData>;
    static inline const QString kIdentifier = QStringLiteral("ContactMutiSelectViewController");
    static constexpr int kRowHeight = 55;

    explicit ContactMutiSelectViewController(QWidget *parent = nullptr);

    QList<Person> contacts() const { return m_contacts; }
    void setContacts(const QList<Person> &people) { m_contacts = people; }
    NavContactViewController *nav() const;

    // Ticks the offered people who are in the picker's choice.
    void selectMid();
    void saveAction();
    void backAction() override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QVariant contactsValue() const { return QVariant::fromValue(m_contacts); }
    void setContactsValue(const QVariant &value) { m_contacts = value.value<QList<Person>>(); }

    QList<Person> m_contacts;
};

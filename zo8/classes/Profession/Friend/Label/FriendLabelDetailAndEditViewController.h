#pragma once

// One label's name and members, in three uses: a new label whose first
// members were chosen already ("新建标签", saved with 1255), an existing
// label to edit ("编辑标签", saved with 1256) and a read-only detail
// ("标签详情"), which inside a people picker is where single members of
// the label are picked. The members of an existing label come from 1252.
// A company label (the screen has a company id) holds colleagues of that
// company, a friend label friends.

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Model/Contact/FriendLabelData.h"
#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QVariant>
#include <memory>

class ContactCollectionViewDataSource;
class ContactData;
class NavContactViewController;
class ServiceParam;
class TextField;

class FriendLabelDetailAndEditViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(bool couldEdit READ couldEdit WRITE setCouldEdit)
    Q_PROPERTY(QVariant label READ labelValue WRITE setLabelValue)
    Q_PROPERTY(QVariant contacts READ contactsValue WRITE setContactsValue)
public:
    static inline const QString kIdentifier = QStringLiteral("FriendLabelDetailAndEditViewController");
    static constexpr int kMembersRequest = 1252;
    static constexpr int kCreateRequest = 1255;
    static constexpr int kChangeRequest = 1256;
    static constexpr int kNameRowHeight = 40;
    static inline const QString kEmptyName = QStringLiteral("标签名字不能为空");
    using Person = std::shared_ptr<ContactData>;

    explicit FriendLabelDetailAndEditViewController(QWidget *parent = nullptr);
    ~FriendLabelDetailAndEditViewController() override;

    bool couldEdit() const { return m_couldEdit; }
    void setCouldEdit(bool couldEdit) { m_couldEdit = couldEdit; }
    FriendLabelDataPtr label() const { return m_label; }
    void setLabel(const FriendLabelDataPtr &label) { m_label = label; }
    QVariant labelValue() const { return QVariant::fromValue(m_label); }
    void setLabelValue(const QVariant &value) { m_label = value.value<FriendLabelDataPtr>(); }
    QList<Person> contacts() const { return m_contacts; }
    void setContacts(const QList<Person> &people) { m_contacts = people; }
    QVariant contactsValue() const { return QVariant::fromValue(m_contacts); }
    void setContactsValue(const QVariant &value) { m_contacts = value.value<QList<Person>>(); }
    std::shared_ptr<ContactCollectionViewDataSource> collectionViewDataSource() const { return m_grid; }
    // The name as typed.
    QString name() const { return m_name; }
    void setName(const QString &name);
    TextField *textField() const;
    bool saving() const { return m_saving; }

    void addLabelAction();
    void editLabelAction();
    void completeAction();
    void _addContacts(const QList<Person> &people, NavContactViewController *picker);
    void _deleteContact(const Person &person);
    void _selectContact(const Person &person);
    void clear() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QString screenCoId() const;
    void loadMembers();
    // The label's members as the server answered, with the member's own
    // additions and removals made here on top.
    QList<Person> withOwnEdits(QList<Person> members) const;
    void membersLoaded(bool answered);
    std::shared_ptr<ServiceParam> saveParam(int code) const;

    FriendLabelDataPtr m_label;
    bool m_couldEdit = false;
    QList<Person> m_contacts;
    QString m_name;
    std::shared_ptr<ContactCollectionViewDataSource> m_grid;
    bool m_saving = false;
    // What the member changed here since the screen opened: a reload keeps
    // it, and a save sends it over the members the server has now.
    QList<Person> m_added;
    QStringList m_removed;
    bool m_loading = false;
    bool m_loadAgain = false;
    bool m_saveWhenLoaded = false;
    bool m_appeared = false;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
};

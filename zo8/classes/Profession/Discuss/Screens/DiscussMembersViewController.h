#pragma once

// "会议成员": the members of one discussion, searchable; a tap opens a
// member's profile, the right button adds members (916) and the manager
// removes one by swiping his row (917). Inputs by key: "discuss" (the
// record as a QVRJsonModelPtr) and "contacts" (the caller's member list,
// a DiscussMembersViewController::MemberList, changed in place).
// Going back calls backActionCallback with nothing.

#include "Profession/Contact/Screens/MembersListScreen.h"

#include <QList>
#include <functional>
#include <memory>

class DiscussData;

class DiscussMembersViewController : public MembersListScreen {
    Q_OBJECT
    Q_PROPERTY(QVariant discuss WRITE setDiscussValue READ discussValue)
public:
    static constexpr int kRemoveCode = 917;

    explicit DiscussMembersViewController(QWidget *parent = nullptr);
    ~DiscussMembersViewController() override;

    std::shared_ptr<DiscussData> discuss() const { return m_discuss; }

    void _addContacts(const QList<Person> &people, NavContactViewController *picker) override;
    void _deleteContact(const Person &person, std::function<void()> complete) override;
    // The remove button's rule for one row.
    static QStringList rightButtonTitles(const DiscussData *discuss, const ContactData &contact, const QString &couldDelete);

    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    QString listTitle() const override { return QStringLiteral("会议成员"); }
    QString pickerTitle() const override { return QStringLiteral("添加会议成员"); }
    bool mayAdd() const override;
    bool mayRemove(const ContactData &person) const override;
    void registerRows(TableView *table) override;
    // Members of a company discussion resolve as colleagues of that company.
    bool opensAsColleague(const ContactData &person) const override;
    QImage addImage() const override;

private:
    void setDiscussValue(const QVariant &value);
    QVariant discussValue() const;

    std::shared_ptr<DiscussData> m_discuss;
};

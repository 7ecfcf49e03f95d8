#pragma once

// "任务成员": every member of one task, searchable. Editors (the creator,
// the principal, a role above 2) add members through the people picker
// (725) and remove one by swiping his row (726); a refused add leaves the
// list as it was. Inputs by key: "task" and "contacts" (the members tab's
// shared list).

#include "Profession/Contact/Screens/MembersListScreen.h"

#include <memory>

class TaskData;

class TaskMembersListViewController : public MembersListScreen {
    Q_OBJECT
    Q_PROPERTY(QVariant task READ taskValue WRITE setTaskValue)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskMembersListViewController");
    static constexpr qint64 kAddRequest = 725;
    static constexpr qint64 kRemoveRequest = 726;

    explicit TaskMembersListViewController(QWidget *parent = nullptr);
    ~TaskMembersListViewController() override;

    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);

    void _addContacts(const QList<Person> &people, NavContactViewController *picker) override;
    void _deleteContact(const Person &person, std::function<void()> complete) override;

    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    QString listTitle() const override { return QStringLiteral("任务成员"); }
    QString pickerTitle() const override { return QStringLiteral("添加任务成员"); }
    bool mayAdd() const override;
    bool mayRemove(const ContactData &person) const override;
    void registerRows(TableView *table) override;

private:
    std::shared_ptr<TaskData> m_task;
};

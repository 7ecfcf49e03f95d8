#pragma once

// The navigation stack of the contacts tab (type 0) and of the people
// pickers (any other type). The contact pages read the picker's settings
// from it and report ticks and choices to it; it keeps the chosen people
// and tells the picker's delegate when the choice is made or abandoned.
//
// Type bits: exactly 2 single choice, bit value 4 multiple choice, bit
// value 8 departments as units. Scope: 0 every company of the member, 1 one
// given company, higher values other starting pages.

#include "BaseNavViewController.h"

#include <QList>
#include <memory>

class ContactData;
class NavContactViewController;

// The owner of a picker. Every answer has a default.
class NavContactViewControllerDelegate {
public:
    using Person = std::shared_ptr<ContactData>;
    virtual ~NavContactViewControllerDelegate() = default;
    // A single choice; true accepts it and closes the picker.
    virtual bool contactViewControllerGetDataSigleSelect(NavContactViewController *nav, const Person &person)
    {
        Q_UNUSED(nav) Q_UNUSED(person) return false;
    }
    virtual void contactViewControllerGetDataMutilSelect(NavContactViewController *nav, const QList<Person> &people)
    {
        Q_UNUSED(nav) Q_UNUSED(people)
    }
    virtual void contactViewControllerFinishAction(NavContactViewController *nav) { Q_UNUSED(nav) }
    virtual void contactViewControllerBackAction(NavContactViewController *nav) { Q_UNUSED(nav) }
};

class NavContactViewController : public BaseNavViewController {
    Q_OBJECT
public:
    using Person = std::shared_ptr<ContactData>;
    static constexpr int kSingleChoice = 2;
    static constexpr int kMultipleChoice = 4;
    static constexpr int kDepartmentUnits = 8;

    explicit NavContactViewController(ViewController *rootViewController = nullptr, QWidget *parent = nullptr);
    ~NavContactViewController() override;

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    int scope() const { return m_scope; }
    void setScope(int scope) { m_scope = scope; }
    quint64 showType() const { return m_showType; }
    void setShowType(quint64 showType) { m_showType = showType; }
    // The picker's title; null: none.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QList<Person> selectContacts() const { return m_selectContacts; }
    void setSelectContacts(const QList<Person> &people) { m_selectContacts = people; }
    // Shown as chosen; never toggled.
    QList<Person> unDeSelectContacts() const { return m_unDeSelectContacts; }
    void setUnDeSelectContacts(const QList<Person> &people) { m_unDeSelectContacts = people; }
    NavContactViewControllerDelegate *contactDelegate() const { return m_delegate; }
    void setContactDelegate(NavContactViewControllerDelegate *delegate) { m_delegate = delegate; }

    bool isMultiple() const { return (m_type & kMultipleChoice) != 0; }
    bool isSingle() const { return m_type == kSingleChoice; }
    bool isSelected(const QString &mid) const;
    bool isFixed(const QString &mid) const;

    // Nothing when a person of the same member id is there already.
    virtual void selectContact(const Person &person);
    virtual void unSelectContact(const Person &person);
    // Asks the delegate; closes the picker when it accepts.
    virtual void singleSelectContact(const Person &person);
    // Hands the chosen people to the delegate, then tells it the choice ended.
    virtual void sureAction();
    // Pops a deeper page; at the first page tells the delegate and closes.
    void backAction() override;
    // With a single page the whole picker closes.
    ViewController *popViewController(bool animated = true) override;

    // The container of a screen, when it is one of these.
    static NavContactViewController *of(const ViewController *screen);

private:
    void close();

    int m_type = 0;
    int m_scope = 0;
    quint64 m_showType = 0;
    QString m_title;
    QList<Person> m_selectContacts;
    QList<Person> m_unDeSelectContacts;
    NavContactViewControllerDelegate *m_delegate = nullptr;
};

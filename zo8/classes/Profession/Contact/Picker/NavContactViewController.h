#pragma once

// The navigation stack of the contacts tab (type 0) and of the people
// pickers (any other type). The contact pages read the picker's settings
// from it and report ticks and choices to it; it keeps the chosen people
// and tells the picker's delegate when the choice is made or abandoned.
//
// Type bits: exactly 2 single choice, bit value 4 multiple choice with the
// selection bar, 8 departments as units, 16 labels, 32 departments only.
// Scope: 0 every company of the member, 1 one given company, higher values
// other starting pages.
//
// With the bar the choice lives in the bar (the order of choice) and in the
// records' `selected` marks (the ticks the pages draw); without it the
// screen keeps the chosen people itself. The creating flows open what the
// choice made (a new discussion, a chat) on the picker's own stack: the bar
// hides under every screen pushed after the choice was handed over and
// shows again when the stack is back at the choosing page.

#include "Core/Screens/BaseNavViewController.h"
#include "QVRContactSelectBarViewController.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <memory>

class CoInfoData;
class CompanyContactData;
class ContactData;
class DepartmentData;
class FriendLabelData;
class NavContactViewController;

// A department tree page on top of a picker: what the picker clears in it
// when a department leaves the choice.
class ContactPickerDepartmentPage {
public:
    virtual ~ContactPickerDepartmentPage() = default;
    virtual QList<std::shared_ptr<DepartmentData>> showDepartment() const = 0;
    virtual void setIsSelectAll(bool selectAll) = 0;
};

// The owner of a picker. Every answer has a default.
class NavContactViewControllerDelegate {
public:
    using Person = std::shared_ptr<ContactData>;
    // A delegate that goes before its picker (a tool freed with the screen
    // that held it, while the picker is still shown) takes itself off it.
    virtual ~NavContactViewControllerDelegate();
    // A single choice; true accepts it and closes the picker.
    virtual bool contactViewControllerGetDataSigleSelect(NavContactViewController *nav, const Person &person)
    {
        Q_UNUSED(nav) Q_UNUSED(person) return false;
    }
    virtual void contactViewControllerGetDataMutilSelect(NavContactViewController *nav, const QList<Person> &people)
    {
        Q_UNUSED(nav) Q_UNUSED(people)
    }
    virtual void contactViewControllerGetDepartMutilSelect(NavContactViewController *nav,
                                                           const QList<std::shared_ptr<DepartmentData>> &departments)
    {
        Q_UNUSED(nav) Q_UNUSED(departments)
    }
    virtual void contactViewControllerGetLabelMutilSelect(NavContactViewController *nav,
                                                          const QList<std::shared_ptr<FriendLabelData>> &labels)
    {
        Q_UNUSED(nav) Q_UNUSED(labels)
    }
    virtual void contactViewControllerFinishAction(NavContactViewController *nav) { Q_UNUSED(nav) }
    virtual void contactViewControllerBackAction(NavContactViewController *nav) { Q_UNUSED(nav) }

private:
    friend class NavContactViewController;
    QPointer<NavContactViewController> m_picker;
};

class NavContactViewController : public BaseNavViewController, public QVRContactSelectBarDelegate {
    Q_OBJECT
public:
    using Person = std::shared_ptr<ContactData>;
    using Department = std::shared_ptr<DepartmentData>;
    using FriendLabel = std::shared_ptr<FriendLabelData>;
    static constexpr int kSingleChoice = 2;
    static constexpr int kMultipleChoice = 4;
    static constexpr int kDepartmentUnits = 8;
    static constexpr int kLabels = 16;
    static constexpr int kDepartmentsOnly = 32;
    static constexpr int kSubDepartmentLimit = 10000;

    explicit NavContactViewController(ViewController *rootViewController = nullptr, QWidget *parent = nullptr);
    // A picker: with bit 4 the selection bar sits in the bottom toolbar.
    NavContactViewController(ViewController *rootViewController, int type, QWidget *parent = nullptr);
    ~NavContactViewController() override;

    QVRContactSelectBarViewController *selectBar() const { return m_selectBar; }
    std::shared_ptr<CoInfoData> currentCoinfo() const { return m_currentCoinfo; }
    void setCurrentCoinfo(const std::shared_ptr<CoInfoData> &company) { m_currentCoinfo = company; }
    // Written: the presets; read: what the bar holds (empty without a bar).
    QList<Department> selectDepartment() const;
    void setSelectDepartment(const QList<Department> &departments) { m_presetDepartments = departments; }
    QList<FriendLabel> selectLabels() const;
    void setSelectLabels(const QList<FriendLabel> &labels) { m_presetLabels = labels; }
    QStringList selectContactMIds() const;
    // Feeds the presets into the bar; preset people are shown as the
    // company's own records and dropped when not among its members.
    void setupSelectBar();
    // Taps on chosen items in the bar then change nothing.
    void disableSelectBar();

    virtual void selectLabel(const FriendLabel &label);
    virtual void unSelectLabel(const FriendLabel &label);
    virtual void selectDepartAction(const Department &department);
    virtual void unSelectDepartAction(const Department &department);
    virtual void unSelectPartentDepartAction(const Department &department);
    // Ticks or unticks every descendant department of `department`.
    void childrenDepartment(const Department &department);
    void removeChildrenDepartment(const Department &department);
    void unSelectRootShowDeparts(const Department &department);

    void QVRContactSelectBarDeleteData(QVRContactSelectBarViewController *bar, const ContactSelectItem &item) override;
    void QVRContactSelectBarFinishAction(QVRContactSelectBarViewController *bar) override;

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    int scope() const { return m_scope; }
    void setScope(int scope) { m_scope = scope; }
    quint64 showType() const { return m_showType; }
    void setShowType(quint64 showType) { m_showType = showType; }
    // The picker's title; null: none.
    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    QList<Person> selectContacts() const;
    void setSelectContacts(const QList<Person> &people) { m_selectContacts = people; }
    // Shown as chosen; never toggled.
    QList<Person> unDeSelectContacts() const { return m_unDeSelectContacts; }
    void setUnDeSelectContacts(const QList<Person> &people) { m_unDeSelectContacts = people; }
    NavContactViewControllerDelegate *contactDelegate() const { return m_delegate; }
    void setContactDelegate(NavContactViewControllerDelegate *delegate);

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

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void close();
    // Shows the bar only while no screen pushed after the hand-over is on
    // the stack; a stack back below the choosing page is picking again.
    void followStack();
    // A company's active department links, read once per picker: children
    // by parent in display order, and the records made so far.
    struct DepartmentTree {
        QHash<qint64, QList<qint64>> children;
        QHash<qint64, qint64> rowids;
        QHash<qint64, Department> records;
    };
    DepartmentTree &departmentTree(const QString &coId);
    QList<qint64> subDepartmentIds(const QString &coId, qint64 departmentId);
    // The records of these departments, in this order; those not made yet
    // are read together.
    QList<Department> departmentRecords(const QString &coId, const QList<qint64> &ids);
    QList<std::shared_ptr<CompanyContactData>> membersOf(const Department &department);
    void reloadTables();
    // The descendants not yet seen, each level after its own descendants.
    void collectDescendants(const QString &coId, qint64 departmentId, QSet<qint64> &seen, QList<qint64> &out);
    // Marks the descendants and answers them.
    QList<Department> markDescendants(const Department &department, bool selected);
    // Marks the department and its descendants; answers them, the
    // department's direct children and the department last.
    QList<Department> markTree(const Department &department, bool selected);

    QVRContactSelectBarViewController *m_selectBar = nullptr;
    std::shared_ptr<CoInfoData> m_currentCoinfo;
    QList<Department> m_presetDepartments;
    QList<FriendLabel> m_presetLabels;
    QHash<QString, DepartmentTree> m_departmentTrees;

    int m_type = 0;
    int m_scope = 0;
    quint64 m_showType = 0;
    QString m_title;
    QList<Person> m_selectContacts;
    QList<Person> m_unDeSelectContacts;
    NavContactViewControllerDelegate *m_delegate = nullptr;
    // The stack's depth when the choice was last handed over; 0: picking.
    qsizetype m_handedAt = 0;
};

/*
 * Runs a contact picker as a navigation stack that gathers people, departments and labels and
 * reports them to a delegate. With the multiple-choice bit in the type, a select bar in the
 * toolbar holds the choice; without it only people are kept, in m_selectContacts. The department
 * actions walk the tree through subDepartments, set the selected flags on the records and pass the
 * result to the bar. sureAction hands the gathered lists to the delegate, and close() dismisses a
 * presented picker.
 */
#include "NavContactViewController.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Company/Model/CoInfoData.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Model/CompanyContactData.h"
#include "Profession/Contact/Model/ContactData.h"
#include "Profession/Contact/Model/DepartmentData.h"
#include "Profession/Contact/Model/FriendLabelData.h"
#include "foundation/Log.h"
#include "ui/TableView.h"

#include <QEvent>
#include <QSet>
#include <algorithm>

namespace {

using Person = NavContactViewController::Person;

// An empty mid matches nobody, so records without one are not taken for each other.
bool holds(const QList<NavContactViewController::Person> &people, const QString &mid)
{
    if (mid.isEmpty())
        return false;
    for (const auto &person : people)
        if (person && person->mid == mid)
            return true;
    return false;
}

}  // namespace

NavContactViewController::NavContactViewController(ViewController *rootViewController, QWidget *parent)
    : BaseNavViewController(rootViewController, parent)
{
}

NavContactViewController::NavContactViewController(ViewController *rootViewController, int type, QWidget *parent)
    : BaseNavViewController(rootViewController, parent), m_type(type)
{
    // The type is a set of bits. Without multiple choice m_selectBar keeps its initial value, and
    // the other methods test it before use.
    if (!(type & kMultipleChoice))
        return;
    setToolbarHidden(false);
    m_selectBar = new QVRContactSelectBarViewController(toolbar());
    m_selectBar->setGeometry(0, 0, toolbar()->width(), QVRContactSelectBarViewController::kHeight);
    m_selectBar->setDelegate(this);
    // The bar is placed by hand, so the filter repeats the placement whenever the toolbar is
    // resized.
    toolbar()->installEventFilter(this);
}

NavContactViewController::~NavContactViewController() = default;

bool NavContactViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_selectBar && watched == toolbar() && event->type() == QEvent::Resize)
        m_selectBar->setGeometry(0, 0, toolbar()->width(), QVRContactSelectBarViewController::kHeight);
    return BaseNavViewController::eventFilter(watched, event);
}

QList<NavContactViewController::Person> NavContactViewController::selectContacts() const
{
    // With a bar, m_selectContacts is only the preset that setupSelectBar reads; the current
    // choice is in the bar.
    return m_selectBar ? m_selectBar->selectContacts() : m_selectContacts;
}

QList<NavContactViewController::Department> NavContactViewController::selectDepartment() const
{
    return m_selectBar ? m_selectBar->selectDepartments() : QList<Department>();
}

QList<NavContactViewController::FriendLabel> NavContactViewController::selectLabels() const
{
    return m_selectBar ? m_selectBar->selectLabels() : QList<FriendLabel>();
}

QStringList NavContactViewController::selectContactMIds() const
{
    QStringList out;
    for (const auto &person : selectContacts())
        if (person)
            out.append(person->mid);
    return out;
}

namespace {

// The people list a company id stands for: its members, else the friends.
QList<Person> peopleOf(const QString &coId)
{
    ContactModule *store = ContactModule::shared();
    if (!store)
        return {};
    // A list the store does not have is treated as an empty one.
    return store->companyContacts(coId).value_or(QList<Person>());
}

Person firstWithMid(const QList<Person> &people, const QString &mid)
{
    for (const auto &person : people)
        if (person && person->mid == mid)
            return person;
    return nullptr;
}

}  // namespace

void NavContactViewController::setupSelectBar()
{
    if (!m_selectBar)
        return;
    // Without a current company the id is null, which stands for the friends list.
    const QList<Person> members = peopleOf(m_currentCoinfo ? m_currentCoinfo->coId() : QString());
    QList<Person> found;
    for (const auto &preset : std::as_const(m_selectContacts)) {
        if (!preset)
            continue;
        // The bar gets the store's record, not the preset object, so flags set on it later are
        // seen by everything else that uses that record. A preset whose mid is not in the list, or
        // whose record is not a CompanyContactData, is dropped.
        const Person record = firstWithMid(members, preset->mid);
        if (std::dynamic_pointer_cast<CompanyContactData>(record))
            found.append(record);
    }
    if (!found.isEmpty())
        m_selectBar->addContacts(found);
    if (!m_presetDepartments.isEmpty())
        m_selectBar->addDepartments(m_presetDepartments);
    if (!m_presetLabels.isEmpty())
        m_selectBar->addLabels(m_presetLabels);
    m_selectBar->reloadData();
}

void NavContactViewController::disableSelectBar()
{
    if (m_selectBar)
        m_selectBar->setDisableDelete(true);
}

void NavContactViewController::selectLabel(const FriendLabel &label)
{
    if (m_selectBar)
        m_selectBar->addLabel(label);
}

void NavContactViewController::unSelectLabel(const FriendLabel &label)
{
    if (m_selectBar)
        m_selectBar->deleteLabel(label);
}

QList<NavContactViewController::Department> NavContactViewController::subDepartments(const Department &department)
{
    // Id 0 has no children here, even if stored departments name 0 as their parent.
    if (!department || department->departmentId == 0)
        return {};
    const QString coId = department->coId();
    auto company = m_departmentChildren.find(coId);
    // Later calls return the same objects, so a selected flag set in one walk is still there in
    // the next. Changes made to the store after the first read are not seen by this picker.
    if (company == m_departmentChildren.end()) {
        // One read per company and picker; the walks run in memory.
        QHash<qint64, QList<Department>> byParent;
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        if (QVRDBMapper *db = hub ? hub->dbModule() : nullptr) {
            auto rows = db->search<DepartmentData>(
                QVRDBWhere(QStringLiteral("userMid=? and coId=? and status=1"),
                           {PelmoMainModuleProtocol::currentMid(), coId}));
            // Equal orderNum falls back to the id: (order 2, id 5), (1, 9), (2, 3) become 9, 3, 5.
            std::stable_sort(rows.begin(), rows.end(), [](const Department &a, const Department &b) {
                return a->orderNum != b->orderNum ? a->orderNum < b->orderNum : a->departmentId < b->departmentId;
            });
            // Rows arrive sorted, so when a parent has more than kSubDepartmentLimit children it
            // is the last in order that are left out.
            for (const auto &row : std::as_const(rows))
                if (row && byParent[row->parentId].size() < kSubDepartmentLimit)
                    byParent[row->parentId].append(row);
        }
        company = m_departmentChildren.insert(coId, byParent);
    }
    // A department without children is not in the map and yields an empty list.
    return company->value(department->departmentId);
}

QList<std::shared_ptr<CompanyContactData>> NavContactViewController::membersOf(const Department &department)
{
    QList<std::shared_ptr<CompanyContactData>> out;
    if (!department)
        return out;
    // Grouped once up front, so each department in the walk costs one look-up instead of a pass
    // over all people.
    QHash<qint64, QList<std::shared_ptr<CompanyContactData>>> byDepartment;
    for (const auto &person : peopleOf(department->coId()))
        if (auto colleague = std::dynamic_pointer_cast<CompanyContactData>(person))
            byDepartment[colleague->departmentIdValue()].append(colleague);
    // Department 0 gives only the people whose own department value is 0, not the whole company.
    if (department->departmentId == 0)
        return byDepartment.value(0);
    // Depth first; a department met before (a loop in the stored links)
    // is not entered again.
    QSet<qint64> seen;
    // A std::function because the lambda calls itself. With children B and C under A, and D under
    // B, the people come out in the order A, B, D, C.
    std::function<void(const Department &)> walk = [&](const Department &node) {
        seen.insert(node->departmentId);
        out += byDepartment.value(node->departmentId);
        for (const auto &child : subDepartments(node))
            if (child && !seen.contains(child->departmentId))
                walk(child);
    };
    walk(department);
    return out;
}

void NavContactViewController::childrenDepartment(const Department &department)
{
    // The starting department counts as seen, so a loop leading back to it neither marks nor adds
    // it. A null department has no children and gives an empty list.
    QSet<qint64> seen{department ? department->departmentId : 0};
    QList<Department> found;
    markDescendants(department, true, seen, found);
    if (m_selectBar)
        m_selectBar->addDepartments(found);
}

// Clears the levels below only; the department itself keeps its flag and its place in the bar.
void NavContactViewController::removeChildrenDepartment(const Department &department)
{
    QSet<qint64> seen{department ? department->departmentId : 0};
    QList<Department> found;
    markDescendants(department, false, seen, found);
    if (m_selectBar)
        m_selectBar->deleteDepartments(found);
}

void NavContactViewController::markDescendants(const Department &department, bool selected, QSet<qint64> &seen,
                                               QList<Department> &out)
{
    // Each level follows its own descendants, deepest first; the bar then
    // takes the whole walk in one change.
    QList<Department> found;
    for (const auto &child : subDepartments(department)) {
        // A department met before (a loop in the stored links) ends there.
        if (seen.contains(child->departmentId))
            continue;
        // The set is shared by the whole recursion, so a department reachable by two paths is
        // marked and listed once.
        seen.insert(child->departmentId);
        found.append(child);
        child->selected = selected;
        markDescendants(child, selected, seen, out);
    }
    // Added after the recursive calls, which puts deeper levels first: with children B and C, and
    // D under B, out becomes D, B, C.
    out += found;
}

void NavContactViewController::selectDepartAction(const Department &department)
{
    if (!department)
        return;
    // In this mode the department itself is the choice; its members and sub departments are left
    // untouched.
    if (m_type & kDepartmentUnits) {
        if (m_selectBar)
            m_selectBar->addDepartment(department);
        // A single choice needs no confirmation: the delegate gets the department and the finish
        // call at once.
        if ((m_type & kSingleChoice) && m_delegate) {
            m_delegate->contactViewControllerGetDepartMutilSelect(this, {department});
            m_delegate->contactViewControllerFinishAction(this);
        }
        return;
    }
    // The members of the whole subtree are taken, not just those directly in the department.
    QList<Person> members;
    for (const auto &colleague : membersOf(department)) {
        colleague->selected = true;
        members.append(colleague);
    }
    if (m_selectBar)
        m_selectBar->addContacts(members);
    // Without this bit only the people are chosen, and no department is flagged or added.
    if (!(m_type & kDepartmentsOnly))
        return;
    const auto direct = subDepartments(department);
    // All direct children are entered first, so a stored link from one child's subtree to a
    // sibling does not list that sibling a second time.
    QSet<qint64> seen{department->departmentId};
    for (const auto &child : direct)
        seen.insert(child->departmentId);
    QList<Department> found;
    for (const auto &child : direct) {
        child->selected = true;
        markDescendants(child, true, seen, found);
    }
    department->selected = true;
    // With B and C under the department and D under B, the bar receives D, B, C and then the
    // department itself.
    if (m_selectBar)
        m_selectBar->addDepartments(found << direct << department);
}

void NavContactViewController::unSelectDepartAction(const Department &department)
{
    if (!department)
        return;
    // Only the bar changes here; the selected flags are not cleared, which is why the bar's delete
    // handler clears the shown nodes itself.
    if (m_type & kDepartmentUnits) {
        if (m_selectBar)
            m_selectBar->deleteDepartment(department);
        return;
    }
    QList<Person> members;
    for (const auto &colleague : membersOf(department)) {
        colleague->selected = false;
        members.append(colleague);
    }
    if (m_selectBar)
        m_selectBar->deleteContacts(members);
    // Unlike selecting, this does not test kDepartmentsOnly: the department flags of the whole
    // subtree are cleared in either case.
    const auto direct = subDepartments(department);
    QSet<qint64> seen{department->departmentId};
    for (const auto &child : direct)
        seen.insert(child->departmentId);
    QList<Department> found;
    for (const auto &child : direct) {
        child->selected = false;
        markDescendants(child, false, seen, found);
    }
    department->selected = false;
    if (m_selectBar)
        m_selectBar->deleteDepartments(found << direct << department);
}

// Takes out this one department and leaves its members and sub departments chosen.
void NavContactViewController::unSelectPartentDepartAction(const Department &department)
{
    if (!department)
        return;
    department->selected = false;
    if (m_selectBar)
        m_selectBar->deleteDepartment(department);
    unSelectRootShowDeparts(department);
}

void NavContactViewController::unSelectRootShowDeparts(const Department &department)
{
    if (auto *tree = dynamic_cast<ContactPickerDepartmentPage *>(topViewController())) {
        // Matched by id because the page may show a different object for the same department.
        for (const auto &shown : tree->showDepartment())
            if (shown && shown->departmentId == department->departmentId) {
                shown->selected = false;
                break;
            }
        // Done even when the department is not among those shown, since something is now
        // unselected.
        tree->setIsSelectAll(false);
    }
    reloadTables();
}

void NavContactViewController::reloadTables()
{
    // Goes through the whole stack, not just the top screen, so the pages underneath already show
    // the new flags when the user goes back.
    for (ViewController *screen : viewControllers())
        for (TableView *table : screen->findChildren<TableView *>())
            table->reloadData();
}

void NavContactViewController::QVRContactSelectBarDeleteData(QVRContactSelectBarViewController *bar,
                                                             const ContactSelectItem &item)
{
    // The first one set decides, in the order contact, department, label.
    if (item.contact) {
        bar->deleteContact(item.contact);
        const QString coId = item.contact->coId();
        // The item may hold a different object from the store's record of that person, so the flag
        // is cleared on both.
        if (const Person record = firstWithMid(peopleOf(coId), item.contact->mid))
            record->selected = false;
        item.contact->selected = false;
    } else if (item.department) {
        unSelectDepartAction(item.department);
        if (auto *tree = dynamic_cast<ContactPickerDepartmentPage *>(topViewController())) {
            for (const auto &shown : tree->showDepartment())
                if (shown && shown->departmentId == item.department->departmentId) {
                    shown->selected = false;
                    // Only the direct sons shown under the node are cleared here.
                    for (const auto &son : shown->sonNodes)
                        if (son)
                            son->selected = shown->selected;
                    break;
                }
            tree->setIsSelectAll(false);
        }
    } else if (item.label) {
        bar->deleteLabel(item.label);
        item.label->selected = false;
    }
    reloadTables();
}

void NavContactViewController::QVRContactSelectBarFinishAction(QVRContactSelectBarViewController *bar)
{
    Q_UNUSED(bar)
    sureAction();
}

// Null for a null screen, for one outside a navigation stack and for one in another kind of stack.
NavContactViewController *NavContactViewController::of(const ViewController *screen)
{
    return screen ? qobject_cast<NavContactViewController *>(screen->navigationController()) : nullptr;
}

bool NavContactViewController::isSelected(const QString &mid) const
{
    return holds(selectContacts(), mid);
}

// unSelectContact does not consult this list, so a caller that wants to respect it has to ask
// first.
bool NavContactViewController::isFixed(const QString &mid) const
{
    return holds(m_unDeSelectContacts, mid);
}

void NavContactViewController::selectContact(const Person &person)
{
    if (m_selectBar) {
        m_selectBar->addContact(person);
        return;
    }
    // Without a bar this test is what keeps a person from being added twice.
    if (!person || isSelected(person->mid))
        return;
    m_selectContacts.append(person);
}

void NavContactViewController::unSelectContact(const Person &person)
{
    if (m_selectBar) {
        m_selectBar->deleteContact(person);
        return;
    }
    if (!person)
        return;
    // Compared by mid, so the caller may pass another object for the same person.
    m_selectContacts.removeIf([&person](const Person &p) { return p && p->mid == person->mid; });
}

void NavContactViewController::singleSelectContact(const Person &person)
{
    // The delegate's answer decides: true closes the picker, false leaves it open for another
    // choice.
    if (m_delegate && m_delegate->contactViewControllerGetDataSigleSelect(this, person))
        close();
}

void NavContactViewController::sureAction()
{
    if (!m_delegate)
        return;
    // The finish call comes last so that the delegate has all three lists by then. Empty lists are
    // reported too, and the picker is not closed here.
    m_delegate->contactViewControllerGetDepartMutilSelect(this, selectDepartment());
    m_delegate->contactViewControllerGetDataMutilSelect(this, selectContacts());
    m_delegate->contactViewControllerGetLabelMutilSelect(this, selectLabels());
    m_delegate->contactViewControllerFinishAction(this);
}

void NavContactViewController::backAction()
{
    if (viewControllers().size() > 1) {
        // The base is named explicitly to skip this class's own popViewController; more than one
        // screen is known to be on the stack.
        BaseNavViewController::popViewController(true);
        return;
    }
    // The delegate is told before the picker closes. Popping at the root, below, closes it without
    // this call.
    if (m_delegate)
        m_delegate->contactViewControllerBackAction(this);
    close();
}

ViewController *NavContactViewController::popViewController(bool animated)
{
    if (viewControllers().size() > 1)
        return BaseNavViewController::popViewController(animated);
    // The root screen is never popped; the picker closes instead, and null says that no screen was
    // removed.
    close();
    return nullptr;
}

void NavContactViewController::close()
{
    // A picker that was not presented has nothing to dismiss and stays where it is.
    if (presentingViewController())
        dismissViewController(true);
}

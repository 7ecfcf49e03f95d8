/*
 * Runs a contact picker as a navigation stack: its pages report people, departments and labels
 * here, and the outcome goes to one delegate. With multiple choice the select bar in the toolbar
 * owns the selection; without it a plain list of people does. Choosing a department walks the
 * company's department links, which are read once per company and cached, and marks the records it
 * reaches. Because pages may hold record objects of their own, a removal also clears the mark on
 * the shown page and then reloads the tables. The delegate and the picker point at each other, and
 * either end clears the link.
 */
#include "NavContactViewController.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRRecordClass.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/Contact/FriendLabelData.h"
#include "foundation/Log.h"
#include "ui/TableView.h"

#include <QEvent>
#include <QSet>
#include <algorithm>

namespace {

using Person = NavContactViewController::Person;

// People are compared by mid and not by pointer, as the same person may come as different objects.
// An empty mid matches nobody, so two people without one are not taken for the same person.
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
    // Without multiple choice there is no bar and m_selectBar stays null; the methods below test
    // it for that reason.
    if (!(type & kMultipleChoice))
        return;
    setToolbarHidden(false);
    m_selectBar = new QVRContactSelectBarViewController(toolbar());
    m_selectBar->setGeometry(0, 0, toolbar()->width(), QVRContactSelectBarViewController::kHeight);
    m_selectBar->setDelegate(this);
    // The bar is placed by hand, so the toolbar's resizes are watched to keep it as wide as the
    // toolbar.
    toolbar()->installEventFilter(this);
    connect(this, &NavigationController::stackChanged, this, &NavContactViewController::followStack);
}

NavContactViewController::~NavContactViewController() = default;

// Hides the toolbar on pages pushed after the choice was handed over. m_handedAt is the stack
// depth at that moment, 0 when nothing was handed. Handed at depth 2, a third page hides the bar
// and going back to 2 shows it; going back to 1 forgets the hand-over, so a later third page keeps
// the bar.
void NavContactViewController::followStack()
{
    const qsizetype depth = viewControllers().size();
    if (depth < m_handedAt)
        m_handedAt = 0;
    const bool hidden = m_handedAt > 0 && depth > m_handedAt;
    if (hidden != isToolbarHidden())
        setToolbarHidden(hidden);
}

bool NavContactViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_selectBar && watched == toolbar() && event->type() == QEvent::Resize)
        m_selectBar->setGeometry(0, 0, toolbar()->width(), QVRContactSelectBarViewController::kHeight);
    return BaseNavViewController::eventFilter(watched, event);
}

// Once there is a bar, it alone holds the current choice; m_selectContacts then only carries the
// presets that setupSelectBar() reads.
QList<NavContactViewController::Person> NavContactViewController::selectContacts() const
{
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

// Fills the bar from the presets, so the company, the people, the departments and the labels must
// be set before the call. Without a bar it does nothing.
void NavContactViewController::setupSelectBar()
{
    if (!m_selectBar)
        return;
    // The fixed people stand first in the bar, as chosen.
    QSet<QString> fixed;
    QList<Person> found;
    for (const auto &person : std::as_const(m_unDeSelectContacts))
        if (person) {
            fixed.insert(person->mid);
            found.append(person);
        }
    m_selectBar->setFixedMids(fixed);
    const QList<Person> members = peopleOf(m_currentCoinfo ? m_currentCoinfo->coId() : QString());
    for (const auto &preset : std::as_const(m_selectContacts)) {
        if (!preset)
            continue;
        // A preset is swapped for the company's own record with the same mid, so that the bar and
        // the store work with one object. A preset that is not among the members, or whose record
        // is not a CompanyContactData, is dropped. The fixed people above are taken as given,
        // without this look-up.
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

// Builds the tree at the first request and afterwards answers from m_departmentTrees, so a change
// in the table is not seen by a picker that has already read the company. An empty tree is cached
// as well. The result is a reference into the cache, not a copy.
NavContactViewController::DepartmentTree &NavContactViewController::departmentTree(const QString &coId)
{
    auto company = m_departmentTrees.find(coId);
    if (company != m_departmentTrees.end())
        return *company;
    // One narrow read of the company's links per picker; the walks run in
    // memory and only the departments a walk reaches become records.
    struct Link {
        qint64 rowid;
        qint64 id;
        qint64 parent;
        qint64 order;
    };
    QList<Link> links;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    if (QVRDBMapper *db = hub ? hub->dbModule() : nullptr) {
        const QString table = QVRRecordClass::of<DepartmentData>().tableName();
        db->readExecuteDB(
            [&](QVRDatabase *database) {
                if (!database)
                    return;
                const auto rs = database->executeQuery(
                    QStringLiteral("select rowid, departmentId, parentId, orderNum from %1 "
                                   "where userMid=? and coId=? and status=1")
                        .arg(table),
                    {PelmoMainModuleProtocol::currentMid(), coId});
                while (rs && rs->next())
                    links.append({rs->longLongIntForColumnIndex(0), rs->longLongIntForColumnIndex(1),
                                  rs->longLongIntForColumnIndex(2), rs->longLongIntForColumnIndex(3)});
            },
            table);
    }
    // Sorted before grouping, so that each child list comes out in display order and the limit
    // below drops the last children rather than random ones. Equal order numbers fall back to the
    // id, which keeps the order stable.
    std::sort(links.begin(), links.end(), [](const Link &a, const Link &b) {
        return a.order != b.order ? a.order < b.order : a.id < b.id;
    });
    DepartmentTree tree;
    for (const Link &link : std::as_const(links)) {
        // Kept for every link, also for a child that the limit leaves out of its parent's list.
        tree.rowids.insert(link.id, link.rowid);
        QList<qint64> &children = tree.children[link.parent];
        if (children.size() < kSubDepartmentLimit)
            children.append(link.id);
    }
    return *m_departmentTrees.insert(coId, tree);
}

QList<qint64> NavContactViewController::subDepartmentIds(const QString &coId, qint64 departmentId)
{
    // Department 0 is never expanded: links whose parent is 0 stay in the tree, but a walk that
    // starts at 0 ends there.
    if (departmentId == 0)
        return {};
    return departmentTree(coId).children.value(departmentId);
}

// Turns ids into records in the order of the ids, leaving out those that no active row answers to.
// Loaded records stay in the tree, so later calls return the same objects and a `selected` mark
// set on one of them persists.
QList<NavContactViewController::Department> NavContactViewController::departmentRecords(const QString &coId,
                                                                                       const QList<qint64> &ids)
{
    DepartmentTree &tree = departmentTree(coId);
    QList<qint64> missing;
    for (qint64 id : ids)
        if (!tree.records.contains(id))
            missing.append(id);
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    // By the rows the links came from (direct look-ups), then by id for a
    // department whose row was rewritten since.
    const auto load = [&](const QList<qint64> &wanted, bool byRow) {
        // In slices, to stay far below the bound-value limit of one statement.
        constexpr qsizetype kSlice = 500;
        // 1200 ids go out as 500, 500 and 200, each statement with two more values for the user
        // and the company. Without a database the loop does not run and only cached records are
        // returned.
        for (qsizetype at = 0; db && at < wanted.size(); at += kSlice) {
            const QList<qint64> slice = wanted.mid(at, kSlice);
            const QSet<qint64> sliceIds(slice.begin(), slice.end());
            QVariantList values{PelmoMainModuleProtocol::currentMid(), coId};
            for (qint64 id : slice)
                values.append(byRow ? tree.rowids.value(id) : id);
            // A slice holds at least one id here, so the repeat count is never negative; three ids
            // give "?,?,?".
            const QString marks = QStringLiteral("?") + QStringLiteral(",?").repeated(slice.size() - 1);
            const auto rows = db->search<DepartmentData>(QVRDBWhere(
                QStringLiteral("userMid=? and coId=? and status=1 and %1 in (%2)")
                    .arg(byRow ? QStringLiteral("rowid") : QStringLiteral("departmentId"), marks),
                values));
            // A row number may by now belong to another department, so a row counts only if its id
            // was asked for in this slice.
            for (const auto &row : rows)
                if (row && sliceIds.contains(row->departmentId))
                    tree.records.insert(row->departmentId, row);
        }
    };
    load(missing, true);
    // The second pass gets only what the first one did not find, which is usually nothing.
    missing.removeIf([&tree](qint64 id) { return tree.records.contains(id); });
    load(missing, false);
    QList<Department> out;
    out.reserve(ids.size());
    for (qint64 id : ids)
        if (const Department record = tree.records.value(id))
            out.append(record);
    return out;
}

// Collects the people of a department and of all departments below it. With 1 above 2 and 3, and 2
// above 4, the people come in the order 1, 2, 4, 3. Friends and other records that are not
// CompanyContactData are skipped.
QList<std::shared_ptr<CompanyContactData>> NavContactViewController::membersOf(const Department &department)
{
    QList<std::shared_ptr<CompanyContactData>> out;
    if (!department)
        return out;
    // Grouped in one pass, so that the walk looks each department up instead of scanning all
    // members again at every node.
    QHash<qint64, QList<std::shared_ptr<CompanyContactData>>> byDepartment;
    for (const auto &person : peopleOf(department->coId()))
        if (auto colleague = std::dynamic_pointer_cast<CompanyContactData>(person))
            byDepartment[colleague->departmentIdValue()].append(colleague);
    // For department 0 only the people filed directly under it are returned, in line with
    // subDepartmentIds().
    if (department->departmentId == 0)
        return byDepartment.value(0);
    // Depth first; a department met before (a loop in the stored links)
    // is not entered again.
    const QString coId = department->coId();
    QSet<qint64> seen;
    std::function<void(qint64)> walk = [&](qint64 node) {
        seen.insert(node);
        out += byDepartment.value(node);
        for (qint64 child : subDepartmentIds(coId, node))
            if (!seen.contains(child))
                walk(child);
    };
    walk(department->departmentId);
    return out;
}

// Appends the ids below a department to `out`, without the department itself. With 1 above 2 and
// 3, and 2 above 4, a call for 1 gives 4, 2, 3. The caller puts the starting id into `seen` first;
// otherwise a loop in the links could bring it back as its own descendant.
void NavContactViewController::collectDescendants(const QString &coId, qint64 departmentId, QSet<qint64> &seen,
                                                  QList<qint64> &out)
{
    // Each level follows its own descendants, deepest first.
    QList<qint64> found;
    for (qint64 child : subDepartmentIds(coId, departmentId)) {
        // A department met before (a loop in the stored links) ends there.
        if (seen.contains(child))
            continue;
        seen.insert(child);
        found.append(child);
        collectDescendants(coId, child, seen, out);
    }
    out += found;
}

// Sets the mark on a department and everything below it and returns them all. The department must
// not be null. It goes in as the object passed, not as the cached record, so the caller's own
// object carries the mark.
QList<NavContactViewController::Department> NavContactViewController::markTree(const Department &department,
                                                                              bool selected)
{
    // The department's direct children come last, before the department.
    const QString coId = department->coId();
    const QList<qint64> direct = subDepartmentIds(coId, department->departmentId);
    // The direct children are marked as seen before the descent, because they are added as a group
    // afterwards; one that is also linked deeper down would otherwise be listed twice.
    QSet<qint64> seen{department->departmentId};
    for (qint64 child : direct)
        seen.insert(child);
    QList<qint64> ids;
    for (qint64 child : direct)
        collectDescendants(coId, child, seen, ids);
    ids += direct;
    QList<Department> found = departmentRecords(coId, ids);
    for (const auto &d : std::as_const(found))
        d->selected = selected;
    department->selected = selected;
    return found << department;
}

// Selects the departments below the given one, but neither the department itself nor any people.
void NavContactViewController::childrenDepartment(const Department &department)
{
    if (!department)
        return;
    const QList<Department> found = markDescendants(department, true);
    if (m_selectBar)
        m_selectBar->addDepartments(found);
}

void NavContactViewController::removeChildrenDepartment(const Department &department)
{
    if (!department)
        return;
    const QList<Department> found = markDescendants(department, false);
    if (m_selectBar)
        m_selectBar->deleteDepartments(found);
}

// Unlike markTree(), this leaves the department itself unmarked and out of the result.
QList<NavContactViewController::Department> NavContactViewController::markDescendants(const Department &department,
                                                                                     bool selected)
{
    QSet<qint64> seen{department->departmentId};
    QList<qint64> ids;
    collectDescendants(department->coId(), department->departmentId, seen, ids);
    const QList<Department> found = departmentRecords(department->coId(), ids);
    for (const auto &d : found)
        d->selected = selected;
    return found;
}

// What a chosen department means depends on the type. With kDepartmentUnits the department is
// itself the choice and nothing is expanded. Otherwise its people are chosen, and with
// kDepartmentsOnly the department and its whole subtree go into the bar as well.
void NavContactViewController::selectDepartAction(const Department &department)
{
    if (!department)
        return;
    if (m_type & kDepartmentUnits) {
        if (m_selectBar)
            m_selectBar->addDepartment(department);
        // A single department needs no confirmation, so it is handed over at once. The depth is
        // noted before the calls, since the delegate may push a page from within them.
        if ((m_type & kSingleChoice) && m_delegate) {
            m_handedAt = viewControllers().size();
            m_delegate->contactViewControllerGetDepartMutilSelect(this, {department});
            m_delegate->contactViewControllerFinishAction(this);
        }
        return;
    }
    QList<Person> members;
    for (const auto &colleague : membersOf(department)) {
        colleague->selected = true;
        members.append(colleague);
    }
    if (m_selectBar)
        m_selectBar->addContacts(members);
    if (!(m_type & kDepartmentsOnly))
        return;
    const QList<Department> found = markTree(department, true);
    if (m_selectBar)
        m_selectBar->addDepartments(found);
}

// The reverse of selectDepartAction(), except that outside kDepartmentUnits the subtree is cleared
// from the marks and the bar whether or not kDepartmentsOnly is set.
void NavContactViewController::unSelectDepartAction(const Department &department)
{
    if (!department)
        return;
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
    const QList<Department> found = markTree(department, false);
    if (m_selectBar)
        m_selectBar->deleteDepartments(found);
}

// Takes out this one department only: its people and the departments below it stay chosen.
void NavContactViewController::unSelectPartentDepartAction(const Department &department)
{
    if (!department)
        return;
    department->selected = false;
    if (m_selectBar)
        m_selectBar->deleteDepartment(department);
    unSelectRootShowDeparts(department);
}

// The page on top may show another object for the same department, so it is found by id and its
// mark cleared there too. The page's select-all state goes as well, as it no longer holds.
void NavContactViewController::unSelectRootShowDeparts(const Department &department)
{
    if (auto *tree = dynamic_cast<ContactPickerDepartmentPage *>(topViewController())) {
        for (const auto &shown : tree->showDepartment())
            if (shown && shown->departmentId == department->departmentId) {
                shown->selected = false;
                break;
            }
        tree->setIsSelectAll(false);
    }
    reloadTables();
}

// Covers every page on the stack, not just the top one, so that going back does not show old
// marks.
void NavContactViewController::reloadTables()
{
    for (ViewController *screen : viewControllers())
        for (TableView *table : screen->findChildren<TableView *>())
            table->reloadData();
}

// Handles a removal made in the bar itself, where an item carries a person, a department or a
// label. The bar entry goes first, then the marks, and the tables are reloaded last so that they
// draw the new state.
void NavContactViewController::QVRContactSelectBarDeleteData(QVRContactSelectBarViewController *bar,
                                                             const ContactSelectItem &item)
{
    if (item.contact) {
        bar->deleteContact(item.contact);
        const QString coId = item.contact->coId();
        // The item's person and the store's record can be two objects, so the mark is cleared on
        // both.
        if (const Person record = firstWithMid(peopleOf(coId), item.contact->mid))
            record->selected = false;
        item.contact->selected = false;
    } else if (item.department) {
        unSelectDepartAction(item.department);
        if (auto *tree = dynamic_cast<ContactPickerDepartmentPage *>(topViewController())) {
            for (const auto &shown : tree->showDepartment())
                if (shown && shown->departmentId == item.department->departmentId) {
                    shown->selected = false;
                    // The nodes below the shown department are cleared with it, one level deep, as
                    // these are the page's own objects.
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

// Gives a page the picker it stands in, or null when the page is null, has no navigation
// controller or stands in one of another kind.
NavContactViewController *NavContactViewController::of(const ViewController *screen)
{
    return screen ? qobject_cast<NavContactViewController *>(screen->navigationController()) : nullptr;
}

bool NavContactViewController::isSelected(const QString &mid) const
{
    return holds(selectContacts(), mid);
}

bool NavContactViewController::isFixed(const QString &mid) const
{
    return holds(m_unDeSelectContacts, mid);
}

// With a bar, the bar decides what to do with a person already chosen; without one, a null person
// or a mid already in the list is ignored here.
void NavContactViewController::selectContact(const Person &person)
{
    if (m_selectBar) {
        m_selectBar->addContact(person);
        return;
    }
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
    m_selectContacts.removeIf([&person](const Person &p) { return p && p->mid == person->mid; });
}

// The delegate's answer decides: true closes the picker, false leaves it open, for instance while
// the caller still has something to ask. Without a delegate nothing happens.
void NavContactViewController::singleSelectContact(const Person &person)
{
    if (m_delegate && m_delegate->contactViewControllerGetDataSigleSelect(this, person))
        close();
}

// A delegate that goes away first takes itself out of the picker, so the picker does not call a
// dead object. The comparison spares a delegate that has been set in its place.
NavContactViewControllerDelegate::~NavContactViewControllerDelegate()
{
    if (m_picker && m_picker->contactDelegate() == this)
        m_picker->setContactDelegate(nullptr);
}

void NavContactViewController::setContactDelegate(NavContactViewControllerDelegate *delegate)
{
    // The old delegate loses its way back to this picker, unless it has since been tied to another
    // one.
    if (m_delegate && m_delegate->m_picker == this)
        m_delegate->m_picker = nullptr;
    m_delegate = delegate;
    if (delegate)
        delegate->m_picker = this;
}

void NavContactViewController::sureAction()
{
    // The screen that asked is gone: nothing to hand the choice to.
    if (!m_delegate) {
        close();
        return;
    }
    // Noted before the delegate is called, so that a page it pushes from the callbacks already
    // counts as above the hand-over and hides the toolbar.
    m_handedAt = viewControllers().size();
    m_delegate->contactViewControllerGetDepartMutilSelect(this, selectDepartment());
    m_delegate->contactViewControllerGetDataMutilSelect(this, selectContacts());
    m_delegate->contactViewControllerGetLabelMutilSelect(this, selectLabels());
    // The finish call comes last because the delegate gathers the three lists first and can only
    // then report a whole result. The picker does not close itself here.
    m_delegate->contactViewControllerFinishAction(this);
}

// Goes back one page; on the first page it counts as giving up, and the delegate hears of it
// before the picker closes.
void NavContactViewController::backAction()
{
    if (viewControllers().size() > 1) {
        BaseNavViewController::popViewController(true);
        return;
    }
    if (m_delegate)
        m_delegate->contactViewControllerBackAction(this);
    close();
}

// The first page is never popped, which would leave an empty stack: the picker closes instead and
// null is returned. Unlike backAction(), this makes no delegate call.
ViewController *NavContactViewController::popViewController(bool animated)
{
    if (viewControllers().size() > 1)
        return BaseNavViewController::popViewController(animated);
    close();
    return nullptr;
}

// Does nothing while the picker is not presented, so it can be called when the caller has already
// dismissed it.
void NavContactViewController::close()
{
    if (presentingViewController())
        dismissViewController(true);
}

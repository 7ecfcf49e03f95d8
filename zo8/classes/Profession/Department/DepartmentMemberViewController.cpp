/*
 * Shows one department as a table whose rows come from two lists, the members and the direct
 * sub-departments, and sends the edits made to them. A load takes the members from the colleague
 * list on the main thread, reads the departments on a worker and hands both back to be applied
 * together, where the picker's choices are marked. Taps in the grid and reports from the rows go
 * to the picker when there is one, otherwise to a profile, a deeper copy of this screen or an
 * edit. An accepted edit changes the store first and the lists or the opener after it. The
 * department has to be set before the view loads, since the title, the grid's edit right and the
 * menu button are settled there.
 */
#include "DepartmentMemberViewController.h"

#include "utils/ChosenFontScale.h"

#include "DepartmentBaseTableViewCell.h"
#include "DepartmentSectionCells.h"
#include "DepartmentSupport.h"
#include "DepartmentTree.h"

#include "DepartmentNameEditViewController.h"

#include "Core/Controls/QVRBasePupopItem.h"
#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Discuss/DiscussModule.h"
#include "Profession/Discuss/DiscussRegistration.h"

#include "Database/datastorage/db/QVRDBMapper.h"
#include "foundation/Dispatch.h"
#include "ui/ActionSheet.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QVBoxLayout>
#include <utility>

namespace {

// The three placeholders are bound in this order: user, company, parent department.
const QString kSubDepartmentsWhere = QStringLiteral("userMid=? and coId=? and parentId=? and status=1");

// People are matched by mid and not by pointer, so two records of the same person count as one.
// Null entries are skipped.
bool holdsMid(const QList<DepartmentMemberViewController::Person> &people, const QString &mid)
{
    for (const auto &p : people)
        if (p && p->mid == mid)
            return true;
    return false;
}

}  // namespace

DepartmentMemberViewController::DepartmentMemberViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

DepartmentMemberViewController::~DepartmentMemberViewController()
{
    // The table is a child widget and is deleted only in QWidget's destructor, after this class's
    // lists are gone, so it is detached from its data source here.
    if (m_tableView)
        m_tableView->setDataSource(nullptr);
}

QVariant DepartmentMemberViewController::fatherDepartValue() const
{
    return QVariant::fromValue(m_fatherDepart);
}

void DepartmentMemberViewController::setFatherDepartValue(const QVariant &value)
{
    // A value that doesn't hold a Node gives a null department; loadData then returns without
    // loading anything.
    m_fatherDepart = value.value<Node>();
}

QString DepartmentMemberViewController::screenCoId() const
{
    return DepartmentSupport::screenCoId(this, m_fatherDepart);
}

NavContactViewController *DepartmentMemberViewController::nav() const
{
    return NavContactViewController::of(this);
}

bool DepartmentMemberViewController::contactCounldEdit() const
{
    // Browsing only (picker type 0), from role 2 up, and not for id 0, which has no name or
    // membership of its own to edit. The name row's arrow, its tap and the grid's row all ask this
    // again each time, while the grid object gets the answer once, in viewDidLoad.
    return DepartmentSupport::pickerType(nav()) == 0 && DepartmentSupport::roleIn(screenCoId()) >= 2 && m_fatherDepart
           && m_fatherDepart->departmentId != 0;
}

bool DepartmentMemberViewController::hasSubDepart(const Node &department) const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    // Without a store the answer is no, so a departments-only picker doesn't open the row.
    if (!db || !department)
        return false;
    return db->rowCount<DepartmentData>(
               QVRDBWhere(kSubDepartmentsWhere, {PelmoMainModuleProtocol::currentMid(), screenCoId(), department->departmentId}))
           > 0;
}

void DepartmentMemberViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(m_fatherDepart ? m_fatherDepart->departmentName : QStringLiteral("部门"));
    const int type = DepartmentSupport::pickerType(nav());
    if (type & NavContactViewController::kMultipleChoice)
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [this] { completeAction(); });

    // Adding members opens a several-people picker whatever this stack is.
    m_grid = DepartmentSupport::memberGrid(this, screenCoId(), contactCounldEdit(), NavContactViewController::kMultipleChoice);
    // This flag decides later whether a tap in the grid goes to the picker's select bar or is
    // handled as a single choice; see _selectContact.
    m_grid->multSelect = (type & NavContactViewController::kMultipleChoice) != 0;
    m_grid->displayOmitMore = true;
    // The grid is a shared object that is also handed out by collectionViewDataSource, so it can
    // outlive the screen. Its callbacks therefore hold a guarded pointer and do nothing once the
    // screen is gone.
    QPointer<DepartmentMemberViewController> self(this);
    m_grid->selectContactCallback = [self](const Person &member) {
        if (self)
            self->_selectContact(member);
    };
    m_grid->addContactsCallback = [self](const QList<Person> &people, const QList<Node> &, NavContactViewController *picker) {
        if (self)
            self->_addContacts(people, picker);
    };
    m_grid->deleteContactCallback = [self](const Person &member) {
        if (self)
            self->_deleteContact(member);
    };
    m_grid->showMoreContactCallback = [self] {
        if (self && self->m_tableView)
            self->m_tableView->reloadData();
    };
    // This callback and the next give opposite answers about the people the picker keeps. If it
    // keeps only mid "7", that member is reported as selected and not selectable, and "8" as not
    // selected here but selectable. Outside a picker nobody is kept.
    m_grid->isSelectCallback = [self](const Person &member) {
        NavContactViewController *picker = self ? self->nav() : nullptr;
        return picker && member && holdsMid(picker->unDeSelectContacts(), member->mid);
    };
    m_grid->isCanSelectCallback = [self](const Person &member) {
        NavContactViewController *picker = self ? self->nav() : nullptr;
        return !(picker && member && holdsMid(picker->unDeSelectContacts(), member->mid));
    };

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // Each kind of cell is registered before the data source is set, because cellForRow dequeues
    // by these identifiers and casts the result without a check.
    m_tableView->registerCell(ContactsEditTableViewCell::kIdentifier, [] { return new ContactsEditTableViewCell(); });
    m_tableView->registerCell(DepartmentTitleCell::kIdentifier, [] { return new DepartmentTitleCell(); });
    m_tableView->registerCell(DepartmentBaseTableViewCell::kIdentifier, [] { return new DepartmentBaseTableViewCell(); });
    m_tableView->registerCell(ContactsNewDiscussTableViewCell::kIdentifier,
                              [] { return new ContactsNewDiscussTableViewCell(); });
    m_tableView->setTableFooterView(new QWidget());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    setStyleSheet(QStringLiteral("DepartmentMemberViewController{background:white;}"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // This can't replace the "确定" button set above: that one needs the multiple-choice bit, while
    // the menu needs picker type 0.
    if (mayUseMenu())
        UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")),
                                                [this] { createAction(); });
    loadData();
}

void DepartmentMemberViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The choice may have changed on another page of the same picker, so the rows are drawn again
    // even when nothing is loaded.
    if ((DepartmentSupport::pickerType(nav()) & NavContactViewController::kMultipleChoice) && m_tableView)
        m_tableView->reloadData();
    // Back from a page further in (a sub-department renamed or its members
    // changed there): the rows read the store again.
    if (std::exchange(m_coveredSinceLoad, false))
        loadData();
}

void DepartmentMemberViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    // Set on every disappearance and cleared by the next appearance, which gives one load per
    // return. The first appearance finds it false and relies on the load from viewDidLoad.
    m_coveredSinceLoad = true;
}

void DepartmentMemberViewController::update()
{
    loadData();
}

void DepartmentMemberViewController::loadData()
{
    if (!m_fatherDepart)
        return;
    const QString coId = screenCoId();
    const QList<DepartmentTree::Colleague> colleagues = DepartmentSupport::colleagues(coId);
    const qint64 id = m_fatherDepart->departmentId;
    QList<Person> members;
    // For a real department everyone with its id is taken, whatever their status. For id 0 those
    // with status 3 are left out: a colleague with department 0 and status 3 appears nowhere on
    // this screen, one with department 5 and status 3 appears under 5.
    for (const auto &colleague : colleagues)
        if (colleague && colleague->departmentId == id && (id != 0 || colleague->status != 3))
            members.append(colleague);
    // Counted up before the branch below, so an immediate load also overtakes one still on the
    // worker. If load 4 comes back after load 5 has started, 4 no longer equals the counter and
    // its result is dropped.
    const int generation = ++m_generation;
    // Members without a department are applied at once in the order of the colleague list, and the
    // sub-department list is passed back as it was. No worker is started.
    if (id == 0) {
        apply(members, m_departments);
        return;
    }
    // Off the main thread only the store is read and fresh records are
    // filled: the members' full rows and the company's departments, counted
    // as the tree counts them so a sub-department row shows its members
    // below it. The shared records are marked on the main thread, and a
    // load overtaken by a newer one is dropped.
    QPointer<DepartmentMemberViewController> self(this);
    const QString me = PelmoMainModuleProtocol::currentMid();
    DispatchQueue::globalQueue()->async([self, members, colleagues, generation, coId, id, me] {
        ContactData::getDetails(members);
        const QList<Node> stored = DepartmentTree::readDepartments(coId, me);
        // The build gets all the company's departments, not just the ones shown, because a
        // sub-department's count takes in the levels below it. Filtering first would lose those.
        DepartmentTree::build(coId, stored, colleagues, {});
        // Only direct children are kept. Under id 5, a record with id 9 and parent 5 is listed;
        // one with id 5 and parent 5 is not, as its row would open this same page again.
        QList<Node> departments;
        for (const Node &d : stored)
            if (d->parentId == id && d->departmentId != id)
                departments.append(d);
        DispatchQueue::mainQueue()->async([self, members, departments, generation] {
            // Both checks belong on the main thread: the counter is changed there, and the worker
            // only carries the guarded pointer along without looking through it.
            if (!self || generation != self->m_generation)
                return;
            const QList<Person> sorted = members.isEmpty() ? members : ContactModule::sortContacts(members);
            self->apply(sorted, departments);
        });
    });
}

void DepartmentMemberViewController::apply(const QList<Person> &members, const QList<Node> &departments)
{
    NavContactViewController *picker = nav();
    const int type = DepartmentSupport::pickerType(picker);
    if ((type & NavContactViewController::kMultipleChoice) && m_fatherDepart && m_fatherDepart->departmentId != 0) {
        // The picker's list is the source for the ticks, so people chosen on another page show as
        // chosen here too. The match goes by mid, as the records may be different objects.
        const QList<Person> chosen = picker->selectContacts();
        for (const Person &m : members)
            if (holdsMid(chosen, m->mid))
                m->selected = true;
    }
    if ((type & NavContactViewController::kMultipleChoice) && (type & NavContactViewController::kDepartmentUnits)) {
        // The department records are fresh from the store and know nothing of the choice, so the
        // flag is set either way for each of them. With 3 and 8 chosen, row 8 becomes selected and
        // row 9 unselected.
        QSet<qint64> chosen;
        for (const Node &d : picker->selectDepartment())
            if (d)
                chosen.insert(d->departmentId);
        for (const Node &d : departments)
            d->selected = chosen.contains(d->departmentId);
    }
    // The two lists are replaced together and followed by one reload, so the table doesn't mix
    // members of one load with departments of another.
    m_contacts = members;
    m_departments = departments;
    ++m_applied;
    if (m_tableView)
        m_tableView->reloadData();
}

void DepartmentMemberViewController::completeAction()
{
    if (NavContactViewController *picker = nav())
        picker->sureAction();
}

void DepartmentMemberViewController::backAction()
{
    // The opener hears of it, with an empty value, before the base class handles going back.
    if (const auto callback = backActionCallback())
        callback(QVariant());
    BaseViewController::backAction();
}

void DepartmentMemberViewController::_selectContact(const Person &member)
{
    if (!member)
        return;
    NavContactViewController *picker = nav();
    // With several choices the member's flag is read as the state after the tap: set means add to
    // the bar, cleared means take out. The method ends here even without a bar, so such a tap
    // can't fall through to the single choice or the profile below.
    if (m_grid && m_grid->multSelect) {
        if (QVRContactSelectBarViewController *bar = picker ? picker->selectBar() : nullptr) {
            if (member->selected)
                bar->addContact(member);
            else
                bar->deleteContact(member);
        }
        return;
    }
    // In any other kind of picker one tap is the whole choice. Only browsing, with type 0, gets as
    // far as the profile.
    if (DepartmentSupport::pickerType(picker) != 0) {
        picker->singleSelectContact(member);
        return;
    }
    ContactRowSupport::openProfile(this, member, screenCoId());
}

void DepartmentMemberViewController::openSubDepartment(const Node &department)
{
    // The next screen is of this same class and inherits the departments-only mode, which decides
    // its section layout. Depth grows by one: from a page at depth 1 the next one gets 2 and its
    // rows stand at 3. The update callback is what deleteShown calls on the deeper page, and it
    // makes this page load again.
    QPointer<DepartmentMemberViewController> self(this);
    const bool only = m_onlySelectDepart;
    const int depth = m_depth + 1;
    ContactRowSupport::pushScreen(this, kIdentifier, [self, department, only, depth](ViewController *screen) {
        screen->setProperty("fatherDepart", QVariant::fromValue(department));
        screen->setProperty("onlySelectDepart", only);
        screen->setProperty("depth", depth);
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen))
            comm->setUpdateActionCallback([self](const QVariant &) {
                if (self)
                    self->update();
            });
    });
}

void DepartmentMemberViewController::startDiscussion()
{
    const auto module = DiscussRegistration::discussModule();
    if (!module)
        return;
    QPointer<DepartmentMemberViewController> self(this);
    // The discussion starts with the members as listed now. When it is done, the stack goes back
    // to this page and not just one step, whatever was pushed in between.
    module->createDiscuss(m_contacts, screenCoId(), navigationController(), [self] {
        if (self && self->navigationController())
            self->navigationController()->popToViewController(self, true);
    });
}

// ---- row reports

void DepartmentMemberViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    // A report whose value isn't a department becomes null here and is ignored. "edit" is handled
    // first because it needs no picker; "select" means nothing without one.
    const Node department = object.value<Node>();
    if (department && operationType == QLatin1String("edit")) {
        showSubDepartmentMenu(department);
        return;
    }
    NavContactViewController *picker = nav();
    if (!department || !picker || operationType != QLatin1String("select"))
        return;
    // As with members, the flag already holds the new state when the report arrives.
    if (department->selected)
        picker->selectDepartAction(department);
    else
        picker->unSelectDepartAction(department);
}

// ---- table

int DepartmentMemberViewController::numberOfSections(TableView *)
{
    return m_onlySelectDepart ? 3 : 4;
}

int DepartmentMemberViewController::numberOfRowsInSection(TableView *, int section)
{
    if (section == 0)
        return 1;
    // An editor keeps the grid row even with no members, since adding people starts in the grid.
    // Without a grid section the number is -1, which no section matches.
    if (section == gridSection())
        return (!m_contacts.isEmpty() || contactCounldEdit()) ? 1 : 0;
    if (section == departmentSection())
        return int(m_departments.size());
    // Offered only while browsing and only when there is someone to talk to.
    if (section == discussSection())
        return DepartmentSupport::pickerType(nav()) == 0 && !m_contacts.isEmpty() ? 1 : 0;
    return 0;
}

TableViewCell *DepartmentMemberViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const int section = indexPath.section;
    if (section == 0) {
        auto *cell = static_cast<DepartmentTitleCell *>(tableView->dequeueReusableCell(DepartmentTitleCell::kIdentifier));
        cell->titleLabel()->setText(m_fatherDepart ? m_fatherDepart->departmentName : QString());
        cell->setAccessoryType(contactCounldEdit() ? TableViewCell::AccessoryType::DisclosureIndicator
                                                   : TableViewCell::AccessoryType::None);
        return cell;
    }
    if (section == gridSection()) {
        auto *cell = static_cast<ContactsEditTableViewCell *>(
            tableView->dequeueReusableCell(ContactsEditTableViewCell::kIdentifier));
        // The same grid object serves measuring and drawing, so both hand it the current members
        // first. If only one did, the height could belong to an older list than the cells.
        m_grid->contacts = m_contacts;
        cell->configuration(m_grid);
        return cell;
    }
    if (section == departmentSection()) {
        auto *cell = static_cast<DepartmentBaseTableViewCell *>(
            tableView->dequeueReusableCell(DepartmentBaseTableViewCell::kIdentifier));
        cell->setNav(nav());
        cell->setDelegate(this);
        // value() gives a null department for a row past the end, where at() would not be allowed.
        // didSelectRow reads the row the same way and stops on null.
        cell->configuration(m_departments.value(indexPath.row));
        return cell;
    }
    auto *cell = static_cast<ContactsNewDiscussTableViewCell *>(
        tableView->dequeueReusableCell(ContactsNewDiscussTableViewCell::kIdentifier));
    QPointer<DepartmentMemberViewController> self(this);
    cell->newDiscussCallback = [self] {
        if (self)
            self->startDiscussion();
    };
    return cell;
}

int DepartmentMemberViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == gridSection()) {
        m_grid->contacts = m_contacts;
        return int(ContactsEditTableViewCell::calculate(m_grid));
    }
    if (indexPath.section == discussSection())
        return ContactsNewDiscussTableViewCell::kHeight;
    // The name row and the sub-department rows share this one height.
    return DepartmentTitleCell::kHeight;
}

int DepartmentMemberViewController::heightForHeaderInSection(TableView *tableView, int section)
{
    if (section == discussSection())
        return 0;
    // The header follows the rows: three sub-departments give 35, none gives 0, and
    // viewForHeaderInSection then builds no header at all.
    return numberOfRowsInSection(tableView, section) > 0 ? kHeaderHeight : 0;
}

QWidget *DepartmentMemberViewController::viewForHeaderInSection(TableView *tableView, int section)
{
    if (heightForHeaderInSection(tableView, section) == 0)
        return nullptr;
    // In the departments-only layout gridSection() is -1, so section 1 falls through to "子部门"; in
    // the full layout section 1 is the grid and section 2 gets that title.
    const QString title = section == 0                 ? QStringLiteral("部门名称")
                          : section == gridSection() ? QStringLiteral("部门员工")
                                                       : QStringLiteral("子部门");
    auto *header = new QWidget();
    header->setObjectName(QStringLiteral("sectionHeader"));
    // Lets a plain QWidget paint the background from its style sheet. The rule names the header by
    // its object name, so the label inside isn't given the background too.
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#sectionHeader{background:#F2F2F7;}"));
    auto *label = new Label(header);
    label->setObjectName(QStringLiteral("headerTitle"));
    label->setTextFont(ChosenFontScale::font(15));
    label->setTextColor(QColor(0x8E8E93));
    label->setText(title);
    label->setGeometry(10, 0, 300, kHeaderHeight);
    return header;
}

void DepartmentMemberViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section == 0 && contactCounldEdit()) {
        renameAction();
        return;
    }
    if (indexPath.section != departmentSection())
        return;
    const Node department = m_departments.value(indexPath.row);
    if (!department)
        return;
    // When only departments are chosen, a page without sub-departments would offer nothing, so the
    // tap does nothing. The store is asked at the tap, not the loaded list, which holds just this
    // level.
    if (m_onlySelectDepart && !hasSubDepart(department))
        return;
    openSubDepartment(department);
}

// ---- editing

bool DepartmentMemberViewController::mayUseMenu() const
{
    // Stricter than contactCounldEdit: it also wants join status 1 and a role above 2. With role 2
    // the name can be changed and members moved, but no "+" appears.
    return DepartmentSupport::joinStatus() == 1 && DepartmentSupport::pickerType(nav()) == 0 && m_fatherDepart
           && m_fatherDepart->departmentId != 0 && DepartmentSupport::roleIn(screenCoId()) > 2;
}

void DepartmentMemberViewController::renameAction()
{
    // The callbacks hold the record itself, so a later change of m_fatherDepart can't send the
    // answer to another department.
    const Node department = m_fatherDepart;
    if (!department)
        return;
    const QString old = department->departmentName;
    QPointer<DepartmentMemberViewController> self(this);
    ContactRowSupport::pushScreen(this, DepartmentNameEditViewController::kIdentifier, [self, department, old](ViewController *screen) {
        if (!old.isEmpty())
            screen->setProperty("departmentName", old);
        auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen);
        if (!comm)
            return;
        comm->setFinishActionCallback([self, department, old](const QVariant &text) {
            if (!self)
                return;
            // The new name is put into the shared record and shown before the server answers; only
            // the success callback writes it to the store. Renaming "A" to "B" shows "B" at once,
            // and a failure brings "A" back.
            department->departmentName = text.toString();
            auto param = ServiceParam::param(kRenameRequest, self->screenCoId());
            param->put(QStringLiteral("departmentName"), department->departmentName);
            param->put(QStringLiteral("departmentId"), QString::number(department->departmentId));
            DepartmentSupport::send(
                self, param, [department](const QVariantMap &) { department->updateToStorage(); },
                [self, department, old] {
                    // The record is restored even if the screen has closed, because others may
                    // hold the same object. Only the redraw needs the screen.
                    department->departmentName = old;
                    if (self)
                        self->showDepartmentName();
                });
            self->showDepartmentName();
        });
    });
}

void DepartmentMemberViewController::showDepartmentName()
{
    // The bar's title names the department as its first row does.
    if (m_fatherDepart)
        navigationItem()->setTitle(m_fatherDepart->departmentName);
    if (m_tableView)
        m_tableView->reloadData();
}

void DepartmentMemberViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    // The picker is closed before the list is looked at, so confirming with nobody chosen still
    // dismisses it.
    if (picker && picker->presentingViewController())
        picker->dismissViewController(true);
    const Node department = m_fatherDepart;
    if (people.isEmpty() || !department)
        return;
    QStringList mids;
    for (const Person &p : people)
        if (p)
            mids.append(p->mid);
    const QString coId = screenCoId();
    auto param = ServiceParam::param(kPutMembersRequest, coId);
    param->put(QStringLiteral("departmentId"), QString::number(department->departmentId));
    // The people go in one request as a comma-separated list: "11" and "12" are sent as "11,12".
    param->put(QStringLiteral("mids"), mids.join(QLatin1Char(',')));
    QPointer<DepartmentMemberViewController> self(this);
    DepartmentSupport::send(this, param, [self, people, department, coId](const QVariantMap &) {
        for (const Person &p : people)
            DepartmentSupport::placeMember(std::dynamic_pointer_cast<CompanyContactData>(p), department->departmentId,
                                           department->departmentName, coId);
        // The records and the cache are dealt with before the screen is checked, so an accepted
        // change is kept even if the page has closed. Without dropping the cache, the next load
        // could build the members from the old list.
        DepartmentSupport::dropColleagueCache();
        if (!self)
            return;
        // Newcomers stand at the end until the next load sorts the list.
        self->m_contacts += people;
        if (self->m_tableView)
            self->m_tableView->reloadData();
    });
}

void DepartmentMemberViewController::_deleteContact(const Person &member)
{
    if (!member)
        return;
    const QString coId = screenCoId();
    auto param = ServiceParam::param(kTakeOutRequest, coId);
    param->put(QStringLiteral("mids"), member->mid);
    QPointer<DepartmentMemberViewController> self(this);
    DepartmentSupport::send(
        this, param,
        [self, member, coId](const QVariantMap &) {
            // Taking someone out moves them to department 0 with an empty name, which puts them
            // among the members without a department. The request itself names only the person.
            DepartmentSupport::placeMember(std::dynamic_pointer_cast<CompanyContactData>(member), 0, QString(), coId);
            DepartmentSupport::dropColleagueCache();
            if (!self)
                return;
            DepartmentSupport::removeFirst(self->m_contacts, member->mid);
            if (self->m_tableView)
                self->m_tableView->reloadData();
        },
        {}, true);
}

void DepartmentMemberViewController::createAction()
{
    // The menu is made at the first tap and kept as a child of this screen. A tap while it is open
    // closes it.
    if (!m_pupopView)
        m_pupopView = new QVRShortcutsPupopViewController(this);
    if (m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    // Built from the role now: it may have changed since the last time.
    QList<QVRBasePupopItemPtr> items;
    if (DepartmentSupport::roleIn(screenCoId()) > 2) {
        QPointer<DepartmentMemberViewController> self(this);
        items.append(std::make_shared<QVRBasePupopItem>(QStringLiteral("添加子部门"), QImage(),
                                                        [self] {
                                                            if (self)
                                                                self->openCreate(self->m_fatherDepart);
                                                        },
                                                        0));
        items.append(std::make_shared<QVRBasePupopItem>(QStringLiteral("删除"), QImage(),
                                                        [self] {
                                                            if (self)
                                                                self->deleteShown();
                                                        },
                                                        0));
    }
    m_pupopView->setItems(items);
    // Shown over the whole navigation area when there is one, otherwise over the parent, and over
    // this screen as the last resort.
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

void DepartmentMemberViewController::showSubDepartmentMenu(const Node &department)
{
    // The rows stand one level below this screen's department.
    DepartmentSupport::showRowSheet(
        this, m_depth + 1, [this, department] { openSubDepartment(department); },
        [this, department] { openCreate(department); }, [this, department] { deleteAction(department); });
}

void DepartmentMemberViewController::openCreate(const Node &parent)
{
    // The first callback reads the store again, the second only redraws the rows already loaded.
    DepartmentSupport::openCreate(
        this, parent, screenCoId(), [this] { update(); },
        [this] {
            if (m_tableView)
                m_tableView->reloadData();
        });
}

void DepartmentMemberViewController::deleteAction(const Node &department)
{
    QPointer<DepartmentMemberViewController> self(this);
    sendDeletion(department, [self, department] {
        if (!self)
            return;
        // Looked up by id, because a load during the request may have replaced the record objects.
        // If the row is already gone, nothing is removed.
        for (qsizetype i = 0; i < self->m_departments.size(); ++i)
            if (self->m_departments.at(i)->departmentId == department->departmentId) {
                self->m_departments.removeAt(i);
                break;
            }
        if (self->m_tableView)
            self->m_tableView->reloadData();
    });
}

void DepartmentMemberViewController::deleteShown()
{
    QPointer<DepartmentMemberViewController> self(this);
    sendDeletion(m_fatherDepart, [self] {
        if (!self)
            return;
        // The opener is told before the page is popped. For a page opened by openSubDepartment
        // this runs the parent's update(), which loads its rows without the deleted department.
        if (const auto callback = self->updateActionCallback())
            callback(QVariant());
        if (NavigationController *navigation = self->navigationController())
            navigation->popViewController(true);
    });
}

void DepartmentMemberViewController::sendDeletion(const Node &department, std::function<void()> deleted)
{
    // With no department nothing is sent and `deleted` doesn't run.
    if (!department)
        return;
    auto param = ServiceParam::param(kDeleteRequest, screenCoId());
    param->put(QStringLiteral("departmentId"), QString::number(department->departmentId));
    DepartmentSupport::send(
        this, param,
        [department, deleted](const QVariantMap &) {
            // The store has to lose the department before `deleted` runs, since that may make the
            // opener read it again. `deleted` is called without a look at the screen, so it must
            // check for itself whether the screen still exists, as both callers do.
            DepartmentSupport::removeDepartment(department);
            deleted();
        },
        {}, true);
}

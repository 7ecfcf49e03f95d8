/*
 * Collects a name and members for a new department, sends them, and stores the department once the
 * server has answered. The table has one row each for the name, the member grid and the submit
 * button; edits change m_department or m_contacts and reload it. subitAction sends the request,
 * and its reply goes to created, which completes the same m_department, saves it, tells the opener
 * and leaves the screen. m_fatherDepart, if set, is the parent, and must be in place before
 * viewDidLoad.
 */
#include "DepartmentCreateViewController.h"

#include "DepartmentNameEditViewController.h"
#include "DepartmentSectionCells.h"
#include "DepartmentSupport.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Picker/ContactCollectionViewDataSource.h"
#include "Profession/Contact/Picker/ContactsEditTableViewCell.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <QPointer>
#include <QStringList>
#include <QVBoxLayout>

DepartmentCreateViewController::DepartmentCreateViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

DepartmentCreateViewController::~DepartmentCreateViewController()
{
    // The table is a child widget, deleted by the QWidget base after this class's part is gone, so
    // it must not keep this object as its source. It is null if the view never loaded.
    if (m_tableView)
        m_tableView->setDataSource(nullptr);
}

QVariant DepartmentCreateViewController::fatherDepartValue() const
{
    return QVariant::fromValue(m_fatherDepart);
}

// A value of another type yields a default Node, which is handled as no parent.
void DepartmentCreateViewController::setFatherDepartValue(const QVariant &value)
{
    m_fatherDepart = value.value<Node>();
}

QString DepartmentCreateViewController::screenCoId() const
{
    return DepartmentSupport::screenCoId(this, m_fatherDepart);
}

// Builds the department and the grid before the table, since the first reload already asks for
// cells and heights that use them.
void DepartmentCreateViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("新建部门"));
    m_department = std::make_shared<DepartmentData>();
    m_department->mid = PelmoMainModuleProtocol::currentMid();
    // The company is worked out here from the parent, so a parent set later would not reach the
    // department or the grid.
    m_department->setCoId(screenCoId());

    m_grid = DepartmentSupport::memberGrid(this, screenCoId(), true, NavContactViewController::kMultipleChoice);
    // The callbacks hold a QPointer and do nothing once the screen is gone.
    QPointer<DepartmentCreateViewController> self(this);
    m_grid->addContactsCallback = [self](const QList<Person> &people, const QList<ContactCollectionViewDataSource::Department> &,
                                         NavContactViewController *picker) {
        if (self)
            self->_addContacts(people, picker);
    };
    m_grid->deleteContactCallback = [self](const Person &member) {
        if (self)
            self->_deleteContact(member);
    };

    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    // cellForRow casts what it dequeues without a check, so each identifier must stay registered
    // with the very cell type it is cast to.
    m_tableView->registerCell(DepartmentTitleCell::kIdentifier, [] { return new DepartmentTitleCell(); });
    m_tableView->registerCell(ContactsEditTableViewCell::kIdentifier, [] { return new ContactsEditTableViewCell(); });
    m_tableView->registerCell(ContactsNewDiscussTableViewCell::kIdentifier,
                              [] { return new ContactsNewDiscussTableViewCell(); });
    m_tableView->setTableFooterView(new QWidget());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    setStyleSheet(QStringLiteral("DepartmentCreateViewController{background:white;}"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->reloadData();
}

void DepartmentCreateViewController::openNameEditor()
{
    QPointer<DepartmentCreateViewController> self(this);
    // Taken by value, so the editor starts with the name as it was at the tap.
    const QString name = m_department ? m_department->departmentName : QString();
    ContactRowSupport::pushScreen(this, DepartmentNameEditViewController::kIdentifier, [self, name](ViewController *screen) {
        // An unnamed department passes nothing, and the editor keeps its own starting state.
        if (!name.isEmpty())
            screen->setProperty("departmentName", name);
        // The callback is set through the protocol, so a screen that does not implement it opens
        // but returns no name.
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen))
            comm->setFinishActionCallback([self](const QVariant &text) {
                if (!self || !self->m_department)
                    return;
                self->m_department->departmentName = text.toString();
                self->m_tableView->reloadData();
            });
    });
}

void DepartmentCreateViewController::_addContacts(const QList<Person> &people, NavContactViewController *picker)
{
    // Only a picker that was presented is dismissed; the people are added either way.
    if (picker && picker->presentingViewController())
        picker->dismissViewController(true);
    m_contacts += people;
    if (m_tableView)
        m_tableView->reloadData();
}

void DepartmentCreateViewController::_deleteContact(const Person &member)
{
    if (!member)
        return;
    // Matches by member id, so the grid may pass a different object for the same person.
    DepartmentSupport::removeFirst(m_contacts, member->mid);
    if (m_tableView)
        m_tableView->reloadData();
}

// Sends the member ids as one comma-separated text, such as "12,15,20" for three members. Nothing
// is stored until the reply arrives.
void DepartmentCreateViewController::subitAction()
{
    QStringList mids;
    for (const Person &p : std::as_const(m_contacts))
        if (p)
            mids.append(p->mid);
    auto param = ServiceParam::param(kRequest, screenCoId());
    param->put(QStringLiteral("departmentName"), m_department ? m_department->departmentName : QString());
    param->put(QStringLiteral("mids"), mids.join(QLatin1Char(',')));
    // A top-level department sends no parentId at all, while created stores 0 for it.
    if (m_fatherDepart)
        param->put(QStringLiteral("parentId"), QString::number(m_fatherDepart->departmentId));
    QPointer<DepartmentCreateViewController> self(this);
    DepartmentSupport::send(
        this, param,
        [self](const QVariantMap &object) {
            if (self)
                self->created(object);
        },
        {}, true);
}

// Runs on the reply. The id and name must be known before the members are placed, and the
// department is complete before it is saved and handed to the callback.
void DepartmentCreateViewController::created(const QVariantMap &object)
{
    const QString coId = screenCoId();
    const qint64 id = object.value(QStringLiteral("departmentId")).toLongLong();
    // The server's name, so the department and its members' rows agree.
    const QString name = object.value(QStringLiteral("departmentName"), m_department->departmentName).toString();
    m_department->departmentId = id;
    m_department->departmentName = name;
    m_department->parentId = m_fatherDepart ? m_fatherDepart->departmentId : 0;
    // A reply without an order number gives 0.
    m_department->orderNum = object.value(QStringLiteral("orderNum")).toLongLong();
    m_department->status = 1;
    m_department->setCoId(coId);
    m_department->setUserMid(PelmoMainModuleProtocol::currentMid());
    // Each member is given the new department's id, name and company, using the same name as the
    // department's own row.
    for (const Person &p : std::as_const(m_contacts))
        DepartmentSupport::placeMember(std::dynamic_pointer_cast<CompanyContactData>(p), id, name, coId);
    m_department->inserToStorage();
    // The opener gets the saved department, with its id, before this screen is popped.
    if (const auto callback = finishActionCallback())
        callback(QVariant::fromValue(m_department));
    if (NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

// ---- table

int DepartmentCreateViewController::numberOfSections(TableView *)
{
    return 3;
}

int DepartmentCreateViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

// Cells are reused, so whatever differs between rows or states is set again on each call.
TableViewCell *DepartmentCreateViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0) {
        auto *cell = static_cast<DepartmentTitleCell *>(tableView->dequeueReusableCell(DepartmentTitleCell::kIdentifier));
        // Before a name is given the row says what it is for.
        const QString name = m_department ? m_department->departmentName : QString();
        cell->titleLabel()->setText(name.isEmpty() ? QStringLiteral("请输入部门名称") : name);
        // Both colours are set explicitly, or a reused cell would keep the placeholder grey after
        // a name is given.
        cell->titleLabel()->setTextColor(name.isEmpty() ? QColor(0xC7, 0xC7, 0xCD) : QColor(0x33, 0x33, 0x33));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    if (indexPath.section == 1) {
        auto *cell = static_cast<ContactsEditTableViewCell *>(
            tableView->dequeueReusableCell(ContactsEditTableViewCell::kIdentifier));
        // Copies the current members into the grid just before it is drawn; heightForRow does the
        // same, so the height and the content come from one list.
        m_grid->contacts = m_contacts;
        cell->configuration(m_grid);
        return cell;
    }
    auto *cell = static_cast<ContactsNewDiscussTableViewCell *>(
        tableView->dequeueReusableCell(ContactsNewDiscussTableViewCell::kIdentifier));
    cell->button()->setTitle(QStringLiteral("提交"));
    QPointer<DepartmentCreateViewController> self(this);
    // Replaces any callback the reused cell still had.
    cell->newDiscussCallback = [self] {
        if (self)
            self->subitAction();
    };
    return cell;
}

int DepartmentCreateViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    if (indexPath.section == 1) {
        m_grid->contacts = m_contacts;
        // The member row grows with its contents, so the reload after adding or removing people
        // also updates its height.
        return int(ContactsEditTableViewCell::calculate(m_grid));
    }
    return indexPath.section == 0 ? kNameHeight : kSubmitHeight;
}

void DepartmentCreateViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // The member grid and the submit button act through their own callbacks; only the name row
    // reacts to a tap on the row.
    if (indexPath.section == 0)
        openNameEditor();
}

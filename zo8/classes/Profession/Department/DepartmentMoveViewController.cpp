/*
 * Shows a company's departments as a foldable list and sends one member to the department whose
 * row reports "move". loadData fills m_departments, the tree, and flattens it into
 * m_showDepartment, whose positions are the row numbers of the table methods; didSelectRow folds
 * that flat list in place. moveData has to be set before a row's button is pressed, because moveTo
 * takes the person from it. Once the server agrees, the local record changes first, then the
 * opener's callback runs, and the screen is popped last.
 */
#include "DepartmentMoveViewController.h"

#include "DepartmentBaseTableViewCell.h"
#include "DepartmentSupport.h"
#include "DepartmentTree.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <QPointer>
#include <QVBoxLayout>
#include <QtMath>

DepartmentMoveViewController::DepartmentMoveViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

DepartmentMoveViewController::~DepartmentMoveViewController()
{
    // The table is a child widget, so it is deleted only by the QWidget base destructor, when this
    // class's part of the object is gone. Detaching here keeps it from asking a dead data source
    // for rows.
    if (m_tableView)
        m_tableView->setDataSource(nullptr);
}

QVariant DepartmentMoveViewController::moveDataValue() const
{
    return QVariant::fromValue(m_moveData);
}

void DepartmentMoveViewController::setMoveDataValue(const QVariant &value)
{
    // The variant has to hold exactly a shared_ptr to DepartmentData. Any other content converts
    // to a null node, and moveTo then does nothing.
    m_moveData = value.value<Node>();
}

std::shared_ptr<CompanyContactData> DepartmentMoveViewController::member() const
{
    return m_moveData ? DepartmentTree::colleagueOf(*m_moveData) : nullptr;
}

QString DepartmentMoveViewController::screenCoId() const
{
    return DepartmentSupport::screenCoId(this, nullptr);
}

void DepartmentMoveViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("分组"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("新建"), [this] { createAction(); });
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->registerCell(DepartmentBaseTableViewCell::kIdentifier, [] { return new DepartmentBaseTableViewCell(); });
    m_tableView->setTableFooterView(new QWidget());
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    // The class name as selector keeps the white background on the screen itself; a bare rule
    // would also reach the child widgets.
    setStyleSheet(QStringLiteral("DepartmentMoveViewController{background:white;}"));
    // The table gets its source before loadData runs, so the reload at the end of loadData already
    // finds the rows.
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    loadData();
}

void DepartmentMoveViewController::loadData()
{
    // Departments only: no colleagues are placed in this tree.
    m_departments = DepartmentTree::load(screenCoId(), {}, {}).departments;
    // The flat list shares its nodes with m_departments, so a change to a node is seen through
    // both. It has to be rebuilt whenever the tree is replaced, or the rows would show the old
    // nodes.
    m_showDepartment = DepartmentTree::rows(m_departments);
    if (m_tableView)
        m_tableView->reloadData();
}

void DepartmentMoveViewController::update()
{
    loadData();
}

void DepartmentMoveViewController::createAction()
{
    DepartmentSupport::openCreate(this, nullptr, screenCoId(), [this] { update(); }, {});
}

void DepartmentMoveViewController::moveTo(const Node &department)
{
    const auto person = member();
    if (!person || !department)
        return;
    // The company id is read once, so the request and the later change to the local record use the
    // same company.
    const QString coId = screenCoId();
    auto param = ServiceParam::param(kRequest, coId);
    param->put(QStringLiteral("departmentId"), QString::number(department->departmentId));
    param->put(QStringLiteral("mids"), person->mid);
    QPointer<DepartmentMoveViewController> self(this);
    // The lambda holds person and department by shared pointer, so both outlive a reload or the
    // closing of this screen. The record and the cache are brought up to date before self is
    // tested, because the server has moved the member even if the user has already left; only the
    // callback and the pop need the living screen.
    DepartmentSupport::send(this, param, [self, person, department, coId](const QVariantMap &) {
        DepartmentSupport::placeMember(person, department->departmentId, department->departmentName, coId);
        DepartmentSupport::dropColleagueCache();
        if (!self)
            return;
        if (const auto callback = self->finishActionCallback())
            callback(QVariant());
        if (NavigationController *navigation = self->navigationController())
            navigation->popViewController(true);
    });
}

void DepartmentMoveViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    if (operationType == QLatin1String("move"))
        moveTo(object.value<Node>());
}

int DepartmentMoveViewController::numberOfSections(TableView *)
{
    return 1;
}

int DepartmentMoveViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_showDepartment.size());
}

TableViewCell *DepartmentMoveViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // value() gives a null node for a row outside the list, which is why the lines below test
    // node.
    const Node node = m_showDepartment.value(indexPath.row);
    auto *cell = static_cast<DepartmentBaseTableViewCell *>(
        tableView->dequeueReusableCell(DepartmentBaseTableViewCell::kIdentifier));
    cell->setDelegate(this);
    cell->setNav(NavContactViewController::of(this));
    cell->setMoveType(QStringLiteral("1"));
    // Cells are reused, so indent and arrow are set for each row, whatever the last one left
    // behind. Level 1 gives 24 * 1 - 12 = 12 and level 2 gives 36; a null node gets the top-level
    // 12.
    cell->setRunLeftInterval(node ? 24 * node->level - 12 : 12);
    // M_PI_2 is a quarter turn in radians, used for an open department.
    cell->setArrowAngle(node && node->isExpanded ? M_PI_2 : 0);
    cell->configuration(node);
    return cell;
}

int DepartmentMoveViewController::heightForRow(TableView *, const IndexPath &)
{
    return DepartmentBaseTableViewCell::kHeight;
}

int DepartmentMoveViewController::heightForHeaderInSection(TableView *, int)
{
    return kHeaderHeight;
}

QWidget *DepartmentMoveViewController::viewForHeaderInSection(TableView *, int)
{
    auto *header = new QWidget();
    header->setObjectName(QStringLiteral("departmentHeader"));
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#departmentHeader{background:rgb(240,240,246);}"));
    auto *layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(DepartmentSupport::headerLabel(header, DepartmentSupport::companyHeader(screenCoId())));
    return header;
}

void DepartmentMoveViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // toggle edits the flat list itself; when it returns false the rows are taken as unchanged and
    // the reload is saved.
    if (!DepartmentTree::toggle(m_showDepartment, indexPath.row))
        return;
    tableView->reloadData();
}

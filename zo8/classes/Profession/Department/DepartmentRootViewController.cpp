/*
 * Shows a company's departments and members as one foldable tree, which also serves for choosing
 * when a NavContactViewController is around it. loadData builds the tree, readChoiceBack lays the
 * picker's choice over it, and reloadDataForDisplayArray flattens it into m_showDepartment, which
 * the table methods index by row. Row buttons report to tableViewCell, which leads to the edit
 * sheet or to select; select and selectAllMan keep nodes, picker and header tick in step. The
 * value of pickerType decides which buttons, taps and swipes are offered. When a pushed screen
 * reports back, update loads the tree again.
 */
#include "DepartmentRootViewController.h"

#include "DepartmentBaseTableViewCell.h"
#include "DepartmentManTableViewCell.h"
#include "DepartmentSupport.h"
#include "DepartmentTree.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"

#include "Database/datastorage/db/QVRDBMapper.h"
#include "Network/QVRBaseNetworkModule.h"
#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QSet>
#include <QVBoxLayout>
#include <QtMath>

namespace {

constexpr int kDeleteRequest = 380;

// The tree's header: the company's name and count centred, and the
// select-all button at the right when there is one, at any width.
class DepartmentHeaderView : public QWidget {
public:
    // The label is only remembered here, so the creator still has to make it a child of this view.
    explicit DepartmentHeaderView(Label *label) : m_label(label) {}
    void setButton(Button *button) { m_button = button; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const int w = width();
        const int h = height();
        // With a button the label gives up 60 pixels: at a width of 375 it takes 0 to 315, and the
        // button sits at 317 to 367, leaving 8 at the right edge.
        m_label->setGeometry(0, 0, m_button ? w - 60 : w, h);
        if (m_button)
            m_button->setGeometry(w - 8 - 50, 0, 50, h);
    }

private:
    Label *m_label;
    Button *m_button = nullptr;
};

// Gives the left inset in pixels for a row. Levels up to 1 take the fixed value first, deeper ones
// grow in steps: with 18, -6 and 12, level 1 gives 12, level 2 gives 18 * 2 - 6 = 30 and level 3
// gives 48.
int levelIndent(int level, int perLevel, int offset, int first)
{
    return level <= 1 ? first : perLevel * level + offset;
}

}  // namespace

DepartmentRootViewController::DepartmentRootViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

DepartmentRootViewController::~DepartmentRootViewController()
{
    // The child table is deleted later, by the QWidget base destructor, and must not call back
    // into this object by then.
    if (m_tableView)
        m_tableView->setDataSource(nullptr);
}

QString DepartmentRootViewController::screenCoId() const
{
    return UIViewControllerPelmo::coId(this);
}

void DepartmentRootViewController::setScreenCoId(const QString &coId)
{
    UIViewControllerPelmo::setCoId(this, coId);
}

Button *DepartmentRootViewController::selectAll() const
{
    return m_selectAll;
}

ActionSheet *DepartmentRootViewController::editMenu() const
{
    return m_editMenu;
}

NavContactViewController *DepartmentRootViewController::nav() const
{
    return NavContactViewController::of(this);
}

void DepartmentRootViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    // The flags arrive as values to be read as numbers; something that is no number reads as 0 and
    // leaves the flag off.
    m_onlyDepart = m_onlySelectDepart.toInt() == 1;
    if (m_haveAllFlag.toInt() == 1) {
        m_haveAll = true;
        m_isSelectAll = true;
    }
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("部门"));
    // pickerType is a set of bits, so multiple choice is tested with & and may be combined with
    // other bits.
    if (DepartmentSupport::pickerType(nav()) & NavContactViewController::kMultipleChoice)
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [this] { completeAction(); });
    m_tableView = new TableView(TableView::Style::Plain, this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    auto *footer = new QWidget();
    footer->setFixedHeight(44);
    m_tableView->setTableFooterView(footer);
    m_tableView->registerCell(DepartmentBaseTableViewCell::kIdentifier, [] { return new DepartmentBaseTableViewCell(); });
    m_tableView->registerCell(DepartmentManTableViewCell::kIdentifier, [] { return new DepartmentManTableViewCell(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    setStyleSheet(QStringLiteral("DepartmentRootViewController{background:white;}"));
    // The rows are ready before the table gets its source, so its first question about rows
    // already has the right answer.
    loadData();
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    setRightButtons();
}

QList<DepartmentRootViewController::Colleague> DepartmentRootViewController::colleagues() const
{
    return DepartmentSupport::colleagues(screenCoId());
}

void DepartmentRootViewController::loadData()
{
    m_showDepartment.clear();
    const QString coId = screenCoId();
    const QList<Colleague> people = colleagues();
    QSet<qint64> chosen;
    NavContactViewController *picker = nav();
    if (picker)
        for (const Node &d : picker->selectDepartment())
            if (d)
                chosen.insert(d->departmentId);
    // The member lists and nodes of the last build are moved into the next one. The two fields
    // hold nothing dependable until they are assigned again below, so nothing may read them in
    // between.
    DepartmentTree::Built last;
    last.contactsInDepartment = std::move(m_contactsInDepartment);
    last.memberNodes = std::move(m_memberNodes);
    DepartmentTree::Built built = DepartmentTree::load(coId, people, chosen, std::move(last));
    m_departments = std::move(built.departments);
    m_contactsInDepartment = std::move(built.contactsInDepartment);
    m_memberNodes = std::move(built.memberNodes);
    // Without a company id the picker's choice is not read back, and the select-all state stays as
    // it was.
    if (!coId.isEmpty())
        readChoiceBack(people);
    reloadDataForDisplayArray();
}

// Copies the picker's state onto the fresh tree: chosen ids onto the top-level departments, and
// contacts that may not be deselected onto the colleagues. Outside multiple choice only the
// select-all state is worked out anew.
void DepartmentRootViewController::readChoiceBack(const QList<Colleague> &people)
{
    NavContactViewController *picker = nav();
    const int type = DepartmentSupport::pickerType(picker);
    if (type & NavContactViewController::kMultipleChoice) {
        QSet<qint64> chosen;
        for (const Node &d : picker->selectDepartment())
            if (d)
                chosen.insert(d->departmentId);
        // Each top-level node is assigned true or false, so a mark from an earlier choice is
        // cleared too. as_const keeps the loop from detaching the implicitly shared list.
        for (const Node &top : std::as_const(m_departments))
            top->selected = chosen.contains(top->departmentId);
        QSet<QString> fixed;
        for (const auto &person : picker->unDeSelectContacts())
            if (person)
                fixed.insert(person->mid);
        // Assigned for each colleague, so someone no longer in the fixed set becomes free to
        // deselect.
        for (const Colleague &c : people)
            c->isUnSelect = fixed.contains(c->mid);
    }
    // Judged here by the top-level departments alone, whereas select judges by the rows on
    // display.
    setIsSelectAll(allSelected(m_departments));
}

// Looks only at the nodes passed in, not at their children. An empty list gives true, as nothing
// in it is unselected.
bool DepartmentRootViewController::allSelected(const QList<Node> &nodes) const
{
    for (const Node &n : nodes)
        if (!n->selected)
            return false;
    return true;
}

// The state is kept apart from the button because the header may not be built yet;
// viewForHeaderInSection reads it when it makes the button.
void DepartmentRootViewController::setIsSelectAll(bool selectAll)
{
    m_isSelectAll = selectAll;
    if (m_selectAll)
        m_selectAll->setSelected(selectAll);
}

void DepartmentRootViewController::update()
{
    loadData();
}

// Rebuilds the flat list from the whole tree, for use after m_departments has changed. Folding a
// single row goes through reloadDataForDisplayArrayChangeAt instead, which edits the list in
// place.
void DepartmentRootViewController::reloadDataForDisplayArray()
{
    m_showDepartment = DepartmentTree::rows(m_departments);
    if (m_tableView)
        m_tableView->reloadData();
}

void DepartmentRootViewController::reloadDataForDisplayArrayChangeAt(int row)
{
    if (DepartmentTree::toggle(m_showDepartment, row) && m_tableView)
        m_tableView->reloadData();
}

void DepartmentRootViewController::rotateArrow(DepartmentBaseTableViewCell *cell, double angle)
{
    if (cell)
        cell->setArrowAngle(angle);
}

void DepartmentRootViewController::setRightButtons()
{
    if (!DepartmentSupport::mayAddDepartments(DepartmentSupport::pickerType(nav()), screenCoId()))
        return;
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")),
                                            [this] { newDepartGroup(); });
}

void DepartmentRootViewController::openCreate(const Node &parent)
{
    // The first callback loads the whole tree again; the second only redraws the rows already
    // there.
    DepartmentSupport::openCreate(
        this, parent, screenCoId(), [this] { update(); },
        [this] {
            if (m_tableView)
                m_tableView->reloadData();
        });
}

void DepartmentRootViewController::newDepartGroup()
{
    openCreate(nullptr);
}

void DepartmentRootViewController::newMember()
{
    ContactRowSupport::pushScreen(this, QStringLiteral("NewContactViewController"), [](ViewController *screen) {
        // The company comes from currentCoId(), not from this screen, and is given both as a
        // property and through setCoId.
        const QString coId = PelmoMainModuleProtocol::currentCoId();
        screen->setProperty("coId", coId);
        UIViewControllerPelmo::setCoId(screen, coId);
    });
}

void DepartmentRootViewController::completeAction()
{
    if (NavContactViewController *picker = nav())
        picker->sureAction();
}

void DepartmentRootViewController::backAction()
{
    // Type and callback are fetched before the base class handles going back, so what follows does
    // not depend on the state the screen is left in. Outside multiple choice the opener is not
    // called.
    const int type = DepartmentSupport::pickerType(nav());
    const auto callback = backActionCallback();
    BaseViewController::backAction();
    if ((type & NavContactViewController::kMultipleChoice) && callback)
        callback(QVariant());
}

// ---- table

int DepartmentRootViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_showDepartment.size());
}

TableViewCell *DepartmentRootViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // A row outside the list gives a null node, and then no cell.
    const Node node = m_showDepartment.value(indexPath.row);
    if (!node)
        return nullptr;
    if (node->type == DepartmentTree::kTypeMember) {
        auto *cell = static_cast<DepartmentManTableViewCell *>(
            tableView->dequeueReusableCell(DepartmentManTableViewCell::kIdentifier));
        // Member rows step by 19 per level: level 2 puts the picture at 19 * 2 + 8 = 46. Only at
        // the first level do picture and separator differ, 28 against 30.
        cell->setMLogLeftInterval(levelIndent(node->level, 19, 8, 28));
        cell->setSeparatorLeftInset(levelIndent(node->level, 19, 8, 30));
        cell->setDelegate(this);
        cell->setNav(nav());
        cell->configuration(node);
        return cell;
    }
    auto *cell = static_cast<DepartmentBaseTableViewCell *>(
        tableView->dequeueReusableCell(DepartmentBaseTableViewCell::kIdentifier));
    const int indent = levelIndent(node->level, 18, -6, 12);
    cell->setRunLeftInterval(indent);
    // Top-level departments get a separator across the full width; deeper ones start it at their
    // indent.
    cell->setSeparatorLeftInset(node->level <= 1 ? 0 : indent);
    cell->setDelegate(this);
    cell->setNav(nav());
    cell->configuration(node);
    // A reused cell may still show another row's arrow, so the angle is set both for open and for
    // closed departments.
    rotateArrow(cell, node->isExpanded ? M_PI_2 : 0);
    return cell;
}

int DepartmentRootViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const Node node = m_showDepartment.value(indexPath.row);
    // This has to split the rows by type just as cellForRow does, or a cell would get the height
    // of the other kind.
    return node && node->type == DepartmentTree::kTypeMember ? DepartmentManTableViewCell::kHeight
                                                             : DepartmentBaseTableViewCell::kHeight;
}

int DepartmentRootViewController::heightForHeaderInSection(TableView *, int)
{
    // Height 0 goes together with the null header from viewForHeaderInSection; both test for an
    // empty company id and have to agree.
    return screenCoId().isEmpty() ? 0 : kHeaderHeight;
}

QString DepartmentRootViewController::headerText() const
{
    return DepartmentSupport::companyHeader(screenCoId());
}

QWidget *DepartmentRootViewController::viewForHeaderInSection(TableView *, int)
{
    if (screenCoId().isEmpty())
        return nullptr;
    Label *label = DepartmentSupport::headerLabel(nullptr, headerText());
    auto *header = new DepartmentHeaderView(label);
    // The label is made without a parent because the header needs it in its constructor; from here
    // on the header owns it.
    label->setParent(header);
    header->setObjectName(QStringLiteral("departmentHeader"));
    // A QWidget subclass without its own painting needs this attribute to draw a style sheet
    // background. The id selector below keeps the grey off the label and the button.
    header->setAttribute(Qt::WA_StyledBackground);
    header->setStyleSheet(QStringLiteral("#departmentHeader{background:rgb(240,240,246);}"));
    const int type = DepartmentSupport::pickerType(nav());
    const int scope = nav() ? nav()->scope() : 0;
    if ((type & NavContactViewController::kMultipleChoice) || scope == 5 || scope == 6) {
        auto *button = ContactRowSupport::makeTickButton(header);
        button->setObjectName(QStringLiteral("selectAll"));
        button->setContentEdgeInsets(QMargins(12, 5, 12, 5));
        // A rebuilt header starts with a new button, so the tick is taken from m_isSelectAll and
        // not from the old button.
        button->setSelected(m_isSelectAll);
        QPointer<DepartmentRootViewController> self(this);
        connect(button, &Button::clicked, this, [self] {
            if (self)
                self->selectAllMan();
        });
        header->setButton(button);
        // From now on setIsSelectAll reaches the button of the newest header.
        m_selectAll = button;
    }
    const int width = m_tableView ? m_tableView->viewport()->width() : this->width();
    // The size is given last, when label and button are both known, because the header places them
    // in resizeEvent.
    header->resize(width, kHeaderHeight);
    return header;
}

QList<TableViewRowAction> DepartmentRootViewController::trailingSwipeActions(TableView *, const IndexPath &indexPath)
{
    const Node node = m_showDepartment.value(indexPath.row);
    // "移动" is offered only on member rows, outside picking, with join status 1 and a role of 2 or
    // more in this company. A role of 1 gets no swipe action.
    if (!node || node->type != DepartmentTree::kTypeMember || DepartmentSupport::pickerType(nav()) != 0
        || DepartmentSupport::joinStatus() != 1 || DepartmentSupport::roleIn(screenCoId()) < 2)
        return {};
    TableViewRowAction move;
    move.title = QStringLiteral("移动");
    // The handler keeps the node itself rather than the row number, so it still means the same
    // member if rows shift while the action is open.
    move.handler = [this, node](const IndexPath &) { openMove(node); };
    return {move};
}

void DepartmentRootViewController::openMove(const Node &member)
{
    QPointer<DepartmentRootViewController> self(this);
    const QString coId = screenCoId();
    ContactRowSupport::pushScreen(this, QStringLiteral("DepartmentMoveViewController"), [self, member, coId](ViewController *screen) {
        UIViewControllerPelmo::setCoId(screen, coId);
        // The receiving property reads back a shared_ptr to DepartmentData, so the node has to be
        // wrapped as exactly that type.
        screen->setProperty("moveData", QVariant::fromValue(member));
        // The callback is set only on screens that offer this protocol. It runs after a successful
        // move, and loading again shows the member in his new place; the guarded pointer covers
        // this screen being gone by then.
        if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen))
            comm->setFinishActionCallback([self](const QVariant &) {
                if (self)
                    self->update();
            });
    });
}

void DepartmentRootViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const Node node = m_showDepartment.value(indexPath.row);
    if (!node)
        return;
    if (node->type == DepartmentTree::kTypeMember) {
        const Colleague colleague = DepartmentTree::colleagueOf(*node);
        if (!colleague)
            return;
        const int type = DepartmentSupport::pickerType(nav());
        // In multiple choice a tap on the row opens the profile, as it does without a picker,
        // since choosing is done by the row's own button. With other picker types the tap itself
        // is the choice.
        if (type == 0 || (type & NavContactViewController::kMultipleChoice))
            ContactRowSupport::openProfile(this, colleague, colleague->coIdValue());
        else if (NavContactViewController *picker = nav())
            picker->singleSelectContact(colleague);
        return;
    }
    reloadDataForDisplayArrayChangeAt(indexPath.row);
    // The node is shared with the list, so isExpanded already holds the state after the toggle.
    // The table may have no cell for the row, which rotateArrow accepts.
    rotateArrow(static_cast<DepartmentBaseTableViewCell *>(tableView->cellForRow(indexPath)),
                node->isExpanded ? M_PI_2 : 0);
}

// ---- row reports

void DepartmentRootViewController::tableViewCell(TableViewCell *, const QString &operationType, const QVariant &object)
{
    // A report whose object is not a department node converts to null and is dropped.
    const Node node = object.value<Node>();
    if (!node)
        return;
    if (operationType == QLatin1String("edit"))
        showEditMenu(node);
    else if (operationType == QLatin1String("select"))
        select(node);
}

void DepartmentRootViewController::showEditMenu(const Node &department)
{
    // The sheet is kept so that editMenu can return it. Its three actions hold the department by
    // shared pointer, so it stays valid even if the tree is loaded again while the sheet is open.
    m_editMenu = DepartmentSupport::showRowSheet(
        this, department->level, [this, department] { openDetail(department); },
        [this, department] { openCreate(department); }, [this, department] { deleteAction(department); });
}

void DepartmentRootViewController::openDetail(const Node &department)
{
    QPointer<DepartmentRootViewController> self(this);
    ContactRowSupport::pushScreen(this, QStringLiteral("DepartmentMemberViewController"),
                                  [self, department](ViewController *screen) {
                                      // If this screen is already gone the flag falls back to
                                      // false; a null department gives depth 1.
                                      screen->setProperty("onlySelectDepart", self && self->m_onlyDepart);
                                      screen->setProperty("fatherDepart", QVariant::fromValue(department));
                                      screen->setProperty("depth", department ? department->level : 1);
                                      if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen))
                                          comm->setBackActionCallback([self](const QVariant &) {
                                              if (self)
                                                  self->update();
                                          });
                                  });
}

// Asks the server first and removes the department locally only on success. A failure leaves the
// tree alone and shows the server's message when there is one. Without a network module or a
// department nothing is sent.
void DepartmentRootViewController::deleteAction(const Node &department)
{
    PelmoMainModule *hub = ContactRowSupport::hub();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network || !department)
        return;
    auto param = ServiceParam::param(kDeleteRequest, screenCoId());
    param->put(QStringLiteral("departmentId"), QString::number(department->departmentId));
    QPointer<DepartmentRootViewController> self(this);
    const QString coId = screenCoId();
    UIViewControllerPelmo::setRequest(
        this, network->baseNetworkTask(
                  param,
                  [self, department, coId](const QVRResponsePtr &) {
                      // Runs before self is tested, since the department is gone on the server
                      // even when this screen has closed.
                      DepartmentSupport::removeDepartment(department);
                      if (self)
                          self->loadData();
                  },
                  [self](const QVRResponsePtr &error) {
                      if (!self)
                          return;
                      const QVariant message = error ? error->getErrorObject() : QVariant();
                      if (message.isValid())
                          DepartmentSupport::toast(self, message.toString());
                  },
                  this));
}

// ---- choice

QList<DepartmentRootViewController::Node> DepartmentRootViewController::storedDepartments(qint64 departmentId) const
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db)
        return {};
    // The bound values follow the order of the question marks: user, company, department. Only
    // rows with status 1 count, so the result may be empty, and callers loop over it instead of
    // expecting one match.
    return db->search<DepartmentData>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=? and departmentId=? and status=1"),
                   {PelmoMainModuleProtocol::currentMid(), screenCoId(), departmentId}),
        DepartmentTree::kOrderBy, 0, DepartmentTree::kLimit);
}

// Takes the departments above the given one out of the picker's choice; the given one is left to
// the caller. With 7 under 3 and 3 under 1, where 1 has parent 0, the walk drops 3, then 1, and
// stops there. Parents are looked up in the database by id, not in the tree on screen.
void DepartmentRootViewController::unselectDepartmentWithData(const Node &department)
{
    NavContactViewController *picker = nav();
    QSet<qint64> seen;
    // Nearest first; a loop in the stored links ends at a department met before.
    QList<Node> pending{department};
    while (!pending.isEmpty()) {
        const Node d = pending.takeFirst();
        // A parent id of 0 marks the top. The seen set ends a loop: if 7 points to 3 and 3 back to
        // 7, the second visit to 7 is skipped.
        if (!d || d->parentId == 0 || seen.contains(d->departmentId))
            continue;
        seen.insert(d->departmentId);
        for (const Node &parent : storedDepartments(d->parentId)) {
            if (picker)
                picker->unSelectPartentDepartAction(parent);
            pending.append(parent);
        }
    }
}

// Takes node->selected as the new state, so the flag has to be changed before the row reports.
// Selecting passes downwards only; deselecting also drops the departments above, because they no
// longer hold their full content.
void DepartmentRootViewController::select(const Node &node)
{
    NavContactViewController *picker = nav();
    if (node->type == DepartmentTree::kTypeDepartment) {
        // The children take over the department's state before the picker is told, so the node it
        // receives is already consistent.
        DepartmentTree::markSubtree(*node, node->selected);
        if (node->selected) {
            if (picker)
                picker->selectDepartAction(node);
        } else {
            unselectDepartmentWithData(node);
            if (picker)
                picker->unSelectDepartAction(node);
        }
    } else if (const Colleague colleague = DepartmentTree::colleagueOf(*node)) {
        if (node->selected) {
            colleague->selected = true;
            if (picker)
                picker->selectContact(colleague);
        } else {
            // His department and those above leave the choice (by id only).
            if (const qint64 id = colleague->departmentId; id != 0)
                for (const Node &d : storedDepartments(id)) {
                    unselectDepartmentWithData(d);
                    if (picker)
                        picker->unSelectPartentDepartAction(d);
                }
            colleague->selected = false;
            if (picker)
                picker->unSelectContact(colleague);
        }
    }
    // Every row on display counts, members included: with two departments ticked and one visible
    // member not, the header tick goes off.
    setIsSelectAll(allSelected(m_showDepartment));
    if (m_tableView)
        m_tableView->reloadData();
}

void DepartmentRootViewController::selectAllMan()
{
    // The new state is the opposite of the stored one and has to be worked out before
    // setIsSelectAll overwrites it.
    const bool on = !m_isSelectAll;
    setIsSelectAll(on);
    NavContactViewController *picker = nav();
    const int scope = picker ? picker->scope() : 0;
    // Scope stays 0 without a picker, so the pointer is valid inside this branch. Only switching
    // on is handled here; switching off in these scopes goes on to the code below.
    if ((scope == 5 || scope == 6) && on) {
        // The whole company, handed over as "all".
        if (auto *tool = dynamic_cast<SelectMutiContactsTool *>(picker->contactDelegate())) {
            tool->contactViewControllerGetHavingsMutilSelect(picker);
        } else if (NavContactViewControllerDelegate *delegate = picker->contactDelegate()) {
            auto all = std::make_shared<ContactData>();
            all->mid = SelectMutiContactsTool::kAll;
            delegate->contactViewControllerGetDataMutilSelect(picker, {all});
            delegate->contactViewControllerFinishAction(picker);
        }
        // The choice has been handed over, so the nodes keep their marks and no row is redrawn.
        return;
    }
    if (DepartmentSupport::pickerType(picker) & NavContactViewController::kMultipleChoice) {
        for (const Node &top : std::as_const(m_departments)) {
            // Each top department gets its own flag and its subtree's before the picker hears of
            // it. The picker is told once per top department, not for each one below.
            top->selected = on;
            DepartmentTree::markSubtree(*top, on);
            if (on)
                picker->selectDepartAction(top);
            else
                picker->unSelectDepartAction(top);
        }
    }
    if (m_tableView)
        m_tableView->reloadData();
}

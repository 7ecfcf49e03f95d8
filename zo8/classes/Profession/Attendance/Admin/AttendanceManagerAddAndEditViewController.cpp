/*
 * Creates or edits an entry that gives a person a range of departments: an attendance manager in
 * manager mode, otherwise one or more people who may view reports. The choosers open contact
 * pickers whose results pass through setChosenPeople and setChosenRange into m_empId, m_type and
 * m_selectDeparts, and rightAction sends these through the outbox. With m_mrData set the form
 * edits that entry, the person is fixed and a delete button appears. Outside manager mode the
 * user's own range is loaded first, since it limits what the pickers may offer.
 */
#include "AttendanceManagerAddAndEditViewController.h"

#include "AttendAdminRequests.h"
#include "AttendContacts.h"
#include "AttendManageRange.h"

#include "Profession/Attendance/Model/ManageResultData.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/NSGCDThread.h"
#include "UIKit/QVRScreen.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"

#include <QPointer>

AttendanceManagerAddAndEditViewController::AttendanceManagerAddAndEditViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
    // Both cells live as long as the screen, owned by a hidden holder, and cellForRow returns them
    // instead of dequeuing new ones.
    auto *holder = new QWidget(this);
    holder->hide();
    m_personCell = new TableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("manageCell"), holder);
    m_personCell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    m_rangeCell = new TableViewCell(TableViewCell::CellStyle::Value1, QStringLiteral("rangeCell"), holder);
    m_rangeCell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    // Values of their own: the cell lays its detail out only once.
    for (TableViewCell *cell : {m_personCell, m_rangeCell}) {
        auto *value = new Label(cell->contentView());
        // cellForRow finds the label by this name, so the two strings must stay the same.
        value->setObjectName(QStringLiteral("value"));
        value->setTextColor(QColor(0x99, 0x99, 0x99));
        value->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
}

AttendanceManagerAddAndEditViewController::~AttendanceManagerAddAndEditViewController() = default;

void AttendanceManagerAddAndEditViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    QPointer<AttendanceManagerAddAndEditViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->rightAction();
    });
    setTitle(managerMode() ? QStringLiteral("考勤管理员设置") : QStringLiteral("选择谁可以查看考勤报表"));
    m_personCell->textLabel()->setText(managerMode() ? QStringLiteral("考勤管理员") : QStringLiteral("上级"));
    m_rangeCell->textLabel()->setText(managerMode() ? QStringLiteral("管理范围") : QStringLiteral("查看范围"));
    if (m_mrData) {
        const auto member = AttendContacts::stored(m_mrData->mid, m_mrData->coId());
        // The bare member id stands in when the contact store lacks the person.
        m_names = member ? member->displayName() : m_mrData->mid;
        m_empId = m_mrData->mid;
        // An existing entry keeps its person: the arrow and the selection effect are removed here,
        // and didSelectRow ignores the tap as well.
        m_personCell->setAccessoryType(TableViewCell::AccessoryType::None);
        m_personCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        // The stored departments are turned into the same fields a picker choice would fill, so
        // the entry can be saved again unchanged and the range picker opens with the current
        // selection.
        const AttendManageRange range = AttendManageRange::read(m_mrData->getDeptLst(), UIViewControllerPelmo::coId(this));
        m_selectDeparts = range.departments;
        m_type = range.type();
        m_range = range.text();
        auto *footer = new QWidget();
        footer->setFixedHeight(80);
        m_delete = new Button(QStringLiteral("删除"), footer);
        m_delete->setTitleColor(Qt::white);
        m_delete->setBackgroundColor(QColor(0xF5, 0x5A, 0x4E));
        // The view may have no useful width yet. A width of 375 gives 345, and a width of 60 or
        // less falls back to the same 345.
        m_delete->setGeometry(15, 20, width() > 60 ? width() - 30 : 345, 44);
        m_delete->setAction([self] {
            if (self)
                self->deleteAction();
        });
        tableView()->setTableFooterView(footer);
    } else {
        tableView()->setTableFooterView(new QWidget());
    }
    // Manager mode is never limited to a range, so there is nothing to load for it.
    if (!managerMode())
        loadAdminiManagementList();
}

QString AttendanceManagerAddAndEditViewController::rangeText() const
{
    return m_range;
}

QString AttendanceManagerAddAndEditViewController::memberText() const
{
    return m_names;
}

void AttendanceManagerAddAndEditViewController::loadAdminiManagementList()
{
    // Cleared before each attempt, because pickerRange would otherwise keep refusing on account of
    // an earlier failure.
    m_rangeFailed = false;
    QPointer<AttendanceManagerAddAndEditViewController> self(this);
    AttendAdminRequests::loadRange(
        UIViewControllerPelmo::coId(this), this,
        [self](const AttendAdminRequests::Range &range) {
            self->m_manageAll = range.soleWholeCompany;
            // For a whole-company range the list stays empty and m_manageAll alone lifts the
            // limit.
            self->m_deptIds = range.soleWholeCompany ? QStringList() : range.departments;
            self->m_rangeLoaded = true;
        },
        [self] { self->m_rangeFailed = true; });
}

// An unknown role counts as 0 and is therefore limited; only role 3 or higher, or manager mode, is
// free of the range.
bool AttendanceManagerAddAndEditViewController::limitedToRange() const
{
    return !managerMode()
           && AttendAdminRequests::ownRole(UIViewControllerPelmo::coId(this)).value_or(0) < 3;
}

// The return value tells whether a picker may open at all, and the list tells how far it reaches:
// true with an empty list means no limit, true with entries means only those departments. The list
// is cleared first so that a refusal leaves nothing behind in it.
bool AttendanceManagerAddAndEditViewController::pickerRange(QVariantList *departRange) const
{
    departRange->clear();
    if (!limitedToRange() || m_manageAll)
        return true;
    // An unknown or empty range never opens an unlimited picker.
    if (!m_rangeLoaded || m_rangeFailed || m_deptIds.isEmpty())
        return false;
    for (const QString &did : m_deptIds)
        departRange->append(did);
    return true;
}

void AttendanceManagerAddAndEditViewController::setChosenPeople(const QStringList &mids, const QStringList &names)
{
    // A picker closed without a choice keeps the people chosen before.
    if (mids.isEmpty())
        return;
    m_empId = mids.join(QLatin1Char(','));
    // Manager mode has one person and shows the first name. Otherwise the names are joined by
    // spaces with one more at the end, so "Ann" and "Bo" become "Ann Bo ".
    m_names = managerMode() ? names.value(0) : names.join(QLatin1Char(' ')) + QLatin1Char(' ');
    m_chosen = true;
    tableView()->reloadData();
}

// Keeps the text on display, the type sent to the server and the department list in step. The
// whole company is type "3" and drops the departments; a selection is type "2" and replaces them.
void AttendanceManagerAddAndEditViewController::setChosenRange(bool wholeCompany, const QList<Department> &departments)
{
    if (wholeCompany) {
        m_range = QStringLiteral("全体员工");
        m_type = QStringLiteral("3");
        m_selectDeparts.clear();
        m_chosen = true;
    } else if (!departments.isEmpty()) {
        QStringList names;
        for (const Department &department : departments)
            names << department->departmentName + QLatin1Char(' ');
        m_range = names.join(QString());
        m_type = QStringLiteral("2");
        m_selectDeparts = departments;
        m_chosen = true;
    }
    // Backing out keeps the range in both modes.
    tableView()->reloadData();
}

// Opens a single choice in manager mode and a multiple choice otherwise. When the range does not
// permit a picker, it is requested again so that the next tap may work.
void AttendanceManagerAddAndEditViewController::choosePerson()
{
    QVariantList departRange;
    if (!pickerRange(&departRange)) {
        AttendAdminRequests::toast(this, QStringLiteral("管理范围加载失败，请重试"));
        loadAdminiManagementList();
        return;
    }
    const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(UIViewControllerPelmo::coId(this));
    QPointer<AttendanceManagerAddAndEditViewController> self(this);
    if (managerMode()) {
        auto tool = std::make_shared<SelectSingleContactTool>();
        tool->operate(
            this,
            [company](SelectSingleContactInitObject &options) {
                options.title = QStringLiteral("选择考勤管理员");
                options.type = NavContactViewController::kSingleChoice;
                options.scope = 3;
                options.currentCoinfo = company;
            },
            [self](const std::shared_ptr<ContactData> &person, NavContactViewController *picker) {
                if (picker)
                    picker->dismissViewController(true);
                if (self && person)
                    self->setChosenPeople({person->mid}, {person->displayName()});
            });
        return;
    }
    // This decides whether departRange is handed over, so an administrator or a user with the
    // whole company gets the ordinary picker.
    const bool onTree = limitedToRange() && !m_manageAll;
    auto tool = std::make_shared<SelectMutiContactsTool>();
    tool->operate(
        this,
        [company, onTree, departRange](SelectMutiContactsInitObject &options) {
            options.title = QStringLiteral("选择上级");
            options.scope = 3;
            options.type = NavContactViewController::kMultipleChoice;
            options.currentCoinfo = company;
            if (onTree) {
                options.initFromDepart = true;
                options.departRange = departRange;
            }
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            // Closing the picker does not depend on this screen still being there.
            if (picker)
                picker->dismissViewController(true);
            if (!self || !result)
                return;
            QStringList mids;
            QStringList names;
            // Null entries are skipped in one pass that fills both lists, so ids and names keep
            // the same order.
            for (const auto &person : result->contacts.value_or(QList<SelectMutiContactsTool::Person>()))
                if (person) {
                    mids << person->mid;
                    names << person->displayName();
                }
            self->setChosenPeople(mids, names);
        });
}

void AttendanceManagerAddAndEditViewController::chooseRange()
{
    // A range can be chosen only once somebody is selected to receive it.
    if (m_empId.isEmpty()) {
        AttendAdminRequests::toast(this, managerMode() ? QStringLiteral("还没有选择考勤管理员~")
                                                       : QStringLiteral("还没有选择上级~"));
        tableView()->reloadData();
        return;
    }
    QVariantList departRange;
    if (!pickerRange(&departRange)) {
        AttendAdminRequests::toast(this, QStringLiteral("管理范围加载失败，请重试"));
        loadAdminiManagementList();
        return;
    }
    // pickerRange has already refused a limited user without departments, so an empty list here
    // can only mean that no limit applies.
    const bool limited = !departRange.isEmpty();
    const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(UIViewControllerPelmo::coId(this));
    // The callbacks capture copies of these values, so preparing the picker does not depend on the
    // screen's members.
    const QList<Department> chosen = m_selectDeparts;
    const bool manager = managerMode();
    auto tool = std::make_shared<SelectMutiContactsTool>();
    QPointer<AttendanceManagerAddAndEditViewController> self(this);
    tool->operate(
        this,
        [company, chosen, manager, limited, departRange](SelectMutiContactsInitObject &options) {
            options.title = manager ? QStringLiteral("管理范围") : QStringLiteral("查看范围");
            // The flags are combined, and together with onlySelectDepart they make departments the
            // thing to pick rather than people.
            options.type = NavContactViewController::kMultipleChoice | NavContactViewController::kDepartmentUnits
                           | NavContactViewController::kDepartmentsOnly;
            options.initFromDepart = true;
            options.onlySelectDepart = true;
            options.haveAll = true;
            options.currentSelectDeparts = chosen;
            options.currentCoinfo = company;
            if (limited)
                options.departRange = departRange;
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            if (picker)
                picker->dismissViewController(true);
            if (!self)
                return;
            // Either the all flag or a non-empty contact list is read as the whole company.
            // Failing that the departments count, and a null result turns into an empty list,
            // which setChosenRange treats as no change.
            const bool whole = result && (result->all || (result->contacts && !result->contacts->isEmpty()));
            self->setChosenRange(whole, result ? result->departs.value_or(QList<Department>()) : QList<Department>());
        });
}

// Checks the input, builds the request and sends it through the outbox. The early returns come
// before the progress display and m_repeat are set, so a rejected input leaves the form ready for
// another try.
void AttendanceManagerAddAndEditViewController::rightAction()
{
    if (m_repeat) {
        AttendAdminRequests::toast(window(), QStringLiteral("请不要重复提交~"));
        return;
    }
    if (m_empId.isEmpty()) {
        AttendAdminRequests::toast(this, QStringLiteral("请选择同事"));
        return;
    }
    auto param = ServiceParam::param(managerMode() ? kSaveManager : kSaveViewers, UIViewControllerPelmo::coId(this));
    // A manager is sent as memberId; viewers go as mIds, which may hold several ids separated by
    // commas.
    param->put(managerMode() ? QStringLiteral("memberId") : QStringLiteral("mIds"), m_empId);
    if (m_type.isEmpty()) {
        AttendAdminRequests::toast(this, QStringLiteral("请选择范围"));
        return;
    }
    param->put(QStringLiteral("type"), m_type);
    // Department ids belong to type "2" only: departments 12 and 15 are sent as dIds "12,15",
    // while the whole company sends no dIds.
    if (m_type == QLatin1String("2")) {
        QStringList ids;
        for (const Department &department : m_selectDeparts)
            ids << QString::number(department->departmentId);
        if (!ids.isEmpty())
            param->put(QStringLiteral("dIds"), ids.join(QLatin1Char(',')));
    }
    const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    if (!outbox)
        return;
    if (ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true))
        hud->setLabelText(QStringLiteral("正在提交中..."));
    // Set before the send, since the callback is what clears it; setting it afterwards could
    // overwrite an answer that came at once and leave the form locked.
    m_repeat = true;
    QPointer<AttendanceManagerAddAndEditViewController> self(this);
    // Saving again from this form replaces its failed entry, so a save whose
    // answer was lost is looked for before it goes out a second time.
    const auto entry = outbox->sendMsgReplacing(
        m_outboxEntry, param, nullptr,
        [](const std::shared_ptr<PelmoMsgSenderModel> &entry) { entry->msgType = kOutboxType; }, nullptr,
        [self](bool success, const QVRResponsePtr &result) {
            // The screen is checked inside the dispatched block and not before it, because it may
            // be destroyed while the answer is being handed over.
            NSGCDThread::dispatchSyncInMailThread([self, success, result] {
                if (!self)
                    return;
                ProgressHUD::hideAllHUDsForView(self, true);
                // Released for both outcomes, so that a failed save can be repeated from the same
                // form.
                self->m_repeat = false;
                if (!success) {
                    // A lost answer has no text of its own: say what the outbox knows.
                    AttendAdminRequests::toast(self, PelmoOutboxFailures::failureText(result));
                    return;
                }
                if (NavigationController *nav = self->navigationController())
                    nav->popViewController(true);
            });
        });
    // The id is kept for the next save, which passes it to sendMsgReplacing as the entry to
    // replace.
    if (entry)
        m_outboxEntry = entry->transportId();
}

void AttendanceManagerAddAndEditViewController::deleteAction()
{
    QPointer<AttendanceManagerAddAndEditViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("你确定要删除吗？"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int, const QString &tapped) {
                                    // The choice is recognised by its title, so this text must
                                    // equal the button's text above; cancelling matches nothing
                                    // and does nothing.
                                    if (self && tapped == QStringLiteral("确定"))
                                        self->sendDelete();
                                });
    alert->show(this);
}

// Removes the entry the form was opened with, taking the id from m_mrData and not from m_empId. A
// form for a new entry has no m_mrData and leaves at once.
void AttendanceManagerAddAndEditViewController::sendDelete()
{
    // Guarded like a save: one deletion on its way at a time.
    if (!m_mrData || m_deleting)
        return;
    auto param =
        ServiceParam::param(managerMode() ? kDeleteManager : kDeleteViewer, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("memberId"), m_mrData->mid);
    m_deleting = true;
    ProgressHUD::showHUDAddedTo(this, true);
    QPointer<AttendanceManagerAddAndEditViewController> self(this);
    const bool sent = AttendAdminRequests::send(
        param,
        [self](const QVRResponsePtr &) {
            if (!self)
                return;
            // The progress display and the guard are released before the navigation, so they are
            // cleared even when there is no navigation controller.
            ProgressHUD::hideAllHUDsForView(self, true);
            self->m_deleting = false;
            NavigationController *nav = self->navigationController();
            if (!nav)
                return;
            const auto stack = nav->viewControllers();
            // The position is looked up while this screen is still on the stack. An index of 2
            // means the screen at 1 is told to update; 0 has no predecessor and -1 means not
            // found, so both are passed over.
            const int at = int(stack.indexOf(self.data()));
            if (at > 0)
                if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(stack.at(at - 1)))
                    comm->update();
            // The pop follows the update, because the stack no longer holds this screen
            // afterwards.
            nav->popViewController(true);
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            self->m_deleting = false;
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
    // A request that did not go out must undo the guard and the progress display here, or the form
    // would stay busy.
    if (!sent) {
        m_deleting = false;
        ProgressHUD::hideAllHUDsForView(this, true);
    }
}

int AttendanceManagerAddAndEditViewController::numberOfSections(TableView *)
{
    return 2;
}

int AttendanceManagerAddAndEditViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

TableViewCell *AttendanceManagerAddAndEditViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    TableViewCell *cell = indexPath.section == 0 ? m_personCell : m_rangeCell;
    // The text is written on each call, which is why the setters only change fields and then
    // reload the table.
    if (auto *value = cell->contentView()->findChild<Label *>(QStringLiteral("value"))) {
        value->setText(indexPath.section == 0 ? m_names : m_range);
        // The person cell of an existing entry has no arrow and needs a margin of 15, the others
        // 35. On a width of 375 the label is 260 or 240 wide, starting at 100.
        const int right = QVRScreen::width() - (cell == m_personCell && m_mrData ? 15 : 35);
        value->setGeometry(100, 0, qMax(0, right - 100), 44);
        value->raise();
    }
    return cell;
}

int AttendanceManagerAddAndEditViewController::heightForRow(TableView *, const IndexPath &)
{
    return 44;
}

int AttendanceManagerAddAndEditViewController::heightForHeaderInSection(TableView *, int section)
{
    // The taller header makes room for the note in viewForHeaderInSection, which ends at 5 + 30 =
    // 35. Both methods test the same condition and have to change together.
    return section == 1 && !managerMode() ? 40 : 20;
}

QWidget *AttendanceManagerAddAndEditViewController::viewForHeaderInSection(TableView *, int section)
{
    auto *header = new QWidget();
    // A plain widget paints its palette's window colour only with this switched on.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xF8));
    header->setPalette(palette);
    if (section == 1 && !managerMode()) {
        auto *note = new Label(QStringLiteral("为上级或指定同事设定考勤报表查看范围"), header);
        note->setTextFont(UIStyle::font(12));
        note->setTextColor(QColor(0x90, 0x90, 0x95));
        note->setWordWrap(true);
        note->setGeometry(10, 5, 355, 30);
    }
    return header;
}

void AttendanceManagerAddAndEditViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // The person row reacts only for a new entry, whereas the range row can be changed in both
    // cases.
    if (indexPath.section == 0 && !m_mrData)
        choosePerson();
    else if (indexPath.section == 1)
        chooseRange();
}

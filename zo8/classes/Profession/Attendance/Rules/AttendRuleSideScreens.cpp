/*
 * Drives the screens opened from the rule editor: rule name, work days, allowed distance, places
 * and people. Each takes its input through public fields set before it is shown. The name screen
 * answers through the finish callback, the others through the back callback, run just before the
 * screen leaves. The name, work-day and distance screens edit values of their own and hand them
 * back; the place and people screens write into the shared rule at once and report only whether
 * something changed. Callbacks that may outlive a screen hold it through a QPointer.
 */
#include "AttendRuleSideScreens.h"

#include "AttendCustomWorkdayViewController.h"
#include "AttendHolidayViewController.h"
#include "AttendRuleEditing.h"

#include "Profession/Attendance/Admin/AttendAdminRequests.h"
#include "Profession/Attendance/Model/AttendWorkdayData.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"
#include "Profession/Attendance/Screens/AttendWorkdayChooseTimeViewController.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Profession/Contact/Screens/FileAuthMemberListCell.h"
#include "Profession/Contact/Picker/NavContactViewController.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "foundation/Log.h"
#include "utils/ChosenFontScale.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Switch.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Weekdays count from 1 for Monday to 7 for Sunday, so 7 reads index 6, "星期日". A number outside
// that range gives an empty string.
QString ruleWeekdayName(int weekday)
{
    static const QStringList names{QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                   QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                                   QStringLiteral("星期日")};
    return names.value(weekday - 1);
}

// Null for a plain dictionary as well as for a record of another type; rebuild uses this to let
// only departments and people through.
template <class T>
std::shared_ptr<T> sideRecordOf(const QVariant &entry)
{
    if (!QVRJsonModel::isModelValue(entry))
        return nullptr;
    return std::dynamic_pointer_cast<T>(QVRJsonModel::modelFromValue(entry));
}

}  // namespace

// --- name

AttendEditTitleViewController::AttendEditTitleViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 15, 0, 0);
    // One white row across the screen holding the field.
    auto *row = new QWidget(this);
    // A plain child widget does not paint its palette's window colour by itself; without this the
    // row would not turn white.
    row->setAutoFillBackground(true);
    QPalette palette = row->palette();
    palette.setColor(QPalette::Window, Qt::white);
    row->setPalette(palette);
    row->setFixedHeight(44);
    auto *rowLayout = new QHBoxLayout(row);
    rowLayout->setContentsMargins(15, 0, 15, 0);
    m_field = new TextField(row);
    m_field->setPlaceholder(QStringLiteral("请输入规则名称"));
    m_field->setFrame(false);
    rowLayout->addWidget(m_field);
    layout->addWidget(row);
    // Takes up the remaining height, so the row stays at the top.
    layout->addStretch();
}

void AttendEditTitleViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("规则名称"));
    // The button's handler is kept outside this object. The QPointer turns null when the screen is
    // destroyed, so a late tap does nothing.
    QPointer<AttendEditTitleViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [self] {
        if (self)
            self->saveTitle();
    });
    if (!ruleTitle.isEmpty())
        m_field->setText(ruleTitle);
    // textEdited is emitted for typing but not for setText. Neither the name filled in above nor
    // the cut made in textFieldChange therefore triggers the check again.
    connect(m_field, &QLineEdit::textEdited, this, [this] { textFieldChange(); });
}

void AttendEditTitleViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    m_field->setFocus();
}

// Cuts after the fact: text over the limit keeps its first kMaxLength characters, the field loses
// the focus and a toast tells why. The toast spells the limit out itself, so the two have to be
// changed together.
void AttendEditTitleViewController::textFieldChange()
{
    if (m_field->text().size() <= kMaxLength)
        return;
    m_field->setText(m_field->text().left(kMaxLength));
    m_field->clearFocus();
    AttendAdminRequests::toast(this, QStringLiteral("请不要超过15字"));
}

// The only place where the typed name leaves the screen; going back by other means hands over
// nothing. An empty name is passed on too and is caught later by checkSave.
void AttendEditTitleViewController::saveTitle()
{
    if (const auto callback = finishActionCallback())
        callback(m_field->text());
    BaseViewController::backAction();
}

// --- work days

AttendanceWorkdayViewController::AttendanceWorkdayViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

void AttendanceWorkdayViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("工作日"));
    tableView()->setTableFooterView(new QWidget());
    // A rule without weekdays starts out as Monday to Friday on the rule's own times. These are
    // real entries, so leaving without a tap hands back five days and the wording "周一至周五".
    if (dateList.isEmpty()) {
        for (int weekday = 1; weekday <= 5; ++weekday) {
            auto day = std::make_shared<AttendWorkdayData>();
            day->date = weekday;
            day->customTime = 2;
            dateList << QVariant::fromValue(QVRJsonModelPtr(day));
        }
    }
}

// Entries that cannot be read as a work day are passed over rather than counted.
bool AttendanceWorkdayViewController::hasWeekday(int weekday) const
{
    for (const QVariant &entry : dateList)
        if (const auto day = AttendWorkdayData::fromEntry(entry); day && day->date == weekday)
            return true;
    return false;
}

// A chosen weekday is removed and an unchosen one appended, so the list is in tapping order until
// backAction sorts it. Switching a day off and on again creates a fresh record with customTime 2,
// and own times set before are lost.
void AttendanceWorkdayViewController::toggleWeekday(int weekday)
{
    for (qsizetype i = 0; i < dateList.size(); ++i) {
        if (const auto day = AttendWorkdayData::fromEntry(dateList.at(i)); day && day->date == weekday) {
            dateList.removeAt(i);
            tableView()->reloadData();
            return;
        }
    }
    auto day = std::make_shared<AttendWorkdayData>();
    day->date = weekday;
    day->customTime = 2;
    dateList << QVariant::fromValue(QVRJsonModelPtr(day));
    tableView()->reloadData();
}

// 1 means that statutory holidays are days off, 2 that they are not. cellForRow tests for 1, and
// backAction hands the number on as text.
void AttendanceWorkdayViewController::setHolidays(bool on)
{
    holidays = on ? 1 : 2;
}

// Opens the time screen for one weekday, with index being the weekday from 1 to 7 and not a row.
// Its answer arrives later through the finish callback.
void AttendanceWorkdayViewController::clickTimeBtnWithIndex(int index)
{
    auto *picker = qobject_cast<AttendWorkdayChooseTimeViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendWorkdayChooseTimeViewController::kIdentifier));
    // A screen that is never pushed gets no owner, so it is deleted here; deleting null is
    // harmless when the creation itself failed.
    if (!picker || !navigationController()) {
        delete picker;
        return;
    }
    picker->index = QString::number(index);
    for (const QVariant &entry : dateList) {
        if (const auto day = AttendWorkdayData::fromEntry(entry); day && day->date == index) {
            // The time screen works on a copy, so a change given up there does not reach the list.
            picker->dayData = day->copy();
            break;
        }
    }
    QPointer<AttendanceWorkdayViewController> self(this);
    picker->setFinishActionCallback([self](const QVariant &value) {
        const auto returned = std::dynamic_pointer_cast<AttendWorkdayData>(QVRJsonModel::modelFromValue(value));
        if (!self || !returned)
            return;
        // The answer is matched by weekday, since positions may have shifted in the meantime. The
        // new record goes to the end of the list, and an answer for a weekday no longer chosen is
        // dropped. The loop must stop after the change because the list has been altered under it.
        for (qsizetype i = 0; i < self->dateList.size(); ++i) {
            if (const auto day = AttendWorkdayData::fromEntry(self->dateList.at(i)); day && day->date == returned->date) {
                self->dateList.removeAt(i);
                self->dateList << QVariant::fromValue(QVRJsonModelPtr(returned));
                break;
            }
        }
        self->tableView()->reloadData();
    });
    navigationController()->pushViewController(picker, true);
}

// Sorts first, because both the wording and the opener get the sorted list, and calls back before
// the base class leaves the screen. With no weekday left the wording depends on the custom days:
// "自定义工作日" if there are some, "未选择工作日" if not.
void AttendanceWorkdayViewController::backAction()
{
    dateList = AttendRuleEditing::sortDateList(dateList);
    const QString desc = AttendRuleEditing::leavingDesc(dateList, !workdayList.isEmpty());
    if (const auto callback = backActionCallback())
        callback(QVariantMap{{QStringLiteral("dateList"), dateList},
                             {QStringLiteral("desc"), desc},
                             {QStringLiteral("holidays"), QString::number(holidays)},
                             {QStringLiteral("workdayList"), workdayList}});
    BaseTableViewController::backAction();
}

// The weekdays; the custom days and the holiday switch; the holiday list.
int AttendanceWorkdayViewController::numberOfSections(TableView *)
{
    return 3;
}

int AttendanceWorkdayViewController::numberOfRowsInSection(TableView *, int section)
{
    return section == 0 ? 7 : section == 1 ? 2 : 1;
}

// Each kind of row has its own reuse identifier. A recycled cell thus already carries the right
// accessory, be it arrow, switch or time button, and only its changing parts are set again.
TableViewCell *AttendanceWorkdayViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 2) {
        TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("detialCell"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("detialCell"));
        cell->textLabel()->setText(QStringLiteral("国家法定节假日"));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    if (indexPath.section == 1 && indexPath.row == 0) {
        TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("customDayCell"));
        if (!cell)
            cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("customDayCell"));
        cell->textLabel()->setText(QStringLiteral("自定义工作日"));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    if (indexPath.section == 1) {
        TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("holidayCell"));
        if (!cell) {
            cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("holidayCell"));
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            auto *toggle = new Switch(cell);
            toggle->setProperty("tag", 100);
            cell->setAccessoryView(toggle);
        }
        cell->textLabel()->setText(QStringLiteral("法定节假日休息"));
        auto *toggle = qobject_cast<Switch *>(cell->accessoryView());
        {
            // Blocks the switch's signals while the stored state is shown, so filling the row does
            // not pass for a tap. The braces end the blocking before the row is used.
            const QSignalBlocker quiet(toggle);
            toggle->setOn(holidays == 1);
        }
        QPointer<AttendanceWorkdayViewController> self(this);
        toggle->setValueChangedHandler([self](bool on) {
            if (self)
                self->setHolidays(on);
        });
        return cell;
    }
    const int weekday = indexPath.row + 1;
    TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("dayCell"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("dayCell"));
    cell->textLabel()->setText(ruleWeekdayName(weekday));
    const bool chosen = hasWeekday(weekday);
    // A new cell has no accessory yet, so the cast gives null and the button is built once; a
    // recycled cell keeps the one it has.
    auto *timeButton = qobject_cast<Button *>(cell->accessoryView());
    if (!timeButton) {
        timeButton = new Button(cell);
        timeButton->setTitleColor(QColor(0x44, 0xAD, 0xFF));
        timeButton->setTitleFont(ChosenFontScale::font(14));
        timeButton->setFixedSize(ChosenFontScale::rounded(120), ChosenFontScale::grown(30, 14));
        cell->setAccessoryView(timeButton);
    }
    std::shared_ptr<AttendWorkdayData> day;
    for (const QVariant &entry : dateList)
        if (const auto candidate = AttendWorkdayData::fromEntry(entry); candidate && candidate->date == weekday)
            day = candidate;
    // The mark and the time button tell a chosen weekday; own times read "✓ 自定义时间".
    // The cell shows its accessory whenever it lays out: an unchosen day's button is blank and inert.
    timeButton->setEnabled(chosen);
    timeButton->setTitle(!chosen ? QString()
                         : day && day->customTime == 1 ? QStringLiteral("✓ 自定义时间")
                                                       : QStringLiteral("✓ 规则时间"));
    // Set on every fill, because a recycled button still carries the weekday of its former row:
    // one made for Wednesday (3) and reused for Friday would open the times of Wednesday.
    QPointer<AttendanceWorkdayViewController> self(this);
    timeButton->setAction([self, weekday] {
        if (self)
            self->clickTimeBtnWithIndex(weekday);
    });
    return cell;
}

// Rows count from 0 and weekdays from 1, hence the added one. A tap on the holiday switch row does
// nothing here; that row is worked by its switch.
void AttendanceWorkdayViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section == 0) {
        toggleWeekday(indexPath.row + 1);
        return;
    }
    if (indexPath.section == 1 && indexPath.row == 0)
        openCustomDays(nullptr);
    else if (indexPath.section == 2)
        openCustomDays(qobject_cast<AttendHolidayViewController *>(ControllerManager::instantiateViewControllerWithIdentifier(
            AttendHolidayViewController::kIdentifier)));
}

// Takes ownership of the holiday screen passed in; null asks for the custom work-day calendar
// instead. Inside this method the parameter hides the member of the same name, which holds the
// switch state.
void AttendanceWorkdayViewController::openCustomDays(AttendHolidayViewController *holidays)
{
    QPointer<AttendanceWorkdayViewController> self(this);
    // Both screens report through this one function as soon as the custom days change, not when
    // they are left, so workdayList is already up to date when backAction reads it.
    const auto changed = [self](const QVariantList &list) {
        if (self)
            self->workdayList = list;
    };
    ViewController *screen = holidays;
    if (holidays) {
        holidays->workdayList = workdayList;
        holidays->dateList = dateList;
        holidays->workdayListChanged = changed;
    } else {
        auto *custom = qobject_cast<AttendCustomWorkdayViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(AttendCustomWorkdayViewController::kIdentifier));
        if (custom) {
            custom->workdayList = workdayList;
            custom->dateList = dateList;
            custom->workdayListChanged = changed;
        }
        screen = custom;
    }
    // Without a navigation controller the screen cannot be shown and nobody would take it over, so
    // it is deleted.
    if (!screen || !navigationController()) {
        delete screen;
        return;
    }
    // Hands on the company, so that the opened screen works for the same one as this screen.
    UIViewControllerPelmo::setCoId(screen, UIViewControllerPelmo::coId(this));
    navigationController()->pushViewController(screen, true);
}

// --- allowed distance

AttendWuchaViewController::AttendWuchaViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

void AttendWuchaViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("允许偏差"));
    tableView()->setTableFooterView(new QWidget());
    // The default is put into the field itself, so leaving without a choice hands back "500" and
    // "500米".
    if (selectedWucha.isEmpty())
        selectedWucha = QStringLiteral("500");
}

// Hands back the distance twice, worded for display and as the bare text for the rule. Text that
// is not a number would be worded as "0米".
void AttendWuchaViewController::backAction()
{
    if (const auto callback = backActionCallback())
        callback(QVariantMap{{QStringLiteral("desc"), QStringLiteral("%1米").arg(selectedWucha.toLongLong())},
                             {QStringLiteral("wucha"), selectedWucha}});
    BaseTableViewController::backAction();
}

int AttendWuchaViewController::numberOfRowsInSection(TableView *, int)
{
    return int(kWucha.size());
}

TableViewCell *AttendWuchaViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("wuchaCell"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("wuchaCell"));
    cell->textLabel()->setText(QStringLiteral("%1米").arg(kWucha.value(indexPath.row)));
    // The mark is set in both directions, because a recycled cell keeps the mark of the row it
    // served before.
    cell->setAccessoryType(indexPath.row == checkedRow() ? TableViewCell::AccessoryType::Checkmark
                                                         : TableViewCell::AccessoryType::None);
    return cell;
}

// Changes only the field; the opener hears of it in backAction. The whole table is reloaded, since
// the former row has to lose its mark as well.
void AttendWuchaViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    selectedWucha = QString::number(kWucha.value(indexPath.row));
    tableView->reloadData();
}

// --- places

AttendRuleLocusListViewController::AttendRuleLocusListViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

void AttendRuleLocusListViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    // The other methods use the rule without a null test, so an empty one takes the place of a
    // missing one. The rule is shared: whoever else holds it sees edits to the places at once,
    // before this screen is left.
    if (!rule)
        rule = std::make_shared<AttendanceRuleData>();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("考勤地点"));
    tableView()->setTableFooterView(new QWidget());
    QPointer<AttendRuleLocusListViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addAction();
    });
}

// Prepares the place picker for one row, or for a new place when row is -1. The caller owns the
// result and has to show or delete it; null means that there is no usable picker.
ViewController *AttendRuleLocusListViewController::makePicker(int row)
{
    ViewController *picker = ControllerManager::instantiateViewControllerWithIdentifier(kPlacePicker);
    // The picker is known only by its identifier, so its callback interface is looked up at run
    // time and its texts are set as properties by name. A null picker fails the cast as well and
    // ends in the same branch.
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(picker);
    if (!comm) {
        Log::info(QStringLiteral("attendance rule places: no place picker in this build"));
        delete picker;
        return nullptr;
    }
    picker->setProperty("titleStr", QStringLiteral("选择考勤地点"));
    picker->setProperty("rightBtnTitle", QStringLiteral("确定"));
    UIViewControllerPelmo::setCoId(picker, UIViewControllerPelmo::coId(this));
    QPointer<AttendRuleLocusListViewController> self(this);
    comm->setFinishActionCallback([self, row](const QVariant &value) {
        // Two tests are needed: the value must be of the address type, and the pointer inside it
        // must not be null. The place is stored as a dictionary, the form that cellForRow reads
        // and saveFields writes out as JSON.
        if (self && value.canConvert<PelmoAddressModelPtr>())
            if (const PelmoAddressModelPtr place = value.value<PelmoAddressModelPtr>())
                self->placeChosen(row, PelmoAddressModel::convertToDic(*place));
    });
    return picker;
}

// The limit is tested before the picker opens, so nobody chooses a place that would then be
// dropped.
void AttendRuleLocusListViewController::addAction()
{
    if (rule->locusList.size() >= kMaxPlaces) {
        AttendAdminRequests::toast(this, QStringLiteral("最多添加5个考勤地点"));
        return;
    }
    if (ViewController *picker = makePicker(-1))
        presentViewController(new BaseNavViewController(picker), true);
}

// A row inside the list is replaced; any other row, such as -1, appends. The limit counts only for
// appending: in a full list row 2 can still be replaced, while -1 returns without marking a
// change.
void AttendRuleLocusListViewController::placeChosen(int row, const QVariantMap &place)
{
    if (row >= 0 && row < rule->locusList.size())
        rule->locusList[row] = place;
    else if (rule->locusList.size() < kMaxPlaces)
        rule->locusList << place;
    else
        return;
    m_dataChanged = true;
    tableView()->reloadData();
}

// The last remaining place cannot be deleted. An empty list answers true as well, but there
// deletePlace stops at its range test.
bool AttendRuleLocusListViewController::canDelete() const
{
    return rule->locusList.size() != 1;
}

// Asks canDelete again, because the list may have shrunk since the swipe action was offered. From
// two places one can go; the other then stays.
void AttendRuleLocusListViewController::deletePlace(int row)
{
    if (!canDelete() || row < 0 || row >= rule->locusList.size())
        return;
    rule->locusList.removeAt(row);
    m_dataChanged = true;
    tableView()->reloadData();
}

// Sends "1" after a change and an invalid value otherwise. The places themselves need no sending,
// as they are already in the shared rule.
void AttendRuleLocusListViewController::backAction()
{
    if (const auto callback = backActionCallback())
        callback(m_dataChanged ? QVariant(QStringLiteral("1")) : QVariant());
    BaseTableViewController::backAction();
}

int AttendRuleLocusListViewController::numberOfRowsInSection(TableView *, int)
{
    // The table may ask before viewDidLoad has put a rule in place; the answer is then 0.
    return rule ? int(rule->locusList.size()) : 0;
}

TableViewCell *AttendRuleLocusListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("locationListCell"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::CellStyle::Subtitle, QStringLiteral("locationListCell"));
    // A row past the end gives an empty dictionary and so a blank cell. "adName" is preferred for
    // the title, with "addrName" as the fallback when it is empty.
    const QVariantMap place = rule->locusList.value(indexPath.row).toMap();
    const QString name = place.value(QStringLiteral("adName")).toString();
    cell->textLabel()->setText(name.isEmpty() ? place.value(QStringLiteral("addrName")).toString() : name);
    cell->detailTextLabel()->setText(place.value(QStringLiteral("addr")).toString());
    return cell;
}

int AttendRuleLocusListViewController::heightForRow(TableView *, const IndexPath &)
{
    return 55;
}

void AttendRuleLocusListViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // The row is bound into the picker's callback, so the answer replaces this place instead of
    // adding one.
    if (ViewController *picker = makePicker(indexPath.row)) {
        if (navigationController())
            navigationController()->pushViewController(picker, true);
        else
            delete picker;
    }
}

QList<TableViewRowAction> AttendRuleLocusListViewController::trailingSwipeActions(TableView *, const IndexPath &)
{
    if (!canDelete())
        return {};
    QPointer<AttendRuleLocusListViewController> self(this);
    // The row comes from the table when the action runs, not from the moment the action was built.
    return {TableViewRowAction{QStringLiteral("删除"), QColor(), true, [self](const IndexPath &at) {
                                   if (self)
                                       self->deletePlace(at.row);
                               }}};
}

// --- people

AttendMemberListViewController::AttendMemberListViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

void AttendMemberListViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    if (!rule)
        rule = std::make_shared<AttendanceRuleData>();
    navigationItem()->setTitle(QStringLiteral("考勤对象"));
    tableView()->setTableFooterView(new QWidget());
    UIViewControllerPelmo::setBackButton(this);
    UIViewControllerPelmo::setRightBtnType(this, 1);
    QPointer<AttendMemberListViewController> self(this);
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")), [self] {
        if (self)
            self->addAction();
    });
    // Must come before rebuild, whose reload makes the table ask for cells; cellForRow uses the
    // dequeued cell without a null test.
    tableView()->registerCell(FileAuthMemberListCell::kIdentifier, [] { return new FileAuthMemberListCell(); });
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        // Moved into the table's viewport, so the picture lies in the list area. It stays hidden
        // until numberOfRowsInSection decides whether it is needed.
        empty->setParent(tableView()->viewport());
        empty->hide();
    }
    rebuild();
}

// Lists departments first, then people, so a row number is no index into either list of the rule.
// Entries that are not records, such as unconverted targets, are not shown but stay in the rule.
// Call it after every change to the rule's lists.
void AttendMemberListViewController::rebuild()
{
    m_members.clear();
    for (const QVariant &entry : rule->attendanceDepartments)
        if (sideRecordOf<DepartmentData>(entry))
            m_members << entry;
    for (const QVariant &entry : rule->manList)
        if (sideRecordOf<ContactData>(entry))
            m_members << entry;
    tableView()->reloadData();
}

void AttendMemberListViewController::addAction()
{
    SelectMutiContactsInitObject prepared;
    prepared.title = QStringLiteral("选择考勤对象");
    // A screen without a company of its own falls back on the main module's current one.
    const QString coId = UIViewControllerPelmo::coId(this);
    prepared.currentCoinfo = PelmoMainModule::mainModule()->getCoInfoByCoId(
        coId.isEmpty() ? PelmoMainModule::mainModule()->coId() : coId);
    // The present selection is ticked in the picker, because its answer replaces both lists. For
    // an all-staff rule nothing is ticked beforehand.
    if (!rule->isAllAttendanceMans) {
        for (const auto &person : AttendRuleEditing::peopleOf(*rule))
            prepared.currentSelectContacts << person;
        prepared.currentSelectDeparts = AttendRuleEditing::departmentsOf(*rule);
    }
    prepared.scope = 6;
    prepared.type = NavContactViewController::kMultipleChoice | NavContactViewController::kDepartmentUnits;
    auto tool = std::make_shared<SelectMutiContactsTool>();
    QPointer<AttendMemberListViewController> self(this);
    tool->operate(
        this, [prepared](SelectMutiContactsInitObject &options) { options = prepared; },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            // Comes before the test of self, so the picker is closed even if this screen has gone
            // in the meantime.
            if (picker)
                picker->dismissViewController(true);
            if (!self)
                return;
            QVariantList people;
            QVariantList departments;
            // No result means that the picker was left without a choice. Inside a result either
            // list may be absent and then counts as empty.
            if (result) {
                for (const auto &person : result->contacts.value_or(QList<std::shared_ptr<ContactData>>()))
                    people << QVariant::fromValue(person);
                for (const auto &department : result->departs.value_or(QList<std::shared_ptr<DepartmentData>>()))
                    departments << QVariant::fromValue(department);
            }
            self->pickerFinished(bool(result), people, departments, result && result->all);
        });
}

// Takes over the picker's answer. An unfinished choice leaves the rule's scope and lists as they
// were; a finished one replaces both lists instead of adding to them.
void AttendMemberListViewController::pickerFinished(bool finished, const QVariantList &people,
                                                    const QVariantList &departments, bool everyone)
{
    m_changed = true;
    if (finished && everyone) {
        // The rule is complete before backAction is called, since that runs the opener's callback.
        // With all staff chosen there is no list to show, so the screen leaves at once.
        rule->manList.clear();
        rule->attendanceDepartments.clear();
        rule->isAllAttendanceMans = true;
        backAction();
        return;
    }
    if (finished) {
        // Choosing single people or departments has to take back an earlier all-staff setting;
        // otherwise saveFields would leave out their ids.
        rule->isAllAttendanceMans = false;
        rule->manList = people;
        rule->attendanceDepartments = departments;
    }
    rebuild();
}

void AttendMemberListViewController::removeRow(int row)
{
    if (row < 0 || row >= m_members.size())
        return;
    m_changed = true;
    // A copy rather than a reference, because rebuild clears m_members.
    const QVariant entry = m_members.at(row);
    // Compares the record pointers, not names or ids. With two departments and three people, row 3
    // is the second person; looking for the same record in both lists avoids converting the row
    // number, and the list without it stays unchanged.
    const auto same = [&entry](const QVariant &other) {
        return QVRJsonModel::modelFromValue(other) == QVRJsonModel::modelFromValue(entry);
    };
    rule->manList.removeIf(same);
    rule->attendanceDepartments.removeIf(same);
    rebuild();
}

// Only tells whether the rule was touched, with an invalid value for no change; the opener reads
// the selection from the shared rule.
void AttendMemberListViewController::backAction()
{
    if (const auto callback = backActionCallback())
        callback(m_changed ? QVariant(QStringLiteral("changed")) : QVariant());
    BaseTableViewController::backAction();
}

int AttendMemberListViewController::numberOfRowsInSection(TableView *, int)
{
    // The table asks for the row count on each reload, so the empty picture follows the list
    // without separate calls.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_members.isEmpty());
    return int(m_members.size());
}

TableViewCell *AttendMemberListViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // The unchecked cast relies on the registration in viewDidLoad, which ties this identifier to
    // this cell class.
    auto *cell = static_cast<FileAuthMemberListCell *>(tableView->dequeueReusableCell(FileAuthMemberListCell::kIdentifier));
    cell->setContainerViewController(this);
    // People and departments go through the same cell as their common base type.
    cell->configuration(std::dynamic_pointer_cast<BaseData>(QVRJsonModel::modelFromValue(m_members.value(indexPath.row))));
    return cell;
}

int AttendMemberListViewController::heightForRow(TableView *, const IndexPath &)
{
    return FileAuthMemberListCell::calculate();
}

// Here, unlike with the places, the last row may go too. A limited scope left empty this way is
// refused by checkSave with "未选择考勤对象".
QList<TableViewRowAction> AttendMemberListViewController::trailingSwipeActions(TableView *, const IndexPath &)
{
    QPointer<AttendMemberListViewController> self(this);
    return {TableViewRowAction{QStringLiteral("删除"), FileAuthMemberListCell::kButtonColor, false, [self](const IndexPath &at) {
                                   if (self)
                                       self->removeRow(at.row);
                               }}};
}

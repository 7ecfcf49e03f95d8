/*
 * Runs the form that creates or edits one attendance rule, as a table of five sections over a
 * single shared rule object, m_rule. A rule present when the view loads means editing: its detail
 * is fetched and replaces m_rule, while a new rule is filled with defaults. Row taps open a wheel
 * or a side screen whose result is written back into m_rule, and the table is reloaded.
 * m_attendType, the number of shifts a day, decides the row layout and which time a row stands
 * for. It stays 0 until a rule is ready, which keeps an unloaded form empty and unsaveable.
 */
#include "AttendanceEditRuleViewController.h"

#include "AttendRuleEditing.h"
#include "AttendRuleSideScreens.h"

#include "Profession/Attendance/Admin/AttendAdminRequests.h"
#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Attendance/Model/AttendWorkdayData.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"
#include "Profession/Attendance/Screens/AttendPickerPane.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/OptionPicker.h"
#include "ui/ProgressHUD.h"
#include "ui/Switch.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

#include <QPointer>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

// The row index equals the hour, so showChooseTime can select a row by number and chooseCustomTime
// can read the selected row straight back as the hour. The list is built once, on first use.
const QStringList &ruleHourRows()
{
    static const QStringList hours = [] {
        QStringList out;
        for (int h = 0; h < 24; ++h)
            out << QString::asprintf("%02d", h);
        return out;
    }();
    return hours;
}

// As with the hours, index and minute are the same number. chooseCustomTime takes its text from
// here, which gives the two digits that ruleTimeFields expects.
const QStringList &ruleMinuteRows()
{
    static const QStringList minutes = [] {
        QStringList out;
        for (int m = 0; m < 60; ++m)
            out << QString::asprintf("%02d", m);
        return out;
    }();
    return minutes;
}

// Twelve rows, 5 to 60 minutes in steps of 5, so row i holds (i + 1) * 5. showChooseAllowance
// turns minutes back into a row by the inverse, minutes / 5 - 1, and its upper bound of 11 must
// follow any change in the number of rows.
const QStringList &ruleAllowanceRows()
{
    static const QStringList values = [] {
        QStringList out;
        for (int i = 1; i <= 12; ++i)
            out << QString::number(i * 5);
        return out;
    }();
    return values;
}

// The row index is the day offset: row 0 adds nothing to the hour and row 1 adds 24. The order
// therefore matters to both showChooseTime and chooseCustomTime.
const QStringList kRuleDayRows{QStringLiteral("当日"), QStringLiteral("次日")};

// Splits "HH:MM" by position, not by the colon, so the hour must have two digits. Hours above 23
// mean the next day and are kept as they are: "26:30" gives 26 and 30. An empty time gives 0 and
// 0.
void ruleTimeFields(const QString &time, qint64 &hour, qint64 &minute)
{
    hour = time.isEmpty() ? 0 : time.left(2).toLongLong();
    minute = time.isEmpty() ? 0 : time.mid(3).toLongLong();
}

}  // namespace

AttendanceEditRuleViewController::AttendanceEditRuleViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent), m_pane(new AttendPickerPane(this))
{
    setObjectName(kIdentifier);
}

AttendanceEditRuleViewController::~AttendanceEditRuleViewController() = default;

QVariant AttendanceEditRuleViewController::ruleDataValue() const
{
    return m_rule ? QVariant::fromValue(QVRJsonModelPtr(m_rule)) : QVariant();
}

// Must run before viewDidLoad, which decides between new and edit by whether m_rule is set. A
// value that holds no model is ignored, and a model of another type leaves m_rule null, which
// counts as a new rule.
void AttendanceEditRuleViewController::setRuleDataValue(const QVariant &value)
{
    if (QVRJsonModel::isModelValue(value))
        m_rule = std::dynamic_pointer_cast<AttendanceRuleData>(QVRJsonModel::modelFromValue(value));
}

// Settles the mode and makes sure m_rule exists before the base class runs, because the row
// methods read m_rule without a null check. initData comes last, since a new rule reloads the
// table at once while an existing one only starts its request here.
void AttendanceEditRuleViewController::viewDidLoad()
{
    m_attendType = 0;
    if (!m_rule)
        m_rule = std::make_shared<AttendanceRuleData>();
    else
        m_edit = true;
    BaseTableViewController::viewDidLoad();
    AttendAdminRequests::adoptCompany(this);
    UIViewControllerPelmo::setBackButton(this);
    QPointer<AttendanceEditRuleViewController> self(this);
    // The stored callbacks hold a QPointer instead of this, so a call that comes after the screen
    // has been destroyed finds null and does nothing.
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [self] {
        if (self)
            self->saveRule();
    });

    auto *footer = new QWidget();
    footer->setFixedHeight(74);
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(15, 15, 15, 15);
    m_deleteButton = new Button(QStringLiteral("删除规则"), footer);
    m_deleteButton->setTitleColor(QColor(0xF0, 0x50, 0x50));
    m_deleteButton->setBorder(QColor(0xE6, 0xE6, 0xE6), 0.5);
    m_deleteButton->setFixedHeight(44);
    m_deleteButton->setAction([self] {
        if (self)
            self->deleteRule();
    });
    layout->addWidget(m_deleteButton);
    tableView()->setTableFooterView(footer);

    // A new rule has nothing on the server to delete.
    m_deleteButton->setVisible(m_edit);
    initData();
    // Someone without a known role counts as 0 and so also loads the range. The result only fills
    // m_manageDeparts; no part of the form waits for it.
    if (AttendAdminRequests::ownRole(PelmoMainModule::mainModule()->coId()).value_or(0) < 3)
        loadRange();
}

// When editing, everything is left to the reply of loadRuleDetial, and m_attendType stays 0 until
// then. A new rule is complete when this returns, so its form shows without a server call.
void AttendanceEditRuleViewController::initData()
{
    if (m_edit) {
        setTitle(QStringLiteral("编辑考勤规则"));
        loadRuleDetial();
        return;
    }
    setTitle(QStringLiteral("新建考勤规则"));
    m_attendType = 1;
    m_rule->attendType = QStringLiteral("1");
    m_rule->attendanceDepartments = m_attendDeparts;
    m_rule->manList = m_attendMans;
    // The list of people can end in a plain value instead of a model. A list made up of just that
    // one value names no person, so the next test treats it like an empty choice.
    const bool textLast = !m_attendMans.isEmpty() && !QVRJsonModel::isModelValue(m_attendMans.last());
    // The rule covers everyone when neither people nor departments were chosen, or when the sole
    // entry in the people list is not a model. Both lists are then cleared, so that the flag alone
    // describes the scope.
    if ((m_attendMans.isEmpty() && m_attendDeparts.isEmpty()) || (m_rule->manList.size() == 1 && textLast)) {
        m_rule->isAllAttendanceMans = true;
        m_rule->manList.clear();
        m_rule->attendanceDepartments.clear();
    }
    // The scope text serves as the first name of a new rule. It has to be read after the flag and
    // lists above are settled, or the name would describe a different scope from the one shown in
    // the row below it.
    m_rule->rName = AttendRuleEditing::scopeText(*m_rule);
    // Without given work days the rule gets five entries, dates 1 to 5. They are wrapped as model
    // pointers, the same form that setInfo produces from a server reply.
    if (m_rule->dateList.isEmpty()) {
        for (int weekday = 1; weekday <= 5; ++weekday) {
            auto day = std::make_shared<AttendWorkdayData>();
            day->date = weekday;
            day->customTime = 2;
            m_rule->dateList << QVariant::fromValue(QVRJsonModelPtr(day));
        }
    }
    if (m_rule->deviation.isEmpty())
        m_rule->deviation = QStringLiteral("500");
    if (m_address)
        m_rule->locusList = {PelmoAddressModel::convertToDic(*m_address)};
    // Needs m_attendType, set above, and must come before setInfo, which derives the hour and
    // minute fields from the time strings written here.
    setDefaultTime();
    m_rule->holidays = 1;
    setInfo(*m_rule);
    tableView()->reloadData();
}

// Only the id of the rule passed in is used. The reply is turned into a new rule object that takes
// the place of m_rule. If the request fails, m_attendType remains 0, so the form has no sections
// and saveRule returns at once.
void AttendanceEditRuleViewController::loadRuleDetial()
{
    if (ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true))
        hud->setLabelText(QStringLiteral("正在加载..."));
    auto param = ServiceParam::param(kDetail, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("rId"), m_rule->rId);
    QPointer<AttendanceEditRuleViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const QVariant object = answer ? answer->object : QVariant();
            // A request can succeed and still carry no rule. Anything but a map is handled as an
            // error here, before m_rule is touched.
            if (object.typeId() != QMetaType::QVariantMap) {
                AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
                return;
            }
            auto rule = AttendanceRuleData::fromDictionary(object.toMap());
            if (rule->attendType.isEmpty())
                rule->attendType = QStringLiteral("1");
            self->setInfo(*rule);
            self->m_rule = rule;
            // Taken after the conversion, so that loading alone is no change.
            self->m_origin = rule->copy();
            // Setting a type other than 0 is what makes the five sections appear, so it follows
            // the filling of m_rule and m_origin. Any value but 2 counts as one shift.
            self->m_attendType = rule->attendType.toLongLong() == 2 ? 2 : 1;
            self->tableView()->reloadData();
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

// The old list is cleared only once a reply is there, so a failed request leaves the earlier
// departments in place and just shows the error.
void AttendanceEditRuleViewController::loadRange()
{
    QPointer<AttendanceEditRuleViewController> self(this);
    AttendAdminRequests::send(
        ServiceParam::param(kRange, UIViewControllerPelmo::coId(this)),
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            self->m_manageDeparts.clear();
            for (const QVariant &entry : AttendAdminRequests::listOf(response))
                self->m_manageDeparts << entry.toMap().value(QStringLiteral("did")).toString();
        },
        [self](const QVRResponsePtr &response) {
            if (self)
                AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
        });
}

// Brings a rule into the form the screen works with, changing it in place. loadRuleDetial passes
// the fresh reply before it becomes m_rule, so this must work on its argument and not on the
// member.
void AttendanceEditRuleViewController::setInfo(AttendanceRuleData &rule)
{
    // Rebuilds a list with each entry as an AttendWorkdayData pointer. Entries that cannot be
    // converted are dropped, so the list may come out shorter.
    const auto asEntries = [](QVariantList &list) {
        QVariantList out;
        for (const QVariant &entry : list)
            if (const auto day = AttendWorkdayData::fromEntry(entry))
                out << QVariant::fromValue(QVRJsonModelPtr(day));
        list = out;
    };
    asEntries(rule.dateList);
    asEntries(rule.workdayList);
    // The parsed fields come in two pairs: those without a number hold the first on-duty time and
    // the noon off-duty time, those ending in 2 the on-duty time after noon and the last off-duty
    // time. The fields called Second hold minutes. With one shift the off-duty time is therefore
    // found in xiabanHour2, not in xiabanHour.
    ruleTimeFields(rule.onTime, rule.shangbanHour, rule.shangbanSecond);
    ruleTimeFields(rule.offTimeNoon, rule.xiabanHour, rule.xiabanSecond);
    ruleTimeFields(rule.onTimeNoon, rule.shangbanHour2, rule.shangbanSecond2);
    ruleTimeFields(rule.offTime, rule.xiabanHour2, rule.xiabanSecond2);
    if (m_edit)
        AttendRuleEditing::convertTargets(rule, UIViewControllerPelmo::coId(this));
    // Made from the converted list, so it has to follow asEntries.
    rule.workdayDescription = AttendRuleEditing::creatDesc(rule.dateList);
    if (rule.deviation.isEmpty())
        rule.deviation = QStringLiteral("500");
    // The fallback above must come first, or an empty distance would show as a bare unit. With the
    // default the text reads "500米".
    rule.wuchaDesc = rule.deviation + QStringLiteral("米");
}

// Overwrites the working times whatever they were, so switchMode discards times the user has
// picked. With one shift the noon strings are left alone; on a new rule they are still empty and
// give 0 and 0. The parsed fields are refreshed here because the strings and numbers must agree.
void AttendanceEditRuleViewController::setDefaultTime()
{
    m_rule->onTime = QStringLiteral("09:00");
    m_rule->offTime = QStringLiteral("18:00");
    if (m_attendType == 2) {
        m_rule->offTimeNoon = QStringLiteral("11:30");
        m_rule->onTimeNoon = QStringLiteral("13:30");
    }
    ruleTimeFields(m_rule->onTime, m_rule->shangbanHour, m_rule->shangbanSecond);
    ruleTimeFields(m_rule->offTimeNoon, m_rule->xiabanHour, m_rule->xiabanSecond);
    ruleTimeFields(m_rule->onTimeNoon, m_rule->shangbanHour2, m_rule->shangbanSecond2);
    ruleTimeFields(m_rule->offTime, m_rule->xiabanHour2, m_rule->xiabanSecond2);
}

// --- form

int AttendanceEditRuleViewController::numberOfSections(TableView *)
{
    // An existing rule shows nothing until its detail has arrived, so no row can be opened or
    // edited on the partial rule from the list.
    return m_edit && m_attendType == 0 ? 0 : 5;
}

int AttendanceEditRuleViewController::numberOfRowsInSection(TableView *, int section)
{
    switch (section) {
    case 0: return 2;
    // The work day row, then two or four time rows, then the row that switches between one and two
    // shifts. That last row is number 3 or 5, and the same test appears in rowTitle, rowValue,
    // cellForRow and didSelectRow; all of them must change together.
    case 1: return m_attendType == 2 ? 6 : 4;
    case 2: return 2;
    // The minutes row exists only while the allowance is on, which is why setLate and setEarly
    // reload the table.
    case 3: return m_rule->late == AttendanceRuleData::kAllowanceOn ? 2 : 1;
    case 4: return m_rule->early == AttendanceRuleData::kAllowanceOn ? 2 : 1;
    default: return 0;
    }
}

QString AttendanceEditRuleViewController::rowTitle(int section, int row) const
{
    switch (section) {
    case 0: return row == 0 ? QStringLiteral("规则名称") : QStringLiteral("考勤对象");
    case 1: {
        const int last = m_attendType == 2 ? 5 : 3;
        if (row == 0)
            return QStringLiteral("工作日");
        // Tested before the odd and even rule below, because the switching row is itself odd (3 or
        // 5) and would otherwise be titled as an on-duty time. Of the time rows, 1 and 3 are on
        // duty, 2 and 4 off duty.
        if (row == last)
            return m_attendType == 2 ? QStringLiteral("切换到一天1次上下班") : QStringLiteral("切换到一天2次上下班");
        return row % 2 == 1 ? QStringLiteral("上班时间") : QStringLiteral("下班时间");
    }
    case 2: return row == 0 ? QStringLiteral("考勤地点") : QStringLiteral("允许偏差");
    case 3:
        return row == 0 ? QStringLiteral("允许迟到") : QStringLiteral("允许迟到%1分钟").arg(m_rule->lTime);
    case 4:
        return row == 0 ? QStringLiteral("允许早退") : QStringLiteral("允许早退%1分钟").arg(m_rule->eTime);
    default: return {};
    }
}

// Although const, this fills in missing description texts on the rule behind m_rule and keeps them
// for the next call. The allowance sections have no value text, since their minutes are part of
// the title.
QString AttendanceEditRuleViewController::rowValue(int section, int row) const
{
    switch (section) {
    case 0: return row == 0 ? m_rule->rName : AttendRuleEditing::scopeText(*m_rule);
    case 1: {
        if (row == 0) {
            if (m_rule->workdayDescription.isEmpty())
                m_rule->workdayDescription = AttendRuleEditing::creatDesc(m_rule->dateList);
            return m_rule->workdayDescription;
        }
        if (row == (m_attendType == 2 ? 5 : 3))
            return {};
        const int which = m_attendType == 2 ? row : (row == 1 ? 1 : 2);
        const QString *time = timeOf(which);
        // The first on-duty time has no day column in the wheel and is shown as stored. The others
        // can hold hours of 24 and more, so they go through displayTime.
        if (which == 1 || !time)
            return time ? *time : QString();
        return AttendRuleEditing::displayTime(*time);
    }
    case 2:
        if (row == 0)
            return QStringLiteral("%1个位置").arg(m_rule->locusList.size());
        if (m_rule->wuchaDesc.isEmpty())
            m_rule->wuchaDesc = m_rule->deviation + QStringLiteral("米");
        return m_rule->wuchaDesc;
    default: return {};
    }
}

TableViewCell *AttendanceEditRuleViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const int section = indexPath.section;
    const int row = indexPath.row;
    const bool switchRow = (section == 1 && row == (m_attendType == 2 ? 5 : 3));
    const bool allowanceSwitch = (section == 3 || section == 4) && row == 0;
    // Each kind of row has its own reuse identifier. The accessory, text colour and selection
    // style are set but not reset, so a cell shared between kinds would carry a switch or the blue
    // title into a plain row.
    const QString identifier = switchRow ? QStringLiteral("switchCell")
                               : allowanceSwitch ? (section == 3 ? QStringLiteral("lateCell") : QStringLiteral("earlyCell"))
                                                 : QStringLiteral("valueCell");
    TableViewCell *cell = tableView->dequeueReusableCell(identifier);
    if (!cell)
        cell = new TableViewCell(TableViewCell::CellStyle::Value1, identifier);
    cell->textLabel()->setText(rowTitle(section, row));
    if (cell->detailTextLabel())
        cell->detailTextLabel()->setText(rowValue(section, row));
    if (switchRow) {
        cell->textLabel()->setTextColor(QColor(0x44, 0xAD, 0xFF));
    } else if (allowanceSwitch) {
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        // A reused cell already has its switch; a second one is not created, only its state and
        // handler are set again.
        auto *toggle = qobject_cast<Switch *>(cell->accessoryView());
        if (!toggle) {
            toggle = new Switch(cell);
            toggle->setProperty("tag", 202);
            cell->setAccessoryView(toggle);
        }
        const bool late = section == 3;
        {
            // Showing the stored state is no change of the user's.
            const QSignalBlocker quiet(toggle);
            toggle->setOn((late ? m_rule->late : m_rule->early) == AttendanceRuleData::kAllowanceOn);
        }
        QPointer<AttendanceEditRuleViewController> self(this);
        toggle->setValueChangedHandler([self, late](bool on) {
            if (!self)
                return;
            if (late)
                self->setLate(on);
            else
                self->setEarly(on);
        });
    } else {
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    }
    return cell;
}

int AttendanceEditRuleViewController::heightForRow(TableView *, const IndexPath &)
{
    return 44;
}

int AttendanceEditRuleViewController::heightForHeaderInSection(TableView *, int)
{
    return 15;
}

int AttendanceEditRuleViewController::heightForFooterInSection(TableView *, int section)
{
    return section == 4 ? 15 : 0;
}

// The first rows of the two allowance sections do nothing when tapped, because their switch
// handles the change. In the shift section a time row's number is also the number showChooseTime
// expects, in both modes.
void AttendanceEditRuleViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    m_chooseEarlyLateTime = 0;
    const int row = indexPath.row;
    switch (indexPath.section) {
    case 0:
        if (row == 0)
            openTitle();
        else
            openMembers();
        break;
    case 1:
        if (row == 0)
            openWorkdays();
        else if (row == (m_attendType == 2 ? 5 : 3))
            switchMode();
        else
            showChooseTime(m_attendType == 2 ? row : row);
        break;
    case 2:
        if (row == 0)
            openPlaces();
        else
            openWucha();
        break;
    case 3:
    case 4:
        if (row == 1)
            showChooseAllowance(indexPath.section == 3 ? 1 : 2);
        break;
    default: break;
    }
}

// --- shifts and allowances

QString *AttendanceEditRuleViewController::timeOf(int which) const
{
    switch (which) {
    case 1: return &m_rule->onTime;
    case 2: return m_attendType == 2 ? &m_rule->offTimeNoon : &m_rule->offTime;
    case 3: return &m_rule->onTimeNoon;
    case 4: return &m_rule->offTime;
    default: return nullptr;
    }
}

// Counterpart of timeOf for the parsed numbers, and its cases must match. Number 2 with one shift
// writes the pair ending in 2, because that pair belongs to offTime. The hour may be above 23 for
// the next day.
void AttendanceEditRuleViewController::setTimeFields(int which, int hour, int minute)
{
    switch (which) {
    case 1:
        m_rule->shangbanHour = hour;
        m_rule->shangbanSecond = minute;
        break;
    case 2:
        if (m_attendType == 2) {
            m_rule->xiabanHour = hour;
            m_rule->xiabanSecond = minute;
        } else {
            m_rule->xiabanHour2 = hour;
            m_rule->xiabanSecond2 = minute;
        }
        break;
    case 3:
        m_rule->shangbanHour2 = hour;
        m_rule->shangbanSecond2 = minute;
        break;
    default:
        m_rule->xiabanHour2 = hour;
        m_rule->xiabanSecond2 = minute;
        break;
    }
}

// The number and the rule's text form of the type must stay equal. Both are set before
// setDefaultTime, which reads m_attendType to decide whether the noon times are needed.
void AttendanceEditRuleViewController::switchMode()
{
    m_attendType = m_attendType == 2 ? 1 : 2;
    m_rule->attendType = QString::number(m_attendType);
    setDefaultTime();
    tableView()->reloadData();
}

void AttendanceEditRuleViewController::showChooseTime(int which)
{
    QString *time = timeOf(which);
    if (!time)
        return;
    // The wheel's confirm callback carries no arguments. These two fields tell chooseCustomTime
    // what is being picked, and m_chooseEarlyLateTime must be 0 or the result would be taken as an
    // allowance.
    m_chooseTime = which;
    m_chooseEarlyLateTime = 0;
    QList<QStringList> columns{ruleHourRows(), ruleMinuteRows()};
    // Later times may fall on the next day and get a day column in front, which shifts hour and
    // minute one column to the right. The first on-duty time is always on the same day.
    if (which != 1)
        columns.prepend(kRuleDayRows);
    QPointer<AttendanceEditRuleViewController> self(this);
    // The pane is placed over the key window, or over this screen's own window when there is no
    // key window. backAction closes it for that reason: it may lie outside this screen.
    QWidget *host = Window::keyWindow();
    m_pane->show(host ? host : window(), columns, [self] {
        if (self)
            self->chooseCustomTime();
    });
    OptionPicker *wheel = m_pane->picker();
    const int hour = time->isEmpty() ? 0 : time->left(2).toInt();
    const int minute = time->isEmpty() ? 0 : time->mid(3).toInt();
    if (which == 1) {
        wheel->selectRow(qBound(0, hour, 23), 0);
        wheel->selectRow(qBound(0, minute, 59), 1);
        return;
    }
    // Undoes the 24 hours that chooseCustomTime adds for the next day: "26:30" selects day row 1,
    // hour row 2 and minute row 30, while "18:00" selects 0, 18 and 0. The bounds keep odd stored
    // times on an existing row.
    wheel->selectRow(hour > 23 ? 1 : 0, 0);
    wheel->selectRow(qBound(0, hour > 23 ? hour - 24 : hour, 23), 1);
    wheel->selectRow(qBound(0, minute, 59), 2);
}

void AttendanceEditRuleViewController::showChooseAllowance(int which)
{
    m_chooseEarlyLateTime = which;
    QPointer<AttendanceEditRuleViewController> self(this);
    QWidget *host = Window::keyWindow();
    m_pane->show(host ? host : window(), {ruleAllowanceRows()}, [self] {
        if (self)
            self->chooseCustomTime();
    });
    // Integer division picks the row at or below the stored minutes: 10 gives row 1, 47 gives row
    // 8 (45 minutes), and anything above 60 stops at row 11.
    const qint64 minutes = which == 1 ? m_rule->lTime : m_rule->eTime;
    // A stored value off the list (below 5 minutes) starts on the first row.
    m_pane->picker()->selectRow(int(qBound<qint64>(0, minutes / 5 - 1, qint64(11))), 0);
}

// Shared confirm step of both wheels. An allowance is stored as minutes; a time is written as text
// and as numbers, so that rowValue and the parsed fields agree.
void AttendanceEditRuleViewController::chooseCustomTime()
{
    OptionPicker *wheel = m_pane->picker();
    if (!wheel)
        return;
    if (m_chooseEarlyLateTime != 0) {
        const qint64 minutes = ruleAllowanceRows().value(wheel->selectedRow(0)).toLongLong();
        if (m_chooseEarlyLateTime == 1)
            m_rule->lTime = minutes;
        else
            m_rule->eTime = minutes;
    } else if (QString *time = timeOf(m_chooseTime)) {
        // The number of columns shows whether a day was offered. Rows 1, 2 and 30 give hour 26 and
        // the text "26:30"; without a day column, rows 9 and 0 give "09:00".
        const bool withDay = wheel->numberOfColumns() == 3;
        int hour = wheel->selectedRow(withDay ? 1 : 0);
        if (withDay && wheel->selectedRow(0) == 1)
            hour += 24;
        const int minute = wheel->selectedRow(withDay ? 2 : 1);
        *time = QString::asprintf("%02d:", hour) + ruleMinuteRows().value(minute);
        setTimeFields(m_chooseTime, hour, minute);
    }
    tableView()->reloadData();
    m_pane->close();
}

// Turning the allowance on always starts at 10 minutes, even if another value was stored before.
// Turning it off keeps the minutes in the rule and only hides their row.
void AttendanceEditRuleViewController::setLate(bool on)
{
    m_rule->late = on ? AttendanceRuleData::kAllowanceOn : 1;
    if (on)
        m_rule->lTime = 10;
    tableView()->reloadData();
}

void AttendanceEditRuleViewController::setEarly(bool on)
{
    m_rule->early = on ? AttendanceRuleData::kAllowanceOn : 1;
    if (on)
        m_rule->eTime = 10;
    tableView()->reloadData();
}

// --- side screens

void AttendanceEditRuleViewController::push(ViewController *screen)
{
    if (!screen || !navigationController()) {
        delete screen;
        return;
    }
    UIViewControllerPelmo::setCoId(screen, UIViewControllerPelmo::coId(this));
    navigationController()->pushViewController(screen, true);
}

void AttendanceEditRuleViewController::openTitle()
{
    auto *screen = qobject_cast<AttendEditTitleViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendEditTitleViewController::kIdentifier));
    if (!screen)
        return;
    screen->ruleTitle = m_rule->rName;
    QPointer<AttendanceEditRuleViewController> self(this);
    screen->setFinishActionCallback([self](const QVariant &value) {
        if (!self)
            return;
        self->m_rule->rName = value.toString();
        self->tableView()->reloadData();
    });
    push(screen);
}

// The member screen gets the same rule object, not a copy, so changes it makes there are already
// in m_rule. The callback has only to redraw the rows.
void AttendanceEditRuleViewController::openMembers()
{
    auto *screen = qobject_cast<AttendMemberListViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendMemberListViewController::kIdentifier));
    if (!screen)
        return;
    screen->rule = m_rule;
    QPointer<AttendanceEditRuleViewController> self(this);
    screen->setBackActionCallback([self](const QVariant &) {
        if (self)
            self->tableView()->reloadData();
    });
    push(screen);
}

// This screen gets the lists and returns a map instead of working on the rule. The four fields are
// replaced together; a key missing from the map yields an empty list, an empty text or 0.
void AttendanceEditRuleViewController::openWorkdays()
{
    auto *screen = qobject_cast<AttendanceWorkdayViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendanceWorkdayViewController::kIdentifier));
    if (!screen)
        return;
    screen->dateList = m_rule->dateList;
    screen->holidays = m_rule->holidays;
    screen->workdayList = m_rule->workdayList;
    QPointer<AttendanceEditRuleViewController> self(this);
    screen->setBackActionCallback([self](const QVariant &value) {
        if (!self)
            return;
        const QVariantMap result = value.toMap();
        self->m_rule->dateList = result.value(QStringLiteral("dateList")).toList();
        self->m_rule->workdayDescription = result.value(QStringLiteral("desc")).toString();
        self->m_rule->holidays = result.value(QStringLiteral("holidays")).toLongLong();
        self->m_rule->workdayList = result.value(QStringLiteral("workdayList")).toList();
        self->tableView()->reloadData();
    });
    push(screen);
}

void AttendanceEditRuleViewController::openPlaces()
{
    auto *screen = qobject_cast<AttendRuleLocusListViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendRuleLocusListViewController::kIdentifier));
    if (!screen)
        return;
    screen->rule = m_rule;
    QPointer<AttendanceEditRuleViewController> self(this);
    screen->setBackActionCallback([self](const QVariant &value) {
        if (!self)
            return;
        // The place screen shares the rule object and reports a change by returning "1". The flag
        // is only ever set, so a later visit without changes does not hide an earlier one from
        // hasChanges.
        if (value.toString() == QLatin1String("1"))
            self->m_locusChanged = true;
        self->tableView()->reloadData();
    });
    push(screen);
}

void AttendanceEditRuleViewController::openWucha()
{
    auto *screen = qobject_cast<AttendWuchaViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendWuchaViewController::kIdentifier));
    if (!screen)
        return;
    screen->selectedWucha = m_rule->deviation;
    QPointer<AttendanceEditRuleViewController> self(this);
    screen->setBackActionCallback([self](const QVariant &value) {
        if (!self)
            return;
        const QVariantMap result = value.toMap();
        // The shown text and the stored distance are separate fields and must be taken over
        // together, since rowValue shows an existing text without comparing it with the distance.
        self->m_rule->wuchaDesc = result.value(QStringLiteral("desc")).toString();
        self->m_rule->deviation = result.value(QStringLiteral("wucha")).toString();
        self->tableView()->reloadData();
    });
    push(screen);
}

// --- saving, deleting, leaving

void AttendanceEditRuleViewController::saveRule()
{
    if (m_attendType == 0)
        return;
    const AttendRuleEditing::Check check = AttendRuleEditing::checkSave(*m_rule, m_attendType);
    if (!check.message.isEmpty()) {
        if (check.alert)
            (new AlertView(QStringLiteral("提示"), check.message, QString(), {QStringLiteral("确定")}))->show(this);
        else
            AttendAdminRequests::toast(this, check.message);
        return;
    }
    if (m_saving)
        return;
    QString success;
    if (title() == QStringLiteral("新建考勤规则"))
        success = QStringLiteral("新建规则成功!");
    else if (title() == QStringLiteral("编辑考勤规则"))
        success = QStringLiteral("考勤规则修改成功！");
    if (ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this, true))
        hud->setLabelText(QStringLiteral("正在保存..."));
    // Cleared again only when the request fails, so the user can retry. After success it stays
    // set, because the screen is being left.
    m_saving = true;
    auto param = ServiceParam::param(m_edit ? kChange : kAdd, UIViewControllerPelmo::coId(this));
    const QVariantMap fields = AttendRuleEditing::saveFields(*m_rule, m_attendType, m_edit);
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        param->put(it.key(), it.value());
    QPointer<AttendanceEditRuleViewController> self(this);
    AttendAdminRequests::send(
        param,
        [self, success](const QVRResponsePtr &) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            NavigationController *nav = self->navigationController();
            // The screen below is looked up while this one is still on the stack. An index of 0
            // means there is none below and -1 that this screen is not on the stack; neither has
            // anything to update.
            if (nav) {
                const QList<ViewController *> stack = nav->viewControllers();
                const qsizetype at = stack.indexOf(self.data());
                if (at > 0)
                    UIViewControllerPelmo::update(stack.at(at - 1));
            }
            // The toast goes to the window, as this screen is about to disappear. From the pop
            // onwards nothing reads self any more.
            QWidget *key = Window::keyWindow();
            if (nav)
                nav->popViewController(true);
            AttendAdminRequests::toast(key, success);
            NotificationCenter::defaultCenter().post(kRuleChanged);
            AttendAutoSignIn::clearUserDefaultsWithDate(QDate::currentDate(), QString());
            AttendAutoSignIn::addNoti();
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            ProgressHUD::hideAllHUDsForView(self, true);
            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
            self->m_saving = false;
        });
}

// Asks first and sends only after the confirming button: the callback compares the tapped title,
// so cancelling changes nothing. m_deleting stops a second request and is released only on
// failure.
void AttendanceEditRuleViewController::deleteRule()
{
    if (!m_edit)
        return;
    QPointer<AttendanceEditRuleViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("确定删除此规则吗？"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int, const QString &tapped) {
                                    if (!self || tapped != QStringLiteral("确定") || self->m_deleting)
                                        return;
                                    self->m_deleting = true;
                                    auto param = ServiceParam::param(kDelete, UIViewControllerPelmo::coId(self));
                                    param->put(QStringLiteral("rId"), self->m_rule->rId);
                                    AttendAdminRequests::send(
                                        param,
                                        [self](const QVRResponsePtr &) {
                                            if (!self)
                                                return;
                                            NavigationController *nav = self->navigationController();
                                            if (!nav)
                                                return;
                                            // The manage screen is searched by object name across
                                            // the remaining stack, so it is refreshed even when it
                                            // is not directly below. saveRule, in contrast,
                                            // updates just its direct neighbour.
                                            nav->popViewController(true);
                                            for (ViewController *screen : nav->viewControllers())
                                                if (screen->objectName()
                                                    == QLatin1String("AttendanceRulesManageViewController"))
                                                    UIViewControllerPelmo::update(screen);
                                        },
                                        [self](const QVRResponsePtr &response) {
                                            if (!self)
                                                return;
                                            self->m_deleting = false;
                                            AttendAdminRequests::toast(self, AttendAdminRequests::errorText(response));
                                        });
                                });
    alert->show(this);
}

// A new rule always counts as changed, even if only defaults are filled in. An existing rule whose
// detail never arrived has no m_origin and counts as unchanged, so leaving it asks nothing.
bool AttendanceEditRuleViewController::hasChanges() const
{
    if (title() == QStringLiteral("新建考勤规则"))
        return true;
    if (!m_origin)
        return false;
    return m_locusChanged || !m_origin->isEqual(*m_rule);
}

void AttendanceEditRuleViewController::backAction()
{
    m_pane->close();
    if (!hasChanges()) {
        BaseTableViewController::backAction();
        return;
    }
    // Confirming calls the base class version by name. Calling this class's own backAction would
    // find the same changes and ask again.
    QPointer<AttendanceEditRuleViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("是否退出此次编辑"), QString(), QStringLiteral("取消"),
                                {QStringLiteral("确定")}, [self](int, const QString &tapped) {
                                    if (self && tapped == QStringLiteral("确定"))
                                        self->BaseTableViewController::backAction();
                                });
    alert->show(this);
}

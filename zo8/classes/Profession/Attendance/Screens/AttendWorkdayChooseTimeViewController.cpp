/*
 * Edits the on and off duty times of one day in a table and a wheel pane. viewDidLoad settles
 * m_attendType and fills default times; rows() then decides from daytype and m_attendType which
 * rows exist, and the titles, values and taps all look up that same list. A tapped time goes
 * through showChooseTime to the pane, whose confirmation calls chooseCustomTime to write into
 * dayData. A change of mode, kind or time reloads the table, and finishSet checks the record
 * before handing it on.
 */
#include "AttendWorkdayChooseTimeViewController.h"

#include "AttendPickerPane.h"
#include "Profession/Attendance/Model/AttendWorkdayData.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "UIKit/DialogUtil.h"
#include "ui/Label.h"
#include "ui/OptionPicker.h"
#include "ui/TableViewCell.h"
#include "ui/Window.h"

namespace {

const QStringList &hourArr()
{
    static const QStringList hours = [] {
        QStringList out;
        for (int h = 0; h < 24; ++h)
            out << QString::asprintf("%02d", h);
        return out;
    }();
    return hours;
}

const QStringList &secondArr()
{
    static const QStringList minutes = [] {
        QStringList out;
        for (int m = 0; m < 60; ++m)
            out << QString::asprintf("%02d", m);
        return out;
    }();
    return minutes;
}

const QStringList kDayArray{QStringLiteral("当日"), QStringLiteral("次日")};

}  // namespace

AttendWorkdayChooseTimeViewController::AttendWorkdayChooseTimeViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent), m_pane(new AttendPickerPane(this))
{
}

AttendWorkdayChooseTimeViewController::~AttendWorkdayChooseTimeViewController() = default;

void AttendWorkdayChooseTimeViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setNaviTitle();
    tableView()->setTableFooterView(new QWidget());
    m_attendType = 1;
    // A weekday keeps its times only when customTime is 1; otherwise the defaults replace them. A
    // custom date keeps its times once it has a first one, and gets a new record when none was
    // passed in.
    if (daytype == 0) {
        if (dayData && dayData->customTime == 1)
            m_attendType = dayData->attendType == 2 ? 2 : 1;
        else if (dayData)
            setDefaultTime();
    } else {
        m_customWorkday = true;
        if (!dayData) {
            dayData = std::make_shared<AttendWorkdayData>();
            dayData->attendType = 1;
            dayData->type = daytype;
            setDefaultTime();
        } else if (dayData->onDTime.isNull()) {
            dayData->attendType = 1;
            setDefaultTime();
        } else {
            m_attendType = dayData->attendType == 2 ? 2 : 1;
        }
    }
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [this] { finishSet(); });
    // The base set-up may already have drawn rows before the default times were in.
    tableView()->reloadData();
}

void AttendWorkdayChooseTimeViewController::setNaviTitle()
{
    static const QStringList weekdays{QStringLiteral("每周一"), QStringLiteral("每周二"), QStringLiteral("每周三"),
                                      QStringLiteral("每周四"), QStringLiteral("每周五"), QStringLiteral("每周六"),
                                      QStringLiteral("每周日")};
    // An index that is not a number gives 0 and sets no weekday title.
    const int weekday = index.toInt();
    if (weekday >= 1 && weekday <= 7)
        setTitle(weekdays.at(weekday - 1));
    if (daytype != 0) {
        setTitle(QStringLiteral("自定义工作日设置"));
        if (!timeStamp.isEmpty()) {
            // The stamp is in milliseconds, the helper takes seconds. Month and day are not
            // padded, as in 5-1.
            const QDate day = QVRTimeUtil::dateTimeForSeconds(timeStamp.toLongLong() / 1000).date();
            setTitle(QStringLiteral("%1-%2").arg(day.month()).arg(day.day()));
        }
    }
}

// Overwrites all four times for the current m_attendType. With one pair the noon times become null
// strings, so times of a former second pair do not stay in the record.
void AttendWorkdayChooseTimeViewController::setDefaultTime()
{
    if (!dayData)
        return;
    dayData->attendType = m_attendType;
    dayData->onDTime = QStringLiteral("09:00");
    dayData->offDTime = QStringLiteral("18:00");
    dayData->offDTimeNoon = m_attendType == 2 ? QStringLiteral("11:30") : QString();
    dayData->onDTimeNoon = m_attendType == 2 ? QStringLiteral("13:30") : QString();
}

QList<AttendWorkdayChooseTimeViewController::Row> AttendWorkdayChooseTimeViewController::rows() const
{
    // A rest day shows no times, only the row that turns it back into a work day.
    if (daytype == 2)
        return {DayKindRow};
    QList<Row> out = m_attendType == 2 ? QList<Row>{OnRow, OffNoonRow, OnNoonRow, OffRow, SwitchRow}
                                       : QList<Row>{OnRow, OffRow, SwitchRow};
    if (m_customWorkday)
        out << DayKindRow;
    return out;
}

// Maps the picker's number to the field to edit. Number 2 depends on the mode: the noon off time
// with two pairs, the last off time with one. The pointer leads into dayData and is null without a
// record, so it must not be kept past a change of dayData.
QString *AttendWorkdayChooseTimeViewController::timeOf(int which) const
{
    if (!dayData)
        return nullptr;
    switch (which) {
    case 1: return &dayData->onDTime;
    case 2: return m_attendType == 2 ? &dayData->offDTimeNoon : &dayData->offDTime;
    case 3: return &dayData->onDTimeNoon;
    default: return &dayData->offDTime;
    }
}

QStringList AttendWorkdayChooseTimeViewController::rowTitles() const
{
    QStringList out;
    for (Row row : rows()) {
        switch (row) {
        case OnRow:
        case OnNoonRow: out << QStringLiteral("上班时间"); break;
        case OffNoonRow:
        case OffRow: out << QStringLiteral("下班时间"); break;
        case SwitchRow:
            out << (m_attendType == 2 ? QStringLiteral("切换到一天1次上下班") : QStringLiteral("切换到一天2次上下班"));
            break;
        case DayKindRow: out << (daytype == 2 ? QStringLiteral("设成工作日") : QStringLiteral("设成休息日")); break;
        }
    }
    return out;
}

QString AttendWorkdayChooseTimeViewController::rowValue(int row) const
{
    const QList<Row> all = rows();
    if (row < 0 || row >= all.size() || !dayData)
        return {};
    const QString *time = nullptr;
    switch (all.at(row)) {
    case OnRow: return dayData->onDTime;  // the first time never lies on the next day
    case OffNoonRow: time = &dayData->offDTimeNoon; break;
    case OnNoonRow: time = &dayData->onDTimeNoon; break;
    case OffRow: time = &dayData->offDTime; break;
    default: return {};
    }
    // Hours count on past midnight: 25:30 is shown as 次日01:30, while 18:00 is shown as stored.
    const int hour = AttendWorkdayData::hourOf(*time);
    if (hour < 24)
        return *time;
    return QString::asprintf("次日%02d:%02d", hour - 24, AttendWorkdayData::minuteOf(*time));
}

void AttendWorkdayChooseTimeViewController::switchMode()
{
    // Switching resets the times to the defaults of the new mode, so times already chosen are
    // lost.
    m_attendType = m_attendType == 1 ? 2 : 1;
    setDefaultTime();
    tableView()->reloadData();
}

void AttendWorkdayChooseTimeViewController::changeDaytype()
{
    if (daytype == 0)
        return;
    // The times are left in dayData, so turning a rest day back shows them again.
    daytype = daytype == 1 ? 2 : 1;
    if (dayData)
        dayData->type = daytype;
    tableView()->reloadData();
}

void AttendWorkdayChooseTimeViewController::showChooseTime(int which)
{
    // Remembered for chooseCustomTime, which is called later by the pane and gets no argument.
    m_chooseTime = which;
    const QString *time = timeOf(which);
    if (!time)
        return;
    QWidget *host = Window::keyWindow();
    QList<QStringList> columns{hourArr(), secondArr()};
    // The day column is put in front, so with it the hour and minute columns move from 0 and 1 to
    // 1 and 2.
    if (which != 1)
        columns.prepend(kDayArray);
    m_pane->show(host ? host : window(), columns, [this] { chooseCustomTime(); });
    OptionPicker *wheel = m_pane->picker();
    const int hour = qMax(0, AttendWorkdayData::hourOf(*time));
    const int minute = qMax(0, AttendWorkdayData::minuteOf(*time));
    if (which == 1) {
        wheel->selectRow(qMin(hour, 23), 0);
        wheel->selectRow(minute, 1);
        return;
    }
    // A stored 25:30 selects 次日, 01 and 30.
    wheel->selectRow(hour >= 24 ? 1 : 0, 0);
    wheel->selectRow(hour % 24, 1);
    wheel->selectRow(minute, 2);
}

void AttendWorkdayChooseTimeViewController::chooseCustomTime()
{
    OptionPicker *wheel = m_pane->picker();
    QString *time = timeOf(m_chooseTime);
    if (!wheel || !time)
        return;
    // Three columns mean that a day column leads. Choosing 次日, 01 and 30 gives hour 1 + 24 = 25
    // and stores 25:30.
    const bool withDay = wheel->numberOfColumns() == 3;
    int hour = wheel->selectedRow(withDay ? 1 : 0);
    if (withDay && wheel->selectedRow(0) == 1)
        hour += 24;
    *time = QString::asprintf("%02d:", hour) + secondArr().value(wheel->selectedRow(withDay ? 2 : 1));
    tableView()->reloadData();
    m_pane->close();
}

void AttendWorkdayChooseTimeViewController::finishSet()
{
    // The check comes before the kind is looked at, so a rest day must have valid times too,
    // though its rows hide them.
    if (!dayData || !dayData->timesAvailable()) {
        DialogUtil::sharedInstance()->showDlgTextOnly(window(), QStringLiteral("请正确设置上下班时间"));
        return;
    }
    if (daytype != 0 || m_customWorkday) {
        const QDate day = QVRTimeUtil::dateTimeForSeconds(timeStamp.toLongLong() / 1000).date();
        dayData->rDate = QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
    } else {
        dayData->customTime = 1;
    }
    // The record travels as its base model pointer, so the receiver has to cast it back.
    if (const auto callback = finishActionCallback())
        callback(QVariant::fromValue(QVRJsonModelPtr(dayData)));
    BaseTableViewController::backAction();
}

int AttendWorkdayChooseTimeViewController::numberOfRowsInSection(TableView *, int)
{
    return int(rows().size());
}

TableViewCell *AttendWorkdayChooseTimeViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const Row row = rows().value(indexPath.row);
    const bool timeRow = row == OnRow || row == OffNoonRow || row == OnNoonRow || row == OffRow;
    // Two identifiers keep the cell styles apart, so a reused button cell is not handed out for a
    // time row, which needs the Value1 style for its value.
    const QString identifier = timeRow ? QStringLiteral("timeCell") : QStringLiteral("buttonCell");
    TableViewCell *cell = tableView->dequeueReusableCell(identifier);
    if (!cell)
        cell = new TableViewCell(timeRow ? TableViewCell::CellStyle::Value1 : TableViewCell::CellStyle::Default, identifier);
    cell->textLabel()->setText(rowTitles().value(indexPath.row));
    if (timeRow) {
        cell->detailTextLabel()->setText(rowValue(indexPath.row));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    } else {
        cell->textLabel()->setTextColor(QColor(0x44, 0xAD, 0xFF));
    }
    return cell;
}

void AttendWorkdayChooseTimeViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    switch (rows().value(indexPath.row)) {
    case OnRow: showChooseTime(1); break;
    case OffNoonRow: showChooseTime(2); break;
    case OnNoonRow: showChooseTime(3); break;
    // With one pair the last off time is number 2, which timeOf maps to offDTime in that mode.
    case OffRow: showChooseTime(m_attendType == 2 ? 4 : 2); break;
    case SwitchRow: switchMode(); break;
    case DayKindRow: changeDaytype(); break;
    }
}

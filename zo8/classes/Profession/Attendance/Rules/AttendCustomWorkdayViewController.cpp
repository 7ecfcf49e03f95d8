/*
 * Shows a single table row holding one calendar cell, which is kept for the life of the screen. A
 * tapped day comes in through selectDay(), which looks up that day's entry and pushes the time
 * chooser; the chooser's result goes through addCustomDay() into workdayList, and the calendar is
 * then reloaded from that list. Timestamps travel as text in milliseconds and are divided by 1000
 * before becoming local dates.
 */
#include "AttendCustomWorkdayViewController.h"

#include "AttendHolidayData.h"

#include "Profession/Attendance/Model/AttendWorkdayData.h"
#include "Profession/Attendance/Screens/AttendWorkdayChooseTimeViewController.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <QDateTime>
#include <QPointer>

AttendCustomWorkdayViewController::AttendCustomWorkdayViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

// The cell holds a plain pointer back to this screen, and as a child widget it can be destroyed
// after this part of the object is gone, so the link is cut first.
AttendCustomWorkdayViewController::~AttendCustomWorkdayViewController()
{
    if (m_cell)
        m_cell->delegate = nullptr;
}

void AttendCustomWorkdayViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("自定义工作日"));
    tableView()->setTableFooterView(new QWidget());
    UIViewControllerPelmo::setBackButton(this);
}

// Built on first use from the inputs as they are then, so data, dateList and workdayList must be
// set earlier. Without data the start is an invalid QDateTime.
AttendWorkdayCanlenderCell *AttendCustomWorkdayViewController::canlendarCell()
{
    if (!m_cell) {
        QDateTime start;
        if (data)
            start = QDateTime::fromSecsSinceEpoch(data->startDate.toLongLong() / 1000);
        m_cell = new AttendWorkdayCanlenderCell(start, dateList, workdayList, this);
        m_cell->delegate = this;
    }
    return m_cell;
}

// Keeps the entries of the timestamp's year and month. For a day in May 2024, "2024-05-01"
// matches, since left(4) gives 2024 and mid(5, 2) gives 5.
QVariantList AttendCustomWorkdayViewController::filterWorkdaysWithTimestamp(const QString &timestamp) const
{
    if (workdayList.isEmpty())
        return {};
    const QDate day = QDateTime::fromSecsSinceEpoch(timestamp.toLongLong() / 1000).date();
    QVariantList out;
    for (const QVariant &entry : workdayList) {
        const auto custom = AttendWorkdayData::fromEntry(entry);
        // Entries not in the "yyyy-MM-dd" form match no day.
        if (!custom || custom->rDate.size() < 10)
            continue;
        if (custom->rDate.left(4).toInt() == day.year() && custom->rDate.mid(5, 2).toInt() == day.month())
            out << entry;
    }
    return out;
}

// Compares the day of the month only, so m_inMonthArray must already hold the entries of the same
// timestamp's month; selectDay() fills it just before. Null when the day has no entry.
std::shared_ptr<AttendWorkdayData> AttendCustomWorkdayViewController::findWithTimestamp(const QString &timestamp) const
{
    const int dayOfMonth = QDateTime::fromSecsSinceEpoch(timestamp.toLongLong() / 1000).date().day();
    for (const QVariant &entry : m_inMonthArray)
        if (const auto custom = AttendWorkdayData::fromEntry(entry); custom && custom->rDate.mid(8).toInt() == dayOfMonth)
            return custom;
    return nullptr;
}

// An edited day moves to the end of the list, because the old entry is removed and the new one
// appended. Only the first entry of that date is removed.
void AttendCustomWorkdayViewController::addCustomDay(const std::shared_ptr<AttendWorkdayData> &day)
{
    if (!day)
        return;
    for (qsizetype i = 0; i < workdayList.size(); ++i) {
        if (const auto custom = AttendWorkdayData::fromEntry(workdayList.at(i)); custom && custom->rDate == day->rDate) {
            workdayList.removeAt(i);
            break;
        }
    }
    workdayList << QVariant::fromValue(QVRJsonModelPtr(day));
    if (workdayListChanged)
        workdayListChanged(workdayList);
}

void AttendCustomWorkdayViewController::reloadTable()
{
    tableView()->reloadData();
}

void AttendCustomWorkdayViewController::selectDay(const QString &timestamp, int type)
{
    m_inMonthArray = filterWorkdaysWithTimestamp(timestamp);
    const auto existing = findWithTimestamp(timestamp);
    auto *chooser = qobject_cast<AttendWorkdayChooseTimeViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(AttendWorkdayChooseTimeViewController::kIdentifier));
    if (!chooser || !navigationController()) {
        // Nothing has taken the chooser over yet, so it is deleted here; deleting null does
        // nothing.
        delete chooser;
        return;
    }
    // The copy keeps an abandoned edit out of workdayList; only the finish callback changes the
    // list.
    chooser->dayData = existing ? existing->copy() : nullptr;
    chooser->daytype = type;
    chooser->timeStamp = timestamp;
    // The callback may run after this screen is gone, so it holds a guarded pointer. A value that
    // is not a workday is ignored.
    QPointer<AttendCustomWorkdayViewController> self(this);
    chooser->setFinishActionCallback([self](const QVariant &value) {
        const auto day = std::dynamic_pointer_cast<AttendWorkdayData>(QVRJsonModel::modelFromValue(value));
        if (!self || !day)
            return;
        self->addCustomDay(day);
        self->canlendarCell()->reloadWithWorkdayArr(self->workdayList);
    });
    navigationController()->pushViewController(chooser, true);
}

int AttendCustomWorkdayViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

TableViewCell *AttendCustomWorkdayViewController::cellForRow(TableView *tableView, const IndexPath &)
{
    // The one calendar lives with the screen: whatever the table put back
    // for reuse is that same cell.
    while (tableView->dequeueReusableCell(QStringLiteral("canlenderCell"))) {
    }
    return canlendarCell();
}

int AttendCustomWorkdayViewController::heightForRow(TableView *, const IndexPath &)
{
    return AttendWorkdayCanlenderCell::height();
}

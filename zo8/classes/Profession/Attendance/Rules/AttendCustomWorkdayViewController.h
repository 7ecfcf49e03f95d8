#pragma once

// "自定义工作日": the rule's custom days on a month calendar. A tapped future
// day opens its times (an existing entry is edited on a copy); a finished
// day replaces the entry of the same date. The opener learns of every change
// through workdayListChanged, since the list is a value here.

#include "AttendWorkdayCanlenderCell.h"

#include "Core/Screens/BaseTableViewController.h"

#include <QPointer>
#include <QVariantList>
#include <functional>
#include <memory>

class AttendHolidayData;
class AttendWorkdayData;

class AttendCustomWorkdayViewController : public BaseTableViewController, public AttendWorkdayCanlenderCellProtocol {
    Q_OBJECT
    Q_PROPERTY(QVariantList workdayList MEMBER workdayList)
    Q_PROPERTY(QVariantList dateList MEMBER dateList)
    // An input by key like the lists: a copy made by the screen's name and
    // given its opener's inputs opens on the same month.
    Q_PROPERTY(std::shared_ptr<AttendHolidayData> data MEMBER data)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendCustomWorkdayViewController");

    explicit AttendCustomWorkdayViewController(QWidget *parent = nullptr);
    ~AttendCustomWorkdayViewController() override;

    QVariantList workdayList;
    QVariantList dateList;
    // The holiday the screen was opened for: the calendar starts on its first day.
    std::shared_ptr<AttendHolidayData> data;
    std::function<void(const QVariantList &)> workdayListChanged;

    AttendWorkdayCanlenderCell *canlendarCell();
    QVariantList filterWorkdaysWithTimestamp(const QString &timestamp) const;
    std::shared_ptr<AttendWorkdayData> findWithTimestamp(const QString &timestamp) const;
    void addCustomDay(const std::shared_ptr<AttendWorkdayData> &day);

    void reloadTable() override;
    void selectDay(const QString &timestamp, int type) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<AttendWorkdayCanlenderCell> m_cell;
    QVariantList m_inMonthArray;
};

#pragma once

// "国家法定节假日": the statutory holidays of a year, with a year bar to step
// through the years. A year is shown from the table, asked for with 1920
// when the table has none of it, and again with "刷新". A row opens the
// custom work-day calendar on the holiday's first day.

#include "Core/Screens/BaseViewController.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QVariantList>
#include <functional>
#include <memory>

class AttendHolidayData;
class Label;
class TableView;

class AttendHolidayViewController : public BaseViewController, public TableViewDataSource, public TableViewDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariantList workdayList MEMBER workdayList)
    Q_PROPERTY(QVariantList dateList MEMBER dateList)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendHolidayViewController");
    static constexpr int kHolidays = 1920;

    explicit AttendHolidayViewController(QWidget *parent = nullptr);
    ~AttendHolidayViewController() override;

    QVariantList workdayList;
    QVariantList dateList;
    // Custom days set from here reach the opener through this.
    std::function<void(const QVariantList &)> workdayListChanged;

    qint64 yearSelected() const { return m_year; }
    QList<std::shared_ptr<AttendHolidayData>> holidayDetialArr() const { return m_holidays; }
    TableView *tableView() const { return m_table; }
    QString yearText() const;

    void leftClick();
    void rightClick();
    void loadHolidayFromDB();
    void loadHolidayDetialList();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    qint64 m_year = 0;
    QList<std::shared_ptr<AttendHolidayData>> m_holidays;
    TableView *m_table;
    Label *m_yearLabel;
    // Answers for a year no longer shown are dropped.
    int m_generation = 0;
};

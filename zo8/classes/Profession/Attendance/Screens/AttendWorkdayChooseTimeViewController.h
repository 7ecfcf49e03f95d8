#pragma once

// The times of one work day: a weekday of a rule (`index` 1-7) or a custom
// date (`daytype` 1 work day, 2 rest day, `timeStamp` its midnight in ms).
// One or two pairs of times; every time after the first may lie on the next
// day ("次日", hours 24-47). "完成" checks that the times rise strictly and
// no tested pair lies 24 or more hours apart, then hands the record to
// finishActionCallback and goes back. The opener passes a copy.

#include "Core/Screens/BaseTableViewController.h"

#include <QStringList>
#include <memory>

class AttendPickerPane;
class AttendWorkdayData;

class AttendWorkdayChooseTimeViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendWorkdayChooseTimeViewController");

    explicit AttendWorkdayChooseTimeViewController(QWidget *parent = nullptr);
    ~AttendWorkdayChooseTimeViewController() override;

    QString index;
    std::shared_ptr<AttendWorkdayData> dayData;
    qint64 daytype = 0;
    QString timeStamp;

    int attendType() const { return m_attendType; }
    // The rows as shown: titles and values.
    QStringList rowTitles() const;
    QString rowValue(int row) const;

    void switchMode();
    void changeDaytype();
    // 1 first on duty, 2 off duty (before noon with two pairs), 3 on duty
    // after noon, 4 last off duty.
    void showChooseTime(int which);
    AttendPickerPane *pane() const { return m_pane; }
    void chooseCustomTime();
    void finishSet();

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    enum Row { OnRow, OffNoonRow, OnNoonRow, OffRow, SwitchRow, DayKindRow };
    QList<Row> rows() const;
    void setNaviTitle();
    void setDefaultTime();
    QString *timeOf(int which) const;

    int m_attendType = 1;
    bool m_customWorkday = false;
    int m_chooseTime = 0;
    AttendPickerPane *m_pane;
};

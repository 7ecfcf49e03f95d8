#pragma once

// The rule editor's side screens. Each works on what the editor hands it
// and reports on leaving through its callbacks:
// - "规则名称": the name, at most 15 characters while typed; "完成" hands it back.
// - "工作日": the weekly work days (a tap toggles a weekday, its time button
//   opens that weekday's own times), the custom days, the statutory-holiday
//   switch and the holiday list leading to the custom days as well; the
//   back action hands back "dateList", "desc", "holidays", "workdayList".
// - "允许偏差": one of 150, 300, 500, 800 and 1000 metres ("desc", "wucha").
// - "考勤地点": up to five places picked on the map; "1" when changed.
// - "考勤对象": the rule's departments and people; "changed" when changed.

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Screens/BaseViewController.h"

#include <QVariantList>
#include <memory>

class AttendHolidayViewController;
class AttendanceRuleData;
class TextField;

class AttendEditTitleViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendEditTitleViewController");
    static constexpr int kMaxLength = 15;

    explicit AttendEditTitleViewController(QWidget *parent = nullptr);

    QString ruleTitle;
    TextField *titleTF() const { return m_field; }
    void textFieldChange();
    void saveTitle();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    TextField *m_field = nullptr;
};

class AttendanceWorkdayViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendanceWorkdayViewController");

    explicit AttendanceWorkdayViewController(QWidget *parent = nullptr);

    QVariantList dateList;
    QVariantList workdayList;
    qint64 holidays = 0;

    bool hasWeekday(int weekday) const;
    void toggleWeekday(int weekday);
    void setHolidays(bool on);
    // The time screen of a chosen weekday (1-7).
    void clickTimeBtnWithIndex(int index);
    // The custom-day calendar, or the holiday list leading to it when given.
    void openCustomDays(AttendHolidayViewController *holidays);
    void backAction() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};

class AttendWuchaViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendWuchaViewController");
    static inline const QList<int> kWucha{150, 300, 500, 800, 1000};

    explicit AttendWuchaViewController(QWidget *parent = nullptr);

    QString selectedWucha;
    // The ticked row, -1 for a distance off the list.
    int checkedRow() const { return int(kWucha.indexOf(selectedWucha.toInt())); }
    void backAction() override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};

class AttendRuleLocusListViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendRuleLocusListViewController");
    static inline const QString kPlacePicker = QStringLiteral("GetAndSearchPlaceMapViewController");
    static constexpr int kMaxPlaces = 5;

    explicit AttendRuleLocusListViewController(QWidget *parent = nullptr);

    // Places live in the rule's "locusList"; changes are made there at once.
    std::shared_ptr<AttendanceRuleData> rule;
    bool dataChanged() const { return m_dataChanged; }

    void addAction();
    // A place from the picker: appended (row -1) or in place of that row.
    void placeChosen(int row, const QVariantMap &place);
    bool canDelete() const;
    void deletePlace(int row);
    void backAction() override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    ViewController *makePicker(int row);
    bool m_dataChanged = false;
};

class AttendMemberListViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendMemberListViewController");

    explicit AttendMemberListViewController(QWidget *parent = nullptr);

    std::shared_ptr<AttendanceRuleData> rule;
    bool changed() const { return m_changed; }
    // Departments first, then people.
    QVariantList memberArray() const { return m_members; }

    void addAction();
    // The picker's result: people (null for "所有同事") and departments;
    // `finished` false when it was closed without finishing.
    void pickerFinished(bool finished, const QVariantList &people, const QVariantList &departments, bool everyone);
    void removeRow(int row);
    void backAction() override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void rebuild();
    QVariantList m_members;
    bool m_changed = false;
};

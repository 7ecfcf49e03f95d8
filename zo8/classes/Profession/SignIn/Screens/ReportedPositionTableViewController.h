#pragma once

// "设置": position reporting of the current company: the switch, the time of
// reporting (all day or the attendance rule's work hours) and the members
// who need not report. Loads with 1931, saves with 1933 on "完成"; each
// answer is written into the member's stored rule of the company (inserted
// when he has none yet, so the hub and the tracker see it). Leaving with the
// back button discards the changes.

#include "Core/Screens/BaseTableViewController.h"

class Label;
class Switch;

class ReportedPositionTableViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ReportedPositionTableViewController");
    static inline const QString kNotAttendIdentifier = QStringLiteral("AttendNotAttendViewController");
    static constexpr int kLoadRule = 1931;
    static constexpr int kSaveRule = 1933;
    static inline const QString kAllDay = QStringLiteral("全天上报");
    static inline const QString kWorkHours = QStringLiteral("按考勤规则中的上班时间上报");

    explicit ReportedPositionTableViewController(QWidget *parent = nullptr);
    ~ReportedPositionTableViewController() override;

    bool isPlace() const { return m_isPlace; }
    QString reportTime() const { return m_reportTime; }
    Switch *placeSwitch() const { return m_switch; }

    void loadLocationConfigure();
    void valuePlaceAction(bool on);
    void chooseReportTime(const QString &title);
    void achieveAction();

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    // The member's row of the current company overwritten, or inserted.
    static void storeRule(const std::shared_ptr<class ReportRuleData> &rule);
    bool offersNotAttend() const;

    bool m_isPlace = false;
    QString m_reportTime;
    TableViewCell *m_placeCell = nullptr;
    TableViewCell *m_timeCell = nullptr;
    TableViewCell *m_noPlaceCell = nullptr;
    Switch *m_switch = nullptr;
};

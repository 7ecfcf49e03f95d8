#pragma once

// "管理": the entry page of attendance administration. Company
// administrators (role 3, 4) see the rule list, the excluded members, the
// report viewers, the public sign-in switch, the managers and, when the
// company reports positions (1930), the reporting settings; an attendance
// manager (role 1, 2 named by an administrator) the first three rows only.
// The server decides every administrative request again.

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Screens/BaseTableViewController.h"
#include "ui/TableViewCell.h"

#include <QStringList>

#include <memory>

class Label;
class Switch;

class AttendanceRuleSettingViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendanceRuleSettingViewController");
    static inline const QString kRulesManage = QStringLiteral("AttendanceRulesManageViewController");
    static inline const QString kNotAttend = QStringLiteral("AttendNotAttendViewController");
    static inline const QString kManagerList = QStringLiteral("AttendanceManagerAndAttendanceResultListViewController");
    static inline const QString kReportedPosition = QStringLiteral("ReportedPositionTableViewController");
    static constexpr int kRange = 2128;
    static constexpr int kCoLocation = 1930;
    static constexpr int kPublicStatus = 1056;
    static constexpr int kSetPublic = 1057;
    static constexpr int kRowHeight = 44;
    static constexpr int kPlaceStatusTag = 220;

    explicit AttendanceRuleSettingViewController(QWidget *parent = nullptr);
    ~AttendanceRuleSettingViewController() override;

    bool isAttendManager() const { return m_isAttendManager; }
    QStringList manageDeparts() const { return m_manageDeparts; }
    bool isCoLocation() const { return m_isCoLocation; }
    Switch *publicSwitch() const { return m_publicSwitch; }
    // The reuse identifier of a row as laid out; empty outside the table.
    QString identifierAt(const IndexPath &indexPath) const;

    void loadRange();
    void loadStatus();
    void loadCoLocation();
    void publicSwitchChange(bool on);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    bool isCompanyAdministrator() const;
    TableViewCell *makeCell(const QString &identifier, const QString &title, bool opens,
                            TableViewCell::CellStyle style = TableViewCell::CellStyle::Default);
    void open(const QString &identifier);
    void updatePlaceStatus();

    bool m_isAttendManager = false;
    bool m_isCoLocation = false;
    QStringList m_manageDeparts;
    Switch *m_publicSwitch = nullptr;
    Label *m_placeStatus = nullptr;
    QHash<QString, TableViewCell *> m_cells;
    // A report rule stored from another administrator's change.
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
};

#pragma once

// "新建考勤规则" / "编辑考勤规则": the rule's name and people, work days and
// one or two shifts a day, places and allowed distance, lateness and early
// leave. Opened by the rule list with the tapped rule ("ruleData", loaded
// again with 2126) or with the new-rule flow's choices ("attendMans",
// "attendDeparts", "address", "settedMans"). "保存" sends 2121 or 2122.

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Model/Place/PelmoAddressModel.h"

#include <QStringList>
#include <QVariantList>
#include <memory>

class AttendPickerPane;
class AttendanceRuleData;
class Button;

class AttendanceEditRuleViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant ruleData READ ruleDataValue WRITE setRuleDataValue)
    Q_PROPERTY(QVariantList attendMans MEMBER m_attendMans)
    Q_PROPERTY(QVariantList attendDeparts MEMBER m_attendDeparts)
    Q_PROPERTY(PelmoAddressModelPtr address MEMBER m_address)
    Q_PROPERTY(QVariantList settedMans MEMBER m_settedMans)
    // Edits wait on the screen until they are saved.
    Q_PROPERTY(bool unsavedInput READ hasChanges)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendanceEditRuleViewController");
    static inline const QString kRuleChanged = QStringLiteral("AttendRuleChanged");
    static constexpr int kAdd = 2121;
    static constexpr int kChange = 2122;
    static constexpr int kDelete = 2123;
    static constexpr int kDetail = 2126;
    static constexpr int kRange = 2128;

    explicit AttendanceEditRuleViewController(QWidget *parent = nullptr);
    ~AttendanceEditRuleViewController() override;

    std::shared_ptr<AttendanceRuleData> ruleData() const { return m_rule; }
    std::shared_ptr<AttendanceRuleData> originRuleData() const { return m_origin; }
    bool isEdit() const { return m_edit; }
    qint64 attendType() const { return m_attendType; }
    bool isSaving() const { return m_saving; }
    QStringList manageDeparts() const { return m_manageDeparts; }
    AttendPickerPane *pane() const { return m_pane; }
    Button *deleteButton() const { return m_deleteButton; }

    // The rows of a section as titles and values, as shown.
    QString rowTitle(int section, int row) const;
    QString rowValue(int section, int row) const;

    void saveRule();
    void deleteRule();
    void backAction() override;
    // Leaving asks whenever anything differs from the rule as it arrived.
    bool hasChanges() const;
    void switchMode();
    // 1 first on duty, 2 off duty (before noon with two shifts), 3 on duty
    // after noon, 4 last off duty.
    void showChooseTime(int which);
    // 1 lateness, 2 early leave.
    void showChooseAllowance(int which);
    void chooseCustomTime();
    void setLate(bool on);
    void setEarly(bool on);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    int heightForFooterInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QVariant ruleDataValue() const;
    void setRuleDataValue(const QVariant &value);
    void initData();
    void loadRuleDetial();
    void loadRange();
    void setInfo(AttendanceRuleData &rule);
    void setDefaultTime();
    void openTitle();
    void openMembers();
    void openWorkdays();
    void openPlaces();
    void openWucha();
    void push(ViewController *screen);
    QString *timeOf(int which) const;
    void setTimeFields(int which, int hour, int minute);

    std::shared_ptr<AttendanceRuleData> m_rule;
    std::shared_ptr<AttendanceRuleData> m_origin;
    bool m_edit = false;
    qint64 m_attendType = 0;
    QVariantList m_attendMans;
    QVariantList m_attendDeparts;
    PelmoAddressModelPtr m_address;
    QVariantList m_settedMans;
    QStringList m_manageDeparts;
    int m_chooseTime = 0;
    int m_chooseEarlyLateTime = 0;
    bool m_saving = false;
    bool m_deleting = false;
    bool m_locusChanged = false;
    AttendPickerPane *m_pane;
    Button *m_deleteButton = nullptr;
};

#pragma once

// "考勤规则管理": the company's attendance rules, paged by the last row's
// "rId" (2124). A row opens the rule editor; the add button starts a new
// rule: the clock-in place on the map, then the people it governs (members
// already in a rule kept out, an attendance manager limited to his
// departments), then the editor.

#include "AttendAdminRequests.h"

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <memory>

class AttendanceRuleData;
class ContactData;
class PelmoAddressModel;

class AttendanceRulesManageViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(bool addNewRule MEMBER m_addNewRule)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendanceRulesManageViewController");
    static inline const QString kEditor = QStringLiteral("AttendanceEditRuleViewController");
    static inline const QString kPlacePicker = QStringLiteral("GetAndSearchPlaceMapViewController");
    static inline const QString kSetting = QStringLiteral("AttendanceRuleSettingViewController");
    static constexpr int kRuleList = 2124;
    static constexpr int kSettedMan = 2125;
    static constexpr int kRange = 2128;

    using RulePtr = std::shared_ptr<AttendanceRuleData>;
    using Person = std::shared_ptr<ContactData>;

    explicit AttendanceRulesManageViewController(QWidget *parent = nullptr);
    ~AttendanceRulesManageViewController() override;

    QList<RulePtr> ruleListArr() const { return m_rules; }
    QList<Person> settedManList() const { return m_settedMans; }
    AttendAdminRequests::Range manageDeparts() const { return m_range; }
    bool isAttendManager() const { return m_isAttendManager; }
    bool isVisible() const { return m_isVisible; }

    void loadRuleList();
    void loadNextPage();
    void loadSettedMan();
    void loadRange();
    void update() override;
    void addRule();
    void manage();
    // The people picker after a place was chosen.
    void choosePeople(const std::shared_ptr<PelmoAddressModel> &place);
    // The people picker's options; false while a manager's range is unknown.
    bool peoplePickerOptions(struct SelectMutiContactsInitObject &options) const;

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    // The first page (replacing the rows) or the one after the last row.
    void loadPage(bool first);
    QList<RulePtr> rulesOf(const QVRResponsePtr &response) const;
    void fetchModifiers(const QList<RulePtr> &rules);
    void endRefresh(bool head);

    QList<RulePtr> m_rules;
    QList<Person> m_settedMans;
    AttendAdminRequests::Range m_range;
    bool m_rangeFailed = false;
    bool m_isAttendManager = false;
    bool m_addNewRule = false;
    bool m_isVisible = false;
    bool m_shownBefore = false;
    // Each first page counts; an answer to an older one is dropped.
    int m_generation = 0;
};

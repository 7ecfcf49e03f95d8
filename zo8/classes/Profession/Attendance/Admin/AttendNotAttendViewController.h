#pragma once

// An exemption list of the company: "不参与考勤人员" ("noConfigure" 1: 2118,
// add 2117, remove 2129) or "无须上报位置成员" (2: 1935, add 1934, remove 1936).
// The add button opens the contact picker (a manager's limited to his
// departments, with the whole-company choice when his range is the whole
// company); swiping a row removes it, one removal at a time.

#include "AttendAdminRequests.h"

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <memory>

class AttendNotAttendData;
struct SelectMutiContactsInitObject;

class AttendNotAttendViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString noConfigure READ noConfigureText WRITE setNoConfigureText)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendNotAttendViewController");
    static constexpr int kExcludedList = 2118;
    static constexpr int kExcludedAdd = 2117;
    static constexpr int kExcludedRemove = 2129;
    static constexpr int kUnreportedList = 1935;
    static constexpr int kUnreportedAdd = 1934;
    static constexpr int kUnreportedRemove = 1936;
    static constexpr int kRange = 2128;
    static constexpr int kDeletingPauseMs = 500;

    using Record = std::shared_ptr<AttendNotAttendData>;

    explicit AttendNotAttendViewController(QWidget *parent = nullptr);
    ~AttendNotAttendViewController() override;

    quint64 noConfigure() const { return m_noConfigure; }
    QString noConfigureText() const { return QString::number(m_noConfigure); }
    void setNoConfigureText(const QString &value) { m_noConfigure = value.toULongLong(); }
    QList<Record> datas() const { return m_datas; }
    bool manageAll() const { return m_manageAll; }
    QStringList manageDeparts() const { return m_manageDeparts; }
    bool deleting() const { return m_deleting; }

    void loadDataFromServiceWithPage(std::function<void()> complete);
    void loadRange();
    void addNotAttendMan();
    // The picker's options; false while a manager's range is unknown.
    bool pickerOptions(SelectMutiContactsInitObject &options) const;
    // Sends the chosen members; nothing when none were chosen.
    void addMembers(const QStringList &mids);
    void deleteNotAttendMember(int row);

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    bool excluded() const { return m_noConfigure != 2; }
    QString listTitle() const;
    bool isCompanyAdministrator() const;

    quint64 m_noConfigure = 0;
    QList<Record> m_datas;
    QStringList m_manageDeparts;
    bool m_manageAll = false;
    bool m_rangeLoaded = false;
    bool m_deleting = false;
};

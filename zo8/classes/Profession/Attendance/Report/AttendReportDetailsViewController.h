#pragma once

// "打卡详情": one member's day punch by punch, with the handlings of its
// exceptions above. The member himself ("allowEdit") may pick exception
// punches that have no approval yet and file them as one attendance-
// exception approval; when the form reports a filing the day reloads.

#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include "foundation/NotificationCenter.h"
#include "ui/TableViewDataSource.h"
#include "ui/TableViewDelegate.h"

#include <QStringList>
#include <functional>
#include <memory>

class AttendHandleData;
class AttendRecordData;
class AttendRecordDetailsData;
class AttendanceRuleData;
class Button;
class PelmoRecordChangeFollower;
class TableView;

class AttendReportDetailsViewController : public BaseViewController,
                                          public TableViewDataSource,
                                          public TableViewDelegate,
                                          public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString memberId MEMBER m_memberId)
    Q_PROPERTY(QVariant rDate READ rDateValue WRITE setRDate)
    Q_PROPERTY(QString allowEdit MEMBER m_allowEdit)
    Q_PROPERTY(QString extra MEMBER m_extra)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendReportDetailsViewController");
    static inline const QString kRefreshNotification = QStringLiteral("AttendReportDetialRefreshNotification");
    static inline const QString kApprovalForm = QStringLiteral("AddApprovalViewController");
    static inline const QString kApprovalDetail = QStringLiteral("ApprovalDetialViewController");
    static inline const QString kPlaceMap = QStringLiteral("ShowPlaceMapViewController");
    static inline const QString kDevice = QStringLiteral("EquipmentDetailsViewController");
    static constexpr int kDayRule = 2141;
    static constexpr int kDay = 1909;
    static constexpr int kAttendanceException = 3;

    using RecordPtr = std::shared_ptr<AttendRecordData>;
    using PunchPtr = std::shared_ptr<AttendRecordDetailsData>;
    using HandlePtr = std::shared_ptr<AttendHandleData>;

    explicit AttendReportDetailsViewController(QWidget *parent = nullptr);
    ~AttendReportDetailsViewController() override;

    // The clock the due test reads; tests pin it. Null: the device clock.
    static void setClock(std::function<qint64()> clock);

    QVariant rDateValue() const { return m_rDate; }
    void setRDate(const QVariant &value) { m_rDate = value.toLongLong(); }
    qint64 rDate() const { return m_rDate; }
    bool allowsEdit() const { return !m_allowEdit.isEmpty(); }

    std::shared_ptr<AttendanceRuleData> rule() const { return m_rule; }
    QList<RecordPtr> datas() const { return m_datas; }
    QList<HandlePtr> approvals() const { return m_approvals; }
    QList<PunchPtr> waitForHandleEexption() const { return m_waiting; }
    QStringList selectedArray() const { return m_selected; }
    bool editing() const { return m_editing; }
    TableView *tableView() const { return m_tableView; }
    Button *confirmBtn() const { return m_confirmBtn; }
    int tableBottom() const { return m_tableBottom; }
    // The last day request was answered (shown or refused).
    bool dayAnswered() const { return m_dayAnswered; }

    void loadRule();
    void loadDay();
    // Punch index in the order of the day: 1 on duty, 2 off at noon, 3 on
    // after noon, 4 off duty.
    bool overTime(int index) const;
    void handleException();
    void confirmBtnClick();
    void manageException(const QStringList &kinds);
    QList<PunchPtr> findData(const QStringList &kinds) const;
    void refreshVC();

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void dayArrived(const QVariantMap &day);
    void setRightTitle(const QString &title);
    void push(const QString &identifier, const char *key, const QVariant &value);
    bool hasHandlings() const { return !m_approvals.isEmpty(); }
    void layoutBottom();

    QString m_memberId;
    qint64 m_rDate = 0;
    QString m_allowEdit;
    QString m_extra;

    std::shared_ptr<AttendanceRuleData> m_rule;
    QList<RecordPtr> m_datas;
    QList<HandlePtr> m_approvals;
    QList<PunchPtr> m_waiting;
    QStringList m_selected;
    bool m_editing = false;
    int m_tableBottom = 0;
    // Each day request counts; an answer to an older one is dropped.
    int m_dayGeneration = 0;
    bool m_dayAnswered = false;

    TableView *m_tableView;
    Button *m_confirmBtn;
    NotificationCenter::Token m_refreshToken{};
    // A decision on one of the day's handlings, or a change to the day,
    // whoever made it.
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
};

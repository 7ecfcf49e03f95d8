#pragma once

// The approval form: files a general, expense or attendance-exception
// approval, or sends an approver's modification of a pending expense one.
// Opened by identifier with "approvalType", "ApplyCloning", "aId", "push",
// for the attendance kind "aTypes", "rDate" and the day's clock records
// ("attendDataArray"), and the company. All it holds lives in its
// ApprovalFormState; the table's cells show and edit that object.

#include "ApprovalFormState.h"

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "ui/DatePicker.h"

#include <QPointer>
#include <functional>
#include <QVariantList>
#include <memory>

class ApprovalData;
class ApprovalTotalCell;
class AttendRecordDetailsData;
class ContactCollectionViewDataSourceWithArrow;
class QLineEdit;
class QVRAddFileSubView;
class ServiceParam;

class AddApprovalViewController : public BaseTableViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AddApprovalViewController");
    static inline const QString kAttendRefreshNotification = QStringLiteral("AttendReportDetialRefreshNotification");
    static constexpr int kMaxFiles = 9;
    // The outbox kind of a filing (1807, 1828, 1833).
    static constexpr int kFormOutboxKind = 21;

    explicit AddApprovalViewController(QWidget *parent = nullptr);
    ~AddApprovalViewController() override;

    ApprovalFormState &state() { return m_state; }
    const ApprovalFormState &state() const { return m_state; }
    QVRAddFileSubView *fileSelectView() const;
    ContactCollectionViewDataSourceWithArrow *grid() const { return m_grid.get(); }
    QVariantList attendImages() const { return m_attendImages; }
    void setAttendDataArray(const QList<std::shared_ptr<AttendRecordDetailsData>> &records) { m_attendDataArray = records; }

    // The notified-people picker.
    void zhihuirenBtnClick();
    void addContacts(const QList<ApprovalFormState::Person> &people);
    void submitApproval();
    void achieveActionMake();
    void addDetailedAction();
    void chooseShiyou();
    void chooseHour();
    // The leave-hours field's change (above 24 goes back to 24).
    void shichangTFchange(QLineEdit *field);
    // The date panel of an expense line.
    void showDatePanel(const ApprovalFormState::Line &line);
    void selectAddressProvince();
    void handleSingleTapFrom();
    bool datePanelShown() const;
    DatePicker *datePick() const { return m_datePick; }

    void loadEnableDataFromService();
    void loadCustomClassifyDataFromService(const QString &dictKey);

    // PelmoTableViewCellDelegate: the expense lines' operations.
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    // A scroll at rest reloads the table, so the total follows typed amounts.
    void scrollViewDidEndDragging(TableView *tableView, bool willDecelerate) override;

protected:
    void viewDidLoad() override;

private:
    using Answer = std::function<void(AddApprovalViewController *form, const QVRResponsePtr &answer)>;
    using Failed = std::function<void(AddApprovalViewController *form)>;
    // Sends a request; answers reach the form while it exists, and a refusal
    // shows the server's text after `failed`.
    void request(const std::shared_ptr<ServiceParam> &param, Answer done, Failed failed = {});
    void readKeys();
    // The total row's texts from the lines' amounts.
    void configureTotal(ApprovalTotalCell *cell);
    void buildDatePanel();
    void loadPeople();
    void loadDefaultshenpiren();
    void publish();
    void published(bool success, const QVRResponsePtr &result);
    static void approvalFiled(const std::shared_ptr<ApprovalData> &record, const QString &coId,
                              const QVRResponsePtr &result);
    void toast(const QString &text);
    void keyToast(const QString &text);
    void choose(const QString &operation, const ApprovalFormState::Line &line);
    void prepareGrid();
    QString applicantName() const;

    ApprovalFormState m_state;
    QList<std::shared_ptr<AttendRecordDetailsData>> m_attendDataArray;
    QVariantList m_attendImages;
    QVRAddFileSubView *m_fileSelectView = nullptr;  // a child of the form, lent to its row
    std::shared_ptr<ContactCollectionViewDataSourceWithArrow> m_grid;
    std::shared_ptr<ApprovalData> m_approvaldata;
    QPointer<QWidget> m_coverView;
    QPointer<QWidget> m_pickerView;
    QPointer<DatePicker> m_datePick;
    ApprovalFormState::Line m_detaildCopy;
    QPointer<ViewController> m_opener;
    QString m_shiyouText = QStringLiteral("请假");
    QString m_hourText = QStringLiteral("8小时");
    bool m_reloadQueued = false;
    qint64 m_outboxEntry = 0;  // the filing's outbox entry, while the form lives
};

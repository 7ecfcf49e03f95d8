#pragma once

// Adds an attendance manager (manageResult 0) or report viewers (1), or
// changes or deletes an entry ("mrData"), with the range it covers: the
// whole company or departments. Saves go through the outbox (2136 / 2131,
// kind 26) so the list reloads once the server has them; deletions
// (2137 / 2132) are sent directly. A report-viewer editor whose own role is
// below 3 offers only the departments of his range (2128).

#include "Core/Screens/BaseTableViewController.h"

#include <QStringList>
#include <memory>

class DepartmentData;
class Label;
class ManageResultData;
class Button;

class AttendanceManagerAddAndEditViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(int manageResult MEMBER m_manageResult)
    Q_PROPERTY(std::shared_ptr<ManageResultData> mrData MEMBER m_mrData)
    // People or a range chosen through the pickers wait here for 完成.
    Q_PROPERTY(bool unsavedInput READ holdsInput)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendanceManagerAddAndEditViewController");
    static constexpr int kSaveManager = 2136;
    static constexpr int kSaveViewers = 2131;
    static constexpr int kDeleteManager = 2137;
    static constexpr int kDeleteViewer = 2132;
    static constexpr int kRange = 2128;
    static constexpr int kOutboxType = 26;

    using Department = std::shared_ptr<DepartmentData>;

    explicit AttendanceManagerAddAndEditViewController(QWidget *parent = nullptr);
    ~AttendanceManagerAddAndEditViewController() override;

    bool managerMode() const { return m_manageResult == 0; }
    QString empId() const { return m_empId; }
    QString type() const { return m_type; }
    QString rangeText() const;
    QString memberText() const;
    QList<Department> selectDeparts() const { return m_selectDeparts; }
    bool holdsInput() const { return m_chosen; }
    QStringList deptIds() const { return m_deptIds; }
    bool manageAll() const { return m_manageAll; }
    bool repeat() const { return m_repeat; }

    // The chosen people (ids and names) and range, as the pickers hand them.
    void setChosenPeople(const QStringList &mids, const QStringList &names);
    // Whole company, departments, or nothing (backing out).
    void setChosenRange(bool wholeCompany, const QList<Department> &departments);
    // Whether the pickers open, and limited to which departments (empty: the
    // whole tree).
    bool pickerRange(QVariantList *departRange) const;

    void rightAction();
    void deleteAction();
    void sendDelete();
    void loadAdminiManagementList();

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
    void choosePerson();
    void chooseRange();
    bool limitedToRange() const;

    int m_manageResult = 0;
    std::shared_ptr<ManageResultData> m_mrData;
    QString m_empId;
    QString m_names;
    QString m_type;
    QString m_range;
    QList<Department> m_selectDeparts;
    QStringList m_deptIds;
    bool m_manageAll = false;
    bool m_rangeLoaded = false;
    bool m_rangeFailed = false;
    bool m_repeat = false;
    qint64 m_outboxEntry = 0;  // this form's outbox entry, replaced when saved again
    bool m_deleting = false;
    bool m_chosen = false;
    TableViewCell *m_personCell = nullptr;
    TableViewCell *m_rangeCell = nullptr;
    Button *m_delete = nullptr;
};

#pragma once

// "考勤管理员" (manageResult 0: 2135, ids "maId") or "谁可以查看考勤报表" (1:
// 2130, ids "auId"): the stored first page at once, then the server's,
// paged by the last entry's id. A row opens the entry's editor, the add
// button an empty one; a save the outbox delivered reloads the list.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <memory>

class ManageResultData;

class AttendanceManagerAndAttendanceResultListViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(int manageResult MEMBER m_manageResult)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendanceManagerAndAttendanceResultListViewController");
    static inline const QString kEditor = QStringLiteral("AttendanceManagerAddAndEditViewController");
    static constexpr int kManagers = 2135;
    static constexpr int kViewers = 2130;
    static constexpr int kOutboxType = 26;

    using Entry = std::shared_ptr<ManageResultData>;

    explicit AttendanceManagerAndAttendanceResultListViewController(QWidget *parent = nullptr);
    ~AttendanceManagerAndAttendanceResultListViewController() override;

    int manageResult() const { return m_manageResult; }
    QList<Entry> datas() const { return m_datas; }

    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    int pageSize() const override;
    void update() override;
    void uploadStatusChanged(const Notification &notification) override;
    void openEditor(const Entry &entry);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString kind() const { return m_manageResult == 0 ? QStringLiteral("1") : QStringLiteral("2"); }
    class QVRDBWhere storedRows() const;

    int m_manageResult = 0;
    QList<Entry> m_datas;
};

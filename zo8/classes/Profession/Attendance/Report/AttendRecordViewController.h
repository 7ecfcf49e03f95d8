#pragma once

// "我的考勤" as a plain list: the login member's days of one month (1905),
// paged, with the month bar on top; a day opens its detail where the member
// may handle its exceptions.

#include "VNMonthSelectTool.h"

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <functional>
#include <memory>

class AttendRecordData;

class AttendRecordViewController : public QVRRefreshBaseViewController, public VNMonthSelectToolDelegete {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendRecordViewController");
    static inline const QString kDetail = QStringLiteral("AttendReportDetailsViewController");
    static constexpr int kRecords = 1905;

    using RecordPtr = std::shared_ptr<AttendRecordData>;

    explicit AttendRecordViewController(QWidget *parent = nullptr);
    ~AttendRecordViewController() override;

    int year() const { return m_year; }
    int month() const { return m_month; }
    int currentPage() const { return m_currentPage; }
    QList<RecordPtr> datas() const { return m_datas; }
    VNMonthSelectTool *selectTool() const { return m_tool; }

    void loadDataFromServiceWithPage(int page, std::function<void()> complete);
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void monthSelectTool(VNMonthSelectTool *tool, qint64 year, qint64 month) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<RecordPtr> m_datas;
    int m_year = 0;
    int m_month = 0;
    // The last page whose answer arrived; a failed load-more asks again.
    int m_currentPage = 0;
    VNMonthSelectTool *m_tool = nullptr;
};

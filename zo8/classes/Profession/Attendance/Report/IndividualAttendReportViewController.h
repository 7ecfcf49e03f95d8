#pragma once

// A member's attendance month: the head with the server's totals and one
// row per day, paged. Opened with a report row ("attendData", "year",
// "month", optionally "from"/"to") it is "个人考勤报表"; opened with nothing
// it is the login member's own "我的考勤" for the current month, whose days
// may be handled in the detail. "月份" opens a panel to pick any month.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <functional>
#include <memory>

class AttendRecordData;
class AttendanceData;
class Button;
class Label;

class IndividualAttendReportViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant attendData READ attendDataValue WRITE setAttendDataValue)
    Q_PROPERTY(QString year MEMBER m_year)
    Q_PROPERTY(QString month MEMBER m_month)
    Q_PROPERTY(QString from MEMBER m_from)
    Q_PROPERTY(QString to MEMBER m_to)
public:
    static inline const QString kIdentifier = QStringLiteral("IndividualAttendReportViewController");
    static inline const QString kDetail = QStringLiteral("AttendReportDetailsViewController");
    static constexpr int kReport = 1906;

    using RecordPtr = std::shared_ptr<AttendRecordData>;

    explicit IndividualAttendReportViewController(QWidget *parent = nullptr);
    ~IndividualAttendReportViewController() override;

    QVariant attendDataValue() const;
    void setAttendDataValue(const QVariant &value);
    std::shared_ptr<AttendanceData> attendData() const { return m_attendData; }
    void setAttendData(const std::shared_ptr<AttendanceData> &data) { m_attendData = data; }

    bool ownMode() const { return m_ownMode; }
    int yearSelect() const { return m_yearSelect; }
    int monthSelect() const { return m_monthSelect; }
    int currentYear() const { return m_currentYear; }
    int currentPage() const { return m_currentPage; }
    bool loadFinish() const { return m_loadFinish; }
    bool ignoreFrom() const { return m_ignoreFrom; }
    bool showSelect() const { return m_showSelect; }
    QList<RecordPtr> datas() const { return m_datas; }
    // Answers that arrived for a month no longer shown.
    int droppedAnswers() const { return m_dropped; }
    QWidget *dimView() const { return m_dimView; }
    QWidget *selectView() const { return m_selectView; }
    Label *monthLabel() const { return m_monthLabel; }

    void loadDataFromServiceWithPage(int page, std::function<void()> complete);
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void selectMonth();
    void hideMonthTool();
    void leftClick();
    void rightClick();
    void monthClick(int month);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QWidget *defaultTool(const QPoint &origin);
    // The month (and whether the opener's range still applies) answers belong to.
    QString shownKey() const;
    void endFoot();

    std::shared_ptr<AttendanceData> m_attendData;
    QString m_year;
    QString m_month;
    QString m_from;
    QString m_to;
    bool m_ownMode = false;
    int m_yearSelect = 0;
    int m_monthSelect = 0;
    int m_currentYear = 0;
    // The last page whose answer arrived; a failed load-more asks again.
    int m_currentPage = 0;
    bool m_loadFinish = false;
    bool m_ignoreFrom = false;
    bool m_showSelect = false;
    int m_dropped = 0;
    QList<RecordPtr> m_datas;
    QWidget *m_dimView = nullptr;
    QWidget *m_selectView = nullptr;
    Label *m_monthLabel = nullptr;
};

#pragma once

// "我的统计", the statistics screen's first page: the member's tasks (722)
// and projects (828) counted by state, and a bar chart ranking the
// company's members by colleague-circle posts (510) with one cheering line
// about the member's own place. Loads once, on its first appearance, for
// the company of its parent screen. A tap on its background closes the
// statistics screen.

#include "ContactWeeklyChartTableViewCell.h"

#include "Core/Screens/BaseViewController.h"

#include "Network/QVRNetworkProtocol.h"

#include <QList>
#include <memory>

class Button;
class Label;
class ScrollView;
class WeiboChartData;

class StatisticsPersonViewController : public BaseViewController, public ContactWeeklyChartTableViewCellDelegate {
    Q_OBJECT
public:
    static constexpr qint64 kTaskCounts = 722;
    static constexpr qint64 kProjectCounts = 828;
    static constexpr qint64 kPostRanking = 510;
    static constexpr int kChartLength = 200;

    explicit StatisticsPersonViewController(QWidget *parent = nullptr);
    ~StatisticsPersonViewController() override;

    // The company of the parent screen.
    QString companyId() const;

    void btnCloseAction();
    void turnToTask();
    void turnToProject();

    // Answers, as the requests' completion blocks hand them over.
    void taskCountsLoaded(const QVariantMap &object);
    void projectCountsLoaded(const QVariantMap &object);
    void rankingLoaded(const QList<std::shared_ptr<WeiboChartData>> &charts, const std::shared_ptr<WeiboChartData> &own);

    qint64 contactWeeklyChartTableViewCellRank(ContactWeeklyChartTableViewCell *cell,
                                               const std::shared_ptr<WeiboChartData> &chart) override;
    qint64 contactWeeklyChartTableViewCellMaxCount(ContactWeeklyChartTableViewCell *cell) override;
    void contactWeeklyChartTableViewCellDidSelect(ContactWeeklyChartTableViewCell *cell,
                                                  const std::shared_ptr<WeiboChartData> &chart) override;

    bool loaded() const { return m_loaded; }
    qint64 firstMsgCnt() const { return m_firstMsgCnt; }
    qint64 thirdMsgCnt() const { return m_thirdMsgCnt; }
    const QList<std::shared_ptr<WeiboChartData>> &charts() const { return m_charts; }
    QList<ContactWeeklyChartTableViewCell *> chartCells() const { return m_cells; }
    QWidget *chartView() const { return m_chart; }
    Label *shareAlert() const { return m_shareAlert; }
    Label *taskPastCount() const { return m_taskPast; }
    Label *taskProcessCount() const { return m_taskProcess; }
    Label *taskCompleteCount() const { return m_taskComplete; }
    Label *projectPastCount() const { return m_projectPast; }
    Label *projectProcessCount() const { return m_projectProcess; }
    Label *projectCompleteCount() const { return m_projectComplete; }
    ScrollView *scrollView() const { return m_scrollView; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void load();
    void reloadChart();
    // Presents a screen from the statistics screen, or logs when the
    // feature behind it is not built in.
    void presentFromParent(ViewController *screen, const QString &identifier);

    ScrollView *m_scrollView = nullptr;
    Label *m_taskPast = nullptr;
    Label *m_taskProcess = nullptr;
    Label *m_taskComplete = nullptr;
    Label *m_projectPast = nullptr;
    Label *m_projectProcess = nullptr;
    Label *m_projectComplete = nullptr;
    Label *m_shareAlert = nullptr;
    QWidget *m_chart = nullptr;
    QList<ContactWeeklyChartTableViewCell *> m_cells;
    bool m_loaded = false;
    qint64 m_thirdMsgCnt = 0;
    qint64 m_firstMsgCnt = 0;
    QList<std::shared_ptr<WeiboChartData>> m_charts;
    QPoint m_pressAt;
};

#pragma once

// The answers of the statistics pages and the rules that turn them into
// what the pages show. Neither record is stored.

#include "Core/Model/BaseData.h"

#include <QList>
#include <QString>

// One member of the post-count ranking (request 510); mid and coId come from
// the base.
class WeiboChartData : public BaseData {
    Q_GADGET
    QVR_MODEL(WeiboChartData)
    Q_PROPERTY(qint64 msgCnt MEMBER msgCnt)
public:
    WeiboChartData();
    ~WeiboChartData() override;

    qint64 msgCnt = 0;
};

// The company figures (request 1200). Every field is text as it came; the
// count accessors give the shortened form the page shows.
class StatisticsCompnayData : public BaseData {
    Q_GADGET
    QVR_MODEL(StatisticsCompnayData)
    Q_PROPERTY(QString active_discuss_title MEMBER active_discuss_title)
    Q_PROPERTY(QString active_employee_mid MEMBER active_employee_mid)
    Q_PROPERTY(QString active_project_mid MEMBER active_project_mid)
    Q_PROPERTY(QString active_radio MEMBER active_radio)
    Q_PROPERTY(QString active_rank MEMBER active_rank)
    Q_PROPERTY(QString active_task_mid MEMBER active_task_mid)
    Q_PROPERTY(QString active_weibo_mid MEMBER active_weibo_mid)
    Q_PROPERTY(QString company_id MEMBER company_id)
    Q_PROPERTY(QString discuss_count MEMBER discuss_count)
    Q_PROPERTY(QString employee_count MEMBER employee_count)
    Q_PROPERTY(QString finish_project_count MEMBER finish_project_count)
    Q_PROPERTY(QString finish_task_count MEMBER finish_task_count)
    Q_PROPERTY(QString reg_date MEMBER reg_date)
    Q_PROPERTY(QString report_date MEMBER report_date)
    Q_PROPERTY(QString sign_count MEMBER sign_count)
    Q_PROPERTY(QString weibo_count MEMBER weibo_count)
public:
    StatisticsCompnayData();
    ~StatisticsCompnayData() override;

    QString active_discuss_title;
    QString active_employee_mid;
    QString active_project_mid;
    QString active_radio;
    QString active_rank;
    QString active_task_mid;
    QString active_weibo_mid;
    QString company_id;
    QString discuss_count;
    QString employee_count;
    QString finish_project_count;
    QString finish_task_count;
    QString reg_date;
    QString report_date;
    QString sign_count;
    QString weibo_count;

    QString weiboCount() const { return shortCount(weibo_count); }
    QString signCount() const { return shortCount(sign_count); }
    QString finishTaskCount() const { return shortCount(finish_task_count); }
    QString finishProjectCount() const { return shortCount(finish_project_count); }
    QString discussCount() const { return shortCount(discuss_count); }
    QString employeeCount() const;

    // Empty: "0"; from 100000 on: tens of ten-thousands ("10万+");
    // otherwise the text as it came.
    static QString shortCount(const QString &value);
};

namespace StatisticsRules {
// A personal count: from 10000 on "N万+", otherwise the value as it came.
QString countText(const QVariant &value);

struct TopCounts {
    qint64 first = 0;
    qint64 second = 0;
    qint64 third = 0;
};
// The three largest counts in order; equal counts fill the lower places.
TopCounts topCounts(const QList<qint64> &counts);

// The line about the member's own place. own null: the member has no entry.
QString cheeringLine(const WeiboChartData *own, const QList<std::shared_ptr<WeiboChartData>> &charts,
                     qint64 firstMsgCnt);

// Page of the statistics screen for a horizontal offset: it flips at half a
// page; over-scrolling past the last page gives 2.
int pageForOffset(qreal offset, qreal width);

// Column width of the ranking chart for n entries (300 for none).
int rowHeight(int entries);
// Bar length for a column of that length; 0 when max is 0.
float barLength(qreal cellLength, qint64 count, qint64 max);

// The activity ratio as whole per cent ("0.856" gives 85); -1 when empty.
int percent(const QString &ratio);
}

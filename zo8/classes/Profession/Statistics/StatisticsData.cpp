/*
 * Turns the raw answer fields into the texts, lengths and page numbers the statistics pages show.
 * The functions in StatisticsRules keep no state and work only on their arguments, so they can be
 * called in any order.
 */
#include "StatisticsData.h"

#include <QVariant>
#include <cmath>

QVR_MODEL_DEFINE(WeiboChartData)
QVR_MODEL_DEFINE(StatisticsCompnayData)

WeiboChartData::WeiboChartData() = default;
WeiboChartData::~WeiboChartData() = default;

StatisticsCompnayData::StatisticsCompnayData() = default;
StatisticsCompnayData::~StatisticsCompnayData() = default;

QString StatisticsCompnayData::shortCount(const QString &value)
{
    if (value.trimmed().isEmpty())
        return QStringLiteral("0");
    // "234567" gives 2, and the "0" in the suffix makes it "20万+". Text that is not a number
    // converts to 0 and is returned unchanged.
    const qint64 tens = value.trimmed().toLongLong() / 100000;
    if (tens >= 1)
        return QString::number(tens) + QStringLiteral("0万+");
    return value;
}

QString StatisticsCompnayData::employeeCount() const
{
    return employee_count.trimmed().isEmpty() ? QStringLiteral("0") : employee_count;
}

namespace StatisticsRules {

QString countText(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    // 23456 gives 2 and is shown as "2万+"; 9999 gives 0 and stays as it is.
    const qint64 v = value.toString().trimmed().toLongLong() / 10000;
    if (v >= 1)
        return QStringLiteral("%1万+").arg(v);
    return value.toString();
}

TopCounts topCounts(const QList<qint64> &counts)
{
    // Places start at 0 and need a larger count, so zeros never take one. 5, 9, 5 ends as 9, 5, 5:
    // the second 5 passes neither 9 nor 5 and falls to third.
    TopCounts top;
    for (const qint64 count : counts) {
        if (count > top.first) {
            top.third = top.second;
            top.second = top.first;
            top.first = count;
        } else if (count > top.second) {
            top.third = top.second;
            top.second = count;
        } else if (count > top.third) {
            top.third = count;
        }
    }
    return top;
}

QString cheeringLine(const WeiboChartData *own, const QList<std::shared_ptr<WeiboChartData>> &charts,
                     qint64 firstMsgCnt)
{
    if (!own || own->msgCnt <= 0)
        return charts.isEmpty() ? QStringLiteral("没人气赶紧邀请你的同事吧") : QStringLiteral("你0条,加油吧!");
    bool listed = false;
    for (const auto &entry : charts) {
        if (entry && entry->mid == own->mid) {
            listed = true;
            break;
        }
    }
    if (!listed)
        return QStringLiteral("你%1条,加油吧!").arg(own->msgCnt);
    // A count equal to the first also gets the winner's line.
    return own->msgCnt < firstMsgCnt ? QStringLiteral("哇塞，恭喜上榜！") : QStringLiteral("恭喜你中了状元~");
}

int pageForOffset(qreal offset, qreal width)
{
    if (width <= 0)
        return 0;
    // floor() rounds down below zero too, where a plain cast would give page 1 at offset 0. With a
    // width of 400, offset 199 is page 0 and offset 200 is page 1.
    return int(std::floor((offset - width / 2) / width)) + 1;
}

int rowHeight(int entries)
{
    // The remainder is dropped: 7 entries get 42 each, 294 of the 300.
    return entries > 0 ? 300 / entries : 300;
}

float barLength(qreal cellLength, qint64 count, qint64 max)
{
    if (max == 0)
        return 0;
    // The 30 is the name strip under the bar. A cell 330 long with 20 of at most 50 gives 120.
    return float((cellLength - 30) * qreal(count) / qreal(max));
}

int percent(const QString &ratio)
{
    if (ratio.trimmed().isEmpty())
        return -1;
    return int(std::trunc(ratio.trimmed().toDouble() * 100));
}

}

/*
 * Draws a chart column from child widgets placed by hand: the bar, the base line and the name.
 * configuration() asks the delegate for the largest count, turns the entry's count into a length
 * and lets the bar grow to it; resizeEvent() places the pieces again after a size change. The row
 * height and the cell's own height must be set before configuration(), which computes the geometry
 * from them.
 */
#include "ContactWeeklyChartTableViewCell.h"

#include "StatisticsData.h"
#include "StatisticsPageSupport.h"

#include "ui/Label.h"

#include <QEvent>
#include <QPropertyAnimation>

ContactWeeklyChartTableViewCell::ContactWeeklyChartTableViewCell(QWidget *parent)
    : QWidget(parent), m_bar(new QWidget(this)), m_line(new QWidget(this)), m_name(new Label(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    m_bar->setAutoFillBackground(true);
    m_bar->setStyleSheet(QStringLiteral("background-color: white;"));
    m_bar->installEventFilter(this);
    m_line->setStyleSheet(QStringLiteral("background-color: white;"));
    m_name->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_name->setWordWrap(true);
    m_name->setStyleSheet(QStringLiteral("color: white; font-size: 11px;"));
}

ContactWeeklyChartTableViewCell::~ContactWeeklyChartTableViewCell() = default;

// The lower edge stays on the base line, so a longer bar starts higher: in a cell 330 high, a
// length of 120 gives top 180 and bottom 300.
QRect ContactWeeklyChartTableViewCell::barRect(float length) const
{
    const int across = kBarThickness;
    const int len = int(length);
    return QRect((m_rowHeight - across) / 2, height() - kFoot - len, across, len);
}

void ContactWeeklyChartTableViewCell::configuration(const std::shared_ptr<WeiboChartData> &chart)
{
    m_chart = chart;
    // A growth still running would go on writing its old geometry over what is set below.
    if (m_grow)
        m_grow->stop();
    m_name->setGeometry(0, height() - kFoot + 2, m_rowHeight, kFoot - 2);
    if (!chart) {
        m_target = m_length = kStubLength;
        m_bar->setGeometry(barRect(m_target));
        m_name->clear();
        return;
    }
    const qint64 max = m_delegate ? m_delegate->contactWeeklyChartTableViewCellMaxCount(this) : 0;
    if (m_delegate)
        m_delegate->contactWeeklyChartTableViewCellRank(this, chart);  // the bar is white whatever the rank
    m_target = StatisticsRules::barLength(height(), chart->msgCnt, max);
    // The bar is already recorded at this length, as when the same entry is shown again, so it is
    // placed at once instead of growing anew.
    if (m_length == m_target) {
        m_bar->setGeometry(barRect(m_target));
    } else {
        m_bar->setGeometry(barRect(0));
        auto *grow = new QPropertyAnimation(m_bar, "geometry", this);
        grow->setDuration(kGrowMs);
        grow->setStartValue(barRect(0));
        grow->setEndValue(barRect(m_target));
        m_grow = grow;
        grow->start(QAbstractAnimation::DeleteWhenStopped);
        // Recorded when the growth starts, not when it ends; resizeEvent() leaves the bar alone
        // until then.
        m_length = m_target;
    }
    m_name->setText(StatisticsPageSupport::displayName(chart->mid, chart->coId()));
}

bool ContactWeeklyChartTableViewCell::isGrowing() const
{
    // The animation deletes itself once stopped, which clears the QPointer, so the pointer is
    // tested first.
    return m_grow && m_grow->state() == QAbstractAnimation::Running;
}

void ContactWeeklyChartTableViewCell::tapBar()
{
    if (m_delegate)
        m_delegate->contactWeeklyChartTableViewCellDidSelect(this, m_chart);
}

void ContactWeeklyChartTableViewCell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_line->setGeometry(0, height() - kFoot, width(), 1);
    m_name->setGeometry(0, height() - kFoot + 2, m_rowHeight, kFoot - 2);
    if (!isGrowing())
        m_bar->setGeometry(barRect(m_length));
}

bool ContactWeeklyChartTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    // The bar is a plain QWidget without a click signal, so its mouse release is caught here and
    // goes no further.
    if (watched == m_bar && event->type() == QEvent::MouseButtonRelease) {
        tapBar();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

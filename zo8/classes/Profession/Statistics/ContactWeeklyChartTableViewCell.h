#pragma once

// One column of the post-count ranking chart: a white bar growing upward
// from the base line, as long as the member's count relative to the largest,
// with the member's name under the line. The chart lays columns out left to
// right; the column's width is the chart's row height and its height is the
// length the bar may take plus the name strip.

#include <QPointer>
#include <QWidget>
#include <memory>

class Label;
class QPropertyAnimation;
class WeiboChartData;
class ContactWeeklyChartTableViewCell;

class ContactWeeklyChartTableViewCellDelegate {
public:
    virtual ~ContactWeeklyChartTableViewCellDelegate() = default;
    virtual qint64 contactWeeklyChartTableViewCellRank(ContactWeeklyChartTableViewCell *cell,
                                                       const std::shared_ptr<WeiboChartData> &chart) = 0;
    virtual qint64 contactWeeklyChartTableViewCellMaxCount(ContactWeeklyChartTableViewCell *cell) = 0;
    virtual void contactWeeklyChartTableViewCellDidSelect(ContactWeeklyChartTableViewCell *cell,
                                                          const std::shared_ptr<WeiboChartData> &chart)
    {
        Q_UNUSED(cell) Q_UNUSED(chart)
    }
};

class ContactWeeklyChartTableViewCell : public QWidget {
    Q_OBJECT
public:
    // Room under the base line for the name.
    static constexpr int kFoot = 30;
    static constexpr int kBarThickness = 16;
    static constexpr int kStubLength = 10;
    static constexpr int kGrowMs = 1000;

    explicit ContactWeeklyChartTableViewCell(QWidget *parent = nullptr);
    ~ContactWeeklyChartTableViewCell() override;

    void setDelegate(ContactWeeklyChartTableViewCellDelegate *delegate) { m_delegate = delegate; }
    // The column's width; the owner sets it before configuration.
    void setRowHeight(int height) { m_rowHeight = height; }
    // Shows an entry; null shows the empty chart's stub bar and no name.
    void configuration(const std::shared_ptr<WeiboChartData> &chart);

    std::shared_ptr<WeiboChartData> chart() const { return m_chart; }
    QWidget *progressView() const { return m_bar; }
    Label *nameLabel() const { return m_name; }
    // The bar's length when its growth has ended.
    float targetLength() const { return m_target; }
    bool isGrowing() const;
    // The tap on the bar.
    void tapBar();

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QRect barRect(float length) const;

    ContactWeeklyChartTableViewCellDelegate *m_delegate = nullptr;
    std::shared_ptr<WeiboChartData> m_chart;
    QWidget *m_bar;
    QWidget *m_line;
    Label *m_name;
    QPointer<QPropertyAnimation> m_grow;
    int m_rowHeight = 0;
    float m_target = 0;
    float m_length = 0;
};

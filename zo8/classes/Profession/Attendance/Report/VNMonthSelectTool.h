#pragma once

// The month bar of the attendance lists: arrows that step a month (a year
// while the month grid is open), the caption that opens the grid of twelve
// months over a dimmed screen. Every step and every pick goes to the
// delegate at once; years have no bound.

#include <QDateTime>
#include <QPointer>
#include <QWidget>

class Button;
class ImageView;
class Label;
class VNMonthSelectTool;
class ViewController;

class VNMonthSelectToolDelegete {
public:
    virtual ~VNMonthSelectToolDelegete() = default;
    virtual void monthSelectTool(VNMonthSelectTool *tool, qint64 year, qint64 month) = 0;
};

class VNMonthSelectTool : public QWidget {
    Q_OBJECT
public:
    // The device clock the tool starts from; tests pin it. Null: the clock.
    static void setToday(std::function<QDateTime()> today);

    static VNMonthSelectTool *defaultTool(const QPoint &origin, QWidget *parent = nullptr);

    VNMonthSelectToolDelegete *delegate = nullptr;
    QPointer<ViewController> containerVC;

    int year() const { return m_year; }
    int month() const { return m_month; }
    int yearSelect() const { return m_yearSelect; }
    int monthSelect() const { return m_monthSelect; }
    bool showDetial() const { return m_showDetial; }
    Label *monthLabel() const { return m_monthLabel; }
    ImageView *indicator() const { return m_indicator; }
    QWidget *monthView() const { return m_monthView; }
    QWidget *dimView() const { return m_dimView; }
    Button *monthButton(int month) const;

    void showOrHideDetial();
    void leftClick();
    void rightClick();
    void monthClick(int month);
    void showDetial_();
    void hideDetail();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    explicit VNMonthSelectTool(const QPoint &origin, QWidget *parent);
    void initData();
    void updateMonth();
    void updateIndicator();
    void updateBtn();
    void tellDelegate();

    qint32 m_yearSelect = 0;
    qint32 m_monthSelect = 1;
    qint32 m_year = 0;
    qint32 m_month = 0;
    bool m_showDetial = false;
    QDateTime m_today;
    QDateTime m_absToday;
    QPoint m_point;
    Label *m_monthLabel;
    ImageView *m_indicator;
    QWidget *m_monthView;
    QPointer<QWidget> m_dimView;
};

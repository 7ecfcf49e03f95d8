/*
 * Keeps a chosen year and month and draws them as a 44-high bar, with a grid of month buttons that
 * is attached to a host widget only while open. The arrows, the caption and the grid buttons
 * change the chosen values first, then the caption, and tell the delegate last, so a delegate that
 * reads the tool back sees the new state. m_showDetial decides what an arrow steps, which text the
 * caption shows and which way the indicator points, so it has to change before updateMonth() runs.
 * Opening and closing the grid tells the delegate nothing by itself.
 */
#include "VNMonthSelectTool.h"

#include "utils/ChosenFontScale.h"

#include "AttendReportImages.h"

#include "UIKit/QVRScreen.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>

namespace {

// One hook shared by all tools. It is read once, in the constructor, so setting it later leaves
// existing tools on the day they started with.
std::function<QDateTime()> &todayHook()
{
    static std::function<QDateTime()> hook;
    return hook;
}

// The palette colour alone is not drawn: auto fill makes Qt paint the widget's background with the
// Window colour.
void paintMonth(QWidget *view, const QColor &color)
{
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, color);
    view->setPalette(palette);
}

QWidget *monthLine(QWidget *parent, const QRect &frame)
{
    auto *view = new QWidget(parent);
    paintMonth(view, QColor(0xE5, 0xE5, 0xE5));
    view->setGeometry(frame);
    return view;
}

// The dimmed screen under the grid; a tap closes the grid.
class MonthDimView : public QWidget {
public:
    MonthDimView(std::function<void()> tapped, QWidget *parent) : QWidget(parent), m_tapped(std::move(tapped))
    {
        paintMonth(this, QColor(0, 0, 0, 128));
    }

protected:
    // The callback closes the grid and so disposes of this very view while its handler is still
    // running. That works because hideDetail() uses deleteLater(), not delete.
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        QWidget::mouseReleaseEvent(event);
        if (m_tapped)
            m_tapped();
    }

private:
    std::function<void()> m_tapped;
};

}  // namespace

void VNMonthSelectTool::setToday(std::function<QDateTime()> today)
{
    todayHook() = std::move(today);
}

VNMonthSelectTool *VNMonthSelectTool::defaultTool(const QPoint &origin, QWidget *parent)
{
    return new VNMonthSelectTool(origin, parent);
}

// m_absToday is copied from m_today, so it must stay declared after it in the class: members are
// initialised in declaration order. The grid is created without a parent because it belongs to no
// host until it is opened.
VNMonthSelectTool::VNMonthSelectTool(const QPoint &origin, QWidget *parent)
    : QWidget(parent),
      m_today(todayHook() ? todayHook()() : QDateTime::currentDateTime()),
      m_absToday(m_today),
      m_point(origin),
      m_monthLabel(new Label(this)),
      m_indicator(new ImageView(this)),
      m_monthView(new QWidget())
{
    const int w = QVRScreen::width();
    setGeometry(origin.x(), origin.y(), w, 44);
    paintMonth(this, Qt::white);
    auto *left = new Button(this);
    left->setObjectName(QStringLiteral("monthLeft"));
    left->setGeometry(0, 0, 50, 44);
    left->setContentEdgeInsets(QMargins(15, 8, 15, 8));
    left->setImage(QPixmap::fromImage(AttendReportImages::image(QStringLiteral("btn_rili_left"))));
    left->setAction([this] { leftClick(); });
    auto *right = new Button(this);
    right->setObjectName(QStringLiteral("monthRight"));
    right->setGeometry(w - 50, 0, 50, 44);
    right->setContentEdgeInsets(QMargins(15, 8, 15, 8));
    right->setImage(QPixmap::fromImage(AttendReportImages::image(QStringLiteral("btn_rili_right"))));
    right->setAction([this] { rightClick(); });
    m_monthLabel->setGeometry(50, 0, w - 100, 44);
    m_monthLabel->setTextAlignment(Qt::AlignCenter);
    m_monthLabel->setTextFont(ChosenFontScale::font(13));
    m_monthLabel->setTextColor(QColor(0x59, 0x59, 0x59));
    // Mouse events pass through the label to the bar, whose mouseReleaseEvent() opens the grid.
    // Without this attribute the caption's taps would be aimed at the label.
    m_monthLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_monthLabel->setText(QStringLiteral("%1年%2月").arg(m_today.date().year()).arg(m_today.date().month()));
    m_indicator->setContentMode(ImageView::ContentMode::AspectFit);
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    monthLine(this, QRect(0, 43, w, 1))->setObjectName(QStringLiteral("monthBarLine"));

    // The grid lives with the bar and joins the container only while open.
    const int cell = w / 6;
    m_monthView->setObjectName(QStringLiteral("monthGrid"));
    paintMonth(m_monthView, Qt::white);
    m_monthView->setGeometry(origin.x(), origin.y() + 45, w, w / 3);
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 6; ++c) {
            // Rows and columns count from 0, months from 1: row 1, column 2 gives 6 * 1 + 2 + 1 =
            // 9. The number goes into the object name for monthButton() and into "tag" for
            // updateBtn(), so both must stay in step with it.
            const int month = 6 * r + c + 1;
            auto *button = new Button(QStringLiteral("%1月").arg(month), m_monthView);
            button->setObjectName(QStringLiteral("month%1").arg(month));
            button->setProperty("tag", month);
            button->setGeometry(cell * c, cell * r, cell, cell);
            button->setTitleFont(ChosenFontScale::font(14));
            button->setTitleColor(Qt::black);
            button->setAction([this, month] { monthClick(month); });
        }
    }
    monthLine(m_monthView, QRect(0, cell, w, 1));
    for (int k = 1; k <= 5; ++k)
        monthLine(m_monthView, QRect(cell * k, 0, 1, 2 * cell));
    initData();
    // A closed grid has no parent that would delete it, and an open one belongs to the host, so
    // the tool's end has to dispose of it explicitly.
    connect(this, &QObject::destroyed, m_monthView, &QObject::deleteLater);
}

Button *VNMonthSelectTool::monthButton(int month) const
{
    return m_monthView->findChild<Button *>(QStringLiteral("month%1").arg(month));
}

void VNMonthSelectTool::initData()
{
    m_monthSelect = m_today.date().month();
    m_yearSelect = m_today.date().year();
    m_monthLabel->setText(QStringLiteral("%1年%2月").arg(m_yearSelect).arg(m_monthSelect));
    updateIndicator();
}

// The label's geometry is in the bar's coordinates, as is the event position, so the two compare
// directly.
void VNMonthSelectTool::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    // The caption opens or closes the grid.
    if (m_monthLabel->geometry().contains(event->position().toPoint()))
        showOrHideDetial();
}

void VNMonthSelectTool::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar follows the window: arrows at both ends, the month centred.
    const int w = width();
    if (auto *right = findChild<Button *>(QStringLiteral("monthRight"), Qt::FindDirectChildrenOnly))
        right->setGeometry(w - 50, 0, 50, 44);
    if (auto *line = findChild<QWidget *>(QStringLiteral("monthBarLine"), Qt::FindDirectChildrenOnly))
        line->setGeometry(0, 43, w, 1);
    m_monthLabel->setGeometry(50, 0, std::max(0, w - 100), 44);
    updateIndicator();
}

// Places the arrow 7 pixels right of the centred caption, so it must run after each change of text
// or width. With a bar 400 wide and a text 60 wide, x is 200 + 30 + 7 = 237.
void VNMonthSelectTool::updateIndicator()
{
    const int w = width();
    const int textWidth = QFontMetrics(font()).boundingRect(QRect(0, 0, 100000, 30), 0, m_monthLabel->text()).width();
    m_indicator->setGeometry(w / 2 + textWidth / 2 + 7, 20, 9, 5);
    AttendReportImages::show(m_indicator, m_showDetial ? QStringLiteral("icon_jiantoushang") : QStringLiteral("icon_jiantouxia"));
}

void VNMonthSelectTool::updateMonth()
{
    if (m_showDetial)
        m_monthLabel->setText(QStringLiteral("%1年").arg(m_yearSelect));
    else
        m_monthLabel->setText(QStringLiteral("%1年%2月").arg(m_yearSelect).arg(m_monthSelect));
    updateIndicator();
}

// Two independent marks: the background follows the chosen month in whatever year is shown, the
// blue title marks today's month only in today's year. With today in May 2024 and May 2023 chosen,
// button 5 is tinted but its title stays black.
void VNMonthSelectTool::updateBtn()
{
    const QList<Button *> buttons = m_monthView->findChildren<Button *>(QString(), Qt::FindDirectChildrenOnly);
    for (Button *button : buttons) {
        const int tag = button->property("tag").toInt();
        button->setBackgroundColor(tag == m_monthSelect ? QColor(0xD5, 0xE9, 0xF4) : QColor(Qt::white));
        const bool current = m_absToday.date().year() == m_yearSelect && tag == m_absToday.date().month();
        button->setTitleColor(current ? QColor(0x1E, 0xAC, 0xFA) : QColor(Qt::black));
    }
}

// Sends the chosen pair, not m_year and m_month, which stay 0 until a step or pick sets them. The
// delegate is a plain pointer the tool does not own.
void VNMonthSelectTool::tellDelegate()
{
    if (delegate)
        delegate->monthSelectTool(this, m_yearSelect, m_monthSelect);
}

// With the grid open only the year moves and the chosen month stays. With it closed the month
// wraps: from January 2024, 1 drops to 0, becomes 12, and the year becomes 2023.
void VNMonthSelectTool::leftClick()
{
    if (m_showDetial) {
        --m_yearSelect;
        m_year = m_yearSelect;
        updateMonth();
        updateBtn();
    } else {
        if (--m_monthSelect == 0) {
            m_monthSelect = 12;
            --m_yearSelect;
        }
        m_year = m_yearSelect;
        m_month = m_monthSelect;
        updateMonth();
    }
    tellDelegate();
}

// The mirror of leftClick(): from December 2023 the month reaches 13, becomes 1, and the year
// becomes 2024.
void VNMonthSelectTool::rightClick()
{
    if (m_showDetial) {
        ++m_yearSelect;
        m_year = m_yearSelect;
        updateMonth();
        updateBtn();
    } else {
        if (++m_monthSelect == 13) {
            m_monthSelect = 1;
            ++m_yearSelect;
        }
        m_year = m_yearSelect;
        m_month = m_monthSelect;
        updateMonth();
    }
    tellDelegate();
}

// The month is stored before the grid closes because hideDetail() already rewrites the caption
// from it. Picking 3 with the grid open on 2025 closes it, shows "2025年3月" and reports 2025 and 3.
void VNMonthSelectTool::monthClick(int month)
{
    m_monthSelect = month;
    m_month = month;
    showOrHideDetial();
    updateMonth();
    tellDelegate();
}

void VNMonthSelectTool::showOrHideDetial()
{
    if (m_showDetial)
        hideDetail();
    else
        showDetial_();
}

void VNMonthSelectTool::showDetial_()
{
    // The container wins over the parent while it is alive. With neither, the return comes before
    // the flag is set, so the arrows go on stepping months.
    QWidget *host = containerVC ? static_cast<QWidget *>(containerVC.data()) : parentWidget();
    if (!host)
        return;
    m_showDetial = true;
    auto *dim = new MonthDimView([this] { hideDetail(); }, host);
    dim->setObjectName(QStringLiteral("monthDim"));
    dim->setGeometry(m_point.x(), m_point.y() + 45, QVRScreen::width(), std::max(host->height(), QVRScreen::height()) - 45);
    dim->show();
    dim->raise();
    // A second call while open replaces the earlier dim view, so at most one stays tracked for
    // hideDetail() to remove.
    if (m_dimView)
        m_dimView->deleteLater();
    m_dimView = dim;
    // Changing the parent hides a widget, so show() has to follow. Raising the grid after the dim
    // view keeps its buttons above the layer that would otherwise take their taps.
    m_monthView->setParent(host);
    m_monthView->show();
    m_monthView->raise();
    updateMonth();
    updateBtn();
}

void VNMonthSelectTool::hideDetail()
{
    m_showDetial = false;
    m_monthView->hide();
    // Detached again, so that a host deleted while the grid is closed does not take along the grid
    // the tool still uses.
    m_monthView->setParent(nullptr);
    if (m_dimView) {
        m_dimView->hide();
        m_dimView->deleteLater();
    }
    updateMonth();
}

/*
 * Keeps two dates side by side: the shown one (m_year, m_month, m_day), from which the title and
 * grid are drawn, and the picked one (the Select fields), which decides the highlighted cell.
 * Stepping a day or tapping a cell sets both and tells the delegate, while browsing months moves
 * the shown date alone. updateButtons() redraws the grid from these fields, then the title and the
 * panel's frame. While open, the panel and the dimmed area are children of the container;
 * hideDetail() takes the panel back and drops the dimmed area.
 */
#include "VNCanlendarView.h"

#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRScreen.h"

#include "UIKit/SettingColor.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"

#include <QMouseEvent>
#include <QResizeEvent>

#include <algorithm>
#include <QPainter>
#include <QPainterPath>

namespace vncalendar {

constexpr int kHeader = 44;
// Six rows are enough for any month: 31 days starting on a Saturday fill one cell of the first
// row, 28 in the next four and 2 in the sixth.
constexpr int kBarGridRows = 6;

QColor barColor(quint32 value)
{
    return SettingColor::colorWithIntegerValue(value, 1.0);
}

// The small arrow beside the title, drawn pointing down or up.
QPixmap arrowPixmap(bool up)
{
    QPixmap pixmap(18, 10);
    // With a ratio of 2 the 18 x 10 pixels are painted in 9 x 5 logical units, the size
    // updateIndicator() gives the label.
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    if (up) {
        path.moveTo(0, 5);
        path.lineTo(4.5, 0);
        path.lineTo(9, 5);
    } else {
        path.moveTo(0, 0);
        path.lineTo(4.5, 5);
        path.lineTo(9, 0);
    }
    path.closeSubpath();
    painter.fillPath(path, vncalendar::barColor(0x999999));
    return pixmap;
}

// The dimmed area under the open panel; a tap closes the panel.
class DimView : public QWidget {
public:
    DimView(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        // A plain QWidget subclass paints its style sheet background only with this attribute.
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background: rgba(0,0,0,128);"));
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (m_onTap)
            m_onTap();
    }
    // Accepting the press keeps it from the widgets behind and makes this widget receive the
    // matching release.
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

private:
    std::function<void()> m_onTap;
};

}  // namespace vncalendar

// m_point and m_today must be set before initData(), which takes the first date from m_today and
// places the panel by m_point.
VNCanlendarView *VNCanlendarView::defaultCalendar(const QPoint &point, const QDateTime &today, QWidget *parent)
{
    auto *view = new VNCanlendarView(parent);
    view->m_point = point;
    view->m_today = today.isValid() ? today : QDateTime::fromSecsSinceEpoch(QVRTimeUtil::nowSeconds());
    view->initData();
    view->move(point);
    return view;
}

VNCanlendarView::VNCanlendarView(QWidget *parent) : QWidget(parent)
{
    UIStyle::ensureInstalled();
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    // build() has to come before the resize, because resizeEvent() uses the buttons and the
    // indicator it creates.
    build();
    // The bar's own line lies one point below the view, over the list's top.
    resize(QVRScreen::width(), kBarHeight);
}

// Neither widget is a child of this view, so Qt would not free them along with it. If the
// container has already freed one, its QPointer is null and the delete does nothing.
VNCanlendarView::~VNCanlendarView()
{
    delete m_dimView;
    delete m_detialView;
}

// Leaves 10 points at each side of the seven columns and drops the fraction: a screen width of 375
// gives 355 / 7 = 50.
int VNCanlendarView::cellSide() const
{
    return (QVRScreen::width() - 20) / 7;
}

void VNCanlendarView::build()
{
    const int w = QVRScreen::width();
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("calendarBar"));
    bar->setGeometry(0, 0, w, vncalendar::kHeader);
    bar->setAutoFillBackground(true);
    QPalette barPalette = bar->palette();
    barPalette.setColor(QPalette::Window, vncalendar::barColor(0xF5F5F5));
    bar->setPalette(barPalette);

    m_previous = new Button(bar);
    m_previous->setObjectName(QStringLiteral("previousButton"));
    m_previous->setImage(UIStyle::iconPixmap(QStringLiteral("back"), QSize(12, 20), vncalendar::barColor(0x595959)));
    m_previous->setGeometry(0, 0, 50, vncalendar::kHeader);
    m_previous->setAction([this] { leftClick(); });
    m_next = new Button(bar);
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_next->setImage(UIStyle::iconPixmap(QStringLiteral("chevron_right"), QSize(12, 20), vncalendar::barColor(0x595959)));
    m_next->setGeometry(w - 50, 0, 50, vncalendar::kHeader);
    m_next->setAction([this] { rightClick(); });
    m_monthLabel = new Button(bar);
    m_monthLabel->setObjectName(QStringLiteral("monthLabel"));
    m_monthLabel->setTitleFont(ChosenFontScale::font(13));
    m_monthLabel->setTitleColor(vncalendar::barColor(0x595959));
    m_monthLabel->setGeometry(50, 0, w - 100, vncalendar::kHeader);
    m_monthLabel->setAction([this] { showOrHideDetial(); });
    m_indicator = new Label(bar);
    m_indicator->setObjectName(QStringLiteral("indicator"));
    // The arrow lies over the month button, so taps on it have to pass through to the button.
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);

    // Created without a parent; showDetial_() lends it to the container for as long as the month
    // grid is open.
    m_detialView = new QWidget();
    m_detialView->setObjectName(QStringLiteral("calendarPanel"));
    m_detialView->setAutoFillBackground(true);
    QPalette panelPalette = m_detialView->palette();
    panelPalette.setColor(QPalette::Window, Qt::white);
    m_detialView->setPalette(panelPalette);
    const int s = cellSide();
    static const char *const names[] = {"日", "一", "二", "三", "四", "五", "六"};
    for (int i = 0; i < 7; ++i) {
        auto *label = new Label(QString::fromUtf8(names[i]), m_detialView);
        label->setTextAlignment(Qt::AlignCenter);
        label->setTextFont(ChosenFontScale::font(13));
        label->setGeometry(10 + s * i, 0, s, vncalendar::kHeader - 1);
    }
    auto *line = new QWidget(m_detialView);
    line->setGeometry(0, vncalendar::kHeader - 1, w, 1);
    line->setStyleSheet(QStringLiteral("background: #E5E5E5;"));
    m_dayView = new QWidget(m_detialView);
    m_dayView->setObjectName(QStringLiteral("dayView"));
    for (int r = 0; r < vncalendar::kBarGridRows; ++r) {
        for (int c = 0; c < 7; ++c) {
            auto *button = new Button(m_dayView);
            // Tags count from 1 while the list index counts from 0: row 1, column 2 has tag 10 and
            // index 9. dayButtonForWeekCount() relies on the buttons being appended row by row.
            const int tag = r * 7 + c + 1;
            button->setObjectName(QStringLiteral("day%1").arg(tag));
            button->setProperty("tag", tag);
            button->setTitleFont(ChosenFontScale::font(14));
            button->setCornerRadius(s / 2.0);
            button->setGeometry(10 + s * c, s * r, s, s);
            button->setAction([this, button] { dayClick(button); });
            m_dayButtons.append(button);
        }
    }
}

// Starts with the shown and the picked date equal, so the first grid highlights that day. The
// delegate is not told.
void VNCanlendarView::initData()
{
    const QVRTimeUtil::Fields f = QVRTimeUtil::fieldsForSeconds(m_today.toSecsSinceEpoch());
    m_year = m_yearSelect = f.year;
    m_month = m_monthSelect = f.month;
    m_day = m_daySelect = f.day;
    updateButtons();
}

QString VNCanlendarView::title() const
{
    return QString::asprintf("%d年%d月%d日", m_year, m_month, m_day);
}

int VNCanlendarView::weekRows() const
{
    const QDate first(m_year, m_month, 1);
    const int offset = first.dayOfWeek() % 7;  // 0 Sunday .. 6 Saturday
    const int days = int(QVRTimeUtil::dayCountForMonth(m_month, m_year));
    // Adding 6 rounds the division up. A 31-day month starting on Saturday gives (6 + 31 + 6) / 7
    // = 6 rows, a 28-day month starting on Sunday (0 + 28 + 6) / 7 = 4.
    return (offset + days + 6) / 7;
}

Button *VNCanlendarView::dayButtonForWeekCount(int weekCount, int weekDay) const
{
    if (weekCount < 0 || weekCount >= vncalendar::kBarGridRows || weekDay < 0 || weekDay > 6)
        return nullptr;
    return m_dayButtons.value(weekCount * 7 + weekDay);
}

// The shorter day is stored, not just displayed: browsing from 31 January to a 28-day February
// leaves m_day at 28, and it stays 28 in March.
void VNCanlendarView::clampDay()
{
    // A browsed month may be shorter than the kept day: the bar then shows
    // and steps from that month's last day.
    const int days = int(QVRTimeUtil::dayCountForMonth(m_month, m_year));
    if (m_day < 1 || m_day > 31)
        m_day = 1;
    if (m_day > days)
        m_day = days;
}

void VNCanlendarView::updateButtons()
{
    // Comes first because the title drawn at the end uses m_day.
    clampDay();
    const int offset = QDate(m_year, m_month, 1).dayOfWeek() % 7;
    const int days = int(QVRTimeUtil::dayCountForMonth(m_month, m_year));
    // Today is taken at each drawing so the mark moves on after midnight.
    const QVRTimeUtil::Fields now = QVRTimeUtil::fieldsForSeconds(QVRTimeUtil::nowSeconds());
    const bool todaysMonth = now.year == m_year && now.month == m_month;

    // The loop skips hidden cells without repainting them, so the old highlight is cleared here,
    // whichever month its cell belonged to.
    if (m_selectBtn)
        m_selectBtn->setBackgroundColor(Qt::white);
    m_selectBtn = nullptr;
    int counter = 0;
    for (int r = 0; r < vncalendar::kBarGridRows; ++r) {
        for (int c = 0; c < 7; ++c) {
            Button *button = dayButtonForWeekCount(r, c);
            // In the first row the cells before the 1st are hidden, in later rows those after the
            // last day. For a month starting on Wednesday the offset is 3, so columns 0 to 2 stay
            // empty and day 1 lands in column 3.
            const bool hidden = r == 0 ? c < offset : counter >= days;
            button->setVisible(!hidden);
            if (hidden)
                continue;
            ++counter;
            button->setTitle(QString::asprintf("%d", counter));
            // All three parts must match, so the highlight disappears while another month is
            // browsed and returns with the picked one.
            if (counter == m_daySelect && m_monthSelect == m_month && m_yearSelect == m_year) {
                m_selectBtn = button;
                button->setBackgroundColor(vncalendar::barColor(kSelectedFill));
            } else {
                button->setBackgroundColor(Qt::white);
            }
            QColor color = vncalendar::barColor(kWeekdayColor);
            // Tested before the weekend, so today keeps its own colour on a Saturday or Sunday
            // too.
            if (todaysMonth && counter == now.day)
                color = vncalendar::barColor(kTodayColor);
            else if (c == 0 || c == 6)
                color = QColor(Qt::lightGray);
            button->setTitleColor(color);
        }
    }
    updateTitle();
    updateFrame();
}

void VNCanlendarView::updateTitle()
{
    m_monthLabel->setTitle(title());
    updateIndicator();
}

void VNCanlendarView::updateIndicator()
{
    // Measured with the same font as the month button, since the title is centred and the arrow
    // sits 7 points after its end. At a width of 375 and a text 100 wide, x is 187 + 50 + 7 = 244.
    const int t = QFontMetrics(ChosenFontScale::font(13)).horizontalAdvance(title());
    m_indicator->setPixmap(vncalendar::arrowPixmap(m_showDetial));
    m_indicator->setGeometry(width() / 2 + t / 2 + 7, 20, 9, 5);
}

void VNCanlendarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar follows the window: arrows at both ends, the month centred.
    const int w = width();
    if (auto *bar = findChild<QWidget *>(QStringLiteral("calendarBar"), Qt::FindDirectChildrenOnly))
        bar->setGeometry(0, 0, w, vncalendar::kHeader);
    m_next->setGeometry(w - 50, 0, 50, vncalendar::kHeader);
    // The limit at 0 avoids a negative width when the view is narrower than the two 50-point
    // arrows.
    m_monthLabel->setGeometry(50, 0, std::max(0, w - 100), vncalendar::kHeader);
    updateIndicator();
}

// The panel's height follows the number of weeks, so this runs on each redraw of the grid. With
// 50-point cells and 5 rows it is 44 + 250 + 10 = 304.
void VNCanlendarView::updateFrame()
{
    const int s = cellSide();
    const int k = weekRows();
    m_detialView->setGeometry(m_point.x(), m_point.y() + 45, QVRScreen::width(), vncalendar::kHeader + s * k + 10);
    m_dayView->setGeometry(0, 45, QVRScreen::width(), s * k);
}

void VNCanlendarView::showOrHideDetial()
{
    if (m_showDetial) {
        hideDetail();
        return;
    }
    updateButtons();
    showDetial_();
}

// The dimmed area is raised first and the panel after it, so the panel ends on top. setParent()
// hides a widget, hence the show() that follows. The closing updateButtons() also sets the panel's
// frame, now in the container's coordinates.
void VNCanlendarView::showDetial_()
{
    m_showDetial = true;
    updateIndicator();
    if (m_container) {
        delete m_dimView;
        m_dimView = new vncalendar::DimView([this] { hideDetail(); }, m_container);
        m_dimView->setObjectName(QStringLiteral("calendarDim"));
        m_dimView->setGeometry(0, 45, QVRScreen::width(), QVRScreen::height() - 44);
        m_dimView->show();
        m_dimView->raise();
        m_detialView->setParent(m_container);
        m_detialView->show();
        m_detialView->raise();
    }
    updateButtons();
}

// Closing after browsing without a pick leaves the browsed month in the title, and the next day
// step starts from there.
void VNCanlendarView::hideDetail()
{
    m_showDetial = false;
    updateTitle();
    if (m_detialView) {
        m_detialView->hide();
        // Detached so that the container's destruction does not take the panel with it; hidden
        // first because a widget without a parent is a window of its own.
        m_detialView->setParent(nullptr);
    }
    if (m_dimView) {
        m_dimView->hide();
        // The call may come from the dimmed area's own release handler, so deletion waits until
        // that handler has returned.
        m_dimView->deleteLater();
        m_dimView = nullptr;
    }
}

void VNCanlendarView::leftClick()
{
    if (m_showDetial)
        browseMonth(-1);
    else
        stepDay(-1);
}

void VNCanlendarView::rightClick()
{
    if (m_showDetial)
        browseMonth(1);
    else
        stepDay(1);
}

// Picks the neighbouring day, crossing month and year ends: one step back from 1 March 2024 gives
// 29 February. Just the title is redrawn, as the grid is closed and gets refreshed when it opens.
void VNCanlendarView::stepDay(int direction)
{
    clampDay();
    const QDateTime midnight = QVRTimeUtil::localDateTime(QDate(m_year, m_month, m_day), QTime(0, 0));
    const QDateTime stepped = QDateTime::fromSecsSinceEpoch(midnight.toSecsSinceEpoch() + direction * 86400);
    const QVRTimeUtil::Fields f = QVRTimeUtil::fieldsForSeconds(stepped.toSecsSinceEpoch());
    m_year = m_yearSelect = f.year;
    m_month = m_monthSelect = f.month;
    m_day = m_daySelect = f.day;
    updateTitle();
    if (m_delegate)
        m_delegate->canlendarDidFinishiPickingDate(stepped);
}

// Leaves the picked date alone and tells the delegate nothing. Crossing a year end resets the day
// to 1; within a year the day is kept and shortened by updateButtons() if needed.
void VNCanlendarView::browseMonth(int direction)
{
    m_month += direction;
    if (m_month < 1) {
        m_month = 12;
        --m_year;
        m_day = 1;
    } else if (m_month > 12) {
        m_month = 1;
        ++m_year;
        m_day = 1;
    }
    updateButtons();
}

void VNCanlendarView::dayClick(Button *button)
{
    if (!button)
        return;
    if (m_selectBtn)
        m_selectBtn->setBackgroundColor(Qt::white);
    button->setBackgroundColor(vncalendar::barColor(kTapFill));
    m_selectBtn = button;
    // The cell's title is the source of the day number, so updateButtons() must keep plain numbers
    // there.
    m_day = button->titleForState(Button::Normal).toInt();
    m_yearSelect = m_year;
    m_monthSelect = m_month;
    m_daySelect = m_day;
    // The date fields are set by now, because closing redraws the title from them. The delegate is
    // called last, with the panel already closed.
    hideDetail();
    report(QDate(m_year, m_month, m_day));
}

void VNCanlendarView::report(const QDate &day)
{
    if (m_delegate)
        m_delegate->canlendarDidFinishiPickingDate(QVRTimeUtil::localDateTime(day, QTime(0, 0)));
}

/*
 * Lays out a month page of day buttons with hour and minute wheels below, and turns the choice
 * into m_timestamp, a string of milliseconds since the epoch. Two dates are kept apart: m_year and
 * m_month say which page is shown, the m_chosen fields what is selected. The arrows change only
 * the page; a day click copies the page into the chosen date, and the wheels change the chosen
 * time. updateButtons() redraws from this state and updateTimestamp() recomputes the string. The
 * defaultCalendar() functions call initData(), which fills both sets first.
 */
#include "KDCalendarView.h"

#include "utils/ChosenFontScale.h"

#include "ZOCalendarLogicDate.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "UIKit/SettingColor.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/OptionPicker.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

namespace {

constexpr int kHeaderHeight = 44;
constexpr int kWeekdayRowHeight = 24;
constexpr int kTimeButtonHeight = 30;
constexpr int kGridRows = 6;

QColor rgb(quint32 value)
{
    return SettingColor::colorWithIntegerValue(value, 1.0);
}

int mainScreenWidth()
{
    if (Window *window = Window::keyWindow())
        return window->width();
    return Window::kPhoneWidth;
}

// The three layout variants: 414-point screens, 375-point screens, others.
int cellHeightForScreenWidth(int width)
{
    if (width == 414)
        return 46;
    if (width == 375)
        return 42;
    return 36;
}

}  // namespace

KDCalendarView *KDCalendarView::defaultCalendar(const QPoint &origin, const QDateTime &today, QWidget *parent)
{
    Q_UNUSED(origin)
    auto *view = new KDCalendarView(parent);
    // Set before initData(), which takes the current time only when no valid day was given.
    view->setToday(today);
    view->initData();
    return view;
}

KDCalendarView *KDCalendarView::defaultCalendar(const QPoint &origin, QWidget *parent)
{
    Q_UNUSED(origin)
    auto *view = new KDCalendarView(parent);
    view->initData();
    return view;
}

KDCalendarView::KDCalendarView(QWidget *parent) : QWidget(parent)
{
    UIStyle::ensureInstalled();
    m_cellHeight = cellHeightForScreenWidth(mainScreenWidth());
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, rgb(kBackgroundColor));
    setPalette(pal);
    build();
    resize(mainScreenWidth(), sizeHint().height());
}

QSize KDCalendarView::sizeHint() const
{
    // With cells 36 high the part above the panel takes 44 + 24 + 6 * 36 = 284. The panel counts
    // whether it is visible or not.
    const int panel = m_hourWheel ? kTimeButtonHeight + m_hourWheel->sizeHint().height() : 0;
    return QSize(mainScreenWidth(), kHeaderHeight + kWeekdayRowHeight + kGridRows * m_cellHeight + panel);
}

void KDCalendarView::build()
{
    m_monthLabel = new Label(this);
    m_monthLabel->setObjectName(QStringLiteral("monthLabel"));
    m_monthLabel->setTextAlignment(Qt::AlignCenter);
    m_monthLabel->setTextFont(ChosenFontScale::font(17, true));
    m_monthLabel->setTextColor(rgb(0x333333));

    m_previous = new Button(this);
    m_previous->setObjectName(QStringLiteral("previousMonth"));
    m_previous->setImage(UIStyle::iconPixmap(QStringLiteral("back"), QSize(12, 20), rgb(kHighlightColor)));
    m_previous->setAction([this] { leftMonthClick(); });
    m_next = new Button(this);
    m_next->setObjectName(QStringLiteral("nextMonth"));
    m_next->setImage(UIStyle::iconPixmap(QStringLiteral("chevron_right"), QSize(12, 20), rgb(kHighlightColor)));
    m_next->setAction([this] { rightMonthClick(); });

    // Sunday comes first because qtDay % 7 turns Qt's Sunday, 7, into 0. For a week starting on
    // Sunday, column 0 gives (7 - 1 + 0) % 7 + 1 = 7 and so the first name; column 1 gives 1 and
    // the second.
    static const char *const names[] = {"日", "一", "二", "三", "四", "五", "六"};
    for (int c = 0; c < 7; ++c) {
        // Column c shows the weekday c places after the grid's first weekday.
        const int qtDay = (int(ZOCalendarLogicDate::kFirstWeekday) - 1 + c) % 7 + 1;  // 1 Monday .. 7 Sunday
        auto *label = new Label(QString::fromUtf8(names[qtDay % 7]), this);
        label->setTextAlignment(Qt::AlignCenter);
        label->setTextFont(ChosenFontScale::font(13));
        label->setTextColor(rgb(0x999999));
        m_weekdayLabels.append(label);
    }

    // Buttons are stored row by row, so tag 1 is index 0 and tag 8 starts the second row.
    // layoutParts() reads six rows of seven, so at least 42 are needed.
    for (int tag = 1; tag <= kDayButtonCount; ++tag) {
        auto *button = new Button(this);
        button->setObjectName(QStringLiteral("dayButton%1").arg(tag));
        button->setProperty("tag", tag);
        button->setTitleFont(ChosenFontScale::font(16));
        button->setTitleColor(rgb(0x333333));
        button->setTitleColor(Qt::white, Button::Selected);
        button->setBackgroundColor(Qt::white);
        button->setBackgroundColor(rgb(kHighlightColor), Button::Selected);
        button->setAction([this, button] { dayClick(button); });
        m_dayButtons.append(button);
    }

    m_timePanel = new QWidget(this);
    m_timePanel->setObjectName(QStringLiteral("timePanel"));
    m_timeButton = new Button(QStringLiteral("时间"), m_timePanel);
    m_timeButton->setObjectName(QStringLiteral("timeButton"));
    m_timeButton->setTitleColor(rgb(kHighlightColor));
    m_timeButton->setTitleFont(ChosenFontScale::font(15, true));
    // Serves as a caption: it cannot be pressed, and giving Disabled the same colour keeps it from
    // looking greyed.
    m_timeButton->setEnabled(false);
    m_timeButton->setTitleColor(rgb(kHighlightColor), Button::Disabled);

    // Row numbers serve directly as hours and minutes, both when a wheel is set and when it
    // reports a row, so the lists have to start at 0 and have no gaps.
    QStringList hours;
    QStringList minutes;
    for (int row = 0; row < numberOfRowsInComponent(true); ++row)
        hours.append(titleForRow(row));
    for (int row = 0; row < numberOfRowsInComponent(false); ++row)
        minutes.append(titleForRow(row));
    m_hourWheel = new OptionPicker(m_timePanel);
    m_hourWheel->setObjectName(QStringLiteral("hourWheel"));
    m_hourWheel->setColumns({hours});
    m_hourWheel->setSelectionHandler([this](int, int row) { pickerDidSelectRow(m_hourWheel, row); });
    m_minuteWheel = new OptionPicker(m_timePanel);
    m_minuteWheel->setObjectName(QStringLiteral("minuteWheel"));
    m_minuteWheel->setColumns({minutes});
    m_minuteWheel->setSelectionHandler([this](int, int row) { pickerDidSelectRow(m_minuteWheel, row); });
    m_timePanel->resize(mainScreenWidth(), kTimeButtonHeight + m_hourWheel->sizeHint().height());
}

void KDCalendarView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutParts();
}

void KDCalendarView::layoutParts()
{
    const int w = width();
    m_previous->setGeometry(8, 0, 44, kHeaderHeight);
    m_next->setGeometry(w - 52, 0, 44, kHeaderHeight);
    m_monthLabel->setGeometry(60, 0, w - 120, kHeaderHeight);
    const int gridTop = kHeaderHeight + kWeekdayRowHeight;
    // Dividing after the multiplication spreads the remainder: at width 320 the edges are 0, 45,
    // 91, 137, 182, 228, 274 and 320, so columns are 45 or 46 wide and the last ends at the edge.
    auto columnX = [w](int c) { return c * w / 7; };
    for (int c = 0; c < 7; ++c)
        m_weekdayLabels.at(c)->setGeometry(columnX(c), kHeaderHeight, columnX(c + 1) - columnX(c), kWeekdayRowHeight);
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < 7; ++c) {
            Button *button = m_dayButtons.at(r * 7 + c);
            // A hairline of the background between the cells.
            button->setGeometry(columnX(c), gridTop + r * m_cellHeight, columnX(c + 1) - columnX(c) - 1, m_cellHeight - 1);
        }
    }
    const int panelTop = gridTop + kGridRows * m_cellHeight;
    const int wheelHeight = m_hourWheel->sizeHint().height();
    m_timePanel->setGeometry(0, panelTop, w, kTimeButtonHeight + wheelHeight);
    m_timeButton->setGeometry(0, 0, w, kTimeButtonHeight);
    m_hourWheel->setGeometry(w / 2 - 130, kTimeButtonHeight, 120, wheelHeight);
    m_minuteWheel->setGeometry(w / 2 + 10, kTimeButtonHeight, 120, wheelHeight);
}

void KDCalendarView::setShowType(quint64 showType)
{
    m_showType = showType;
    // Only 1 hides the time wheels; the chosen time still counts in the timestamp.
    m_timePanel->setVisible(showType != 1);
}

void KDCalendarView::initData()
{
    if (!m_today.isValid())
        m_today = QDateTime::fromSecsSinceEpoch(QVRTimeUtil::nowSeconds());
    const qint64 seconds = m_today.toSecsSinceEpoch();
    const QVRTimeUtil::Fields f = QVRTimeUtil::fieldsForSeconds(seconds);
    m_year = m_chosenYear = f.year;
    m_month = m_chosenMonth = f.month;
    m_day = m_chosenDay = f.day;
    m_hour = m_chosenHour = f.hour;
    m_minute = m_chosenMinute = f.minute;
    // Keeps the seconds of the start time: 1700000000 becomes "1700000000000". After a click or a
    // wheel turn updateTimestamp() works in whole minutes.
    m_timestamp = QString::number(seconds * 1000);
    updateButtons();
}

Button *KDCalendarView::dayButtonForWeekCount(int weekCount, int weekDay) const
{
    if (weekCount < 0 || weekCount >= kGridRows || weekDay < 0 || weekDay > 6)
        return nullptr;
    return m_dayButtons.value(7 * weekCount + weekDay);
}

void KDCalendarView::setHighlighted(Button *button, bool on)
{
    if (button)
        button->setSelected(on);
}

void KDCalendarView::updateButtons()
{
    if (m_day < 1 || m_day > 31)
        m_day = 1;
    // Noon is used below because midnight can be missing on a day when the clocks change. The
    // ordinality counts from 1, so a month starting in the third column gives 3 - 1 = 2 blanks.
    const QDate first(m_year, m_month, 1);
    // Blank cells before day 1 follow the same first weekday as the grid's columns.
    const int blanks = ZOCalendarLogicDate::weeklyOrdinality(QVRTimeUtil::localDateTime(first, QTime(12, 0))) - 1;
    const int days = int(QVRTimeUtil::dayCountForMonth(m_month, m_year));

    // The old button may stand for another day on the new page. The pointer stays null when the
    // page does not hold the chosen date.
    setHighlighted(m_highlighted, false);
    m_highlighted = nullptr;
    int counter = 0;
    for (int r = 0; r < kGridRows; ++r) {
        for (int c = 0; c < 7; ++c) {
            Button *button = dayButtonForWeekCount(r, c);
            if (!button)
                continue;
            // With 5 blanks and 31 days row 0 shows 1 and 2, rows 1 to 4 show 3 to 30, and row 5
            // shows 31 and hides the rest. Row 0 needs no upper test because it holds at most 7
            // days.
            const bool hidden = r == 0 ? c < blanks : counter >= days;
            button->setVisible(!hidden);
            if (hidden)
                continue;
            ++counter;
            button->setTitle(QString::asprintf("%d", counter));
            if (counter == m_chosenDay && m_month == m_chosenMonth && m_year == m_chosenYear) {
                setHighlighted(button, true);
                m_highlighted = button;
            }
        }
    }
    m_monthLabel->setText(QString::asprintf("%d年%d月", m_year, m_month));
    m_hourWheel->selectRow(m_chosenHour, 0);
    m_minuteWheel->selectRow(m_chosenMinute, 0);
}

void KDCalendarView::dayClick(Button *button)
{
    if (!button)
        return;
    // The old highlight goes first, so a second click on the same day leaves it selected.
    setHighlighted(m_highlighted, false);
    setHighlighted(button, true);
    m_highlighted = button;
    // The day is read back from the title updateButtons() wrote, so titles must stay plain
    // numbers.
    m_day = button->titleForState(Button::Normal).toInt();
    m_chosenDay = m_day;
    m_chosenMonth = m_month;
    m_chosenYear = m_year;
    updateTimestamp();
}

void KDCalendarView::leftMonthClick()
{
    // January 2024 goes to December 2023. The chosen date and the timestamp stay, and the
    // highlight returns when the chosen month is shown again.
    if (m_month == 1) {
        m_month = 12;
        --m_year;
        m_day = 1;
    } else {
        --m_month;
    }
    updateButtons();
}

void KDCalendarView::rightMonthClick()
{
    if (m_month == 12) {
        m_month = 1;
        ++m_year;
        m_day = 1;
    } else {
        ++m_month;
    }
    updateButtons();
}

void KDCalendarView::pickerDidSelectRow(OptionPicker *wheel, int row)
{
    if (wheel == m_hourWheel) {
        m_hour = m_chosenHour = row;
    } else {
        m_minute = m_chosenMinute = row;
    }
    updateTimestamp();
}

void KDCalendarView::updateTimestamp()
{
    // Built from the chosen fields, so a wheel turned while another month is on the page still
    // applies to the selected day. Seconds are 0: within the minute of 1700000000 the result is
    // "1699999980000".
    const QDateTime chosen = QVRTimeUtil::localDateTime(QDate(m_chosenYear, m_chosenMonth, m_chosenDay),
                                                        QTime(m_chosenHour, m_chosenMinute));
    m_timestamp = QString::number(chosen.toSecsSinceEpoch() * 1000);
}

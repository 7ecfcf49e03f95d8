/*
 * Builds the 42 day buttons once and renumbers them for each month, so moving between months
 * creates no widgets. The state is held in two sets of numbers: the shown year, month and day,
 * where the arrows move the month, and the chosen date with its hour and minute, which the
 * timestamp is built from. initData fills both sets from the reference time, so that time has to
 * be set before it runs. The arrows and initData end in updateButtons, while a click on a day
 * repaints two buttons and recomputes the timestamp.
 */
#include "CRMCalendarView.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QDate>
#include <QTimeZone>

namespace {

const QColor kBackground(0xF8, 0xF8, 0xF8);
const QColor kSelected(0x5E, 0x7F, 0xAC);

// The layouts: cell size, gaps and the heights of the month bar and weekday row.
struct Layout {
    // The bar height is also the side of the square arrow buttons at both ends of the month bar.
    int cell, gap, bar, weekdays;
};
// These numbers give a view of 7 * 40 + 8 * 5 = 320 by 44 + 24 + 5 + 6 * 45 = 343; the wide layout
// comes to 384 by 406.
constexpr Layout kNormal{40, 5, 44, 24};
constexpr Layout kWide{48, 6, 50, 26};

}  // namespace

CRMCalendarView::CRMCalendarView(bool wide, QWidget *parent)
    : QWidget(parent), m_wide(wide)
{
    const Layout l = wide ? kWide : kNormal;
    const int width = 7 * l.cell + 8 * l.gap;
    m_monthLabel = new Label(this);
    m_monthLabel->setTextAlignment(Qt::AlignCenter);
    m_monthLabel->setTextFont(UIStyle::font(wide ? 18 : 16));
    m_monthLabel->setGeometry(l.bar, 0, width - 2 * l.bar, l.bar);
    m_btnLeft = new Button(QStringLiteral("‹"), this);
    m_btnLeft->setObjectName(QStringLiteral("btnLeft"));
    m_btnLeft->setGeometry(0, 0, l.bar, l.bar);
    m_btnRight = new Button(QStringLiteral("›"), this);
    m_btnRight->setObjectName(QStringLiteral("btnRight"));
    m_btnRight->setGeometry(width - l.bar, 0, l.bar, l.bar);
    for (Button *arrow : {m_btnLeft, m_btnRight}) {
        arrow->setTitleColor(kSelected);
        arrow->setTitleFont(UIStyle::font(24));
    }
    m_btnTime = new Button(this);
    m_btnTime->hide();
    const QStringList names{QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                            QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};
    for (int d = 0; d < 7; ++d) {
        auto *name = new Label(this);
        name->setText(names.at(d));
        name->setTextAlignment(Qt::AlignCenter);
        name->setTextColor(QColor(0x99, 0x99, 0x99));
        name->setTextFont(UIStyle::font(12));
        name->setGeometry(l.gap + d * (l.cell + l.gap), l.bar, l.cell, l.weekdays);
    }
    const int top = l.bar + l.weekdays;
    for (int tag = 1; tag <= kDayButtons; ++tag) {
        const int row = (tag - 1) / 7;
        const int column = (tag - 1) % 7;
        auto *day = new Button(this);
        // The tag is one more than the button's index in m_days; dayClick derives the weekday from
        // it.
        day->setProperty("tag", tag);
        day->setCornerRadius(l.cell / 2.0);
        day->setGeometry(l.gap + column * (l.cell + l.gap), top + l.gap + row * (l.cell + l.gap), l.cell, l.cell);
        QObject::connect(day, &QAbstractButton::clicked, this, [this, day] { dayClick(day); });
        m_days.append(day);
    }
    QObject::connect(m_btnLeft, &QAbstractButton::clicked, this, [this] { leftMonthClick(); });
    QObject::connect(m_btnRight, &QAbstractButton::clicked, this, [this] { rightMonthClick(); });
    setFixedSize(width, top + l.gap + 6 * (l.cell + l.gap));
}

CRMCalendarView *CRMCalendarView::defaultCalendar(const QPoint &point, QWidget *parent, int screenWidth)
{
    return defaultCalendar(point, QDateTime(), parent, screenWidth);
}

CRMCalendarView *CRMCalendarView::defaultCalendar(const QPoint &, const QDateTime &today, QWidget *parent,
                                                  int screenWidth)
{
    if (screenWidth < 0)
        screenWidth = Window::keyWindow() ? Window::keyWindow()->width() : Window::kPhoneWidth;
    auto *view = new CRMCalendarView(screenWidth == kWideScreen, parent);
    view->setToday(today);
    view->initData();
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, kBackground);
    view->setPalette(palette);
    return view;
}

Button *CRMCalendarView::buttonWithTag(int tag) const
{
    return tag >= 1 && tag <= kDayButtons ? m_days.at(tag - 1) : nullptr;
}

int CRMCalendarView::filledRows() const
{
    int rows = 0;
    for (int row = 0; row < 6; ++row)
        for (int column = 0; column < 7; ++column)
            if (!m_days.at(row * 7 + column)->isHidden()) {
                // The last row with a shown day wins, so one hit per row is enough. isHidden reads
                // the button's own flag, which makes the count right even before the calendar
                // itself is on screen.
                rows = row + 1;
                break;
            }
    return rows;
}

void CRMCalendarView::initData()
{
    // The fallback is stored, so today() returns this moment afterwards.
    if (!m_today.isValid())
        m_today = QDateTime::currentDateTime();
    const QDateTime local = m_today.toLocalTime();
    m_year = m_yearSelect = local.date().year();
    m_month = m_monthSelect = local.date().month();
    m_day = m_daySelect = local.date().day();
    m_hour = m_hourSelect = local.time().hour();
    m_minute = m_minuteSelect = local.time().minute();
    // Milliseconds are cut to whole seconds here, while updateTimestamp later works to the whole
    // minute.
    m_timestamp = QString::number(m_today.toSecsSinceEpoch() * 1000);
    updateButtons();
}

void CRMCalendarView::paint(Button *button, bool selected)
{
    button->setBackgroundColor(selected ? kSelected : QColor(Qt::white));
    button->setTitleColor(selected ? QColor(Qt::white) : QColor(0x33, 0x33, 0x33));
}

void CRMCalendarView::updateButtons()
{
    if (m_day < 1 || m_day > 31)
        m_day = 1;
    const QDate first(m_year, m_month, 1);
    // The remainder turns Sunday's 7 into column 0; a month starting on a Wednesday gets column 3.
    const int firstColumn = first.dayOfWeek() % 7;  // Qt: 1 Monday .. 7 Sunday
    const int length = first.daysInMonth();
    // The marked button may be hidden in the new month and skipped by the loop, so its mark is
    // removed first.
    if (m_selectBtn)
        paint(m_selectBtn, false);
    m_selectBtn = nullptr;
    int number = 0;
    for (int row = 0; row < 6; ++row) {
        for (int column = 0; column < 7; ++column) {
            Button *button = m_days.at(row * 7 + column);
            // A month of 31 days starting on a Saturday has firstColumn 6: row 0 shows 1, rows 1
            // to 4 show 2 to 29, and row 5 shows 30 and 31 and hides the rest. Row 0 needs no
            // length test, as it holds at most seven days.
            const bool hidden = (row == 0 && column < firstColumn) || (row > 0 && number >= length);
            button->setHidden(hidden);
            if (hidden)
                continue;
            ++number;
            button->setTitle(QString::number(number));
            // All three numbers must match, so the mark disappears in other months and returns
            // when the chosen month is shown again.
            const bool selected = number == m_daySelect && m_month == m_monthSelect && m_year == m_yearSelect;
            paint(button, selected);
            if (selected)
                m_selectBtn = button;
        }
    }
    m_monthLabel->setText(QStringLiteral("%1年%2月").arg(m_year).arg(m_month));
}

// Moves the shown month alone: the chosen date and the timestamp stay until a day is clicked.
// January 2024 steps to December 2023.
void CRMCalendarView::leftMonthClick()
{
    if (m_month == 1) {
        m_month = 12;
        --m_year;
        m_day = 1;
    } else {
        --m_month;
    }
    updateButtons();
}

void CRMCalendarView::rightMonthClick()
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

void CRMCalendarView::dayClick(Button *button)
{
    if (!button || !m_days.contains(button))
        return;
    if (m_selectBtn)
        paint(m_selectBtn, false);
    paint(button, true);
    m_selectBtn = button;
    // The day number is read back from the title that updateButtons wrote.
    m_day = button->titleForState(Button::Normal).toInt();
    m_yearSelect = m_year;
    m_monthSelect = m_month;
    m_daySelect = m_day;
    // The column decides the value: Sunday (tags 1, 8, 15) gives 1, Friday 6 and Saturday (tags 7,
    // 14) 0.
    m_weekday = button->property("tag").toInt() % 7;
    updateTimestamp();
}

void CRMCalendarView::updateTimestamp()
{
    const QDateTime at(QDate(m_yearSelect, m_monthSelect, m_daySelect), QTime(m_hourSelect, m_minuteSelect),
                       QTimeZone::systemTimeZone());
    m_timestamp = QString::number(at.toMSecsSinceEpoch());
}

/*
 * Draws one month on a fixed grid of 42 day buttons that are relabelled, never rebuilt, whenever
 * the month or a list changes. The constructor lays out the grid, selects the opening day and asks
 * for the holidays. Arrow taps, new custom days and the holiday answer all end in updateButtons,
 * which works out titles, badges, colours and the selection again from the stored fields. A day
 * tap changes only the two buttons concerned and then tells the delegate. The shown month is also
 * kept in a static date, because the row height is asked for without a cell.
 */
#include "AttendWorkdayCanlenderCell.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Attendance/Model/AttendHolidayDayData.h"
#include "Profession/Attendance/Model/AttendWorkdayData.h"

#include "Core/Utils/QVRTimeUtil.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRScreen.h"
#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QDate>

namespace {

// The month the row height follows: the one a calendar showed last.
QDate &shownMonthDate()
{
    static QDate date = QDate::currentDate();
    return date;
}

// Rounds up to whole weeks, counting the blank columns before the 1st. A 31-day month starting on
// Saturday gives (6 + 31 + 6) / 7 = 6 rows; a 28-day one starting on Sunday gives 34 / 7 = 4.
int weekRowsOf(const QDate &inMonth)
{
    const QDate first(inMonth.year(), inMonth.month(), 1);
    const int firstColumn = first.dayOfWeek() % 7;  // Sunday first
    return (firstColumn + first.daysInMonth() + 6) / 7;
}

int cellWidthPoints()
{
    // Leaves 10 points free on either side and drops the remainder, so a width of 375 gives 355 /
    // 7 = 50.
    return qMax(1, (QVRScreen::width() - 20) / 7);
}

qint64 midnightMs(const QDate &day)
{
    // startOfDay is local time, and also gives a valid moment on days whose midnight is skipped by
    // a clock change.
    return day.startOfDay().toSecsSinceEpoch() * 1000;
}

const QStringList kWeekNames{QStringLiteral("日"), QStringLiteral("一"), QStringLiteral("二"), QStringLiteral("三"),
                             QStringLiteral("四"), QStringLiteral("五"), QStringLiteral("六")};

// "yyyy-MM-dd" read by position; 0 where the text is too short.
int rDatePart(const QString &rDate, int from, int length)
{
    // A length of -1 reads to the end of the text. Text that is not a number gives 0 as well,
    // which matches no month or day, so such an entry colours nothing.
    return rDate.size() >= from + 1 ? rDate.mid(from, length).toInt() : 0;
}

}  // namespace

AttendWorkdayCanlenderCell::AttendWorkdayCanlenderCell(const QDateTime &today, const QVariantList &weekdayArr,
                                                       const QVariantList &workdayArr, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QStringLiteral("canlenderCell"), parent),
      m_dateList(weekdayArr),
      m_workdayList(workdayArr),
      m_monthLabel(new Label(contentView())),
      m_detialView(new QWidget(contentView())),
      m_dayView(new QWidget(m_detialView))
{
    setSelectionStyle(SelectionStyle::None);
    m_today = today.isValid() ? today : QDateTime::currentDateTime();
    // Taken once: both the blue day and the limit for taps follow this moment, while m_today only
    // chooses the month and day the calendar opens on.
    m_absToday = QDateTime::currentDateTime();

    auto *header = new QWidget(contentView());
    header->setObjectName(QStringLiteral("calendarHeader"));
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, QColor(0xF5, 0xF5, 0xF5));
    header->setPalette(palette);
    header->setGeometry(0, 0, QVRScreen::width(), 44);
    auto *left = new Button(header);
    left->setObjectName(QStringLiteral("calendarLeft"));
    left->setTitle(QStringLiteral("‹"));
    left->setTitleFont(ChosenFontScale::font(20));
    left->setTitleColor(QColor(0x59, 0x59, 0x59));
    left->setGeometry(0, 0, 50, 44);
    auto *right = new Button(header);
    right->setObjectName(QStringLiteral("calendarRight"));
    right->setTitle(QStringLiteral("›"));
    right->setTitleFont(ChosenFontScale::font(20));
    right->setTitleColor(QColor(0x59, 0x59, 0x59));
    right->setGeometry(QVRScreen::width() - 50, 0, 50, 44);
    // The label was created on the content view because the header did not exist yet in the
    // initializer list.
    m_monthLabel->setParent(header);
    m_monthLabel->setTextAlignment(Qt::AlignCenter);
    m_monthLabel->setTextFont(ChosenFontScale::font(13));
    m_monthLabel->setTextColor(QColor(0x59, 0x59, 0x59));
    m_monthLabel->setGeometry(50, 0, QVRScreen::width() - 100, 44);
    QPointer<AttendWorkdayCanlenderCell> self(this);
    left->setAction([self] {
        if (self)
            self->leftClick();
    });
    right->setAction([self] {
        if (self)
            self->rightClick();
    });

    const int width = cellWidthPoints();
    m_detialView->setGeometry(0, 44, QVRScreen::width(), 44 + 6 * width);
    for (int k = 0; k < 7; ++k) {
        auto *name = new Label(m_detialView);
        name->setText(kWeekNames.at(k));
        name->setTextFont(ChosenFontScale::font(13));
        name->setTextAlignment(Qt::AlignCenter);
        name->setGeometry(10 + k * width, 0, width, 44);
    }
    m_dayView->setGeometry(0, 44, QVRScreen::width(), 6 * width);
    for (int j = 0; j < 6; ++j) {
        for (int k = 0; k < 7; ++k) {
            auto *button = new Button(m_dayView);
            button->setProperty("tag", j * 7 + k + 1);
            button->setTitleFont(ChosenFontScale::font(14));
            button->setCornerRadius(width / 2.0);
            button->setBackgroundColor(Qt::white);
            button->setGeometry(10 + k * width, j * width, width, width);
            button->setAction([self, button] {
                // The day is read from the title at tap time, so the action stays right after the
                // month changes. An empty title reads as 0, which dayClick ignores.
                if (self)
                    self->dayClick(button->currentTitle().toInt());
            });
            m_buttons << button;
        }
    }
    // The buttons and the 42 badge lists must exist before initData, since updateButtons indexes
    // both by slot.
    m_badges.resize(42);
    initData();
    // Asks for the real current year, even when the calendar opens on another one; stepping
    // through the months does not ask again.
    loadHolidayList(QDate::currentDate().year());
}

AttendWorkdayCanlenderCell::~AttendWorkdayCanlenderCell() = default;

int AttendWorkdayCanlenderCell::height()
{
    // Arrow bar, weekday names, week rows and 12 points below. At width 375 a five-row month gives
    // 44 + 44 + 250 + 12 = 350.
    return 44 + 44 + cellWidthPoints() * weekRowsOf(shownMonthDate()) + 12;
}

qint64 AttendWorkdayCanlenderCell::cellWidth() const
{
    return cellWidthPoints();
}

void AttendWorkdayCanlenderCell::setShownMonthDate()
{
    shownMonthDate() = QDate(m_year, m_month, 1);
}

void AttendWorkdayCanlenderCell::initData()
{
    const QDate day = m_today.date();
    m_year = m_yearSelect = day.year();
    m_month = m_monthSelect = day.month();
    m_day = m_daySelect = day.day();
    // Until the first tap this is the exact moment of m_today; dayClick replaces it with a
    // midnight. The delegate is not told of this opening selection.
    m_timestamp = QString::number(m_today.toMSecsSinceEpoch());
    setShownMonthDate();
    updateButtons();
}

QString AttendWorkdayCanlenderCell::monthTitle() const
{
    return QStringLiteral("%1年%2月").arg(m_year).arg(m_month);
}

int AttendWorkdayCanlenderCell::weekRows() const
{
    return weekRowsOf(QDate(m_year, m_month, 1));
}

Button *AttendWorkdayCanlenderCell::dayButtonForWeekCount(int week, int weekDay) const
{
    if (week < 0 || week > 5 || weekDay < 0 || weekDay > 6)
        return nullptr;
    return m_buttons.value(week * 7 + weekDay);
}

Button *AttendWorkdayCanlenderCell::buttonForDay(int dayNumber) const
{
    const QDate first(m_year, m_month, 1);
    if (dayNumber < 1 || dayNumber > first.daysInMonth())
        return nullptr;
    // In a month starting on Wednesday, day 15 lies at slot 3 + 15 - 1 = 17, which is week 2,
    // column 3.
    const int slot = first.dayOfWeek() % 7 + dayNumber - 1;
    return dayButtonForWeekCount(slot / 7, slot % 7);
}

QStringList AttendWorkdayCanlenderCell::markersOfDay(int dayNumber) const
{
    return m_markers.value(dayNumber);
}

bool AttendWorkdayCanlenderCell::isSelectedDay(int dayNumber) const
{
    return m_selectBtn && m_selectBtn == buttonForDay(dayNumber);
}

// Later rules override earlier ones: grey by default, dark for a listed weekday, then the custom
// days. Today's blue comes before all of them. If several custom entries name the same day, the
// last one counts.
QColor AttendWorkdayCanlenderCell::colorOfDay(int dayNumber, int column) const
{
    const QDate absDay = m_absToday.date();
    if (absDay == QDate(m_year, m_month, dayNumber))
        return todayColor();
    QColor color = restColor();
    for (const QVariant &entry : m_dateList) {
        const auto weekday = AttendWorkdayData::fromEntry(entry);
        // Columns 1 to 6 are Monday to Saturday and equal the stored weekday; Sunday is stored as
        // 7 but drawn in column 0.
        if (weekday && (weekday->date == column || (weekday->date == 7 && column == 0)))
            color = workColor();
    }
    for (const QVariant &entry : m_workdayList) {
        const auto custom = AttendWorkdayData::fromEntry(entry);
        if (!custom || rDatePart(custom->rDate, 0, 4) != m_year || rDatePart(custom->rDate, 5, 2) != m_month)
            continue;
        if (rDatePart(custom->rDate, 8, -1) == dayNumber)
            color = custom->type == 1 ? workColor() : restColor();
    }
    return color;
}

void AttendWorkdayCanlenderCell::drawSelected(Button *button, bool selected, const QColor &titleColor)
{
    button->setBackgroundColor(selected ? QColor(0x44, 0xAD, 0xFF) : QColor(Qt::white));
    button->setTitleColor(selected ? QColor(Qt::white) : titleColor);
}

void AttendWorkdayCanlenderCell::updateButtons()
{
    if (m_day < 1 || m_day > 31)
        m_day = 1;
    const QDate first(m_year, m_month, 1);
    const int firstColumn = first.dayOfWeek() % 7;
    const int dayCount = int(QVRTimeUtil::dayCountForMonth(m_month, m_year));
    m_markers.clear();
    for (const auto &holiday : m_holidayList) {
        // The date is a text of milliseconds, cut to seconds and read as a local day.
        const QDate day = QDateTime::fromSecsSinceEpoch(holiday->date.toLongLong() / 1000).date();
        if (day.year() == m_year && day.month() == m_month)
            m_markers[day.day()] << (holiday->type == 1 ? QStringLiteral("icon_ban") : QStringLiteral("icon_xiu"));
    }
    if (m_selectBtn)
        m_selectBtn->setBackgroundColor(Qt::white);
    // The button may stand for another day after the redraw, so the selection is found again by
    // date below. It stays null while the selected day is outside the shown month.
    m_selectBtn = nullptr;
    // Badge spot by screen width, as the day buttons grow with it.
    const int screen = QVRScreen::width();
    const QPoint badgeAt = screen == 414 ? QPoint(34, 10) : screen == 375 ? QPoint(31, 7) : QPoint(25, 7);
    for (int slot = 0; slot < 42; ++slot) {
        Button *button = m_buttons.at(slot);
        // Old badges are children of a button that lives on, so they must be deleted here or they
        // would pile up with each redraw.
        qDeleteAll(m_badges[slot]);
        m_badges[slot].clear();
        // With the 1st in column 3, slot 2 gives 0 and is hidden, and slot 3 gives day 1.
        const int dayNumber = slot - firstColumn + 1;
        if (dayNumber < 1 || dayNumber > dayCount) {
            button->setTitle(QString());
            button->setVisible(false);
            continue;
        }
        button->setVisible(true);
        button->setTitle(QString::number(dayNumber));
        for (const QString &marker : m_markers.value(dayNumber)) {
            // No badge images ship: the badge is the character it stands for.
            auto *badge = new Label(button);
            badge->setText(marker == QStringLiteral("icon_ban") ? QStringLiteral("班") : QStringLiteral("休"));
            badge->setTextFont(ChosenFontScale::font(8));
            badge->setTextColor(marker == QStringLiteral("icon_ban") ? QColor(0xFF, 0x7E, 0x00) : QColor(0x3C, 0xB3, 0x71));
            badge->setTextAlignment(Qt::AlignCenter);
            // 11 points square at the standard size, grown with its character.
            const int side = ChosenFontScale::grown(11, 8);
            // A badge enlarged by the font scale is moved left to stay inside the button: in a
            // 50-point cell a side of 20 puts it at 30 instead of 31.
            badge->setGeometry(qMin(badgeAt.x(), int(cellWidth()) - side), qMax(0, badgeAt.y() - 4), side, side);
            // Lets a tap on the badge reach the day button beneath it.
            badge->setAttribute(Qt::WA_TransparentForMouseEvents);
            // Qt does not show a child added to an already visible parent by itself.
            badge->show();
            m_badges[slot] << badge;
        }
        const QColor color = colorOfDay(dayNumber, slot % 7);
        const bool selected = dayNumber == m_daySelect && m_month == m_monthSelect && m_year == m_yearSelect;
        if (selected) {
            m_selectBtn = button;
            // Kept because the selected button is drawn with a white title, which no longer tells
            // a work day from a rest day.
            m_originalColor = color;
        }
        drawSelected(button, selected, color);
    }
    m_monthLabel->setText(monthTitle());
    updateFrame();
}

void AttendWorkdayCanlenderCell::updateFrame()
{
    // Shrinks both containers to the rows in use, as the constructor sized them for six.
    const int rows = weekRows();
    m_dayView->setFixedHeight(int(cellWidth()) * rows);
    m_detialView->setFixedHeight(44 + int(cellWidth()) * rows);
}

void AttendWorkdayCanlenderCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    updateFrame();
}

void AttendWorkdayCanlenderCell::leftClick()
{
    m_originalColor = QColor();
    if (m_month == 1) {
        m_month = 12;
        --m_year;
        m_day = m_daySelect = 1;
    } else {
        --m_month;
    }
    // Must come before reloadTable, as height() reads this date when the table measures the row
    // again.
    setShownMonthDate();
    updateButtons();
    if (delegate)
        delegate->reloadTable();
}

void AttendWorkdayCanlenderCell::rightClick()
{
    m_originalColor = QColor();
    if (m_month == 12) {
        m_month = 1;
        ++m_year;
        m_day = m_daySelect = 1;
    } else {
        ++m_month;
    }
    setShownMonthDate();
    updateButtons();
    if (delegate)
        delegate->reloadTable();
}

void AttendWorkdayCanlenderCell::dayClick(int dayNumber)
{
    Button *button = buttonForDay(dayNumber);
    if (!button)
        return;
    const QDate tapped(m_year, m_month, dayNumber);
    // Compares the day's start with the moment of construction: opened on the 10th at 15:00, the
    // 10th is refused and the 11th accepted.
    if (tapped.startOfDay() <= m_absToday) {
        DialogUtil::sharedInstance()->showDlgTextOnly(QVRScreen::keyWindow() ? QVRScreen::keyWindow() : window(),
                                                     QStringLiteral("请选择今天之后的日期"));
        return;
    }
    m_day = m_daySelect = dayNumber;
    m_monthSelect = m_month;
    m_yearSelect = m_year;
    // The previous day gets its colour back before m_originalColor is overwritten with that of the
    // new one.
    if (m_selectBtn && m_selectBtn != button)
        drawSelected(m_selectBtn, false, m_originalColor.isValid() ? m_originalColor : m_selectBtn->titleColorForState(Button::Normal));
    // The colour the day has without the selection decides its kind.
    const QColor shown = m_selectBtn == button && m_originalColor.isValid() ? m_originalColor
                                                                            : button->titleColorForState(Button::Normal);
    // A second tap on the selected day uses the kept colour, since its title is white by now; a
    // grey day therefore reports 2 again.
    m_originalColor = shown;
    drawSelected(button, true, shown);
    m_selectBtn = button;
    m_timestamp = QString::number(midnightMs(tapped));
    // Today's blue cannot get here, because today was refused above.
    const int type = m_originalColor == restColor() ? 2 : 1;
    // Called last, with the selection complete, so the delegate may hand in new custom days at
    // once and have the calendar redrawn.
    if (delegate)
        delegate->selectDay(m_timestamp, type);
}

void AttendWorkdayCanlenderCell::reloadWithWorkdayArr(const QVariantList &workdayArr)
{
    // Only the custom days change; the weekday list stays as given at construction. The redraw
    // keeps the selection and refreshes its stored colour.
    m_workdayList = workdayArr;
    updateButtons();
}

void AttendWorkdayCanlenderCell::setHolidayList(const QList<std::shared_ptr<AttendHolidayDayData>> &holidays)
{
    m_holidayList = holidays;
    updateButtons();
}

void AttendWorkdayCanlenderCell::loadHolidayList(qint64 year)
{
    QPointer<AttendWorkdayCanlenderCell> self(this);
    // The background side's loader sends 1919 and stores the days; a failure
    // leaves the calendar without badges.
    AttendAutoSignIn::loadHolidayList(int(year), [self](const QVariantList &days) {
        // The answer may arrive after the cell is gone.
        if (!self)
            return;
        QList<std::shared_ptr<AttendHolidayDayData>> holidays;
        for (const QVariant &day : days)
            if (auto holiday = day.value<std::shared_ptr<AttendHolidayDayData>>())
                holidays << holiday;
        self->setHolidayList(holidays);
    });
}

/*
 * Turns one AttendRecordData into a day row. configuration() sets the date, weekday and times,
 * then rebuilds the tag views from iconNames(). The labels are placed in layoutSubviews(), while
 * the tags get their frames in configuration() and are just raised at layout. The small helpers at
 * the top feed both the row height and the frames, so the two grow together.
 */
#include "IndividualAttendReportTableViewCell.h"

#include "AttendReportImages.h"

#include "Profession/Attendance/Model/AttendRecordData.h"

#include "Core/Screens/PelmoImage.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "UIKit/QVRScreen.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

namespace {

constexpr int kDatePoints = 15;
constexpr int kSmallPoints = 12;

int dateHeight()
{
    return ChosenFontScale::grown(20, kDatePoints);
}

int weekHeight()
{
    return ChosenFontScale::grown(16, kSmallPoints);
}

int dateWidth()
{
    return ChosenFontScale::rounded(90);
}

// The tags sit on the week's line, a point below its top.
int iconTop()
{
    return 8 + dateHeight() + 2 + 1;
}

}  // namespace

IndividualAttendReportTableViewCell::IndividualAttendReportTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_date(new Label(contentView())),
      m_week(new Label(contentView())),
      m_time(new Label(contentView()))
{
    m_date->setTextFont(ChosenFontScale::font(kDatePoints));
    m_week->setTextFont(ChosenFontScale::font(kSmallPoints));
    m_week->setTextColor(QColor(0x99, 0x99, 0x99));
    m_time->setTextFont(ChosenFontScale::font(kSmallPoints));
    m_time->setTextColor(QColor(0x59, 0x59, 0x59));
}

int IndividualAttendReportTableViewCell::height()
{
    // 55 already holds a date line of 20 and a week line of 16, so just the growth is added: lines
    // of 25 and 20 give 55 + 5 + 4 = 64.
    return kHeight + (dateHeight() - 20) + (weekHeight() - 16);
}

QString IndividualAttendReportTableViewCell::timeText(const AttendRecordData &r)
{
    // Zero stands for no punch and becomes empty text instead of being formatted as a time.
    const auto at = [](qint64 ms) { return ms ? QVRTimeUtil::getTimeStrOnlyTime(ms) : QString(); };
    const bool twoPeriods = r.attendType.toInt() == 2;
    const bool punched = twoPeriods ? (r.gmtOn || r.gmtOffNoon || r.gmtOnNoon || r.gmtOff) : (r.gmtOn || r.gmtOff);
    if (!punched)
        return QStringLiteral("无记录");
    if (!twoPeriods) {
        // An off-duty time without an on-duty one shows nothing before the dash.
        return r.gmtOff ? QStringLiteral("%1-%2").arg(at(r.gmtOn), at(r.gmtOff)) : QStringLiteral("%1-").arg(at(r.gmtOn));
    }
    // Each half of a two-period day opens with its on punch, and a missing off punch leaves a
    // trailing dash. With times printed as 08:00, punches at 08:00, 12:00 and 13:30 give
    // "08:00-12:00 13:30-".
    QString morning;
    if (r.gmtOn)
        morning = r.gmtOffNoon ? QStringLiteral("%1-%2").arg(at(r.gmtOn), at(r.gmtOffNoon)) : QStringLiteral("%1-").arg(at(r.gmtOn));
    QString afternoon;
    if (r.gmtOnNoon)
        afternoon = r.gmtOff ? QStringLiteral("%1-%2").arg(at(r.gmtOnNoon), at(r.gmtOff)) : QStringLiteral("%1-").arg(at(r.gmtOnNoon));
    if (!morning.isEmpty() && !afternoon.isEmpty())
        return morning + QLatin1Char(' ') + afternoon;
    return morning + afternoon;
}

QStringList IndividualAttendReportTableViewCell::iconNames(const AttendRecordData &r)
{
    // Only "1" is a one-period day here, the same reading the times use for
    // "2"; any other value is tested as two periods.
    const bool onePeriod = r.attendType.toInt() == 1;
    const bool notClocked = onePeriod ? (r.statusOn == 0 && r.statusOff == 0)
                                      : (r.statusOn == 0 && r.statusOff == 0 && r.statusOnNoon == 0 && r.statusOffNoon == 0);
    if (notClocked)
        return {QStringLiteral("icon_weidaka.png")};
    constexpr qint64 two = 2;
    QStringList names;
    if (r.statusOn == two || (!onePeriod && r.statusOnNoon == two))
        names << QStringLiteral("icon_chidao.png");
    if (r.statusOff == two || (!onePeriod && r.statusOffNoon == two))
        names << QStringLiteral("icon_zaotui.png");
    if (r.locusErrOn == two || r.locusErrOff == two || (!onePeriod && (r.locusErrOffNoon == two || r.locusErrOnNoon == two)))
        names << QStringLiteral("icon_fanweiwai.png");
    if (r.modelErrOn == two || r.modelErrOff == two || (!onePeriod && (r.modelErrOffNoon == two || r.modelErrOnNoon == two)))
        names << QStringLiteral("icon_xinshebei.png");
    if (r.extra == two)
        names << QStringLiteral("icon_jiaban.png");
    // Status 0 marks a single missing punch here, since a wholly empty day has already returned. A
    // one-period day with statusOn 2 and statusOff 0 gets icon_chidao.png and then
    // icon_peilmontui.png, if no other field adds a tag.
    if (r.statusOff == 0 || (!onePeriod && r.statusOffNoon == 0))
        names << QStringLiteral("icon_peilmontui.png");
    if (r.statusOn == 0 || (!onePeriod && r.statusOnNoon == 0))
        names << QStringLiteral("icon_peilmondao.png");
    return names;
}

void IndividualAttendReportTableViewCell::configuration(const AttendRecordData &record)
{
    m_date->setText(QVRTimeUtil::getMDStr(record.recordDate));
    m_time->setText(timeText(record));
    m_week->setText(QVRTimeUtil::getWeekDayStr(record.recordDate));
    // A reused row never keeps the tags of its previous day.
    qDeleteAll(m_icons);
    m_icons.clear();
    // Tags are laid from the right edge of the screen, not of the cell, so the row is taken to be
    // as wide as the screen. At width 375, two tags 30 wide land at x 335 and 300.
    const int width = QVRScreen::width();
    int offset = 10;
    for (const QString &name : iconNames(record)) {
        const QSize size = AttendReportImages::tagSize(name);
        const int w = size.width();
        auto *icon = new ImageView(this);
        icon->setContentMode(ImageView::ContentMode::AspectFit);
        AttendReportImages::show(icon, name);
        icon->setGeometry(width - offset - w, iconTop(), w, size.height());
        // A child added to a parent that is already visible stays hidden until show() is called.
        icon->show();
        icon->raise();
        m_icons.append(icon);
        offset += w + 5;
    }
}

QList<QPair<QString, QRect>> IndividualAttendReportTableViewCell::shownIcons() const
{
    QList<QPair<QString, QRect>> out;
    // The order is that of iconNames(), rightmost tag first. The frames are in the cell's own
    // coordinates, because the tags are children of the cell and not of contentView().
    for (ImageView *icon : m_icons)
        out.append({PelmoImage::imageName(icon), icon->geometry()});
    return out;
}

void IndividualAttendReportTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    m_date->setGeometry(15, 8, dateWidth(), dateHeight());
    m_week->setGeometry(15, 8 + dateHeight() + 2, ChosenFontScale::rounded(60), weekHeight());
    const int timeLeft = 15 + dateWidth();
    m_time->setGeometry(timeLeft, 8, contentView()->width() - timeLeft - 10, ChosenFontScale::grown(20, kSmallPoints));
    // The tags lie outside contentView(), so they are brought to the front again after each layout
    // to stay visible above it.
    for (ImageView *icon : m_icons)
        icon->raise();
}

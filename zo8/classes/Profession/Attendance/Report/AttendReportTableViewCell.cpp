/*
 * Draws one member's row of the attendance report: avatar, name, two totals and a line on today.
 * The height helpers measure the chosen fonts, and both layoutTexts and calculate build on them,
 * so the row is as tall as what is placed in it. A list sets searchCondition first and then calls
 * configuration, which lays the texts out again and fills them.
 */
#include "AttendReportTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "AttendanceData.h"

#include "Profession/Attendance/Admin/AttendContacts.h"
#include "Profession/Attendance/Model/AttendRecordData.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>

namespace {

// The row's texts grow with the chosen size.
QFont reportFont(int standard)
{
    return ChosenFontScale::font(standard);
}

int nameHeight()
{
    return qMax(20, QFontMetrics(reportFont(15)).height());
}

int todayTop()
{
    // At the standard size this is max(28, 4 + 20 + 3) = 28. A name 26 high moves the line down to
    // 33, so the two never overlap.
    return qMax(28, 4 + nameHeight() + 3);
}

int todayHeight()
{
    return qMax(20, QFontMetrics(reportFont(11)).height());
}

}  // namespace

AttendReportTableViewCell::AttendReportTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_mLog(new ImageView(contentView())),
      m_name(new Label(contentView())),
      m_all(new Label(contentView())),
      m_abnormal(new Label(contentView())),
      m_today(new Label(contentView()))
{
    m_mLog->setCornerRadius(3);
    m_mLog->setGeometry(12, 8, 39, 39);
    m_mLog->setImage(AvatarImageView::placeholder());
    m_name->setTextFont(reportFont(15));
    m_all->setTextFont(reportFont(11));
    m_all->setTextColor(QColor(0x99, 0x99, 0x99));
    m_abnormal->setTextFont(reportFont(11));
    m_abnormal->setTextColor(QColor(0x99, 0x99, 0x99));
    m_today->setObjectName(QStringLiteral("today"));
    m_today->setTextFont(reportFont(11));
    m_today->setTextColor(QColor(0x59, 0x59, 0x59));
}

AttendReportTableViewCell::~AttendReportTableViewCell() = default;

void AttendReportTableViewCell::resizeEvent(QResizeEvent *event)
{
    QVRCustomSeparatorCell::resizeEvent(event);
    layoutTexts();
}

void AttendReportTableViewCell::layoutTexts()
{
    // Search results have no today line; name and totals sit centred.
    const int top = searchCondition ? 10 : 0;
    const int line = nameHeight();
    // 375 wide: the totals at 220 and 290, the name 150 wide.
    const int w = width();
    m_abnormal->setGeometry(w - 85, 4 + top, 80, line);
    m_all->setGeometry(w - 155, 4 + top, 70, line);
    // The name takes what the totals leave: at 320 wide that is 320 - 155 - 8 - 62 = 95 instead of
    // 150.
    m_name->setGeometry(62, 4 + top, qMin(150, w - 155 - 8 - 62), line);
    m_today->setGeometry(62, todayTop(), w - 70, todayHeight());
}

int AttendReportTableViewCell::calculate(const AttendanceData *)
{
    return qMax(kHeight, todayTop() + todayHeight() + 7);
}

QStringList AttendReportTableViewCell::rightButtonTitles(qint64 sType)
{
    return {sType == 1 ? QStringLiteral("关注") : QStringLiteral("取消关注")};
}

QString AttendReportTableViewCell::todayText(const AttendRecordData *r)
{
    bool clocked = false;
    if (r) {
        // For attendType 2 the two noon statuses count as clocking too; for other types they are
        // ignored.
        if (r->attendType.toInt() == 2)
            clocked = r->statusOn || r->statusOff || r->statusOnNoon || r->statusOffNoon;
        else
            clocked = r->statusOn || r->statusOff;
    }
    // This also covers a null record, so `r` can be used freely below.
    if (!clocked)
        return QStringLiteral("今日 未打卡");
    QString text;
    // Status 2 adds a remark behind its time. A late clock-in without a clock-out reads "今日", the
    // time, "迟到" and a closing "-".
    if (r->gmtOn) {
        text = QStringLiteral("今日 %1").arg(QVRTimeUtil::getTimeStrOnlyTime(r->gmtOn));
        if (r->statusOn == 2)
            text += QStringLiteral(" 迟到");
        if (r->locusErrOn == 2)
            text += QStringLiteral(" 范围外");
        if (r->modelErrOn == 2)
            text += QStringLiteral(" 新设备");
    } else {
        text = QStringLiteral("未签到");
    }
    if (!r->gmtOff)
        return text + QStringLiteral(" -");
    text += QStringLiteral(" - %1").arg(QVRTimeUtil::getTimeStrOnlyTime(r->gmtOff));
    if (r->statusOff == 2)
        text += QStringLiteral(" 早退");
    if (r->locusErrOff == 2)
        text += QStringLiteral(" 范围外");
    if (r->modelErrOff == 2)
        text += QStringLiteral(" 新设备");
    return text;
}

void AttendReportTableViewCell::configuration(const std::shared_ptr<AttendanceData> &row, const QString &coId)
{
    m_today->setHidden(searchCondition);
    // A reused cell may have changed between search and normal use without a resize, so the
    // positions are set again here.
    layoutTexts();
    if (!row)
        return;
    const auto person = AttendContacts::stored(row->mid, coId);
    AvatarImageView::setMlogo(m_mLog, person);
    m_name->setText(person ? person->displayName() : QString());
    m_all->setText(QStringLiteral("出勤: %1").arg(row->all));
    // The label reads this text as markup, so the value is escaped before it goes in.
    m_abnormal->setAttributedText(QStringLiteral("异常: <span style=\"color:#FF6817\">%1</span>")
                            .arg(row->abnormal.toHtmlEscaped()));
    const auto today = row->todayRecordList();
    m_today->setText(todayText(today.get()));
}

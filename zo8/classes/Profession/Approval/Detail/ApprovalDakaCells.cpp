/*
 * Two table cells for an attendance record: one shows clock-in or clock-out with its status and
 * place, the other only the record's date. configuration() fills the labels and sets the status
 * line's vertical offset, which layoutSubviews() then uses to place it. A click on the place label
 * arrives through the event filter and is passed to the cell's delegate together with the record.
 */
#include "ApprovalDakaCells.h"

#include "ApprovalDetailCells.h"

#include "Profession/Attendance/Model/AttendRecordData.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "utils/ChosenFontScale.h"
#include "ui/Label.h"

#include <QMouseEvent>

namespace {

constexpr qint64 kDayMs = 86400000;

// Kinds 1 and 3 are clock-ins; their counterparts 2 and 4 are clock-outs.
bool isClockIn(int kind)
{
    return kind == 1 || kind == 3;
}

}  // namespace

ApprovalDakaDetialCell::ApprovalDakaDetialCell(QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_onOff(ApprovalDetailSizes::label(contentView(), "onOffLabel", 14)),
      m_status(ApprovalDetailSizes::label(contentView(), "statusLabel", 14)),
      m_location(ApprovalDetailSizes::label(contentView(), "locationLabel", 12))
{
    setBackgroundColor(Qt::white);
    m_location->setTextColor(QColor(0x33, 0x9E, 0xE2));
    // Mouse events of the label reach eventFilter() this way, so the place alone reacts as a link
    // and not the whole cell.
    m_location->installEventFilter(this);
}

QString ApprovalDakaDetialCell::statusText(const AttendRecordData &record)
{
    const int kind = record.attendType.toInt();
    // Without a clock time the entry was missed, and the kind decides the wording; a kind outside
    // 1 to 4 gives an empty text.
    if (record.attendTime.isEmpty()) {
        if (isClockIn(kind))
            return QStringLiteral("未签到");
        if (kind == 2 || kind == 4)
            return QStringLiteral("未签退");
        return QString();
    }
    const qint64 at = record.attendTime.toLongLong();
    const QString time = QVRTimeUtil::getTimeStrOnlyTime(at);
    QString out;
    // The parts are joined in a fixed order. A clock-in with both statuses at 2 reads "范围外 迟到"
    // followed by the time in brackets.
    if (record.locusStatus.toInt() == 2)
        out += QStringLiteral("范围外 ");
    if (record.timeStatus.toInt() == 2)
        out += isClockIn(kind) ? QStringLiteral("迟到") : QStringLiteral("早退");
    // The distance from the record's date decides the form: exactly 86400000 ms still counts as
    // the same day, while 90000000 ms (25 hours) is marked "次日".
    out += at - record.recordDate <= kDayMs ? QStringLiteral(" (%1)").arg(time) : QStringLiteral(" 次日(%1)").arg(time);
    return out;
}

void ApprovalDakaDetialCell::configuration(const std::shared_ptr<AttendRecordData> &record)
{
    // Kept for showLocation(), which sends it to the delegate. A null record is stored too, but
    // the labels are then left alone.
    m_data = record;
    if (!record)
        return;
    const int kind = record->attendType.toInt();
    const bool twoPeriods = record->type.toInt() == 2;
    // Kinds 3 and 4 are labelled only for a record of type 2, which has a second pair of times.
    if (kind == 1 || (twoPeriods && kind == 3))
        m_onOff->setText(QStringLiteral("上班"));
    else if (kind == 2 || (twoPeriods && kind == 4))
        m_onOff->setText(QStringLiteral("下班"));
    m_status->setText(statusText(*record));
    // With a place to show, the status moves up 11 pixels to make room below; without one it
    // returns to the middle.
    m_statusOffset = -11;
    if (!record->attendTime.isEmpty()) {
        m_location->setText(record->addr);
    } else {
        m_location->setText(QString());
        m_statusOffset = 0;
    }
    // The offset takes effect only through a layout pass, so one is run at once.
    layoutSubviews();
}

void ApprovalDakaDetialCell::showLocation()
{
    if (m_delegate)
        m_delegate->tableViewCell(this, QStringLiteral("lookPlace"), QVariant::fromValue(QVRJsonModelPtr(m_data)));
}

bool ApprovalDakaDetialCell::eventFilter(QObject *watched, QEvent *event)
{
    // Only a left-button release on the place label is consumed; everything else goes on to the
    // base class.
    if (watched == m_location && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        showLocation();
        return true;
    }
    return QVRNoneSeparatorCell::eventFilter(watched, event);
}

int ApprovalDakaDetialCell::height()
{
    // The cell grows by as much as its two text lines do: if they come out at 26 and 23 instead of
    // 20 and 18, it is 11 pixels higher.
    return kHeight + (ChosenFontScale::grown(20, 14) - 20) + (ChosenFontScale::grown(18, 12) - 18);
}

void ApprovalDakaDetialCell::layoutSubviews()
{
    QVRNoneSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int mid = contentView()->height() / 2;
    m_onOff->setGeometry(15, 0, 40, contentView()->height());
    const int statusHeight = ChosenFontScale::grown(20, 14);
    // With a content height of 60, a 20-pixel status and offset -11, the status spans 9 to 29 and
    // the place starts at 32. At 26 pixels it spans 6 to 32 and the place starts at 35, so the gap
    // of 3 stays.
    m_status->setGeometry(65, mid - statusHeight / 2 + m_statusOffset, qMax(0, w - 80), statusHeight);
    m_location->setGeometry(65, mid + 2 + (statusHeight - 20) / 2, qMax(0, w - 80), ChosenFontScale::grown(18, 12));
}

ApprovalDakaDetialRecordDateCell::ApprovalDakaDetialRecordDateCell(QWidget *parent)
    : QVRNoneSeparatorCell(CellStyle::Default, kIdentifier, parent), m_date(ApprovalDetailSizes::label(contentView(), "dateLabel", 13))
{
    m_date->setTextColor(QColor(0x99, 0x99, 0x99));
}

void ApprovalDakaDetialRecordDateCell::configuration(const std::shared_ptr<AttendRecordData> &record)
{
    // A null record or a zero date clears the label, so a reused cell does not keep an earlier
    // date.
    m_date->setText(record && record->recordDate ? QVRTimeUtil::getMDStr(record->recordDate) : QString());
}

void ApprovalDakaDetialRecordDateCell::layoutSubviews()
{
    QVRNoneSeparatorCell::layoutSubviews();
    // Leaves 15 pixels on both sides; qMax keeps the width from going negative in a very narrow
    // cell.
    m_date->setGeometry(15, 0, qMax(0, contentView()->width() - 30), contentView()->height());
}

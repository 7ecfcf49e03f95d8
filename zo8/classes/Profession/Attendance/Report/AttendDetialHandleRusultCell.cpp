/*
 * Shows the outcome of one approval: reason and hours on the first line, the handler on the
 * second, a stamp on the right. Configuring a row turns the raw codes into texts and an image name
 * and looks the handler up among the company's contacts. The row height and the layout both derive
 * from the same two grown line heights, so they have to change together.
 */
#include "AttendDetialHandleRusultCell.h"

#include "AttendReportImages.h"

#include "Profession/Attendance/Model/AttendHandleData.h"

#include "Core/Model/Contact/ContactData.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

AttendDetialHandleRusultCell::AttendDetialHandleRusultCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent),
      m_reason(new Label(contentView())),
      m_time(new Label(contentView())),
      m_man(new Label(contentView())),
      m_handled(new ImageView(contentView()))
{
    m_reason->setTextFont(ChosenFontScale::font(15));
    m_time->setTextFont(ChosenFontScale::font(13));
    m_time->setTextColor(QColor(0x59, 0x59, 0x59));
    m_man->setTextFont(ChosenFontScale::font(12));
    m_man->setTextColor(QColor(0x99, 0x99, 0x99));
    m_handled->setContentMode(ImageView::ContentMode::AspectFit);
    setSelectionStyle(SelectionStyle::None);
}

// If the first line grows from 22 to 26 and the second from 18 to 21, the row becomes 80 + 4 + 3 =
// 87 high.
int AttendDetialHandleRusultCell::height()
{
    return kHeight + (ChosenFontScale::grown(22, 15) - 22) + (ChosenFontScale::grown(18, 12) - 18);
}

QString AttendDetialHandleRusultCell::reasonText(const QString &reason)
{
    // toInt gives 0 for empty or non-numeric text, which therefore lands in the default.
    switch (reason.toInt()) {
    case 1: return QStringLiteral("外出");
    case 2: return QStringLiteral("出差");
    case 3: return QStringLiteral("请假");
    case 4: return QStringLiteral("其他");
    default: return QStringLiteral("未知");
    }
}

QString AttendDetialHandleRusultCell::stampName(const QString &aStatus)
{
    // Code 2 has no stamp and falls to the default along with unreadable codes.
    switch (aStatus.toInt()) {
    case 1: return QStringLiteral("bg_chulizhong");
    case 3: return QStringLiteral("bg_yitongguo");
    case 4: return QStringLiteral("bg_yibohui");
    default: return {};
    }
}

void AttendDetialHandleRusultCell::configuration(const AttendHandleData &handle, const QString &coId)
{
    // Rows are reused, so the hours of an earlier leave have to disappear before the reason is
    // looked at.
    m_time->hide();
    m_reason->setText(reasonText(handle.reason));
    if (handle.reason.toInt() == 3) {
        m_time->setText(QStringLiteral("%1小时").arg(handle.duration));
        m_time->show();
    }
    // The handler is a colleague: looked up in the company, not only among
    // friends (the handling carries no company of its own).
    const auto handler = ContactData::getContact(handle.lastMid, coId);
    // With no contact found, the prefix stands alone.
    m_man->setText(QStringLiteral("处理人：%1").arg(handler ? handler->mName : QString()));
    m_handled->show();
    // An unknown state shows no stamp rather than the previous row's.
    AttendReportImages::show(m_handled, stampName(handle.aStatus));
}

void AttendDetialHandleRusultCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int line = ChosenFontScale::grown(22, 15);
    // The reason's column widens with the font and pushes the hours right. At the standard size on
    // a 375-point row the hours run from 95 to 280, clear of the stamp that starts at 295.
    const int timeLeft = 15 + ChosenFontScale::rounded(80);
    m_reason->setGeometry(15, 14, timeLeft - 15, line);
    m_time->setGeometry(timeLeft, 14, w - 95 - timeLeft, line);
    m_man->setGeometry(15, 14 + line + 10, w - 110, ChosenFontScale::grown(18, 12));
    m_handled->setGeometry(w - 80, 5, 70, 70);
}

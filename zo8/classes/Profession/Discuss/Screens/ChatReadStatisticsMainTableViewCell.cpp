/*
 * Shows one member of a read notice's lists: picture, name and, if known, the time of reading. The
 * controls are made once, placed in layoutSubviews and refilled by each call to configuration.
 */
#include "ChatReadStatisticsMainTableViewCell.h"

#include "ChatReadData.h"
#include "DiscussReadSupport.h"

#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "Profession/Public/PublicImages.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

ChatReadStatisticsMainTableViewCell::ChatReadStatisticsMainTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QStringLiteral("ChatReadStatisticsMainTableViewCell"), parent)
{
    m_mlogo = new ImageView(contentView());
    m_name = new Label(contentView());
    m_name->setTextFont(UIStyle::font(15));
    m_time = new Label(contentView());
    m_time->setTextFont(UIStyle::font(12));
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

int ChatReadStatisticsMainTableViewCell::calculate(const ChatReadData &)
{
    // The same for every member: the picture's 39 plus 8 above and 8 below.
    return 55;
}

void ChatReadStatisticsMainTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    m_mlogo->setGeometry(12, 8, 39, 39);
    // At a width of 320 the name spans 61 to 180 and the time 180 to 310, so they never overlap.
    m_name->setGeometry(61, 17, w - 61 - 140, 21);
    m_time->setGeometry(w - 140, 17, 130, 21);
}

void ChatReadStatisticsMainTableViewCell::configuration(const ChatReadData &row)
{
    const QImage people = publicImage(QStringLiteral("people"));
    const QString avatar = DiscussReadSupport::smallAvatarUrl(row.mLogoValue());
    // Setting the placeholder outright replaces a picture left from an earlier configuration.
    if (avatar.isEmpty())
        m_mlogo->setImage(people);
    else
        CacheImageView::setImageWithURL(m_mlogo, avatar, people);
    m_name->setText(row.mName);
    // Without this test an empty time would convert to 0 and be shown as a date.
    m_time->setText(NSStrUtil::notEmptyOrNull(row.gmtCreate) ? QVRTimeUtil::getTimeStr1(row.gmtCreate.toLongLong())
                                                             : QString());
}

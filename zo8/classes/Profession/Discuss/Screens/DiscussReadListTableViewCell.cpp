#include "DiscussReadListTableViewCell.h"

#include "DiscussReadSupport.h"

#include "Image/CacheImageView.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Public/PublicImages.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

DiscussReadListTableViewCell::DiscussReadListTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QStringLiteral("DiscussReadListTableViewCell"), parent)
{
    m_mLog = new ImageView(contentView());
    m_readName = new Label(contentView());
    m_readName->setTextFont(UIStyle::font(15));
    m_readContent = new Label(contentView());
    m_readContent->setTextFont(UIStyle::font(13));
    m_readContent->setTextColor(QColor(0x66, 0x66, 0x66));
    m_time = new Label(contentView());
    m_time->setTextFont(UIStyle::font(12));
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

int DiscussReadListTableViewCell::calculate(const DiscussReadData &)
{
    return 55;
}

void DiscussReadListTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    m_mLog->setGeometry(12, 8, 39, 39);
    m_readName->setGeometry(61, 8, w - 61 - 100, 20);
    m_time->setGeometry(w - 100, 8, 90, 20);
    m_readContent->setGeometry(61, 29, w - 61 - 10, 18);
}

void DiscussReadListTableViewCell::configuration(const DiscussReadData &row)
{
    const QImage people = publicImage(QStringLiteral("people"));
    const QString avatar = DiscussReadSupport::smallAvatarUrl(row.mLogo);
    if (avatar.isEmpty())
        m_mLog->setImage(people);
    else
        CacheImageView::setImageWithURL(m_mLog, avatar, people);
    m_readName->setText(row.mName);
    m_readContent->setText(row.readTitle);
    m_time->setText(QVRTimeUtil::getTimeStr1Short(row.gmtCreate.toLongLong()));
}

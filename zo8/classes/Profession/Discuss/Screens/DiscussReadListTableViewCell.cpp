/*
 * Lays out one read notice as a table row: avatar on the left, name and date on the first line,
 * title below. The static calculate gives the row height before a cell exists, so it has to grow
 * with the same font sizes that layoutSubviews uses. configuration fills the views and then lays
 * them out again.
 */
#include "DiscussReadListTableViewCell.h"

#include "DiscussReadSupport.h"

#include "Image/CacheImageView.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Public/PublicImages.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "utils/ChosenFontScale.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

DiscussReadListTableViewCell::DiscussReadListTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QStringLiteral("DiscussReadListTableViewCell"), parent)
{
    m_mLog = new ImageView(contentView());
    m_readName = new Label(contentView());
    m_readName->setTextFont(ChosenFontScale::font(15));
    m_readContent = new Label(contentView());
    m_readContent->setTextFont(ChosenFontScale::font(13));
    m_readContent->setTextColor(QColor(0x66, 0x66, 0x66));
    m_time = new Label(contentView());
    m_time->setTextFont(ChosenFontScale::font(12));
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

// At the standard size the content ends at 8 + 20 + 1 + 18 = 47, which leaves 8 below it, as
// above. The row's values play no part in the height.
int DiscussReadListTableViewCell::calculate(const DiscussReadData &)
{
    // 55 at the standard size, grown by what the name and title lines grow.
    return ChosenFontScale::grown(ChosenFontScale::grown(55, 15), 13);
}

void DiscussReadListTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    const int nameHeight = ChosenFontScale::grown(20, 15);
    m_mLog->setGeometry(12, 8, 39, 39);
    // The date keeps its 90 points until its text needs more; the name
    // gives way to it.
    const int timeWidth = qMax(90, UIStyle::textWidth(m_time->font(), m_time->text()));
    m_time->setGeometry(w - 10 - timeWidth, 8, timeWidth, nameHeight);
    // With a width of 320 and a date of 90, the name gets 159 and ends at 220, where the date
    // starts. qMax stops a long date from making the width negative.
    m_readName->setGeometry(61, 8, qMax(0, w - 61 - 10 - timeWidth), nameHeight);
    m_readContent->setGeometry(61, 8 + nameHeight + 1, w - 61 - 10, ChosenFontScale::grown(18, 13));
}

void DiscussReadListTableViewCell::configuration(const DiscussReadData &row)
{
    const QImage people = publicImage(QStringLiteral("people"));
    const QString avatar = DiscussReadSupport::smallAvatarUrl(row.mLogo);
    // Both branches set an image, because a reused cell still holds the previous row's avatar.
    if (avatar.isEmpty())
        m_mLog->setImage(people);
    else
        CacheImageView::setImageWithURL(m_mLog, avatar, people);
    m_readName->setText(row.mName);
    m_readContent->setText(row.readTitle);
    m_time->setText(QVRTimeUtil::getTimeStr1Short(row.gmtCreate.toLongLong()));
    // The date's width depends on the text just set, so the frames are worked out again here.
    layoutSubviews();
}

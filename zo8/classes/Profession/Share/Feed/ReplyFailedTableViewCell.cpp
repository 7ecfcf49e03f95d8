#include "ReplyFailedTableViewCell.h"

#include "PelmoShareFeedMetrics.h"


#include "ui/ImageView.h"
#include "ui/Label.h"

ReplyFailedTableViewCell::ReplyFailedTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, QStringLiteral("FailedCell"), parent)
{
    setBackgroundColor(Qt::transparent);
    auto *icon = new ImageView(PelmoShareFeedImages::image(QStringLiteral("feed_failed")), contentView());
    m_icon = icon;
    auto *text = new Label(QStringLiteral("发送失败，点击重发"), contentView());
    text->setTextFont(PelmoShareFeedMetrics::font(13));
    text->setTextColor(QColor(0xE64340));
    m_text = text;
}

void ReplyFailedTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int h = contentView()->height();
    m_icon->setGeometry(6, (h - 16) / 2, 16, 16);
    m_text->setGeometry(28, 0, contentView()->width() - 30, h);
}

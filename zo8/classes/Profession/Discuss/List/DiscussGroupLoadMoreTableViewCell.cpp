/*
 * Shows a fixed blue, centred text and holds no data; after the base class has laid out the row,
 * the label is stretched over the whole content view.
 */
#include "DiscussGroupLoadMoreTableViewCell.h"

#include "ui/Label.h"

DiscussGroupLoadMoreTableViewCell::DiscussGroupLoadMoreTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    textLabel()->setText(QStringLiteral("加载更多"));
    textLabel()->setTextColor(QColor(0x18, 0x9A, 0xEC));
    textLabel()->setTextAlignment(Qt::AlignCenter);
}

void DiscussGroupLoadMoreTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    textLabel()->setGeometry(contentView()->rect());
}

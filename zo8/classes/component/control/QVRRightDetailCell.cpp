/*
 * Keeps a detail label at the right of the row, with a fixed width or half of the content. The
 * accessory type sets the right distance, and a change of type recomputes it and lays the row out
 * again.
 */
#include "QVRRightDetailCell.h"

#include "UIKit/QVRScreen.h"

#include "ui/Label.h"

QVRRightDetailCell::QVRRightDetailCell(std::optional<int> detailWidth, const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent), m_rightDetailLabel(new Label(contentView()))
{
    m_rightDetailLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A width of 200 becomes 255 on a 375 point screen.
    if (detailWidth)
        m_width = *detailWidth + (QVRScreen::width() - 320);
    applyRightDistance();
}

void QVRRightDetailCell::setAccessoryType(AccessoryType type)
{
    // The base must store the type first, because applyRightDistance reads it back.
    TableViewCell::setAccessoryType(type);
    applyRightDistance();
}

void QVRRightDetailCell::applyRightDistance()
{
    switch (accessoryType()) {
    case AccessoryType::None:
        m_right = 15;
        break;
    case AccessoryType::DisclosureIndicator:
        m_right = 0;
        break;
    // Other accessory types keep the distance set before.
    default:
        break;
    }
    layoutSubviews();
}

void QVRRightDetailCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int contentWidth = contentView()->width();
    const int width = m_width ? *m_width : qMax(0, contentWidth / 2);
    m_rightDetailLabel->setGeometry(contentWidth - m_right - width, 0, width, contentView()->height());
}

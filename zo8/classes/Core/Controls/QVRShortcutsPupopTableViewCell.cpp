#include "QVRShortcutsPupopTableViewCell.h"

#include "UIKit/SettingColor.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

QVRShortcutsPupopTableViewCell::QVRShortcutsPupopTableViewCell(bool withImage, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, withImage ? withImageIdentifier() : textOnlyIdentifier(), parent)
    , m_withImage(withImage)
    , m_imageLogo(new ImageView(contentView()))
    , m_imageBehind(new ImageView(contentView()))
    , m_labelName(new Label(contentView()))
{
    setBackgroundColor(SettingColor::colorWithIntegerValue(0x22292C, 1.0));
    setSelectionStyle(SelectionStyle::None);
    m_imageLogo->setContentMode(ImageView::ContentMode::AspectFit);
    m_imageBehind->setContentMode(ImageView::ContentMode::AspectFit);
    m_imageLogo->setVisible(withImage);
    m_labelName->setTextColor(Qt::white);
    m_labelName->setTextFont(UIStyle::scaledFont(15));
}

void QVRShortcutsPupopTableViewCell::configuration(const QVRBasePupopItem &item)
{
    m_imageLogo->setImage(item.image);
    m_labelName->setText(item.title);
    m_imageBehind->setImage(item.imageBehind);
    m_imageBehind->setVisible(!item.imageBehind.isNull());
    layoutSubviews();
}

void QVRShortcutsPupopTableViewCell::setHighlighted(bool highlighted)
{
    QVRCustomSeparatorCell::setHighlighted(highlighted);
    setBackgroundColor(SettingColor::colorWithIntegerValue(highlighted ? 0x1A1C1D : 0x22292C, 1.0));
}

void QVRShortcutsPupopTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int h = contentView()->height();
    int x = 15;
    if (m_withImage) {
        m_imageLogo->setGeometry(x, (h - 24) / 2, 24, 24);
        // The title starts 10 points after the icon's right edge.
        x += 24 + 10;
    }
    const int textWidth = m_labelName->fontMetrics().horizontalAdvance(m_labelName->text());
    const int room = qMax(0, contentView()->width() - x - (m_imageBehind->isVisible() ? 35 : 10));
    m_labelName->setGeometry(x, 0, qMin(textWidth + 2, room), h);
    m_imageBehind->setGeometry(m_labelName->geometry().right() + 6, (h - 16) / 2, 16, 16);
}

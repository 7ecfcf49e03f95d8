#include "QVRTopPupopTableViewCell.h"

#include "UIKit/SettingColor.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

QVRTopPupopTableViewCell::QVRTopPupopTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, QStringLiteral("cell"), parent)
    , m_titleLabel(new Label(contentView()))
    , m_backView(new QWidget(contentView()))
    , m_image(new ImageView(contentView()))
{
    setBackgroundColor(Qt::transparent);
    setSelectionStyle(SelectionStyle::None);
    m_backView->setAutoFillBackground(true);
    QPalette palette = m_backView->palette();
    palette.setColor(QPalette::Window, SettingColor::colorWithIntegerValue(0x1A1C1D, 1.0));
    m_backView->setPalette(palette);
    m_backView->lower();
    m_titleLabel->setTextColor(Qt::white);
    QFont font;
    font.setPixelSize(14);
    m_titleLabel->setTextFont(font);
    m_titleLabel->setGeometry(10, 0, 100, 35);
    m_image->setGeometry(0, 10, 15, 15);
    m_image->setContentMode(ImageView::ContentMode::AspectFit);
}

void QVRTopPupopTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_backView->setGeometry(contentView()->rect());
    QRect title = m_titleLabel->geometry();
    title.setHeight(contentView()->height());
    title.setWidth(qMax(0, contentView()->width() - title.x() - 5));
    m_titleLabel->setGeometry(title);
}

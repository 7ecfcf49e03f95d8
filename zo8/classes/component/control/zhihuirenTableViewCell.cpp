#include "zhihuirenTableViewCell.h"

#include "ui/Label.h"

zhihuirenTableViewCell::zhihuirenTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent), m_zhrLab(new Label(contentView()))
{
    m_zhrLab->setNumberOfLines(0);
}

void zhihuirenTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    m_zhrLab->setGeometry(contentView()->rect().adjusted(15, 0, -15, 0));
}

#include "DiscussMembersEditTableViewCell.h"

#include "ui/Label.h"

DiscussMembersEditTableViewCell::DiscussMembersEditTableViewCell(QWidget *parent)
    : ContactsEditTableViewCell(kIdentifier, parent)
{
    m_customHeadTitle = new Label(contentView());
    m_count = new Label(contentView());
    m_count->setTextColor(QColor(0x88, 0x88, 0x88));
    m_count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

int DiscussMembersEditTableViewCell::calculate(const ContactGridDataSource *dataSource)
{
    return int(ContactsEditTableViewCell::calculate(dataSource)) + kHeadHeight;
}

void DiscussMembersEditTableViewCell::layoutSubviews()
{
    ContactsEditTableViewCell::layoutSubviews();
    m_customHeadTitle->setGeometry(15, 8, width() / 2, kHeadHeight);
    m_count->setGeometry(width() / 2, 8, width() / 2 - 15, kHeadHeight);
}

/*
 * Puts a title and a count on a line added to the inherited member grid cell. calculate and
 * layoutSubviews take that line's height from the same headHeight, so the row and its labels grow
 * together with the chosen text size.
 */
#include "DiscussMembersEditTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "ui/Label.h"

namespace {
// The title line: 22 points at the standard size, growing with its text.
int headHeight()
{
    return ChosenFontScale::grown(DiscussMembersEditTableViewCell::kHeadHeight, 17);
}
}  // namespace

DiscussMembersEditTableViewCell::DiscussMembersEditTableViewCell(QWidget *parent)
    : ContactsEditTableViewCell(kIdentifier, parent)
{
    m_customHeadTitle = new Label(contentView());
    m_customHeadTitle->setTextFont(ChosenFontScale::font(17));
    m_count = new Label(contentView());
    m_count->setTextFont(ChosenFontScale::font(17));
    m_count->setTextColor(QColor(0x88, 0x88, 0x88));
    m_count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

int DiscussMembersEditTableViewCell::calculate(const ContactGridDataSource *dataSource)
{
    return int(ContactsEditTableViewCell::calculate(dataSource)) + headHeight();
}

void DiscussMembersEditTableViewCell::layoutSubviews()
{
    ContactsEditTableViewCell::layoutSubviews();
    m_customHeadTitle->setGeometry(15, 8, width() / 2, headHeight());
    // The count ends about 15 short of the right edge: at width 375 it starts at 187 and is 172
    // wide, ending at 359.
    m_count->setGeometry(width() / 2, 8, width() / 2 - 15, headHeight());
}

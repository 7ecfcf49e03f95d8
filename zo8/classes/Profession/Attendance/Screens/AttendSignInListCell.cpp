/*
 * Builds and fills one fixed-height list row. The constructor creates the avatar, name and count
 * once on the content view; configuration then writes a record into them, so a reused row only
 * changes content. Both configuration and the resize handler end in layoutCount, which places the
 * count from the current width.
 */
#include "AttendSignInListCell.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Attendance/Model/SingInListData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

AttendSignInListCell::AttendSignInListCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    QWidget *root = contentView();
    m_headImageView = new ImageView(root);
    m_headImageView->setCornerRadius(3);
    m_headImageView->setGeometry(12, 8, 39, 39);
    m_headImageView->setImage(AvatarImageView::placeholder());
    m_nameLabel = new Label(root);
    // The texts grow with the chosen size; the row keeps its 55 points.
    const double scale = ChosenFontScale::factor();
    m_nameLabel->setTextFont(UIStyle::font(15 * scale));
    m_nameLabel->setGeometry(62, 0, 180, int(kHeight));
    m_countLabel = new Label(root);
    m_countLabel->setObjectName(QStringLiteral("countLabel"));
    m_countLabel->setTextFont(UIStyle::font(13 * scale));
    m_countLabel->setTextColor(QColor(0x999999));
    m_countLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
}

AttendSignInListCell::~AttendSignInListCell() = default;

QStringList AttendSignInListCell::rightButtonTitles() const
{
    return {sType == 3 ? QStringLiteral("关注") : QStringLiteral("取消关注")};
}

void AttendSignInListCell::configuration(const std::shared_ptr<SingInListData> &row)
{
    // Without a record the row keeps whatever it showed before.
    if (!row)
        return;
    const auto person = ContactData::getContact(row->mid, PelmoMainModule::mainModule()->coId());
    AvatarImageView::setMlogo(m_headImageView, person);
    // The contact may not be found; the name is then emptied, so a reused row does not keep the
    // previous member's.
    m_nameLabel->setText(person ? person->mName : QString());
    m_countLabel->setText(QString::asprintf("%lld条记录", static_cast<long long>(row->count)));
    layoutCount();
}

void AttendSignInListCell::resizeEvent(QResizeEvent *event)
{
    QVRCustomSeparatorCell::resizeEvent(event);
    layoutCount();
}

void AttendSignInListCell::layoutCount()
{
    // The count keeps to the right edge of the row.
    const int right = width() > 0 ? width() : 375;
    // The box is 120 wide and stops 12 short of the right edge: a 375 wide row places it from 243
    // to 363.
    m_countLabel->setGeometry(right - 132, 0, 120, int(kHeight));
}

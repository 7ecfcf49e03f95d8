/*
 * Shows one contact as a row of tick button, picture and name. The three parts are created once;
 * configuration overwrites picture and name for the person given, and layoutSubviews places
 * everything from the current size. The tick button starts hidden.
 */
#include "FriendListTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "ContactRowSupport.h"

#include "Core/Model/Contact/ContactData.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

FriendListTableViewCell::FriendListTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
    , m_logo(new ImageView(contentView()))
    , m_name(new Label(contentView()))
    , m_btnSelect(ContactRowSupport::makeTickButton(contentView()))
{
    m_logo->setObjectName(QStringLiteral("mlogo"));
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setTextFont(ChosenFontScale::font(16));
    m_btnSelect->hide();
    // The circle only shows the state: a tap on it is a tap on the row.
    m_btnSelect->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void FriendListTableViewCell::configuration(const std::shared_ptr<ContactData> &person)
{
    // A null person gives an empty logo string and an empty name, so a reused row keeps nothing of
    // the person it showed before.
    ContactRowSupport::showThumbnail(m_logo, person ? person->mLogoValue() : QString(), AvatarImageView::placeholder());
    m_name->setText(person ? person->displayName() : QString());
    // A kept row takes a size chosen since it was made.
    m_name->setTextFont(ChosenFontScale::font(16));
}

float FriendListTableViewCell::calculate(const std::shared_ptr<ContactData> &person)
{
    Q_UNUSED(person)
    return 55.0F;
}

void FriendListTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int h = contentView()->height();
    const int x = ContactRowSupport::layoutTickAndLogo(m_btnSelect, m_logo, h);
    // The name gets the width left after x, less 10 at the right: width 320 with x at 60 gives
    // 250.
    m_name->setGeometry(x, 0, contentView()->width() - x - 10, h);
}

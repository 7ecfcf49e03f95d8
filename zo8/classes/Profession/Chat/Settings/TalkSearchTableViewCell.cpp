/*
 * Lays out one search hit at fixed offsets from the screen width and fills it from a message. The
 * constructor sets geometry and fonts once; configuration then swaps the avatar and texts, so the
 * same cell can be refilled for another message.
 */
#include "TalkSearchTableViewCell.h"

#include "Profession/Chat/Model/TalkData.h"
#include "Profession/Contact/Model/ContactData.h"
#include "UIKit/QVRScreen.h"
#include "component/control/attach/AvatarImageView.h"
#include "utils/QVRTimeUtil.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

TalkSearchTableViewCell::TalkSearchTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
{
    const int width = QVRScreen::width();
    m_avatar = new ImageView(contentView());
    // 10 above, 45 of avatar and 10 below add up to kHeight, 65.
    m_avatar->setGeometry(12, 10, 45, 45);
    m_avatar->setCornerRadius(4);
    m_name = new Label(contentView());
    m_name->setGeometry(67, 10, width - 67 - 110, 22);
    m_name->setTextFont(UIStyle::font(15));
    m_time = new Label(contentView());
    m_time->setGeometry(width - 112, 10, 100, 20);
    m_time->setTextFont(UIStyle::font(12));
    m_time->setTextColor(QColor(0x99, 0x99, 0x99));
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_content = new Label(contentView());
    m_content->setGeometry(67, 34, width - 67 - 12, 22);
    m_content->setTextFont(UIStyle::font(14));
    m_content->setTextColor(QColor(0x66, 0x66, 0x66));
}

void TalkSearchTableViewCell::configuration(const std::shared_ptr<TalkData> &message, ViewController *screen)
{
    // A null message leaves the cell exactly as it was.
    if (!message)
        return;
    const auto contact = ContactData::getContact(message->fromSelf ? QString(message->mid) : message->friendId);
    AvatarImageView::setMlogo(m_avatar, contact, screen);
    // Comes after setMlogo, so a sender without a contact ends up with the placeholder and not the
    // picture of the message shown before.
    if (!contact)
        m_avatar->setImage(AvatarImageView::placeholder());
    m_name->setText(contact ? contact->displayName() : QString());
    m_content->setText(message->content);
    m_time->setText(QVRTimeUtil::getTimeStrStyle2(message->time.toLongLong()));
}

/*
 * Shows a colleague with avatar, name and a follow button, and passes taps on to a handler.
 * configuration() looks the person up in the hub's contacts for the given company, fills the cell
 * and ends in showStatus(), which derives the button's look from the record. The cell does not
 * change the record itself: after altering the status, call showStatus() again.
 */
#include "ContactAttentionTableViewCell.h"

#include "Profession/Weibo/Model/AttentionElementData.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "component/control/attach/AvatarImageView.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

ContactAttentionTableViewCell::ContactAttentionTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    QWidget *root = contentView();
    m_mlogo = new ImageView(root);
    m_mName = new Label(root);
    m_mName->setObjectName(QStringLiteral("mName"));
    m_btnAttention = new Button(root);
    m_btnAttention->setObjectName(QStringLiteral("btnAttention"));
    m_btnAttention->setTitleFont(ChosenFontScale::font(14));
    m_btnAttention->setAction([this] {
        // The handler is read at the time of the tap, so it may be set or replaced after
        // construction; without one a tap does nothing.
        if (m_handler)
            m_handler(this);
    });
    setSelectionStyle(SelectionStyle::None);
}

void ContactAttentionTableViewCell::configuration(const std::shared_ptr<AttentionElementData> &element,
                                                  const QString &coId)
{
    m_element = element;
    // Cleared ahead of the null check, so a reused cell given no element does not keep the
    // previous name.
    m_mName->clear();
    if (!element)
        return;
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // With no hub or no matching contact the name and logo stay empty, while the avatar still
    // receives the mid and company.
    const auto person = hub ? hub->contact(element->attentMid, coId) : std::nullopt;
    auto contact = std::make_shared<ContactData>();
    contact->mid = element->attentMid;
    contact->mName = person ? person->displayName : QString();
    contact->setmLogoValue(person ? person->mLogo : QString());
    contact->setCoId(coId);
    AvatarImageView::setMlogo(m_mlogo, contact);
    m_mName->setText(contact->mName);
    showStatus();
}

void ContactAttentionTableViewCell::showStatus()
{
    // No element counts as not followed.
    const bool followed = m_element && m_element->status == AttentionElementData::kFollowed;
    m_btnAttention->setTitle(followed ? QStringLiteral("取消关注") : QStringLiteral("关注"));
    m_btnAttention->setTitleColor(followed ? QColor(0xAAAAAA) : QColor(0x1685FE));
}

void ContactAttentionTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = contentView()->width();
    m_mlogo->setGeometry(12, 8, 39, 39);
    // 90 × 31 at the standard size; a grown title widens and heightens the
    // key around its middle, and the name gives way.
    const int keyWidth = qMax(90, m_btnAttention->sizeHint().width());
    const int keyHeight = qMin(contentView()->height(), ChosenFontScale::grown(31, 14));
    // On a 375-point width with a 90-point button the name gets 203 points and ends at 265, 8
    // short of the button at 273.
    m_mName->setGeometry(62, 0, qMax(0, width - 62 - keyWidth - 20), contentView()->height());
    // Half the height difference keeps the middle in place: a button grown to 41 starts at 7 and
    // ends at 48, centred like the usual 12 to 43.
    m_btnAttention->setGeometry(width - 12 - keyWidth, 12 + (31 - keyHeight) / 2, keyWidth, keyHeight);
}

/*
 * Builds, lays out and fills the row of one friend request, and passes its button taps and long
 * press on to the hosting controller. The constructor makes the subviews once; configuration then
 * stores the entry, fills the texts and, by the entry's state, shows one of the two buttons or the
 * status label. The side column is as wide as the status text needs, so configuration lays out
 * again after changing that text. calculate gives a row height without a cell and must keep the
 * reason label's font size and width inset.
 */
#include "NewFriendTableViewCell.h"

#include "FriendNewsViewController.h"

#include "Foundation/NSStrUtil.h"
#include "Image/CacheImageView.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/Public/PublicImages.h"
#include "UIKit/QVRScreen.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>
#include <algorithm>

NewFriendTableViewCell::NewFriendTableViewCell(QWidget *parent)
    : QVRGroupTableViewCell(CellStyle::Default, kIdentifier, parent)
{
    setObjectName(kIdentifier);
    m_mlogo = new ImageView(contentView());
    m_mlogo->setObjectName(QStringLiteral("mlogo"));
    m_mlogo->setCornerRadius(3);
    m_name = new Label(contentView());
    m_name->setObjectName(QStringLiteral("name"));
    m_reason = new Label(contentView());
    m_reason->setObjectName(QStringLiteral("reason"));
    m_reason->setTextFont(ChosenFontScale::font(12));
    m_reason->setTextColor(QColor(0x8E, 0x8E, 0x93));
    // Zero sets no line limit, so a long reason wraps; calculate makes the row tall enough for it.
    m_reason->setNumberOfLines(0);
    m_status = new Label(contentView());
    m_status->setObjectName(QStringLiteral("status"));
    m_status->setTextColor(QColor(0x8E, 0x8E, 0x93));
    m_status->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto makeButton = [this](const QString &title, const QString &objectName) {
        auto *button = new Button(title, contentView());
        button->setObjectName(objectName);
        button->setBackgroundColor(QColor(0x3A, 0x8E, 0xE6));
        button->setTitleColor(Qt::white);
        button->setCornerRadius(3);
        return button;
    };
    m_btnAgree = makeButton(QStringLiteral("接受"), QStringLiteral("btnAgree"));
    m_btnAgree->setAction([this] { btnAgreeAction(); });
    m_btnAdd = makeButton(QStringLiteral("添加"), QStringLiteral("btnAdd"));
    m_btnAdd->setAction([this] { btnAddAction(); });
}

void NewFriendTableViewCell::layoutSubviews()
{
    QVRGroupTableViewCell::layoutSubviews();
    const int w = contentView()->width();
    const int h = contentView()->height();
    m_mlogo->setGeometry(15, (h - 40) / 2, 40, 40);
    // The name's line and the right-hand status or button grow with the
    // chosen size; a longer status takes its width from the name.
    const int nameHeight = ChosenFontScale::grown(20, 17);
    const int sideHeight = ChosenFontScale::grown(30, 17);
    // A button keeps its 55 points until its title needs more.
    const int buttonWidth = std::max({55, m_btnAgree->sizeHint().width(), m_btnAdd->sizeHint().width()});
    // With a 55-point button the floor is 70, the button and its 15-point margin. A status text 90
    // points wide makes the column 90, and the name below loses 20.
    const int statusWidth = std::max({70, UIStyle::textWidth(m_status->font(), m_status->text()), buttonWidth + 15});
    // The name's box reaches 2 above and below its line.
    m_name->setGeometry(65, 6, w - 80 - statusWidth, nameHeight + 4);
    // The reason gets what the name leaves, but at least 16 points: with h at 54 and nameHeight at
    // 20 it starts at 28 and is 20 high.
    m_reason->setGeometry(65, 8 + nameHeight, w - 130, std::max(16, h - 14 - nameHeight));
    m_status->setGeometry(w - 15 - statusWidth, (h - sideHeight) / 2, statusWidth, sideHeight);
    m_btnAgree->setGeometry(w - 15 - buttonWidth, (h - sideHeight) / 2, buttonWidth, sideHeight);
    m_btnAdd->setGeometry(w - 15 - buttonWidth, (h - sideHeight) / 2, buttonWidth, sideHeight);
}

QString NewFriendTableViewCell::reasonText(const std::shared_ptr<NewFriendData> &entry)
{
    // The sources below are tried in order and the nickname is the last resort, so an entry that
    // exists gives at least a prefix to show.
    if (!entry)
        return QString();
    if (NSStrUtil::notEmptyOrNull(entry->reason))
        return entry->reason;
    if (const auto phone = entry->localPhoneContact())
        return QStringLiteral("手机联系人:%1").arg(phone->displayName());
    return QStringLiteral("昵称:%1").arg(entry->displayName());
}

void NewFriendTableViewCell::configuration(const std::shared_ptr<NewFriendData> &entry)
{
    // Stored before the null check, so a null entry also disarms the buttons and the long press,
    // which test m_model.
    m_model = entry;
    if (!entry)
        return;
    m_name->setText(entry->displayName());
    CacheImageView::setImageWithURL(m_mlogo, QStringLiteral("%1&th=%2").arg(entry->mLogoValue()).arg(4),
                                    publicImage(QStringLiteral("people")));
    m_reason->setText(reasonText(entry));
    const quint64 state = entry->entryStatus;
    const quint64 flag = entry->flag;
    // Hides the other two controls as well, so that a reused cell does not keep the one its former
    // entry needed.
    auto only = [this](QWidget *shown) {
        for (QWidget *w : {static_cast<QWidget *>(m_btnAdd), static_cast<QWidget *>(m_btnAgree),
                           static_cast<QWidget *>(m_status)})
            w->setVisible(w == shown);
    };
    if (state == 0) {
        only(m_btnAdd);
    } else if (state == 1 && flag == 1) {
        only(m_status);
        m_status->setText(QStringLiteral("等待验证"));
        // The column's width comes from the status text, so the new text needs a layout at once.
        layoutSubviews();
    } else if (state == 1 && flag == 2) {
        only(m_btnAgree);
    } else if (state == 2) {
        only(m_status);
        m_status->setText(QStringLiteral("已添加"));
        layoutSubviews();
    }
}

// Measures the reason wrapped at the screen's width less 130, the inset layoutSubviews gives the
// label. With grown at 0, a 15-point box gives max(54, 55) = 55 and a 45-point box gives 85.
float NewFriendTableViewCell::calculate(const std::shared_ptr<NewFriendData> &entry)
{
    const QString text = entry ? entry->reason : QString();
    const QFontMetrics metrics(ChosenFontScale::font(12));
    const QRect box = metrics.boundingRect(QRect(0, 0, QVRScreen::width() - 130, 1000), Qt::TextWordWrap, text);
    // What the chosen size adds to the 20-point name line is added to the row as well.
    const int grown = ChosenFontScale::grown(20, 17) - 20;
    return std::max(54.0f + grown, float(box.height() + 40 + grown));
}

void NewFriendTableViewCell::btnAgreeAction()
{
    // m_container is a guarded pointer: once the controller is destroyed it is null and a tap does
    // nothing.
    if (m_container && m_model)
        m_container->agree(this, m_model);
}

void NewFriendTableViewCell::btnAddAction()
{
    if (m_container && m_model)
        m_container->add(this, m_model);
}

void NewFriendTableViewCell::longPressBegan()
{
    if (m_container && m_model)
        m_container->askDelete(m_model);
}

// True only when the press was passed on to the controller; without a controller or an entry
// nothing is asked.
bool NewFriendTableViewCell::pressHeld(const QPoint &pos)
{
    Q_UNUSED(pos)
    if (!m_container || !m_model)
        return false;
    longPressBegan();
    return true;
}

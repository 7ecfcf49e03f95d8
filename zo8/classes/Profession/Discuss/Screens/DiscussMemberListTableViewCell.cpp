/*
 * Lays out one member row and decides whether it carries the manager tag. The owner calls
 * setDiscuss and then configuration, which reads the stored discussion to compare its manager with
 * the contact, so the other order would judge the tag by the row's earlier discussion.
 */
#include "DiscussMemberListTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Discuss/Model/DiscussData.h"
#include "Profession/Public/PublicImages.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetricsF>
#include <QtMath>

DiscussMemberListTableViewCell::DiscussMemberListTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, kIdentifier, parent)
{
    m_mlogo = new ImageView(contentView());
    m_name = new Label(contentView());
    m_manager = new Label(QStringLiteral("管理员"), contentView());
    m_manager->setTextColor(Qt::white);
    m_manager->setTextFont(UIStyle::font(11));
    m_manager->setTextAlignment(Qt::AlignCenter);
    m_manager->setStyleSheet(QStringLiteral("background:#96C930;border-radius:3px;"));
    m_manager->hide();
}

void DiscussMemberListTableViewCell::configuration(const std::shared_ptr<ContactData> &contact)
{
    m_contact = contact;
    if (!contact)
        return;
    // In the chosen size, a size chosen since the row was made too.
    const double scale = ChosenFontScale::factor();
    m_name->setTextFont(UIStyle::font(17 * scale));
    m_manager->setTextFont(UIStyle::font(11 * scale));
    ContactRowSupport::showThumbnail(m_mlogo, contact->mLogoValue(), publicImage(QStringLiteral("people")));
    m_name->setText(contact->displayName());
    m_manager->setVisible(m_discuss && m_discuss->managerMid() == contact->mid);
    // Asked for directly because the new name, fonts and tag decide the widths; it has to come
    // after they are set.
    layoutSubviews();
}

void DiscussMemberListTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    m_mlogo->setGeometry(15, 8, 39, 39);
    // The name takes its own width up to a limit that leaves room for the tag. In a row 375 wide
    // the limit is 235, so a long name ends at 299 and the tag runs from 307 to 351 at its
    // smallest width.
    const int nameWidth = qMin(m_name->sizeHint().width(), contentView()->width() - 140);
    m_name->setGeometry(64, 0, nameWidth, contentView()->height());
    // The tag is 44 × 18, larger where a larger size needs it.
    const QFontMetricsF metrics(m_manager->font());
    const int tagWidth = std::max(44, qCeil(metrics.horizontalAdvance(m_manager->text())) + 8);
    const int tagHeight = std::max(18, qCeil(metrics.height()));
    m_manager->setGeometry(64 + nameWidth + 8, (contentView()->height() - tagHeight) / 2, tagWidth, tagHeight);
}

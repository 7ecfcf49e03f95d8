/*
 * Fills a member row with avatar and name, and decides by one static rule whether the row may be
 * removed. The list screen asks that static overload without needing a cell, while a filled cell
 * applies it to its own workBase and contact.
 */
#include "TaskMemberListTableViewCell.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/WorkBaseData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "Profession/Public/PublicImages.h"

#include "ui/ImageView.h"
#include "ui/Label.h"

TaskMemberListTableViewCell::TaskMemberListTableViewCell(QWidget *parent)
    : TableViewCell(CellStyle::Default, kIdentifier, parent), m_mlogo(new ImageView(contentView())),
      m_name(new Label(contentView())), m_manager(new Label(contentView()))
{
    m_mlogo->setObjectName(QStringLiteral("mlogo"));
    m_name->setObjectName(QStringLiteral("name"));
    // The layout's mark; the row never fills it.
    m_manager->setObjectName(QStringLiteral("manager"));
    m_manager->setStyleSheet(QStringLiteral("background:#96C930;border-radius:3px;"));
    m_manager->hide();
}

QStringList TaskMemberListTableViewCell::rightButtonTitles(const WorkBaseData *workBase, const ContactData &contact)
{
    if (workBase && workBase->couldEdit() && contact.mid != PelmoMainModuleProtocol::currentMid())
        return {QStringLiteral("移除")};
    return {};
}

QStringList TaskMemberListTableViewCell::rightButtonTitles() const
{
    return m_contact ? rightButtonTitles(workBase.get(), *m_contact) : QStringList();
}

void TaskMemberListTableViewCell::configuration(const std::shared_ptr<ContactData> &contact)
{
    // Stored ahead of the null check, so a cell given no contact also has no swipe titles.
    m_contact = contact;
    if (!contact)
        return;
    ContactRowSupport::showThumbnail(m_mlogo, contact->mLogoValue(), publicImage(QStringLiteral("people")));
    m_name->setText(contact->displayName());
    layoutSubviews();
}

void TaskMemberListTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The avatar is 39 high with 8 above, which leaves 8 below in the 55 high row.
    m_mlogo->setGeometry(15, 8, 39, 39);
    // The 80 taken off is 64 on the left plus 16 on the right: a width of 320 gives a name 240
    // wide, ending at 304. qMax keeps the width from going negative before the cell has its real
    // size.
    m_name->setGeometry(64, 0, qMax(0, contentView()->width() - 80), contentView()->height());
}

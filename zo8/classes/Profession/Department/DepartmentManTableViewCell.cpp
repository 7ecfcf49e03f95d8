/*
 * Fills a department member's row from the same record type the department rows use: the record is
 * resolved to a colleague, and the name, picture and tick are drawn from that person. Controls
 * inherited from the base row that have no place here are hidden once, at construction. Each fill
 * and each change of the left inset ends in a new layout, because the name's width depends on
 * whether the select button shows.
 */
#include "DepartmentManTableViewCell.h"

#include "utils/ChosenFontScale.h"

#include "DepartmentSupport.h"
#include "DepartmentTree.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

DepartmentManTableViewCell::DepartmentManTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : DepartmentBaseTableViewCell(reuseIdentifier, parent)
    , m_logo(new ImageView(contentView()))
    , m_memberName(new Label(contentView()))
{
    m_logo->setObjectName(QStringLiteral("mLog"));
    m_memberName->setObjectName(QStringLiteral("mName"));
    m_memberName->setTextFont(UIStyle::font(16));
    // The member row has no count, arrow or edit button of its own.
    name()->hide();
    count()->hide();
    runImage()->hide();
    btnEdit()->hide();
}

void DepartmentManTableViewCell::setMLogLeftInterval(int left)
{
    m_logoLeft = left;
    layoutSubviews();
}

void DepartmentManTableViewCell::configuration(const std::shared_ptr<DepartmentData> &member)
{
    m_department = member;
    m_memberName->setTextFont(ChosenFontScale::font(16));
    // A null member, or one with no matching colleague, leaves the name empty and shows the
    // placeholder picture, so nothing from the row's last use stays.
    const auto person = member ? DepartmentTree::colleagueOf(*member) : nullptr;
    m_memberName->setText(person ? person->displayName() : QString());
    ContactRowSupport::showThumbnail(m_logo, person ? person->mLogoValue() : QString(), AvatarImageView::placeholder());
    const int type = DepartmentSupport::pickerType(nav());
    const bool chosen = person && person->selected;
    // Rows are reused: the button goes back to enabled and opaque first, as the else branch sets
    // neither.
    m_btnSelect->setEnabled(true);
    ContactRowSupport::setAlpha(m_btnSelect, 1.0);
    if ((type & NavContactViewController::kMultipleChoice) && !(type & NavContactViewController::kDepartmentsOnly)) {
        // Ticked, or ticked, greyed and fixed for a person the picker keeps.
        ContactRowSupport::showPickerTick(m_btnSelect, nav(), person, chosen);
    } else {
        m_btnSelect->hide();
        m_btnSelect->setSelected(chosen && (type & NavContactViewController::kDepartmentsOnly));
    }
    layoutSubviews();
}

void DepartmentManTableViewCell::layoutSubviews()
{
    DepartmentBaseTableViewCell::layoutSubviews();
    const int h = contentView()->height();
    const int w = contentView()->width();
    m_logo->setGeometry(m_logoLeft, (h - 40) / 2, 40, 40);
    const int x = m_logoLeft + 50;
    // A visible button takes 46 from the right edge, otherwise 10. With left 28 and width 360 the
    // name starts at 78 and is 236 wide with the button, 272 without.
    const int right = !m_btnSelect->isHidden() ? w - 46 : w - 10;
    m_memberName->setGeometry(x, 0, std::max(0, right - x), h);
}

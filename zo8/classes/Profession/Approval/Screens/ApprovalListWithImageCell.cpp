/*
 * Puts a round avatar before the inherited approval row and chooses which status the row shows, by
 * owner type.
 */
#include "ApprovalListWithImageCell.h"

#include "Profession/Approval/Model/ApprovalData.h"

#include "Core/Model/Contact/ContactData.h"
#include "component/control/attach/AvatarImageView.h"

#include "ui/ImageView.h"

ApprovalListWithImageCell::ApprovalListWithImageCell(QWidget *parent)
    : ApprovalListCell(kIdentifier, parent), m_headImage(new ImageView(contentView()))
{
    m_headImage->setObjectName(QStringLiteral("headImage"));
    m_headImage->setCornerRadius(20);
}

ApprovalListWithImageCell::~ApprovalListWithImageCell() = default;

void ApprovalListWithImageCell::configuration(const std::shared_ptr<ApprovalData> &approval, qint64 ownerType)
{
    // A null approval is handed on as null to the text part and the avatar, and nothing below
    // dereferences it.
    if (!approval) {
        ApprovalListCell::configuration(nullptr);
        AvatarImageView::setMlogo(m_headImage, nullptr);
        return;
    }
    show(*approval, ownerType == 1 ? statusForApprover(*approval) : statusByApproval(*approval));
    AvatarImageView::setMlogo(m_headImage, ContactData::getContact(approval->cId, approval->coId()));
}

void ApprovalListWithImageCell::layoutSubviews()
{
    ApprovalListCell::layoutSubviews();
    // Centred vertically; 14 + 40 ends at 54, leaving 10 before the text, which textLeft() starts
    // at 64.
    m_headImage->setGeometry(14, (rowHeight() - 40) / 2, 40, 40);
}
